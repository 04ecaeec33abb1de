// A full read and a full write with kvm2-cli against the simulated radio at the real wire rate
// (2400 baud 8N2), through a plain cable and an echoing one, timed from the start of kvm2-cli
// to its exit and compared with the pure wire time of every byte both ways (an echo travels
// back while the frame goes out, so it adds no wire time). Each transfer runs the given number
// of times; the median is reported. It fails only when a transfer does not complete.
//   bench_clone [runs]     default 3
#include "benchtools.h"

#include "comm/clonesession.h"
#include "core/radioimage.h"
#include "storage/datafile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kvm2;
using kvm2::bench::Median;

namespace {

constexpr double BitsPerByte = 11; // start bit, 8 data bits, 2 stop bits
constexpr double BitsPerSecond = 2400;

// Seconds the frames and answers of a whole transfer take on the wire.
double WireSeconds(CloneDirection direction) {
    const RadioImage copy;
    qint64 bytes = 0;
    for (int step = 0; step <= FinalStep(direction); ++step)
        bytes += CloneFrame(direction, step, copy).size() + ReplyLength(direction, step);
    return bytes * BitsPerByte / BitsPerSecond;
}

// Seconds of one kvm2-cli run against a fresh simulator; negative when it failed.
double TimeTransfer(const QStringList& cliArguments, const QStringList& simArguments,
                    const QTemporaryDir& dir) {
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(KVM2_RADIO_SIM_PATH),
              QStringList{QStringLiteral("--quit-after-sessions"), QStringLiteral("1")} +
                  simArguments);
    while (!sim.canReadLine() && sim.waitForReadyRead(10000)) {
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    if (device.isEmpty())
        return -1;
    QProcess cli;
    cli.setWorkingDirectory(dir.path());
    // The backups of every run, and any settings, stay in the bench's own folder.
    cli.setProcessEnvironment(bench::PrivateFolders(dir));
    cli.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(KVM2_CLI_PATH),
              QStringList(cliArguments).replaceInStrings(QStringLiteral("@PORT"), device));
    const bool finished = cli.waitForFinished(120000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    sim.waitForFinished(10000);
    if (!finished || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        std::fprintf(stderr, "%s", cli.readAllStandardError().constData());
        return -1;
    }
    return seconds;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    RadioImage image;
    InitImage(image);
    if (!dir.isValid() || !WriteDataFile(dir.filePath(QStringLiteral("in.dat")), image).ok) {
        std::fprintf(stderr, "cannot prepare a data file\n");
        return 1;
    }
    struct Transfer {
        const char* name;
        CloneDirection direction;
        QStringList arguments;
        QStringList cable;
    };
    const QStringList read = {QStringLiteral("read"), QStringLiteral("--port"),
                              QStringLiteral("@PORT"), QStringLiteral("-o"),
                              QStringLiteral("out.dat")};
    const QStringList write = {QStringLiteral("write"), QStringLiteral("--port"),
                               QStringLiteral("@PORT"), QStringLiteral("in.dat")};
    const QStringList echo = {QStringLiteral("--echo")};
    const std::vector<Transfer> transfers = {
        {"read", CloneDirection::Read, read, {}},
        {"read, echo", CloneDirection::Read, read, echo},
        {"write", CloneDirection::Write, write, {}},
        {"write, echo", CloneDirection::Write, write, echo},
    };
    constexpr double Aim = 1.05;
    for (const Transfer& transfer : transfers) {
        std::vector<double> seconds;
        for (int i = 0; i < runs; ++i) {
            const double elapsed = TimeTransfer(transfer.arguments, transfer.cable, dir);
            if (elapsed < 0) {
                std::fprintf(stderr, "%s %d did not complete\n", transfer.name, i + 1);
                return 1;
            }
            seconds.push_back(elapsed);
        }
        const double wire = WireSeconds(transfer.direction);
        const double median = Median(seconds);
        std::printf("%-11s %d runs: median %.3f s (min %.3f, max %.3f), wire time %.3f s, ratio "
                    "%.4f (aim %.2f)\n",
                    transfer.name, runs, median, *std::min_element(seconds.begin(), seconds.end()),
                    *std::max_element(seconds.begin(), seconds.end()), wire, median / wire, Aim);
    }
    return 0;
}
