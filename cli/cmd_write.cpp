#include "cli/transfer.h"

#include "core/texts.h"
#include "storage/productionlog.h"

#include <QDir>
#include <QFileInfo>

namespace kvm2::cli {

namespace {

const char* const details =
    "Writes the channels and the settings row of IN.dat to the radio, or to every radio at\n"
    "once when --port is given several times: all transfers run side by side, each with its\n"
    "own retries. Channels whose receive frequency lies outside the band a radio reports are\n"
    "sent empty, and channels whose transmit frequency lies outside are sent to transmit on\n"
    "their receive frequency (whole MHz are compared); the write names those channels on\n"
    "standard error when it completes. A write goes ahead only when the band in the radio's\n"
    "answer to the access code lies within 100-550 MHz; any other answer counts as a failed\n"
    "step. With no programmed channel the radio is set to VFO mode.\n"
    "Once the ports are open, and before anything is sent, the image of IN.dat is saved as a\n"
    "backup in the backup folder (the settings value BackupFolder, else KV-M2/Backups in the\n"
    "user's data folder) and its path goes to standard error; when it cannot be saved,\n"
    "nothing is sent (exit status 1).\n"
    "A write that fails after data went out warns that the radio may hold a mix of old and\n"
    "new channels and names the backup again.\n"
    "With --verify each radio is read back once its write has completed (with the same\n"
    "retries) and its channels and settings row are compared with what was sent, as fitted\n"
    "to its band; the channels that differ are named.\n"
    "\n"
    "At the end a line for each port goes to standard output: PORT DEVICE RESULT SECONDS\n"
    "DETAIL, where RESULT is written, verified (--verify), failed (DETAIL: the failed step) or\n"
    "differs (DETAIL: the channels). --report appends the same to a CSV file with the columns\n"
    "time,port,device,result,seconds,detail (a header when the file is new), for a record\n"
    "across batches.\n"
    "\n" KVM2_RADIO_OPTIONS_HELP
    "Exit status: 0 every radio was written (verified, with --verify); 1 a file, the log or\n"
    "the report cannot be written, or no port can be opened; 2 wrong arguments; 3 a radio's\n"
    "write failed, or its read back (the write completed all the same); 4 none failed, but a\n"
    "radio read back holds other data than was sent.\n";

void WriteLines(const QString& prefix, const QStringList& lines) {
    for (const QString& line : lines)
        WriteErr(prefix + line + QLatin1Char('\n'));
}

// What a single write says at its end on standard error, led by the port when there are
// several.
void ReportEnd(const RadioJob& job, const QString& backup, bool several) {
    const QString port = several ? job.portName() + QStringLiteral(": ") : QString();
    const QStringList fitLines = BandFitMessages(job.bandFit(), English);
    switch (job.result()) {
    case JobResult::Written:
        WriteErr(port + QStringLiteral("Writing completed.\n"));
        WriteLines(port, fitLines);
        break;
    case JobResult::Verified:
        WriteErr(port + LoadText(TextId::WriteVerified, English) + QLatin1Char('\n'));
        WriteLines(port, fitLines);
        break;
    case JobResult::Differs:
        WriteErr(QStringLiteral("%1Writing completed.\nkvm2-cli: %1%2\n")
                     .arg(port, LoadText(TextId::VerifyFoundDifferences, English)
                                    .arg(VerifyDifferenceList(job.differences()).text(English))));
        WriteLines(port, fitLines);
        break;
    case JobResult::Failed:
        if (job.stage() == RadioJob::Stage::Verifying) {
            WriteErr(QStringLiteral("kvm2-cli: %1%2\n")
                         .arg(port, LoadText(TextId::WriteNotVerified, English)));
            WriteLines(port, fitLines);
        } else if (job.dataSent()) {
            WriteErr(QStringLiteral("kvm2-cli: %1%2\n")
                         .arg(port, LoadText(TextId::MixedChannels, English)
                                        .arg(QDir::toNativeSeparators(backup))));
        }
        break;
    case JobResult::Running:
    case JobResult::Read:
        break;
    }
}

int ExitStatus(const QList<RadioJob*>& jobs) {
    bool differs = false;
    for (const RadioJob* job : jobs) {
        if (job->result() == JobResult::Failed)
            return ExitTransfer;
        differs = differs || job->result() == JobResult::Differs;
    }
    return differs ? ExitDiffers : ExitOk;
}

int runWrite(const QStringList& arguments) {
    CommandParser parser(WriteCommand, details);
    AddRadioOptions(parser, true);
    const QCommandLineOption verify(
        QStringLiteral("verify"),
        QStringLiteral("read each radio back after its write and compare it with what was sent"));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("append a line for each radio to the CSV file FILE.csv"),
        QStringLiteral("FILE.csv"));
    parser.addOptions({verify, report});
    parser.addPositionalArgument(QStringLiteral("IN.dat"),
                                 QStringLiteral("the data file to write to the radios"));
    if (const std::optional<int> done = parser.parse(arguments, 1, 1))
        return *done;
    RadioArguments radio;
    if (const int status = ParseRadioOptions(parser, radio, true); status != ExitOk)
        return status;
    const QString reportPath = parser.value(report);
    // Known before any radio is touched, rather than after a whole batch.
    if (!reportPath.isEmpty() && !QFileInfo(QFileInfo(reportPath).absolutePath()).isDir()) {
        ReportError(reportPath, QStringLiteral("its folder does not exist"));
        return ExitFailure;
    }
    RadioImage image;
    if (!LoadImage(parser.positionalArguments().front(), image))
        return ExitFailure;
    const GridFrequencies grid = ImageFrequencies(image);
    const RadioImage transferCopy = BuildTransferCopy(image, grid.rx);

