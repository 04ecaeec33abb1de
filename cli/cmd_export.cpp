#include "cli/cli.h"

#include "storage/channelcsv.h"
#include "storage/chirpcsv.h"

namespace kvm2::cli {

namespace {

int runExport(const QStringList& arguments) {
    CommandParser parser(ExportCommand, TextId::CliExportDetails);
    AddFormatOption(parser);
    parser.addTextLanguageOption();
    const QCommandLineOption output =
        parser.addOption({QStringLiteral("o"), QStringLiteral("output")},
                         TextId::CliExportOutputOption, QStringLiteral("FILE"));
    parser.addOperand(QStringLiteral("IN.dat"), TextId::CliDataFileOperand);
    if (const std::optional<int> done = parser.parse(arguments, 1, 1))
        return *done;
    const int language = parser.language();
    bool chirp = false;
    if (!ParseFormat(parser, chirp))
        return ExitUsage;
    RadioImage image;
    if (!LoadImage(parser.positionalArguments().front(), image, language))
        return ExitFailure;
    const QByteArray text =
        (chirp ? ChirpCsvText(image) : ChannelCsvText(image, parser.dataLanguage())).toUtf8();
    if (parser.isSet(output))
        return WriteWholeFile(parser.value(output), text) ? ExitOk : ExitFailure;
    return PrintResult(text, language);
}

} // namespace

const Command ExportCommand = {"export", "IN.dat [--format grid|chirp] [--lang en|zh] [-o FILE]",
                               TextId::CliExportSummary, runExport};

} // namespace kvm2::cli
