#include "cli/cli.h"

#include <QFileInfo>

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
    if (!ReadWholeFile(rawPath, bytes, RadioImage::Size))
        return ExitFailure;
    RadioImage image;
    // A file larger than an image is read no further; its size is told where it is known.
    const QFileInfo raw(rawPath);
    const qint64 size = bytes.size() > RadioImage::Size && raw.isFile() ? raw.size() : bytes.size();
    if (size > RadioImage::Size && !raw.isFile()) {
        ReportError(rawPath, LoadText(TextId::CliRawImageTooLarge, language).arg(RadioImage::Size));
        return ExitFailure;
    }
    if (!image.assign(bytes)) {
        ReportError(rawPath,
                    LoadText(TextId::CliRawImageSize, language).arg(size).arg(RadioImage::Size));
        return ExitFailure;
    }
    return SaveImage(operands[1], image, language) ? ExitOk : ExitFailure;
}

} // namespace

const Command PackCommand = {"pack", "IMAGE.bin OUT.dat", TextId::CliPackSummary, runPack};

} // namespace kvm2::cli
