// Draws the README's picture of the program: the main window with the demo radio's channels
// opened from a data file, and the Edit menu dropped down. Run headless by
// scripts/screenshot.sh, which keeps the settings away from the user's.
//   kvm2-screenshot OUT.png
#include "core/appstate.h"
#include "shell/filedialogs.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "sim/radiomemory.h"
#include "storage/datafile.h"

#include <QAction>
#include <QApplication>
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

// Answers Open with the one data file and asks nothing else.
class DemoFileDialogs : public FileDialogs {
public:
    explicit DemoFileDialogs(QString path) : path_(std::move(path)) {}
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return path_;
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }

private:
    QString path_;
};

// Offscreen, a window is exposed as soon as the event loop has shown it.
void WaitUntilExposed(QWidget& widget) {
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvm2-screenshot OUT.png\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);

    const QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo radio.dat"));
    if (!dir.isValid() || !WriteDataFile(demo, sim::DemoMemory()).ok) {
        std::fprintf(stderr, "cannot write the demo data file\n");
        return 1;
    }

    Workspace workspace;
    MainWindow window(workspace, std::make_unique<DemoFileDialogs>(demo));
    window.resize(WindowSize);
    window.show();
    WaitUntilExposed(window);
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
    if (!picture.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
