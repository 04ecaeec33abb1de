// Time from process start to the main window shown with the channel grid filled. The program
// launches itself in a child mode several times and reports the median; it asserts nothing.
//   bench_startup [launches]     default 20
#include "benchtools.h"

#include "core/appstate.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using kvm2::bench::Median;

namespace {

constexpr char ChildMode[] = "--child";
constexpr char ShownLine[] = "shown\n";

// What the user waits for: a new program's main window on screen with its grid painted.
int RunChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kvm2::Workspace workspace;
    kvm2::MainWindow window(workspace);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The paint that the exposure asks for.
    QCoreApplication::processEvents();
    std::fputs(ShownLine, stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], ChildMode) == 0)
        return RunChild(argc, argv);

    QCoreApplication app(argc, argv);
    const int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // Every launch starts as on a first run, from settings and data folders of the bench's own.
    const QTemporaryDir folders;
    if (!folders.isValid()) {
        std::fprintf(stderr, "cannot make the settings and data folders\n");
        return 1;
    }
    const QProcessEnvironment environment = kvm2::bench::PrivateFolders(folders);
    std::vector<double> millis;
    for (int i = 0; i < launches; ++i) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(ChildMode)});
        while (!child.canReadLine() && child.waitForReadyRead(30000)) {
        }
        const double elapsed = clock.nsecsElapsed() / 1e6;
        child.waitForFinished();
        // Windows writes standard output in text mode, with CR LF line ends.
        if (child.readLine().trimmed() + '\n' != ShownLine) {
            std::fprintf(stderr, "launch %d: the window did not show\n", i + 1);
            return 1;
        }
        millis.push_back(elapsed);
    }
    std::printf("process start to main window shown, %d launches: median %.1f ms (min %.1f, "
                "max %.1f)\n",
                launches, Median(millis), *std::min_element(millis.begin(), millis.end()),
                *std::max_element(millis.begin(), millis.end()));
    return 0;
}
