#include "cli/transfer.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "Reads the 128 channels and the settings rows 0xE90-0xECF from the radio into the image of\n"
    "IN.dat (--base), or of a new unprogrammed radio, and saves it as OUT.dat; every other byte\n"
    "keeps the value it has there. OUT.dat is written only when the whole read completed.\n"
    "The image read is also saved as a backup in the backup folder (the settings value\n"
    "BackupFolder, else KV-M2/Backups in the user's data folder); its path goes to standard\n"
    "error.\n"
    "\n" KVM2_RADIO_OPTIONS_HELP
    "Exit status: 0 the whole transfer completed; 1 a file, the port or the log cannot be\n"
    "opened; 2 wrong arguments; 3 a step failed (the message names it).\n";

int runRead(const QStringList& arguments) {
    CommandParser parser(ReadCommand, details);
    AddRadioOptions(parser, false);
    const QCommandLineOption base(QStringLiteral("base"),
                                  QStringLiteral("the image the read goes into"),
                                  QStringLiteral("IN.dat"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("the data file to write (required)"),
                                    QStringLiteral("OUT.dat"));
    parser.addOptions({base, output});
    if (const std::optional<int> done = parser.parse(arguments, 0, 0))
        return *done;
    const QString outPath = parser.value(output);
    if (outPath.isEmpty())
        return parser.usageError(QStringLiteral("-o OUT.dat is required"));
    RadioArguments radio;
    if (const int status = ParseRadioOptions(parser, radio, false); status != ExitOk)
        return status;
    const QString basePath = parser.value(base);
    RadioImage image;
    if (basePath.isEmpty())
        InitImage(image);
    else if (!LoadImage(basePath, image))
        return ExitFailure;
    const std::unique_ptr<RadioJob> job = NewRadioJob(radio, radio.ports.front());
    if (!job)
        return ExitFailure;
    job->prepareRead(image);
    if (!OpenJobPort(*job, false))
        return ExitFailure;
    RunJobs({job.get()});
    if (job->result() != JobResult::Read)
        return ExitTransfer;
    // Saved before OUT.dat, so the radio's data is kept even when that file cannot be written;
    // a failed backup leaves the read as good as it was.
    SaveRadioBackup(image, BackupKind::Read);
    if (!SaveImage(outPath, image))
        return ExitFailure;
    WriteErr(QStringLiteral("Reading completed: %1\n").arg(outPath));
    return ExitOk;
}

} // namespace

const Command ReadCommand = {"read", "--port PORT [--base IN.dat] -o OUT.dat",
                             "read the radio's configuration into a data file", runRead};

} // namespace kvm2::cli
