#include "cli/cli.h"

namespace kvm2::cli {

namespace {

int runPack(const QStringList& arguments) {
    CommandParser parser(PackCommand, TextId::CliPackDetails);
    parser.addOperand(QStringLiteral("IMAGE.bin"), TextId::CliPackImageOperand);
    parser.addOperand(QStringLiteral("OUT.dat"), TextId::CliOutputDataFileOperand);
    if (const std::optional<int> done = parser.parse(arguments, 2, 2))
        return *done;
    const int language = parser.language();
    const QStringList operands = parser.positionalArguments();
    const QString& rawPath = operands[0];
    QByteArray bytes;
    if (!ReadWholeFile(rawPath, bytes))
        return ExitFailure;
    RadioImage image;
    if (!image.assign(bytes)) {
        ReportError(
            rawPath,
            LoadText(TextId::CliRawImageSize, language).arg(bytes.size()).arg(RadioImage::Size));
        return ExitFailure;
    }
    return SaveImage(operands[1], image, language) ? ExitOk : ExitFailure;
}

} // namespace

const Command PackCommand = {"pack", "IMAGE.bin OUT.dat", TextId::CliPackSummary, runPack};

} // namespace kvm2::cli
