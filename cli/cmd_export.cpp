#include "cli/cli.h"

#include "storage/channelcsv.h"

namespace kvm2::cli {

namespace {

int runExport(const Arguments& args) {
    RadioImage image;
    if (!LoadImage(args.operands[0], image))
        return ExitFailure;
    if (!WriteOut(ChannelCsvText(image, args.language).toUtf8())) {
        ReportError(QStringLiteral("standard output"), QStringLiteral("cannot be written"));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

const Command ExportCommand = {
    "export",
    "IN.dat",
    1,
    true,
    "print the channel table of a data file as CSV",
    "Standard output receives the channel grid as CSV (RFC 4180, UTF-8, CRLF line ends):\n"
    "a header line with the 13 column headers, then one line for each channel 1-128 with\n"
    "the texts the grid shows. An empty channel has only its number. Words, the header and\n"
    "the \"None\" tone are in the language of --lang (en English, the default; zh Chinese).\n",
    runExport};

} // namespace kvm2::cli
