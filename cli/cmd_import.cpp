#include "cli/cli.h"

#include "storage/channelcsv.h"
#include "storage/chirpcsv.h"

#include <QSet>

namespace kvm2::cli {

namespace {

// What the command line asks for.
struct ImportArguments {
    QString inPath;
    QString csvPath;
    QString outPath;
    int language = English;        // the language of the table's words
    int messageLanguage = English; // the language of the messages
    bool chirp = false;            // --format chirp: CHIRP's channel list instead of the grid table
    int startChannel = 0; // --start N: CHIRP rows go to channels N, N+1, ...; 0 by Location
    bool strict = false;  // --strict: a CHIRP list with anything to report is refused
};

// The rows of a CHIRP channel list, with its report on standard error; --strict refuses a
// list that has anything to report.
int readChirpRows(const ImportArguments& args, const QByteArray& csv, QList<ChannelCsvRow>& rows) {
    const QString& csvPath = args.csvPath;
    const ChirpImport list = ParseChirpCsvBytes(csv, args.language, args.startChannel);
    if (!list.ok) {
        ReportError(csvPath, list.error.text());
        return ExitUsage;
    }
    if (list.report.isEmpty()) {
        rows = list.rows;
        return ExitOk;
    }
    QSet<int> changed;
    for (qsizetype i = 0; i < list.report.size(); ++i) {
        const ChirpReportEntry& e = list.report[i];
        if (i < ShownReportEntries)
            ReportError(csvPath, e.text());
        if (e.severity() == ChirpReportEntry::Severity::Changed)
            changed.insert(e.channel);
    }
    if (list.reportCount() > ShownReportEntries)
        ReportError(csvPath, LoadText(TextId::MoreReportLines, args.messageLanguage)
                                 .arg(list.reportCount() - ShownReportEntries));
    ReportError(csvPath, LoadText(TextId::CliImportCounts, args.messageLanguage)
                             .arg(list.rows.size())
                             .arg(list.rowCount)
                             .arg(changed.size())
                             .arg(list.rowCount - list.rows.size()));
    if (args.strict) {
        ReportError(
            csvPath,
            LoadText(TextId::CliImportRefusedStrict, args.messageLanguage).arg(args.outPath));
        return ExitUsage;
    }
    rows = list.rows;
    return ExitOk;
}

// Nothing when the import goes ahead as args say; else the exit status once the help is shown
// or the usage error reported.
std::optional<int> parseImport(const QStringList& arguments, ImportArguments& args) {
    CommandParser parser(ImportCommand, TextId::CliImportDetails);
    AddFormatOption(parser);
    const QCommandLineOption start = parser.addOption(
        {QStringLiteral("start")}, TextId::CliImportStartOption, QStringLiteral("N"));
    const QCommandLineOption strict =
        parser.addOption({QStringLiteral("strict")}, TextId::CliImportStrictOption);
    parser.addTextLanguageOption();
    parser.addOperand(QStringLiteral("IN.dat"), TextId::CliImportTargetOperand);
    parser.addOperand(QStringLiteral("CHANNELS.csv"), TextId::CliChannelTableOperand);
    parser.addOperand(QStringLiteral("OUT.dat"), TextId::CliOutputDataFileOperand);
    if (const std::optional<int> done = parser.parse(arguments, 3, 3))
        return done;
    args.language = parser.dataLanguage();
    args.messageLanguage = parser.language();
    if (!ParseFormat(parser, args.chirp))
        return ExitUsage;
    if (parser.isSet(start)) {
        bool number = false;
        args.startChannel = parser.value(start).toInt(&number);
        if (!number || args.startChannel < 1 || args.startChannel > ChannelCount)
            return parser.usageError(
                LoadText(TextId::CliStartValue, args.messageLanguage).arg(ChannelCount));
    }
    args.strict = parser.isSet(strict);
    if ((args.startChannel > 0 || args.strict) && !args.chirp)
        return parser.usageError(LoadText(TextId::CliStartNeedsChirp, args.messageLanguage));
    const QStringList operands = parser.positionalArguments();
    args.inPath = operands[0];
    args.csvPath = operands[1];
    args.outPath = operands[2];
    return std::nullopt;
}

int runImport(const QStringList& arguments) {
    ImportArguments args;
    if (const std::optional<int> done = parseImport(arguments, args))
        return *done;
    const QString& csvPath = args.csvPath;
    RadioImage image;
    if (!LoadImage(args.inPath, image, args.messageLanguage))
        return ExitFailure;
    const CsvFile csv = ReadCsvFile(csvPath, args.language);
    if (csv.status != CsvFile::Status::Ok) {
        ReportError(csvPath, csv.errorText);
        return csv.status == CsvFile::Status::TooLarge ? ExitUsage : ExitFailure;
    }
    QList<ChannelCsvRow> rows;
    if (args.chirp) {
        if (const int status = readChirpRows(args, csv.bytes, rows); status != ExitOk)
            return status;
    } else {
        const ChannelCsvParse table = ParseChannelCsvBytes(csv.bytes, args.language);
        if (!table.ok) {
            ReportError(csvPath, table.error.text());
            return ExitUsage;
        }
        rows = table.rows;
    }
    ApplyChannelRows(image, rows, args.language);
    return SaveImage(args.outPath, image, args.messageLanguage) ? ExitOk : ExitFailure;
}

} // namespace

const Command ImportCommand = {
    "import",
    "IN.dat CHANNELS.csv OUT.dat [--format grid|chirp [--start N] [--strict]] [--lang en|zh]",
    TextId::CliImportSummary, runImport};

} // namespace kvm2::cli
