#include "cli/transfer.h"

#include "storage/configcomparison.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "Compares the configuration of A.dat with that of B.dat, or, with --port PORT in place of\n"
    "B.dat, with the radio's, read from it into a scratch image: no file and no backup is\n"
    "written. The 128 channels are compared field by field, then the twelve optional features.\n"
    "\n"
    "Each difference is a line \"CHANNEL FIELD A B\" on standard output, A the value in A.dat,\n"
    "B the value in B.dat or the radio:\n"
    "  CHANNEL  the channel number 1-128, or \"features\" for an optional feature\n"
    "  FIELD    rx, tx, dec, enc, power, wn, scan, beat-shift, bcl, vox, option or name;\n"
    "           channel when the channel is empty on one side, with the values Empty and\n"
    "           Programmed; for the features sq-level, battery-save, tot, scan-mode, beep,\n"
    "           roger-tone, apo, work-mode, vox-gain, vox-delay, channel-display or\n"
    "           vox-inhibit\n"
    "  A, B     the values as the grid and the Optional Features window show them in the\n"
    "           --lang language (en, the default, or zh): frequencies in MHz with five\n"
    "           decimals, tones 88.5, D023N, D023I or None, words such as High, Narrow, Off\n"
    "CHANNEL and FIELD are the same in either language. A value that is empty or holds a\n"
    "blank or a double quote is written in double quotes, each double quote in it doubled:\n"
    "\"Beat Shift1\", \"\". The channels come in ascending order, the features after them.\n"
    "\n" KVM2_RADIO_OPTIONS_HELP "--retries and --log go with --port.\n"
    "\n"
    "Exit status: 0 the two are the same (nothing is printed); 4 they differ; 1 a file cannot\n"
    "be read or is not a data file, or the port or the log cannot be opened; 2 wrong\n"
    "arguments; 3 the read from the radio failed (the message names the step).\n";

// The radio's channels and settings rows, read into an unprogrammed image.
int ReadRadio(const RadioArguments& radio, RadioImage& image) {
    InitImage(image);
    const std::unique_ptr<RadioJob> job = NewRadioJob(radio, radio.ports.front());
    if (!job)
        return ExitFailure;
    job->prepareRead(image);
    if (!OpenJobPort(*job, false))
        return ExitFailure;
    RunJobs({job.get()});
    return job->result() == JobResult::Read ? ExitOk : ExitTransfer;
}

int runDiff(const QStringList& arguments) {
    CommandParser parser(DiffCommand, details);
    AddLanguageOption(parser);
    AddRadioOptions(parser, false);
    parser.addPositionalArgument(QStringLiteral("A.dat"), QStringLiteral("a data file"));
    parser.addPositionalArgument(QStringLiteral("B.dat"),
                                 QStringLiteral("the data file to compare it with, unless --port "
                                                "names a radio"));
    if (const std::optional<int> done = parser.parse(arguments, 1, 2))
        return *done;
    int language = English;
    if (!ParseLanguage(parser, language))
        return ExitUsage;
    const QStringList files = parser.positionalArguments();
    const bool withRadio = parser.isSet(QStringLiteral("port"));
    RadioArguments radio;
    if (withRadio) {
        if (files.size() != 1)
            return parser.usageError(QStringLiteral("with --port, diff takes one data file"));
        if (const int status = ParseRadioOptions(parser, radio, false); status != ExitOk)
            return status;
    } else if (files.size() != 2) {
        return parser.usageError(QStringLiteral("diff takes two data files, or one and --port"));
    } else if (parser.isSet(QStringLiteral("retries")) || parser.isSet(QStringLiteral("log"))) {
        return parser.usageError(QStringLiteral("--retries and --log go with --port"));
    }

    RadioImage a;
    if (!LoadImage(files[0], a))
        return ExitFailure;
    RadioImage b;
    if (withRadio) {
        if (const int status = ReadRadio(radio, b); status != ExitOk)
            return status;
    } else if (!LoadImage(files[1], b)) {
        return ExitFailure;
    }

    const ConfigComparison comparison = CompareConfigurations(a, b);
    if (comparison.same())
        return ExitOk;
    QString out;
    for (const QString& line : DifferenceLines(comparison, language))
        out += line + u'\n';
    if (!WriteOut(out.toUtf8())) {
        ReportError(QStringLiteral("standard output"), QStringLiteral("cannot be written"));
        return ExitFailure;
    }
    return ExitDiffers;
}

} // namespace

const Command DiffCommand = {"diff", "A.dat B.dat | A.dat --port PORT [--lang en|zh]",
                             "list how two configurations differ, channel by channel and "
                             "feature by feature",
                             runDiff};

} // namespace kvm2::cli
