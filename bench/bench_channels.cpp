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
        ChannelTexts t;
        t[ColRx] = FormatFrequency(14000000 + n * 2500);
        t[ColTx] = FormatFrequency(14060000 + n * 2500);
        t[ColDec] = n % 2 ? QStringLiteral("88.5") : QStringLiteral("D023N");
        t[ColEnc] = QStringLiteral("100.0");
        t[ColPower] = ChannelWords::power(n % 3, English);
        t[ColWide] = ChannelWords::wide(n % 2, English);
        t[ColScan] = ChannelWords::yesNo(n % 2, English);
        t[ColBeatShift] = ChannelWords::beatShift(n % 3, English);
        t[ColBcl] = ChannelWords::onOff(n % 2, English);
        t[ColVox] = ChannelWords::onOff(!(n % 2), English);
        t[ColOption] = ChannelWords::option(n % 3, English);
        t[ColName] = QStringLiteral("C%1").arg(n);
        EncodeChannel(ws.image, n, t, English);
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
