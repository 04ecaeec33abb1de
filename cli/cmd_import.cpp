#include "cli/cli.h"

#include "core/channelcodec.h"
#include "storage/csvimport.h"

#include <QSet>

namespace kvm2::cli {

namespace {

const char* const details =
    "CHANNELS.csv has the form export writes: the header line of the --lang language\n"
    "(en, the default, or zh), then any of the channels 1-128, each at most once. Each\n"
    "listed channel is replaced, the others and the rest of IN.dat's memory are kept, and\n"
    "the result is written to OUT.dat.\n"
    "\n"
    "A line with an empty Rx Freq empties its channel; its other fields must be empty.\n"
    "Frequencies are MHz from 100 to 550, snapped to the channel raster as the grid does.\n"
    "An empty field of a programmed channel takes the grid's new-channel value: Tx = Rx,\n"
    "no tones, High, Wide, scan Yes, the rest Off, no name. Tones and words must be the\n"
    "grid's texts in the chosen language; names have up to 5 characters 0-9, A-Z, space,\n"
    "- * + _ (small letters are taken as capitals).\n"
    "\n"
    "The first fault is reported with its line and column, exit status 2, and OUT.dat is\n"
    "not touched.\n"
    "\n"
    "--format chirp reads a channel list of the CHIRP programming tool instead (--format\n"
    "grid, the default, is the table above), the way CHIRP reads it. Its columns are found by\n"
    "their header names, in any order and any of CHIRP's column sets; lines starting with #\n"
    "are comments. A column the file lacks takes CHIRP's value: rToneFreq and cToneFreq the\n"
    "other one's tone (88.5 without either), DtcsCode 023, DtcsPolarity NN, RxDtcsCode the\n"
    "DtcsCode, CrossMode Tone->Tone, Mode FM, no Duplex, Offset, Skip or name. Each row goes\n"
    "to the channel of its Location; with --start N the imported rows go in file order to\n"
    "channels N, N+1, ... Rows are committed like channels typed into the grid: Frequency\n"
    "snapped to the raster (MHz, also written 146.94 MHz; an Offset may be 0.6 MHz or\n"
    "600 kHz), Tx from Duplex and Offset (+, - or split), Dec and Enc from Tone, rToneFreq,\n"
    "cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode and CrossMode, NFM as Narrow, Skip S as\n"
    "scan No, Power by name (High, Mid, Low) or in watts (5W, 500mW, or a bare number such\n"
    "as 5) as the nearest of 0.5, 2 and 5 W, the name in capitals with up to 5 name\n"
    "characters, its leading blanks kept and its trailing ones dropped (blanks are dropped\n"
    "first when it is longer); the other cells take the new-channel values.\n"
    "\n"
    "A row is skipped when the radio cannot hold it: a mode other than FM and NFM, Duplex\n"
    "off, Rx or Tx outside 100-550 MHz, no channel 1-128 for it (or an earlier row took its\n"
    "channel: of rows with the same Location the first is kept). A row is changed when its\n"
    "name (also one shortened to the name of an earlier row, which is named), a frequency\n"
    "(snapped to the raster), a tone or code the radio lacks (dropped), a decode tone\n"
    "without encode tone (67.0 Hz is sent), a priority Skip, an unknown power label or a\n"
    "bare number of watts that is no level does not come across as written. Standard error\n"
    "lists the first 200 skipped and changed rows with their lines (\"and N more\" counts the\n"
    "rest), then a count. With --strict any such row makes the exit status 2 and OUT.dat is\n"
    "not written; a file that is not a CHIRP list (no Frequency column, broken quotes, not\n"
    "UTF-8) always does.\n"
    "\n"
    "A CSV file larger than 4 MiB is refused unread, exit status 2.\n";

// What the command line asks for.
struct ImportArguments {
    QString inPath;
    QString csvPath;
    QString outPath;
    int language = English;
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
        ReportError(
            csvPath,
            LoadText(TextId::MoreReportLines, args.language).arg(reportCount - ShownReportEntries));
    ReportError(csvPath, QStringLiteral("%1 of %2 rows imported, %3 of them changed; %4 skipped")
                             .arg(list.rows.size())
                             .arg(list.rowCount)
                             .arg(changed.size())
                             .arg(list.rowCount - list.rows.size()));
    if (args.strict) {
        ReportError(csvPath,
                    QStringLiteral("refused (--strict), %1 is not written").arg(args.outPath));
        return ExitUsage;
    }
    rows = list.rows;
    return ExitOk;
}

// Nothing when the import goes ahead as args say; else the exit status once the help is shown
// or the usage error reported.
std::optional<int> parseImport(const QStringList& arguments, ImportArguments& args) {
    CommandParser parser(ImportCommand, details);
    AddFormatOption(parser);
    const QCommandLineOption start(
        QStringLiteral("start"),
        QStringLiteral("with --format chirp: the rows go in file order to channels N, N+1, ..."),
        QStringLiteral("N"));
    const QCommandLineOption strict(
        QStringLiteral("strict"),
        QStringLiteral("with --format chirp: refuse a list with a skipped or changed row"));
    parser.addOptions({start, strict});
    AddLanguageOption(parser);
    parser.addPositionalArgument(QStringLiteral("IN.dat"),
                                 QStringLiteral("the data file the channels go into"));
    parser.addPositionalArgument(QStringLiteral("CHANNELS.csv"),
                                 QStringLiteral("the channel table"));
    parser.addPositionalArgument(QStringLiteral("OUT.dat"),
                                 QStringLiteral("the data file to write"));
    if (const std::optional<int> done = parser.parse(arguments, 3, 3))
        return done;
    bool chirp = false;
    if (!ParseFormat(parser, chirp) || !ParseLanguage(parser, args.language))
        return ExitUsage;
    if (parser.isSet(QStringLiteral("format")))
        args.format = chirp ? CsvFormat::Chirp : CsvFormat::ChannelTable;
    if (parser.isSet(start)) {
        bool number = false;
        args.startChannel = parser.value(start).toInt(&number);
        if (!number || args.startChannel < 1 || args.startChannel > ChannelCount)
            return parser.usageError(
                QStringLiteral("--start takes a channel number 1-%1").arg(ChannelCount));
    }
    args.strict = parser.isSet(strict);
    if ((args.startChannel > 0 || args.strict) && args.format != CsvFormat::Chirp)
        return parser.usageError(QStringLiteral("--start and --strict go with --format chirp"));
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
    if (!LoadImage(args.inPath, image))
        return ExitFailure;
    const CsvFile csv = ReadCsvFile(csvPath);
    if (csv.status != CsvFile::Status::Ok) {
        ReportError(csvPath, csv.errorText(args.language));
        return csv.status == CsvFile::Status::TooLarge ? ExitUsage : ExitFailure;
    }
    CsvImportOptions options;
    options.format = args.format;
    options.startChannel = args.startChannel;
    options.programmed = [&image](int channel) -> std::optional<ChannelRecord> {
        const ChannelRecord now = DecodeChannel(image, channel);
        return now.empty ? std::nullopt : std::optional<ChannelRecord>(now);
    };
    const CsvImportPlan plan = PlanCsvImport(csv.bytes, args.language, options);
    if (!plan.ok) {
        ReportError(csvPath, plan.error.text(args.language));
        return ExitUsage;
    }
    QList<ChannelCsvRow> rows = plan.rows;
    if (!plan.channelTable)
        if (const int status = readChirpRows(args, plan, rows); status != ExitOk)
            return status;
    ApplyChannelRows(image, rows);
    return SaveImage(args.outPath, image) ? ExitOk : ExitFailure;
}

} // namespace

const Command ImportCommand = {
    "import",
    "IN.dat CHANNELS.csv OUT.dat [--format grid|chirp [--start N] [--strict]] [--lang en|zh]",
    "commit a CSV channel table into a data file", runImport};

} // namespace kvm2::cli
