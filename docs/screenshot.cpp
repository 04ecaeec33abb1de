// Draws the README's pictures of the program: the main window with the demo radio's channels
// opened from a data file and the Edit menu dropped down, and the compare window with that file
// against a copy a dealer changed. Run headless by scripts/screenshot.sh, which keeps the
// settings away from the user's.
//   kvm2-screenshot OUT.png COMPARE.png
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "settings/optionalfeatures.h"
#include "shell/comparewindow.h"
#include "shell/filedialogs.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "sim/radiomemory.h"
#include "storage/datafile.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <memory>

using namespace kvm2;

namespace {

// The size of the window in the picture: a laptop screen's work area.
constexpr QSize WindowSize(1280, 760);
constexpr QSize CompareWindowSize(1366, 760);

// Answers every open question with the file named last and asks nothing else.
class DemoFileDialogs : public FileDialogs {
public:
    QString openAnswer;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return openAnswer;
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

// The demo radio as a dealer left it for another customer: one channel moved to another
// repeater, one on high power with a new name, one cleared, one added, the squelch and the
// beep changed.
RadioImage ChangedDemoMemory() {
    RadioImage memory = sim::DemoMemory();
    ChannelRecord second = DecodeChannel(memory, 2);
    second.txPower = 2;
    second.name = QStringLiteral("SITE2");
    EncodeChannel(memory, 2, second);
    ChannelRecord fifth = DecodeChannel(memory, 5);
    fifth.txFreq += 500000;
    fifth.encTone = SquelchTone::ctcss(1318);
    EncodeChannel(memory, 5, fifth);
    EncodeChannel(memory, 9, ChannelRecord());
    ChannelRecord added = NewChannelRecord(46256250);
    added.wide = false;
    added.name = QStringLiteral("FRS1");
    EncodeChannel(memory, 14, added);
    FeatureSelections features = ReadFeatureSelections(memory);
    features[SqLevel] = 5;
    features[Beep] = 0;
    StoreFeatureSelections(memory, features);
    return memory;
}

// Offscreen, a window is exposed as soon as the event loop has shown it.
void WaitUntilExposed(QWidget& widget) {
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvm2-screenshot OUT.png COMPARE.png\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString compareOut = QString::fromLocal8Bit(argv[2]);

    const QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo radio.dat"));
    const QString changed = dir.filePath(QStringLiteral("customer 2.dat"));
    if (!dir.isValid() || !WriteDataFile(demo, sim::DemoMemory()).ok ||
        !WriteDataFile(changed, ChangedDemoMemory()).ok) {
        std::fprintf(stderr, "cannot write the demo data files\n");
        return 1;
    }

    Workspace workspace;
    auto dialogs = std::make_unique<DemoFileDialogs>();
    DemoFileDialogs& answers = *dialogs;
    MainWindow window(workspace, std::move(dialogs));
    window.resize(WindowSize);
    window.show();
    WaitUntilExposed(window);
    answers.openAnswer = demo;
    window.bars().action(QStringLiteral("actionOpen"))->trigger();

    QMenu* edit = window.bars().menu(QStringLiteral("menuEdit"));
    window.menuBar()->setActiveAction(edit->menuAction());
    WaitUntilExposed(*edit);
    // Both painted as they stand; the menu is a window of its own, so it is drawn in at its
    // place over the main window.
    QApplication::processEvents();
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    painter.drawPixmap(window.mapFromGlobal(edit->pos()), edit->grab());
    painter.end();
    edit->close();
    if (!picture.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }

    // The compare window lists two sides of thirteen columns: the width of a common screen.
    window.resize(CompareWindowSize);
    answers.openAnswer = changed;
    window.bars().action(QStringLiteral("actionCompareWithFile"))->trigger();
    auto* compare = qobject_cast<CompareWindow*>(window.mdiArea().activeSubWindow());
    if (!compare) {
        std::fprintf(stderr, "the compare window did not open\n");
        return 1;
    }
    QApplication::processEvents();
    if (!compare->grab().save(compareOut, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
