#include "cli/cli.h"

namespace kvm2::cli {

namespace {

int runPack(const Arguments& args) {
    const QString& rawPath = args.operands[0];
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
    return SaveImage(args.operands[1], image) ? ExitOk : ExitFailure;
}

} // namespace

const Command PackCommand = {
    "pack",
    "IMAGE.bin OUT.dat",
    2,
    false,
    "store a raw 4096-byte memory image as a data file",
    "IMAGE.bin holds the radio's memory as 4096 bytes in address order. OUT.dat is replaced\n"
    "by the data file of that image, the same bytes the program saves.\n",
    runPack};

} // namespace kvm2::cli
