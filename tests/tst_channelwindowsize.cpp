// The channel window on the screens of a laptop and of a desktop: CTest runs this suite once
// per screen size (see SCREENS in tests/CMakeLists.txt).
#include "channels/channelwindow.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "mainwindowsuite.h"
#include "storage/regkeys.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace kvm2;

namespace {

// Channel rows the grid shows whole.
int VisibleRows(const QTableView& grid) {
    const int rowHeight = grid.verticalHeader()->defaultSectionSize();
    return grid.viewport()->height() / rowHeight;
}

} // namespace

class TestChannelWindowSize : public kvm2::test::MainWindowSuite {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsFillingTheWorkArea_data();
    void startsFillingTheWorkArea();
    void maximisedShowsEveryColumnAndAllRowsThatFit_data();
    void maximisedShowsEveryColumnAndAllRowsThatFit();
    void shrinkingScrollsAndKeepsTheNumbers_data();
    void shrinkingScrollsAndKeepsTheNumbers();

private:
    ChannelWindow& Channels() { return window_->channelWindow(); }
    QTableView& Grid() { return *Channels().grid(); }
    QSize ScreenSize() const { return QGuiApplication::primaryScreen()->geometry().size(); }
    // Waits until the channel window has followed a change of the main window's size.
    bool WaitForChannelsToFill();
    void VerifyButtonsBelowGridAndWhole();
    void languages();
};

void TestChannelWindowSize::initTestCase() {
    // The suite is about real screen sizes; the offscreen default screen is smaller than any.
    QVERIFY2(ScreenSize().width() >= 1366 && ScreenSize().height() >= 768,
             "run with -platform offscreen:configfile=tests/data/screens/WxH.json");
}

void TestChannelWindowSize::init() {
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("Language"),
                          QString()));
}

void TestChannelWindowSize::cleanup() {
    window_.reset();
}

void TestChannelWindowSize::languages() {
    QTest::addColumn<int>("language");
    QTest::newRow("english") << int(English);
    QTest::newRow("chinese") << int(Chinese);
}

bool TestChannelWindowSize::WaitForChannelsToFill() {
    const QMdiArea& area = window_->mdiArea();
    return QTest::qWaitFor([&] {
        return Channels().geometry() == QRect(QPoint(0, 0), area.viewport()->size().expandedTo(
                                                                Channels().minimumSizeHint()));
    });
}

void TestChannelWindowSize::VerifyButtonsBelowGridAndWhole() {
    const QWidget* panel = Channels().widget();
    const QRect grid = Grid().geometry();
    QVERIFY(panel->rect().contains(grid));
    for (const char* name : {"upButton", "downButton", "deleteButton"}) {
        const auto* button = Channels().findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(button->geometry().top() > grid.bottom(), name);
        QVERIFY2(panel->rect().contains(button->geometry()), name);
        QVERIFY2(button->width() >= button->minimumSizeHint().width(), name);
    }
}

void TestChannelWindowSize::startsFillingTheWorkArea_data() {
    languages();
}

void TestChannelWindowSize::startsFillingTheWorkArea() {
    QFETCH(int, language);
    MainWindow& w = startMainWindow(language);
    QVERIFY(WaitForChannelsToFill());
    QCOMPARE(w.height(), ScreenSize().height() * 3 / 4);
    QVERIFY(w.width() >= w.height() * 3 / 2);
    VerifyButtonsBelowGridAndWhole();
    // Both screens have room for the grid's columns beside each other from the start.
    QVERIFY(!Grid().horizontalScrollBar()->isVisible());
    if (ScreenSize().height() >= 1000)
        QVERIFY2(VisibleRows(Grid()) > 16, qPrintable(QString::number(VisibleRows(Grid()))));
}

void TestChannelWindowSize::maximisedShowsEveryColumnAndAllRowsThatFit_data() {
    languages();
}

void TestChannelWindowSize::maximisedShowsEveryColumnAndAllRowsThatFit() {
    QFETCH(int, language);
    MainWindow& w = startMainWindow(language);
    QVERIFY(WaitForChannelsToFill());
    const int rowsBefore = VisibleRows(Grid());

    w.showMaximized();
    QVERIFY(QTest::qWaitFor([&] { return w.height() > ScreenSize().height() * 3 / 4; }));
    QVERIFY(WaitForChannelsToFill());

    QVERIFY(!Grid().horizontalScrollBar()->isVisible());
    const int lastColumn = GridColumnCount - 1;
    const int columnsEnd =
        Grid().columnViewportPosition(lastColumn) + Grid().columnWidth(lastColumn);
    QVERIFY(columnsEnd <= Grid().viewport()->width());
    // The columns share the room of the maximised window: none of it is left at the right but
    // the pixels rounding takes.
    QVERIFY2(
        columnsEnd > Grid().viewport()->width() - 2 * GridColumnCount,
        qPrintable(QStringLiteral("%1 of %2").arg(columnsEnd).arg(Grid().viewport()->width())));
    QVERIFY(Grid().verticalHeader()->isVisible());
    VerifyButtonsBelowGridAndWhole();
    QVERIFY(VisibleRows(Grid()) > rowsBefore);
    if (ScreenSize().height() >= 1000)
        QVERIFY2(VisibleRows(Grid()) > 16, qPrintable(QString::number(VisibleRows(Grid()))));
    // The grid takes all the height the buttons leave: less than a row goes unused.
    const QWidget* panel = Channels().widget();
    const auto* up = Channels().findChild<QPushButton*>(QStringLiteral("upButton"));
    const int below = panel->height() - up->geometry().bottom();
    QVERIFY(below < Grid().verticalHeader()->defaultSectionSize());
}

void TestChannelWindowSize::shrinkingScrollsAndKeepsTheNumbers_data() {
    languages();
}

void TestChannelWindowSize::shrinkingScrollsAndKeepsTheNumbers() {
    QFETCH(int, language);
    MainWindow& w = startMainWindow(language);
    QVERIFY(WaitForChannelsToFill());

    w.resize(420, 260);
    QVERIFY(QTest::qWaitFor([&] { return w.width() == 420; }));
    QVERIFY(WaitForChannelsToFill());
    VerifyButtonsBelowGridAndWhole();
    // What the work area cannot hold it scrolls to.
    const QMdiArea& area = w.mdiArea();
    if (Channels().width() > area.viewport()->width())
        QVERIFY(area.horizontalScrollBar()->isVisible());
    if (Channels().height() > area.viewport()->height())
        QVERIFY(area.verticalScrollBar()->isVisible());

    // Scrolled to the last column, the grid still shows the channel numbers at its left.
    QScrollBar* sideways = Grid().horizontalScrollBar();
    QVERIFY(sideways->isVisible());
    const QRect numbers = Grid().verticalHeader()->geometry();
    sideways->setValue(sideways->maximum());
    QVERIFY(Grid().verticalHeader()->isVisible());
    QCOMPARE(Grid().verticalHeader()->geometry(), numbers);
    QCOMPARE(Grid().model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));

    // Back at full size the window follows again.
    w.showMaximized();
    QVERIFY(QTest::qWaitFor([&] { return w.width() > 420; }));
    QVERIFY(WaitForChannelsToFill());
    QTRY_VERIFY(!sideways->isVisible());
}

QTEST_MAIN(TestChannelWindowSize)
#include "tst_channelwindowsize.moc"