    const bool several = radio.ports.size() > 1;
    std::vector<std::unique_ptr<RadioJob>> owned;
    QList<RadioJob*> jobs;
    for (const RadioPort& port : std::as_const(radio.ports)) {
        owned.push_back(NewRadioJob(radio, port));
        if (!owned.back())
            return ExitFailure;
        owned.back()->prepareWrite(transferCopy, grid, parser.isSet(verify));
        jobs.append(owned.back().get());
    }
    // The ports first, so that mistyped ones leave no backup behind.
    bool anyOpen = false;
    for (RadioJob* job : std::as_const(jobs))
        anyOpen = OpenJobPort(*job, several) || anyOpen;
    QString backup;
    if (anyOpen) {
        // Without an earlier read the radios' own data is unknown: the data file's image is
        // kept instead, and the write does not go ahead without it.
        backup = SaveRadioBackup(image, BackupKind::BeforeWrite);
        if (backup.isEmpty()) {
            for (RadioJob* job : std::as_const(jobs))
                job->abandon(Message(TextId::BackupNotSaved));
            return ExitFailure;
        }
        RunJobs(jobs);
    }

    QList<ProductionRecord> records;
    for (const RadioJob* job : std::as_const(jobs)) {
        if (anyOpen)
            ReportEnd(*job, backup, several);
        const ProductionRecord record = JobRecord(*job, English);
        WriteOut(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(record.port, record.device, record.result,
                          QString::number(record.seconds, 'f', 1), record.detail)
                     .trimmed()
                     .append(QLatin1Char('\n'))
                     .toUtf8());
        records.append(record);
    }
    if (several && anyOpen)
        WriteErr(BatchSummary(jobs, English) + QLatin1Char('\n'));
    if (!reportPath.isEmpty()) {
        const Message error = AppendProductionRecords(reportPath, records);
        if (!error.isEmpty()) {
            ReportError(reportPath, error.text(English));
            return ExitFailure;
        }
    }
    return anyOpen ? ExitStatus(jobs) : ExitFailure;
}

} // namespace

const Command WriteCommand = {"write", "--port PORT [--port PORT ...] [--verify] IN.dat",
                              "write the configuration of a data file to one radio or many",
                              runWrite};

} // namespace kvm2::cli
