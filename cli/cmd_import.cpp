#include "cli/cli.h"

#include "storage/channelcsv.h"

namespace kvm2::cli {

namespace {

int runImport(const Arguments& args) {
    const QString& csvPath = args.operands[1];
    RadioImage image;
    if (!LoadImage(args.operands[0], image))
        return ExitFailure;
    QByteArray csv;
    if (!ReadWholeFile(csvPath, csv))
        return ExitFailure;
    const ChannelCsvParse table = ParseChannelCsvBytes(csv, args.language);
    if (!table.ok) {
        ReportError(csvPath, table.error.text());
        return ExitUsage;
    }
    ApplyChannelRows(image, table.rows, args.language);
    return SaveImage(args.operands[2], image) ? ExitOk : ExitFailure;
}

} // namespace

const Command ImportCommand = {
    "import",
    "IN.dat CHANNELS.csv OUT.dat",
    3,
    true,
    "commit a CSV channel table into a data file",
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
    "not touched.\n",
    runImport};

} // namespace kvm2::cli
