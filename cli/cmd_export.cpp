#include "cli/cli.h"

#include "storage/channelcsv.h"
#include "storage/chirpcsv.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "Standard output, or with -o FILE that file, receives the channel grid as CSV (RFC 4180,\n"
    "UTF-8, CRLF line ends): a header line with the 13 column headers, then one line for each\n"
    "channel 1-128 with the texts the grid shows. An empty channel has only its number. Words,\n"
    "the header and the \"None\" tone are in the language of --lang (en English, the default;\n"
    "zh Chinese).\n"
    "\n"
    "--format chirp writes, instead of that table (--format grid, the default), a channel\n"
    "list for the CHIRP programming tool: its 21 columns, then one row for each programmed\n"
    "channel with the channel number as Location.\n"
    "Frequency and Offset are MHz with six decimals; Duplex is +, - or, when Rx and Tx lie on\n"
    "different sides of 300 MHz, split with the Tx as Offset; tones and codes go into Tone,\n"
    "rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode and CrossMode the way CHIRP\n"
    "writes them; Mode is FM or NFM, TStep the raster (5.00 or 6.25), Skip S for a channel\n"
    "out of the scan list, Power 5.0W, 2.0W or 0.5W for High, Mid and Low. Beat shift, BCL,\n"
    "VOX and OPTION have no CHIRP column. The list does not depend on --lang.\n"
    "\n"
    "-o FILE is the way to write a file: FILE is replaced only once the whole table is\n"
    "written, so a full disk or a stopped run leaves an existing FILE as it was (with\n"
    "\"> FILE\" the shell empties the old file first).\n";

int runExport(const QStringList& arguments) {
    CommandParser parser(ExportCommand, details);
    AddFormatOption(parser);
    AddLanguageOption(parser);
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("the file to write instead of standard output"),
                                    QStringLiteral("FILE"));
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("IN.dat"), QStringLiteral("the data file"));
    if (const std::optional<int> done = parser.parse(arguments, 1, 1))
        return *done;
    bool chirp = false;
    int language = English;
    if (!ParseFormat(parser, chirp) || !ParseLanguage(parser, language))
        return ExitUsage;
    RadioImage image;
    if (!LoadImage(parser.positionalArguments().front(), image))
        return ExitFailure;
    const QByteArray text =
        (chirp ? ChirpCsvText(image) : ChannelCsvText(image, language)).toUtf8();
    if (parser.isSet(output))
        return WriteWholeFile(parser.value(output), text) ? ExitOk : ExitFailure;
    if (!WriteOut(text)) {
        ReportError(QStringLiteral("standard output"), QStringLiteral("cannot be written"));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

const Command ExportCommand = {
    "export", "IN.dat [--format grid|chirp] [--lang en|zh] [-o FILE]",
    "print the channel table of a data file as CSV, or write it to a file", runExport};

} // namespace kvm2::cli
