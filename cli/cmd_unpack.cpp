#include "cli/cli.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "OUT.bin is replaced by the radio memory that IN.dat holds, 4096 bytes in address order.\n";

int runUnpack(const QStringList& arguments) {
    CommandParser parser(UnpackCommand, details);
    parser.addPositionalArgument(QStringLiteral("IN.dat"), QStringLiteral("the data file"));
    parser.addPositionalArgument(QStringLiteral("OUT.bin"),
                                 QStringLiteral("the raw memory image to write"));
    if (const std::optional<int> done = parser.parse(arguments, 2, 2))
        return *done;
    const QStringList operands = parser.positionalArguments();
    RadioImage image;
    if (!LoadImage(operands[0], image))
        return ExitFailure;
    return WriteWholeFile(operands[1], image.toByteArray()) ? ExitOk : ExitFailure;
}

} // namespace

const Command UnpackCommand = {"unpack", "IN.dat OUT.bin",
                               "write the 4096 image bytes of a data file", runUnpack};

} // namespace kvm2::cli
