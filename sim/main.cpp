// kvm2-radio-sim: a KV-M2 radio on a pseudo-terminal, for users without hardware, for demos
// and for the tests of the communication code.

#include "sim/ptylink.h"
#include "sim/radioline.h"
#include "sim/radiomemory.h"
#include "sim/signalpipe.h"
#include "sim/simulatedradio.h"
#include "sim/transmitter.h"
#include "storage/datafile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kvm2;
using namespace kvm2::sim;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
// More than a dealer connects at once, few enough not to run out of pseudo-terminals.
constexpr int MaxRadios = 64;

struct Options {
    QString link;
    RadioImage memory;
    RadioSettings radio;
    LineSettings line;
    QString dump;
    int quitAfterSessions = 0;
    int count = 1;
    bool verbose = false;
};

void printError(const QString& message) {
    std::fprintf(stderr, "kvm2-radio-sim: %s\n", qPrintable(message));
}

QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

// Reads the command line into options; on anything but ExitOk, error says what is wrong.
int parseOptions(const QCoreApplication& app, Options& options, QString& error) {
    const auto usage = [&error](const QString& text) {
        error = text;
        return ExitUsage;
    };
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated KV-M2 radio on a pseudo-terminal. It answers the clone and test-mode\n"
        "protocols from its own 4 KB memory and prints the device path on standard output.\n"
        "Exit status: 0 done, 1 a file or the pseudo-terminal failed, 2 wrong arguments."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Also make a symbolic link PATH to the device, "
                                                 "removed on exit."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption image(QStringLiteral("image"),
                                   QStringLiteral("Start from the memory in this data file "
                                                  "instead of the demo radio."),
                                   QStringLiteral("FILE.dat"));
    const QCommandLineOption bandLower(
        QStringLiteral("band-lower"),
        QStringLiteral("Lower band limit the radio reports, in MHz (default: the band of the "
                       "memory's model byte, 400 for the demo radio)."),
        QStringLiteral("MHZ"));
    const QCommandLineOption bandUpper(
        QStringLiteral("band-upper"),
        QStringLiteral("Upper band limit the radio reports, in MHz (default: the band of the "
                       "memory's model byte, 470 for the demo radio). The limits are reported as "
                       "given, even the wrong way round, to try a program on a radio that "
                       "answers nonsense."),
        QStringLiteral("MHZ"));
    const QCommandLineOption fast(QStringLiteral("fast"),
                                  QStringLiteral("Answer at once instead of at the pace of "
                                                 "2400 baud 8N2."));
    const QCommandLineOption latency(QStringLiteral("latency"),
                                     QStringLiteral("Pause between the last byte of a request "
                                                    "and the answer, in milliseconds "
                                                    "(default 0)."),
                                     QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption burst(QStringLiteral("burst"),
                                   QStringLiteral("Hand the bytes for the PC over together every "
                                                  "MS milliseconds, as a USB serial adapter "
                                                  "does (default 0: each byte when it is in)."),
                                   QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption echo(QStringLiteral("echo"),
                                  QStringLiteral("Send every received byte back, as some "
                                                 "cables do, before the answer."));
    const QCommandLineOption faultFrame(
        QStringLiteral("fault-frame"),
        QStringLiteral("Frame at which --fault strikes, counted in every session from the "
                       "access code as frame 0 (so frame K is step K of a transfer)."),
        QStringLiteral("K"));
    const QCommandLineOption fault(QStringLiteral("fault"),
                                   QStringLiteral("What goes wrong at frame K: no-answer, "
                                                  "wrong-ack (0x15 for the ACK), garbage "
                                                  "(as many bytes, none of them ACK), short "
                                                  "(only the first half of the answer), "
                                                  "hang-up (close the device and exit) or "
                                                  "corrupt (acknowledge a write but store its "
                                                  "first data byte with bit 0 flipped)."),
                                   QStringLiteral("KIND"));
    const QCommandLineOption faultOnce(QStringLiteral("fault-once"),
                                       QStringLiteral("Only in the first session that reaches "
                                                      "frame K, so that a retry completes."));
    const QCommandLineOption dump(QStringLiteral("dump"),
                                  QStringLiteral("Save the memory to this data file on exit."),
                                  QStringLiteral("OUT.dat"));
    const QCommandLineOption quitAfterSessions(
        QStringLiteral("quit-after-sessions"),
        QStringLiteral("Exit once every radio has had N sessions end with DONE and no one has "
                       "its device open."),
        QStringLiteral("N"));
    const QCommandLineOption count(
        QStringLiteral("count"),
        QStringLiteral("Run N independent radios, each on a pseudo-terminal of its own, with one "
                       "device path per line on standard output; --link PATH and --dump OUT.dat "
                       "then name PATH1 ... PATHN and OUT1.dat ... OUTN.dat (default 1)."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Log every frame and answer on standard "
                                                    "error."));
    parser.addOptions({link, image, bandLower, bandUpper, fast, latency, burst, echo, faultFrame,
                       fault, faultOnce, dump, quitAfterSessions, count, verbose});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return usage(
            QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().front()));

    options.link = parser.value(link);
    options.dump = parser.value(dump);
    options.verbose = parser.isSet(verbose);
    options.line.echo = parser.isSet(echo);
    if (parser.isSet(fast))
        options.line.byteTimeNs = 0;
    bool ok = false;
    const double latencyMs = parser.value(latency).toDouble(&ok);
    if (!ok || latencyMs < 0 || latencyMs > 10000)
        return usage(QStringLiteral("--latency needs milliseconds from 0 to 10000"));
    options.line.latencyNs = qint64(latencyMs * 1e6);
    const double burstMs = parser.value(burst).toDouble(&ok);
    if (!ok || burstMs < 0 || burstMs > 1000)
        return usage(QStringLiteral("--burst needs milliseconds from 0 to 1000"));
    options.line.burstNs = qint64(burstMs * 1e6);

    if (parser.isSet(image)) {
        const LoadResult loaded = LoadDataFile(parser.value(image));
        if (loaded.status != LoadStatus::Ok) {
            error = QStringLiteral("cannot use %1 as memory: %2")
                        .arg(parser.value(image), loaded.errorText.isEmpty()
                                                      ? QStringLiteral("not a KV-M2 data file")
                                                      : loaded.errorText);
            return ExitFailure;
        }
        options.memory = loaded.image;
    } else {
        options.memory = DemoMemory();
    }
    const BandLimits band = BandForModelByte(options.memory.at(ImageAddress::ModelByte));
    options.radio.bandLower = band.lower;
    options.radio.bandUpper = band.upper;
    for (const auto& [option, limit] : {std::pair{&bandLower, &options.radio.bandLower},
                                        std::pair{&bandUpper, &options.radio.bandUpper}}) {
        if (!parser.isSet(*option))
            continue;
        const double mhz = parser.value(*option).toDouble(&ok);
        if (!ok || mhz < 0.1 || mhz > 6553.5)
            return usage(
                QStringLiteral("--%1 needs MHz from 0.1 to 6553.5").arg(option->names().front()));
        *limit = std::uint16_t(qRound(mhz * 10));
    }

    if (parser.isSet(fault) != parser.isSet(faultFrame))
        return usage(QStringLiteral("--fault and --fault-frame go together"));
    if (parser.isSet(fault)) {
        const QString kind = parser.value(fault);
        if (kind == QLatin1String("no-answer"))
            options.radio.fault = Fault::NoAnswer;
        else if (kind == QLatin1String("wrong-ack"))
            options.radio.fault = Fault::WrongAck;
        else if (kind == QLatin1String("garbage"))
            options.radio.fault = Fault::Garbage;
        else if (kind == QLatin1String("short"))
            options.radio.fault = Fault::ShortAnswer;
        else if (kind == QLatin1String("hang-up"))
            options.radio.fault = Fault::HangUp;
        else if (kind == QLatin1String("corrupt"))
            options.radio.fault = Fault::Corrupt;
        else
            return usage(QStringLiteral(
                "--fault is one of no-answer, wrong-ack, garbage, short, hang-up, corrupt"));
        options.radio.faultFrame = parser.value(faultFrame).toInt(&ok);
        if (!ok || options.radio.faultFrame < 0)
            return usage(QStringLiteral("--fault-frame needs a frame number from 0"));
    }
    options.radio.faultOnce = parser.isSet(faultOnce);
    options.count = parser.value(count).toInt(&ok);
    if (!ok || options.count < 1 || options.count > MaxRadios)
        return usage(
            QStringLiteral("--count needs a number of radios from 1 to %1").arg(MaxRadios));
    if (parser.isSet(quitAfterSessions)) {
        options.quitAfterSessions = parser.value(quitAfterSessions).toInt(&ok);
        if (!ok || options.quitAfterSessions < 1)
            return usage(QStringLiteral("--quit-after-sessions needs a count from 1"));
    }
    return ExitOk;
}

// A link left behind by a run that was killed is replaced; any other file is left alone.
QString makeLink(const QString& link, const QString& device) {
    const QFileInfo existing(link);
    if (existing.isSymLink())
        QFile::remove(link);
    else if (existing.exists())
        return QStringLiteral("%1 exists and is not a symbolic link").arg(link);
    if (!QFile::link(device, link))
        return QStringLiteral("cannot make the link %1").arg(link);
    return {};
}

// Radio k's file name of a run with several radios: "radio.dat" becomes "radio3.dat", "link"
// becomes "link3"; a single radio keeps the name as given.
QString NumberedName(const QString& name, int k, int count) {
    if (count == 1 || name.isEmpty())
        return name;
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    if (suffix.isEmpty() || info.fileName().startsWith(QLatin1Char('.')))
        return name + QString::number(k);
    return name.left(name.size() - suffix.size() - 1) + QString::number(k) + QLatin1Char('.') +
           suffix;
}

// One radio on a pseudo-terminal of its own: the radio, its line and what it sends when.
struct SimulatedPort {
    SimulatedPort(const Options& options, int k)
        : radio(options.memory, options.radio), line(radio, options.line),
          linkPath(NumberedName(options.link, k, options.count)),
          dumpPath(NumberedName(options.dump, k, options.count)) {}

    PtyLink link;
    SimulatedRadio radio;
    RadioLine line;
    Transmitter transmitter;
    QString device;
    QString linkPath;
    QString dumpPath;
    int sessions = 0;
    bool finished = false;
};

void LogTraffic(const Transmitter& transmitter, const Reaction& reaction, int k, int count) {
    if (reaction.frame.isEmpty())
        return;
    QString text = QStringLiteral("[%1 ms] %2")
                       .arg(transmitter.now() / 1e6, 0, 'f', 3)
                       .arg(hex(reaction.frame));
    if (count > 1)
        text.prepend(QStringLiteral("radio %1 ").arg(k));
    if (reaction.ignored)
        text += QStringLiteral(" ignored");
    else if (reaction.hangUp)
        text += QStringLiteral(" -> hang-up");
    else if (!reaction.answer.isEmpty())
        text += QStringLiteral(" -> ") + hex(reaction.answer);
    if (reaction.sessionEnded)
        text += QStringLiteral(" (session ended)");
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvm2-radio-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVM2_VERSION));

    Options options;
    QString error;
    const int parsed = parseOptions(app, options, error);
    if (parsed == ExitUsage)
        error += QStringLiteral("\nTry --help.");
    if (parsed != ExitOk) {
        printError(error);
        return parsed;
    }
    SignalPipe signalPipe;
    if (!signalPipe.watch({SIGINT, SIGTERM, SIGHUP}, error)) {
        printError(QStringLiteral("cannot catch signals: %1").arg(error));
        return ExitFailure;
    }
    QObject::connect(&signalPipe, &SignalPipe::caught, &app,
                     [] { QCoreApplication::exit(ExitOk); });

    std::vector<std::unique_ptr<SimulatedPort>> ports;
    // The simulator ends when every radio has hung up, or has let its PC go after its sessions.
    const auto portFinished = [&ports](SimulatedPort& port) {
        port.finished = true;
        if (std::all_of(ports.cbegin(), ports.cend(),
                        [](const std::unique_ptr<SimulatedPort>& p) { return p->finished; }))
            QCoreApplication::exit(ExitOk);
    };
    for (int k = 1; k <= options.count; ++k) {
        auto port = std::make_unique<SimulatedPort>(options, k);
        SimulatedPort& p = *port;
        if (!p.link.open(error)) {
            printError(error);
            return ExitFailure;
        }
        p.device = p.link.devicePath();
        if (!p.linkPath.isEmpty()) {
            error = makeLink(p.linkPath, p.device);
            if (!error.isEmpty()) {
                printError(error);
                return ExitFailure;
            }
        }
        if (options.verbose)
            p.line.setObserver([&p, k, &options](const Reaction& reaction) {
                LogTraffic(p.transmitter, reaction, k, options.count);
            });
        QObject::connect(&p.link, &PtyLink::received, &p.transmitter,
                         [&p](const QByteArray& bytes) {
                             p.transmitter.schedule(p.line.receive(bytes, p.transmitter.now()));
                         });
        QObject::connect(&p.transmitter, &Transmitter::bytesDue, &p.link, &PtyLink::write);
        QObject::connect(&p.transmitter, &Transmitter::hangUpDue, &p.link, [&p, &portFinished] {
            p.link.close();
            portFinished(p);
        });
        QObject::connect(&p.transmitter, &Transmitter::sessionEndDue, &p.link, [&p, &options] {
            // Quitting at once would hang up on a PC that still has the port open for its pause
            // after the terminator: wait until it has let go.
            if (++p.sessions == options.quitAfterSessions)
                p.link.releaseSlave();
        });
        QObject::connect(&p.link, &PtyLink::peerGone, &app,
                         [&p, &portFinished] { portFinished(p); });
        QObject::connect(&p.link, &PtyLink::failed, &app, [](const QString& text) {
            printError(text);
            QCoreApplication::exit(ExitFailure);
        });
        ports.push_back(std::move(port));
    }

    for (const auto& port : ports)
        std::fprintf(stdout, "%s\n", qPrintable(port->device));
    std::fflush(stdout);

    int status = app.exec();
    for (const auto& port : ports) {
        port->link.close();
        if (!port->linkPath.isEmpty() && QFile::symLinkTarget(port->linkPath) == port->device)
            QFile::remove(port->linkPath);
        if (port->dumpPath.isEmpty())
            continue;
        const WriteResult written = WriteDataFile(port->dumpPath, port->radio.memory());
        if (!written.ok) {
            printError(QStringLiteral("cannot save %1: %2").arg(port->dumpPath, written.errorText));
            status = ExitFailure;
        }
    }
    return status;
}
