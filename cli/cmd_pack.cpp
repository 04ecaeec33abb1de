#include "cli/cli.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "IMAGE.bin holds the radio's memory as 4096 bytes in address order. OUT.dat is replaced\n"
    "by the data file of that image, the same bytes the program saves.\n";

int runPack(const QStringList& arguments) {
    CommandParser parser(PackCommand, details);
    parser.addPositionalArgument(QStringLiteral("IMAGE.bin"),
                                 QStringLiteral("the raw memory image to store"));
    parser.addPositionalArgument(QStringLiteral("OUT.dat"),
                                 QStringLiteral("the data file to write"));
    if (const std::optional<int> done = parser.parse(arguments, 2, 2))
        return *done;
    const QStringList operands = parser.positionalArguments();
    const QString& rawPath = operands[0];
    QByteArray bytes;
    if (!ReadWholeFile(rawPath, bytes))
        return ExitFailure;
    RadioImage image;
    if (!image.assign(bytes)) {
        ReportError(rawPath, QStringLiteral("holds %1 bytes; a raw image is %2 bytes")
                                 .arg(bytes.size())
                                 .arg(RadioImage::Size));
        return ExitFailure;
    }
    return SaveImage(operands[1], image) ? ExitOk : ExitFailure;
}

} // namespace

const Command PackCommand = {"pack", "IMAGE.bin OUT.dat",
                             "store a raw 4096-byte memory image as a data file", runPack};

} // namespace kvm2::cli
