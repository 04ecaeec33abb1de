#include "cli/transfer.h"

#include "comm/clonesession.h"
#include "comm/hexdumptransport.h"
#include "comm/portslots.h"
#include "comm/serialtransport.h"
#include "core/texts.h"

#include <QDir>
#include <QEventLoop>

#include <memory>

namespace kvm2::cli {

namespace {

constexpr int BarWidth = 30;

// A bar redrawn in place on a terminal; elsewhere a line at every tenth of the way.
class ProgressView {
public:
    explicit ProgressView(const QString& verb)
        : verb_(verb), terminal_(StandardErrorIsTerminal()) {}

    void show(int value, int maximum) {
        const int percent = CompletionPercent(value, maximum);
        if (terminal_) {
            const int filled = maximum > 0 ? BarWidth * value / maximum : 0;
            WriteErr(QStringLiteral("\r%1 [%2%3] %4")
                         .arg(verb_, QString(filled, QLatin1Char('#')),
                              QString(BarWidth - filled, QLatin1Char('.')),
                              FormatPercent(value, maximum).rightJustified(4)));
            barShown_ = true;
        } else if (percent / 10 != lastTenth_) {
            lastTenth_ = percent / 10;
            WriteErr(QStringLiteral("%1: %2\n").arg(verb_, FormatPercent(value, maximum)));
        }
    }

    // Ends the bar's line before a message.
    void breakLine() {
        if (barShown_)
            WriteErr(QStringLiteral("\n"));
        barShown_ = false;
        lastTenth_ = -1;
    }

private:
    QString verb_;
    bool terminal_;
    bool barShown_ = false;
    int lastTenth_ = -1;
};

} // namespace

void AddRadioOptions(CommandParser& parser) {
    parser.addOptions(
        {QCommandLineOption(QStringLiteral("port"), QStringLiteral("the radio's port (required)"),
                            QStringLiteral("PORT")),
         QCommandLineOption(QStringLiteral("retries"),
                            QStringLiteral("how often a failed step starts the transfer over "
                                           "from the access code before it is given up "
                                           "(default 2)"),
                            QStringLiteral("N")),
         QCommandLineOption(QStringLiteral("log"),
                            QStringLiteral("append all traffic on the port, as timestamped hex, "
                                           "to FILE (default: the file the settings value "
                                           "TrafficLog names)"),
                            QStringLiteral("FILE"))});
}

int ParseRadioOptions(const CommandParser& parser, RadioArguments& out) {
    if (!parser.isSet(QStringLiteral("port")))
        return parser.usageError(QStringLiteral("--port is required"));
    if (parser.isSet(QStringLiteral("retries"))) {
        const QString retries = parser.value(QStringLiteral("retries"));
        bool ok = false;
        out.retries = retries.toInt(&ok);
        if (!ok || out.retries < 0)
            return parser.usageError(
                QStringLiteral("--retries takes a count from 0, not \"%1\"").arg(retries));
    }
    out.logPath = parser.isSet(QStringLiteral("log")) ? parser.value(QStringLiteral("log"))
                                                      : TrafficLogPath();
    const QString port = parser.value(QStringLiteral("port"));
    QString error;
    out.device = ResolvePortArgument(port, &error);
    if (out.device.isEmpty()) {
        ReportError(QStringLiteral("--port %1").arg(port), error);
        return ExitFailure;
    }
    const int slot = PortSlotNumber(port);
    out.portName = slot > 0 ? QStringLiteral("COM%1").arg(slot) : out.device;
    return ExitOk;
}

int RunTransfer(const RadioArguments& args, const QString& verb,
                const std::function<void(CloneSession&)>& prepare,
                const std::function<bool()>& beforeSending) {
    std::unique_ptr<Transport> transport = std::make_unique<SerialTransport>();
    if (!args.logPath.isEmpty()) {
        auto dump = std::make_unique<HexDumpTransport>(transport.release(), args.logPath);
        if (!dump->logOpen()) {
            ReportError(args.logPath, dump->logError());
            return ExitFailure;
        }
        transport = std::move(dump);
    }
    CloneSession session(*transport);
    prepare(session);

    ProgressView view(verb);
    QEventLoop loop;
    int status = ExitOk;
    int retriesLeft = args.retries;
    bool running = false;
    bool cancelling = false;
    bool terminatorLost = false;
    int failedStep = 0;
    QString failure;

    // A busy port is named as the user named it; other failures are the serial layer's.
    const auto reportOpenFailure = [&] {
        if (transport->openFailure() == Transport::OpenFailure::InUse)
            WriteErr(QStringLiteral("kvm2-cli: %1\n")
                         .arg(OpenFailureMessage(*transport, args.portName, English)));
        else
            ReportError(args.device, transport->errorString());
    };
    // A failed step, or a port that would not open again for a retry.
    const auto giveUpOrRetry = [&] {
        if (retriesLeft > 0) {
            --retriesLeft;
            WriteErr(
                QStringLiteral("kvm2-cli: starting over from the access code (retry %1 of %2)\n")
                    .arg(args.retries - retriesLeft)
                    .arg(args.retries));
            session.retry();
            return;
        }
        cancelling = true;
        session.cancel();
    };
    QObject::connect(&session, &CloneSession::progressChanged, &loop,
                     [&](int value, int maximum) { view.show(value, maximum); });
    QObject::connect(
        &session, &CloneSession::stepFailed, &loop, [&](int step, const QString& reason) {
            view.breakLine();
            WriteErr(QStringLiteral("kvm2-cli: step %1 failed: %2\n").arg(step).arg(reason));
            failedStep = step;
            failure = reason;
            giveUpOrRetry();
        });
    QObject::connect(&session, &CloneSession::openFailed, &loop, [&] {
        if (!running)
            return;
        view.breakLine();
        reportOpenFailure();
        if (cancelling)
            terminatorLost = true;
        else
            giveUpOrRetry();
    });
    QObject::connect(&session, &CloneSession::completed, &loop, [&] {
        view.breakLine();
        status = ExitOk;
        loop.quit();
    });
    QObject::connect(&session, &CloneSession::cancelled, &loop, [&] {
        view.breakLine();
        WriteErr(QStringLiteral("kvm2-cli: %1 failed at step %2: %3; %4\n")
                     .arg(verb)
                     .arg(failedStep)
                     .arg(failure, terminatorLost
                                       ? QStringLiteral("DONE could not be sent to end it")
                                       : QStringLiteral("the transfer was ended with DONE")));
        status = ExitTransfer;
        loop.quit();
    });

    if (!session.open(args.device)) {
        reportOpenFailure();
        return ExitFailure;
    }
    if (beforeSending && !beforeSending()) {
        session.closePort();
        return ExitFailure;
    }
    session.begin();
    running = true;
    loop.exec();
    return status;
}

QString SaveRadioBackup(const RadioImage& image, BackupKind kind) {
    const BackupResult backup = SaveBackup(image, kind);
    if (backup.ok())
        WriteErr(QStringLiteral("Backup: %1\n").arg(QDir::toNativeSeparators(backup.path)));
    else
        WriteErr(
            QStringLiteral("kvm2-cli: the backup could not be saved: %1\n").arg(backup.errorText));
    return backup.path;
}

} // namespace kvm2::cli
