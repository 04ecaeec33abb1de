#include "cli/cli.h"

#include "core/channelcodec.h"
#include "storage/csvimport.h"

#include <QSet>

namespace kvm2::cli {

namespace {

// What the command line asks for.
struct ImportArguments {
    QString inPath;
    QString csvPath;
    QString outPath;
    int messageLanguage = English;        // the language of the messages
    CsvFormat format = CsvFormat::Detect; // --format: the form, else found from the header
    int startChannel = 0; // --start N: CHIRP rows go to channels N, N+1, ...; 0 by Location
    bool strict = false;  // --strict: a CHIRP list with anything to report is refused
};

// The rows of a CHIRP channel list, with its report on standard error; --strict refuses a
// list that has anything to report.
int readChirpRows(const ImportArguments& args, const CsvImportPlan& plan,
                  QList<ChannelCsvRow>& rows) {
    const QString& csvPath = args.csvPath;
    const CsvImportPlan& list = plan;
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
    const int reportCount = int(list.report.size()) + list.unlistedSkips;
    if (reportCount > ShownReportEntries)
        ReportError(csvPath, LoadText(TextId::MoreReportLines, args.messageLanguage)
                                 .arg(reportCount - ShownReportEntries));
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
    args.messageLanguage = parser.language();
    bool chirp = false;
    if (!ParseFormat(parser, chirp))
        return ExitUsage;
    if (parser.isSet(QStringLiteral("format")))
        args.format = chirp ? CsvFormat::Chirp : CsvFormat::ChannelTable;
    if (parser.isSet(start)) {
        bool number = false;
        args.startChannel = parser.value(start).toInt(&number);
        if (!number || args.startChannel < 1 || args.startChannel > ChannelCount)
            return parser.usageError(
                LoadText(TextId::CliStartValue, args.messageLanguage).arg(ChannelCount));
    }
    args.strict = parser.isSet(strict);
    if ((args.startChannel > 0 || args.strict) && args.format != CsvFormat::Chirp)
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
    const CsvFile csv = ReadCsvFile(csvPath);
    if (csv.status != CsvFile::Status::Ok) {
        ReportError(csvPath, csv.errorText(args.messageLanguage));
        return csv.status == CsvFile::Status::TooLarge ? ExitUsage : ExitFailure;
    }
    CsvImportOptions options;
    options.format = args.format;
    options.startChannel = args.startChannel;
    options.programmed = [&image](int channel) -> std::optional<ChannelRecord> {
        const ChannelRecord now = DecodeChannel(image, channel);
        return now.empty ? std::nullopt : std::optional<ChannelRecord>(now);
    };
    // A channel table is read in the language of its header, as in the window; --lang names
    // it only where the header is in neither language.
    const CsvImportPlan plan = PlanCsvImport(csv.bytes, args.messageLanguage, options);
    if (!plan.ok) {
        ReportError(csvPath, plan.error.text(args.messageLanguage));
        return ExitUsage;
    }
    QList<ChannelCsvRow> rows = plan.rows;
    if (!plan.channelTable)
        if (const int status = readChirpRows(args, plan, rows); status != ExitOk)
            return status;
    ApplyChannelRows(image, rows);
    return SaveImage(args.outPath, image, args.messageLanguage) ? ExitOk : ExitFailure;
}

} // namespace

const Command ImportCommand = {
    "import",
    "IN.dat CHANNELS.csv OUT.dat [--format grid|chirp [--start N] [--strict]] [--lang en|zh]",
    TextId::CliImportSummary, runImport};

} // namespace kvm2::cli
