// One radio's verified write with kvm2-cli, then eight radios written and verified at once,
// against simulated radios at the real wire rate (2400 baud 8N2). Reports the time of each
// from the start of kvm2-cli to its exit, their ratio and kvm2-cli's CPU time per radio. Each
// runs the given number of times; the median is reported. It fails only when a write does not
// end with every radio verified.
//   bench_batch [runs] [radios]     default 3 runs, 8 radios
#include "benchtools.h"

#include "core/radioimage.h"
#include "storage/datafile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kvm2;
using kvm2::bench::Median;

namespace {

struct Timing {
    double seconds = -1; ///< negative when the write failed
    double cpuSeconds = 0;
};

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One kvm2-cli write with --verify to `radios` fresh simulated radios in one simulator.
Timing TimeBatch(int radios, const QTemporaryDir& dir) {
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(KVM2_RADIO_SIM_PATH),
              {QStringLiteral("--count"), QString::number(radios)});
    QStringList arguments = {QStringLiteral("write"), QStringLiteral("--verify")};
    for (int k = 0; k < radios; ++k) {
        while (!sim.canReadLine() && sim.waitForReadyRead(10000)) {
        }
        const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        if (device.isEmpty())
            return {};
        arguments << QStringLiteral("--port") << device;
    }
    arguments << QStringLiteral("in.dat");
    QProcess cli;
    cli.setWorkingDirectory(dir.path());
    // The backups of every run, and any settings, stay in the bench's own folder.
    cli.setProcessEnvironment(bench::PrivateFolders(dir));
    // The simulator keeps running until kvm2-cli has been waited for, so the CPU time of the
    // children that ended in between is kvm2-cli's alone.
    const double cpuBefore = ChildrenCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(KVM2_CLI_PATH), arguments);
    const bool finished = cli.waitForFinished(300000);
    Timing timing;
    timing.seconds = clock.nsecsElapsed() / 1e9;
    timing.cpuSeconds = ChildrenCpuSeconds() - cpuBefore;
    sim.terminate();
    sim.waitForFinished(10000);
    if (!finished || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        std::fprintf(stderr, "%s", cli.readAllStandardError().constData());
        return {};
    }
    return timing;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int many = argc > 2 ? std::max(2, std::atoi(argv[2])) : 8;
    QTemporaryDir dir;
    RadioImage image;
    InitImage(image);
    if (!dir.isValid() || !WriteDataFile(dir.filePath(QStringLiteral("in.dat")), image).ok) {
        std::fprintf(stderr, "cannot prepare a data file\n");
        return 1;
    }
    constexpr double Aim = 1.05;
    double oneMedian = 0;
    for (const int radios : {1, many}) {
        std::vector<double> seconds;
        std::vector<double> cpu;
        for (int i = 0; i < runs; ++i) {
            const Timing timing = TimeBatch(radios, dir);
            if (timing.seconds < 0) {
                std::fprintf(stderr, "%d radios, run %d did not end verified\n", radios, i + 1);
                return 1;
            }
            seconds.push_back(timing.seconds);
            cpu.push_back(timing.cpuSeconds / radios);
        }
        const double median = Median(seconds);
        if (radios == 1)
            oneMedian = median;
        std::printf("%d radio%s %d runs: median %.3f s (min %.3f, max %.3f), CPU %.3f s per radio",
                    radios, radios == 1 ? " " : "s", runs, median,
                    *std::min_element(seconds.begin(), seconds.end()),
                    *std::max_element(seconds.begin(), seconds.end()), Median(cpu));
        if (radios == 1)
            std::printf("\n");
        else
            std::printf(", %.4f x one radio (aim %.2f)\n", median / oneMedian, Aim);
    }
    return 0;
}
