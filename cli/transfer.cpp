#include "cli/transfer.h"

#include "comm/hexdumptransport.h"
#include "comm/portslots.h"
#include "comm/radiotransport.h"
#include "comm/serialtransport.h"
#include "core/texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>

namespace kvm2::cli {

namespace {

constexpr int BarWidth = 30;
// A table of ports is redrawn at most this often; its end is always drawn.
constexpr int TableRedrawMs = 100;

QString StageVerb(RadioJob::Stage stage, int language) {
    switch (stage) {
    case RadioJob::Stage::Reading:
        return LoadText(TextId::CliStageReading, language);
    case RadioJob::Stage::Writing:
        return LoadText(TextId::CliStageWriting, language);
    case RadioJob::Stage::Verifying:
        break;
    }
    return LoadText(TextId::CliStageVerifying, language);
}

QString Bar(int value, int maximum) {
    const int filled = maximum > 0 ? BarWidth * value / maximum : 0;
    return QStringLiteral("[%1%2] %3")
        .arg(QString(filled, QLatin1Char('#')), QString(BarWidth - filled, QLatin1Char('.')),
             FormatPercent(value, maximum).rightJustified(4));
}

// Progress and messages of the jobs on standard error. One job: a bar redrawn in place on a
// terminal, elsewhere a line at every tenth of the way, with messages between. Several: on a
// terminal a line per port kept at the bottom, the messages scrolling above it; elsewhere
// the same lines as for one job, each led by its port.
class TransferView {
public:
    TransferView(const QList<RadioJob*>& jobs, int language)
        : jobs_(jobs), language_(language), several_(jobs.size() > 1),
          terminal_(StandardErrorIsTerminal()), rows_(jobs.size()) {}

    void progress(int index, int value, int maximum) {
        Row& row = rows_[index];
        row.value = value;
        row.maximum = maximum;
        if (several_ && terminal_) {
            drawTable(false);
            return;
        }
        const QString verb = StageVerb(jobs_.at(index)->stage(), language_);
        if (terminal_) {
            WriteErr(QStringLiteral("\r%1 %2").arg(verb, Bar(value, maximum)));
            barShown_ = true;
            return;
        }
        const int tenth = CompletionPercent(value, maximum) / 10;
        if (tenth == row.lastTenth && verb == row.lastVerb)
            return;
        row.lastTenth = tenth;
        row.lastVerb = verb;
        WriteErr(QStringLiteral("%1%2: %3\n")
                     .arg(portPrefix(index), verb, FormatPercent(value, maximum)));
    }

    /// A message about one job: "kvm2-cli: COM3: step 5 failed: ..." (no port for one job).
    void message(int index, const QString& text) {
        const QString line = QStringLiteral("kvm2-cli: %1%2\n").arg(portPrefix(index), text);
        if (several_ && terminal_) {
            pending_ += line;
            drawTable(true);
            return;
        }
        breakLine();
        WriteErr(line);
    }

    /// A job has ended.
    void ended(int index) {
        rows_[index].ended = true;
        if (several_ && terminal_)
            drawTable(true);
        else
            breakLine();
    }

private:
    struct Row {
        int value = 0;
        int maximum = 0;
        int lastTenth = -1;
        QString lastVerb;
        bool ended = false;
    };

    QString portPrefix(int index) const {
        return several_ ? jobs_.at(index)->portName() + QStringLiteral(": ") : QString();
    }

    void breakLine() {
        if (barShown_)
            WriteErr(QStringLiteral("\n"));
        barShown_ = false;
        for (Row& row : rows_)
            row.lastTenth = -1;
    }

