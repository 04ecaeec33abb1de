#include "cli/cli.h"

namespace kvm2::cli {

namespace {

int runUnpack(const QStringList& arguments) {
    CommandParser parser(UnpackCommand, TextId::CliUnpackDetails);
    parser.addOperand(QStringLiteral("IN.dat"), TextId::CliDataFileOperand);
    parser.addOperand(QStringLiteral("OUT.bin"), TextId::CliUnpackImageOperand);
    if (const std::optional<int> done = parser.parse(arguments, 2, 2))
        return *done;
    const QStringList operands = parser.positionalArguments();
    RadioImage image;
    if (!LoadImage(operands[0], image, parser.language()))
        return ExitFailure;
    return WriteWholeFile(operands[1], image.toByteArray()) ? ExitOk : ExitFailure;
}

} // namespace

const Command UnpackCommand = {"unpack", "IN.dat OUT.bin", TextId::CliUnpackSummary, runUnpack};

} // namespace kvm2::cli
