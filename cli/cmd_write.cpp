#include "cli/transfer.h"

#include "core/texts.h"
#include "storage/productionlog.h"

#include <QDir>
#include <QFileInfo>

namespace kvm2::cli {

namespace {

void WriteLines(const QString& prefix, const QStringList& lines) {
    for (const QString& line : lines)
        WriteErr(prefix + line + QLatin1Char('\n'));
}

// What a single write says at its end on standard error, led by the port when there are
// several.
void ReportEnd(const RadioJob& job, const QString& backup, bool several, int language) {
    const QString port = several ? job.portName() + QStringLiteral(": ") : QString();
    const QStringList fitLines = BandFitMessages(job.bandFit(), language);
    const QString completed = LoadText(TextId::CliWritingCompleted, language);
    switch (job.result()) {
    case JobResult::Written:
        WriteErr(port + completed + QLatin1Char('\n'));
        WriteLines(port, fitLines);
        break;
    case JobResult::Verified:
        WriteErr(port + LoadText(TextId::WriteVerified, language) + QLatin1Char('\n'));
        WriteLines(port, fitLines);
        break;
    case JobResult::Differs:
        WriteErr(QStringLiteral("%1%2\nkvm2-cli: %1%3\n")
                     .arg(port, completed,
                          LoadText(TextId::VerifyFoundDifferences, language)
                              .arg(VerifyDifferenceList(job.differences()).text(language))));
        WriteLines(port, fitLines);
        break;
    case JobResult::Failed:
        if (job.stage() == RadioJob::Stage::Verifying) {
            WriteErr(QStringLiteral("kvm2-cli: %1%2\n")
                         .arg(port, LoadText(TextId::WriteNotVerified, language)));
            WriteLines(port, fitLines);
        } else if (job.dataSent()) {
            WriteErr(QStringLiteral("kvm2-cli: %1%2\n")
                         .arg(port, LoadText(TextId::MixedChannels, language)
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
    CommandParser parser(WriteCommand, TextId::CliWriteDetails, TextId::CliRadioDetails);
    AddRadioOptions(parser, true);
    const QCommandLineOption verify =
        parser.addOption({QStringLiteral("verify")}, TextId::CliVerifyOption);
    const QCommandLineOption report = parser.addOption(
        {QStringLiteral("report")}, TextId::CliReportOption, QStringLiteral("FILE.csv"));
    parser.addOperand(QStringLiteral("IN.dat"), TextId::CliWriteInputOperand);
    if (const std::optional<int> done = parser.parse(arguments, 1, 1))
        return *done;
    const int language = parser.language();
    RadioArguments radio;
    if (const int status = ParseRadioOptions(parser, radio, true); status != ExitOk)
        return status;
    const QString reportPath = parser.value(report);
    // Known before any radio is touched, rather than after a whole batch.
    if (!reportPath.isEmpty() && !QFileInfo(QFileInfo(reportPath).absolutePath()).isDir()) {
        ReportError(reportPath, LoadText(TextId::CliReportFolderMissing, language));
        return ExitFailure;
    }
    RadioImage image;
    if (!LoadImage(parser.positionalArguments().front(), image, language))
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
        anyOpen = OpenJobPort(*job, several, language) || anyOpen;
    QString backup;
    if (anyOpen) {
        // Without an earlier read the radios' own data is unknown: the data file's image is
        // kept instead, and the write does not go ahead without it.
        backup = SaveRadioBackup(image, BackupKind::BeforeWrite, language);
        if (backup.isEmpty()) {
            for (RadioJob* job : std::as_const(jobs))
                job->abandon(Message(TextId::BackupNotSaved));
            return ExitFailure;
        }
        RunJobs(jobs, language);
    }

    QList<ProductionRecord> records;
    for (const RadioJob* job : std::as_const(jobs)) {
        if (anyOpen)
            ReportEnd(*job, backup, several, language);
        const ProductionRecord record = JobRecord(*job, language);
        WriteOut(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(record.port, record.device, record.result,
                          QString::number(record.seconds, 'f', 1), record.detail)
                     .trimmed()
                     .append(QLatin1Char('\n'))
                     .toUtf8());
        records.append(record);
    }
    if (several && anyOpen)
        WriteErr(BatchSummary(jobs, language) + QLatin1Char('\n'));
    if (!reportPath.isEmpty()) {
        const Message error = AppendProductionRecords(reportPath, records);
        if (!error.isEmpty()) {
            ReportError(reportPath, error.text(language));
            return ExitFailure;
        }
    }
    return anyOpen ? ExitStatus(jobs) : ExitFailure;
}

} // namespace

const Command WriteCommand = {"write", "--port PORT [--port PORT ...] [--verify] IN.dat",
                              TextId::CliWriteSummary, runWrite};

} // namespace kvm2::cli
