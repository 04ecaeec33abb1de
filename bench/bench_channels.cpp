// Times a full refresh of the channel grid from the image and a full commit back, over 128
// programmed channels. Usage: bench_channels [iterations]
#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/texts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kvm2;

namespace {

// Every channel programmed with a different frequency, tones, words and name.
void programAll(Workspace& ws) {
    for (int n = 1; n <= ChannelCount; ++n) {
        ChannelRecord r = NewChannelRecord(14000000 + n * 2500);
        r.txFreq = 14060000 + n * 2500;
        r.decTone = n % 2 ? SquelchTone::ctcss(885) : SquelchTone::dcs(023, false);
        r.encTone = SquelchTone::ctcss(1000);
        r.txPower = n % 3;
        r.wide = n % 2;
        r.scanAdd = n % 2;
        r.beatShift = n % 3;
        r.bclOn = n % 2;
        r.voxOn = !(n % 2);
        r.option = n % 3;
        r.name = QStringLiteral("C%1").arg(n);
        EncodeChannel(ws.image, n, r);
    }
}

double medianMs(int iterations, const std::function<void()>& work) {
    std::vector<double> times;
    times.reserve(std::size_t(iterations));
    QElapsedTimer timer;
    for (int i = 0; i < iterations; ++i) {
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Let the view repaint between runs, as it would between user commands.
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;

    Workspace ws;
    ws.startUp(QString(), QString());
    programAll(ws);

    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    window.resize(1400, 900);
    auto* form = new ChannelWindow(ws);
    area->addSubWindow(form);
    window.show();
    form->show();
    QCoreApplication::processEvents();

    const double refresh = medianMs(iterations, [form] { form->refreshFromImage(); });
    const double save = medianMs(iterations, [form] { form->commitGrid(); });
    std::printf("refreshFromImage median: %.3f ms (%d iterations)\n", refresh, iterations);
    std::printf("commitGrid median: %.3f ms (%d iterations)\n", save, iterations);
    return 0;
}