    void drawTable(bool now) {
        if (!now && drawn_ && sinceDrawn_.elapsed() < TableRedrawMs)
            return;
        int width = 0;
        for (const RadioJob* job : jobs_)
            width = std::max(width, int(job->portName().size()));
        // Back to the table's first line, and everything below it cleared.
        QString text = drawn_ ? QStringLiteral("\x1b[%1A\r\x1b[J").arg(jobs_.size()) : QString();
        text += pending_;
        pending_.clear();
        for (int k = 0; k < jobs_.size(); ++k) {
            const RadioJob& job = *jobs_.at(k);
            const Row& row = rows_.at(k);
            const QString state = row.ended
                                      ? QStringLiteral("%1 %2 s %3")
                                            .arg(JobResultName(job.result()))
                                            .arg(job.seconds(), 0, 'f', 1)
                                            .arg(job.detail().text(language_))
                                            .trimmed()
                                      : QStringLiteral("%1 %2").arg(
                                            StageVerb(job.stage(), language_).leftJustified(9),
                                            Bar(row.value, row.maximum));
            text += QStringLiteral("%1  %2\n").arg(job.portName().leftJustified(width), state);
        }
        WriteErr(text);
        drawn_ = true;
        sinceDrawn_.start();
    }

    const QList<RadioJob*>& jobs_;
    const int language_;
    const bool several_;
    const bool terminal_;
    QList<Row> rows_;
    bool barShown_ = false;
    bool drawn_ = false;
    QElapsedTimer sinceDrawn_;
    QString pending_;
};

} // namespace

void AddRadioOptions(CommandParser& parser, bool severalPorts) {
    parser.addOption({QStringLiteral("port")},
                     severalPorts ? TextId::CliPortsOption : TextId::CliPortOption,
                     QStringLiteral("PORT"));
    parser.addOption({QStringLiteral("retries")}, TextId::CliRetriesOption, QStringLiteral("N"));
    parser.addOption({QStringLiteral("log")},
                     severalPorts ? TextId::CliLogPortsOption : TextId::CliLogOption,
                     QStringLiteral("FILE"));
}

int ParseRadioOptions(const CommandParser& parser, RadioArguments& out, bool severalPorts) {
    out.language = parser.language();
    QStringList ports = parser.values(QStringLiteral("port"));
    if (!severalPorts && ports.size() > 1)
        ports = ports.mid(ports.size() - 1);
    if (ports.isEmpty())
        return parser.usageError(LoadText(TextId::CliPortRequired, out.language));
    if (parser.isSet(QStringLiteral("retries"))) {
        const QString retries = parser.value(QStringLiteral("retries"));
        bool ok = false;
        out.retries = retries.toInt(&ok);
        if (!ok || out.retries < 0)
            return parser.usageError(LoadText(TextId::CliRetriesValue, out.language).arg(retries));
    }
    out.logPath = parser.isSet(QStringLiteral("log")) ? parser.value(QStringLiteral("log"))
                                                      : TrafficLogPath();
    for (const QString& port : ports) {
        Message error;
        RadioPort resolved;
        resolved.device = ResolvePortArgument(port, &error);
        if (resolved.device.isEmpty()) {
            ReportError(QStringLiteral("--port %1").arg(port), error.text(out.language));
            return ExitFailure;
        }
        const int slot = PortSlotNumber(port);
        resolved.portName = slot > 0 ? QStringLiteral("COM%1").arg(slot) : resolved.device;
        for (const RadioPort& earlier : std::as_const(out.ports))
            if (earlier.device == resolved.device)
                return parser.usageError(
                    LoadText(TextId::CliPortGivenTwice, out.language).arg(port, earlier.device));
        out.ports.append(resolved);
    }
    return ExitOk;
}

std::unique_ptr<RadioJob> NewRadioJob(const RadioArguments& args, const RadioPort& port) {
    std::unique_ptr<Transport> transport = std::make_unique<SerialTransport>();
    if (!args.logPath.isEmpty()) {
        const QString logPath =
            args.ports.size() > 1 ? PortLogPath(args.logPath, port.portName) : args.logPath;
        auto dump = std::make_unique<HexDumpTransport>(transport.release(), logPath);
        if (!dump->logOpen()) {
            ReportError(logPath, dump->logError());
            return nullptr;
        }
        transport = std::move(dump);
    }
    auto job = std::make_unique<RadioJob>(std::move(transport), port.device, port.portName);
    job->setRetries(args.retries);
    return job;
}

int ReadFromRadio(const RadioArguments& radio, RadioImage& image, int language) {
    const std::unique_ptr<RadioJob> job = NewRadioJob(radio, radio.ports.front());
    if (!job)
        return ExitFailure;
    job->prepareRead(image);
    if (!OpenJobPort(*job, false, language))
        return ExitFailure;
    RunJobs({job.get()}, language);
    return job->result() == JobResult::Read ? ExitOk : ExitTransfer;
}

bool OpenJobPort(RadioJob& job, bool namePort, int language) {
    if (job.open())
        return true;
    // A busy port is named as the user named it; other failures are the serial layer's.
    const QString prefix = namePort ? job.portName() + QStringLiteral(": ") : QString();
    const QString detail = job.detail().text(language);
    if (job.openFailure() == Transport::OpenFailure::InUse)
        WriteErr(QStringLiteral("kvm2-cli: %1%2\n").arg(prefix, detail));
    else
        WriteErr(QStringLiteral("kvm2-cli: %1%2: %3\n").arg(prefix, job.device(), detail));
    return false;
}

void RunJobs(const QList<RadioJob*>& jobs, int language) {
    TransferView view(jobs, language);
    QEventLoop loop;
    int running = 0;
    for (int k = 0; k < jobs.size(); ++k) {
        RadioJob* job = jobs.at(k);
        if (job->result() != JobResult::Running)
            continue;
        ++running;
        QObject::connect(job, &RadioJob::progressChanged, &loop,
                         [&view, k](int value, int maximum) { view.progress(k, value, maximum); });
        QObject::connect(
            job, &RadioJob::stepFailed, &loop,
            [&view, k, language](int step, const Message& reason) {
                view.message(
                    k,
                    LoadText(TextId::CliStepFailed, language).arg(step).arg(reason.text(language)));
            });
        QObject::connect(
            job, &RadioJob::retrying, &loop, [&view, k, language](int retry, int retries) {
                view.message(k,
                             LoadText(TextId::CliStartingOver, language).arg(retry).arg(retries));
            });
        QObject::connect(
            job, &RadioJob::openFailed, &loop, [&view, job, k, language](const Message& message) {
                const QString text = message.text(language);
                view.message(k, job->openFailure() == Transport::OpenFailure::InUse
                                    ? text
                                    : QStringLiteral("%1: %2").arg(job->device(), text));
            });
        QObject::connect(job, &RadioJob::finished, &loop, [&, job, k] {
            if (job->result() == JobResult::Failed && job->failedStep() >= 0 &&
                !job->failure().isEmpty())
                view.message(k, LoadText(TextId::CliTransferFailedAt, language)
                                    .arg(StageVerb(job->stage(), language))
                                    .arg(job->failedStep())
                                    .arg(job->failure().text(language),
                                         LoadText(job->terminatorLost() ? TextId::CliDoneNotSent
                                                                        : TextId::CliEndedWithDone,
                                                  language)));
            view.ended(k);
            if (--running == 0)
                loop.quit();
        });
        job->begin();
    }
    if (running > 0)
        loop.exec();
}

QString SaveRadioBackup(const RadioImage& image, BackupKind kind, int language) {
    const BackupResult backup = SaveBackup(image, kind);
    if (backup.ok())
        WriteErr(LoadText(TextId::CliBackupSavedAt, language)
                     .arg(QDir::toNativeSeparators(backup.path)) +
                 QLatin1Char('\n'));
    else
        WriteErr(QStringLiteral("kvm2-cli: %1\n")
                     .arg(LoadText(TextId::CliBackupNotSaved, language)
                              .arg(backup.error.text(language))));
    return backup.path;
}

} // namespace kvm2::cli
