#include "cli/cli.h"

#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/modelbands.h"
#include "core/texts.h"

namespace kvm2::cli {

namespace {

int runInfo(const QStringList& arguments) {
    CommandParser parser(InfoCommand, TextId::CliInfoDetails);
    parser.addOperand(QStringLiteral("IN.dat"), TextId::CliDataFileOperand);
    if (const std::optional<int> done = parser.parse(arguments, 1, 1))
        return *done;
    const int language = parser.language();
    const QString path = parser.positionalArguments().front();
    Workspace workspace;
    if (!LoadImage(path, workspace.image, language))
        return ExitFailure;
    const RadioImage& image = workspace.image;

    const std::uint8_t modelByte = image.at(ImageAddress::ModelByte);
    const std::optional<int> modelIndex = ModelIndexOfByte(modelByte);
    int programmed = 0;
    for (int n = 1; n <= ChannelCount; ++n)
        programmed += DecodeChannel(image, n).empty ? 0 : 1;
    workspace.resetBandLimits();
    workspace.state.dataFilePath = path;

    // Lines for scripts: the keys and values are the same in every language.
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
    return PrintResult(out.toUtf8(), language);
}

} // namespace

const Command InfoCommand = {"info", "IN.dat", TextId::CliInfoSummary, runInfo};

} // namespace kvm2::cli
