#include "cli/cli.h"

#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/modelbands.h"
#include "core/texts.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "One \"key: value\" line each:\n"
    "  model-byte  the byte at 0x3D2 in hexadecimal\n"
    "  model       its model index 0-12 (bytes F0-FC), or \"unknown\" with the byte\n"
    "  band        the band of that model index, or \"unknown\"\n"
    "  band-flag   VHF or UHF, from bit 0 of the byte at 0x3D6\n"
    "  channels    how many of the 128 channels are programmed\n"
    "  title       the main window's title for this file\n";

int runInfo(const QStringList& arguments) {
    CommandParser parser(InfoCommand, details);
    parser.addPositionalArgument(QStringLiteral("IN.dat"), QStringLiteral("the data file"));
    if (const std::optional<int> done = parser.parse(arguments, 1, 1))
        return *done;
    const QString path = parser.positionalArguments().front();
    Workspace workspace;
    if (!LoadImage(path, workspace.image))
        return ExitFailure;
    const RadioImage& image = workspace.image;

    const std::uint8_t modelByte = image.at(ImageAddress::ModelByte);
    const std::optional<int> modelIndex = ModelIndexOfByte(modelByte);
    int programmed = 0;
    for (int n = 1; n <= ChannelCount; ++n)
        programmed += DecodeChannel(image, n).empty ? 0 : 1;
    workspace.resetBandLimits();
    workspace.state.dataFilePath = path;

    QString out;
    out += QStringLiteral("model-byte: 0x%1\n")
               .arg(QStringLiteral("%1").arg(modelByte, 2, 16, QLatin1Char('0')).toUpper());
    out += QStringLiteral("model: %1\n").arg(ModelByteText(modelByte));
    out += QStringLiteral("band: %1\n")
               .arg(modelIndex ? BandNameForModelIndex(*modelIndex, DefaultBandNames())
                               : QStringLiteral("unknown"));
    out += QStringLiteral("band-flag: %1\n")
               .arg(image.at(ImageAddress::BandFlag) & 0x01 ? QStringLiteral("UHF")
                                                            : QStringLiteral("VHF"));
    out += QStringLiteral("channels: %1\n").arg(programmed);
    out += QStringLiteral("title: %1\n").arg(workspace.buildTitle());
    if (!WriteOut(out.toUtf8())) {
        ReportError(QStringLiteral("standard output"), QStringLiteral("cannot be written"));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

const Command InfoCommand = {"info", "IN.dat",
                             "show the model, band and channel count of a data file", runInfo};

} // namespace kvm2::cli
