// The child windows of the work area and the way between them: the Window menu, its keys, and
// the commands that open a window bringing an open one to the front.
#include "channels/channelwindow.h"
#include "core/texts.h"
#include "mainwindowsuite.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

class TestWindowMenu : public MainWindowSuite {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandBringsItsOpenWindowToTheFront_data();
    void commandBringsItsOpenWindowToTheFront();
    void minimisedWindowComesBackAtItsSize();
    void channelWindowCommandBringsItForward();
    void commandInFrontClosesItsWindow_data();
    void commandInFrontClosesItsWindow();
    void menuListsTheOpenWindows_data();
    void menuListsTheOpenWindows();
    void entriesFollowTheLanguage();
    void keysGoFromWindowToWindow_data();
    void keysGoFromWindowToWindow();
    void cascadeShowsEveryTitleBar();
    void tileSetsTheWindowsSideBySide();

private:
    QMdiArea& Area() const { return window_->mdiArea(); }
    QMdiSubWindow* Child(const QString& name) const {
        return window_->findChild<QMdiSubWindow*>(name);
    }
    // The window the user works in: the active one, on top of the others.
    QMdiSubWindow* InFront() const {
        const QList<QMdiSubWindow*> stack = Area().subWindowList(QMdiArea::StackingOrder);
        QMdiSubWindow* active = Area().activeSubWindow();
        return !stack.isEmpty() && stack.last() == active ? active : nullptr;
    }
    void OpenFromMenuBar(QMenu& menu);
    // Opens the menu from the menu bar and clicks the entry, as a user does with the mouse.
    void Choose(const char* menuName, const QString& entry);
    void Choose(const char* menuName, const char* action) {
        Choose(menuName, QLatin1String(action));
    }
    // The entries below the last separator of the Window menu, filled as it opens.
    QList<QAction*> WindowEntries();
    QList<QAction*> WindowEntriesAsTheyStand() const;
    // Clicks a cell of the grid where no other window covers it.
    void ClickGrid();
    void OpenBothWindows();
};

void TestWindowMenu::init() {
    for (const char* name : {"Model", "Language"})
        QVERIFY(WriteProgramSetting(QLatin1String(name), QString()));
}

void TestWindowMenu::cleanup() {
    window_.reset();
}

void TestWindowMenu::OpenFromMenuBar(QMenu& menu) {
    // A user's click comes once the window has handled what it was sent before: a language
    // switch lays the menu bar out anew.
    QCoreApplication::sendPostedEvents();
    QMenuBar* bar = window_->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu.menuAction()).center());
}

void TestWindowMenu::Choose(const char* menuName, const QString& entry) {
    auto* menu = window_->findChild<QMenu*>(QLatin1String(menuName));
    QVERIFY(menu);
    OpenFromMenuBar(*menu);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == entry)
            action = a;
    QVERIFY2(action, qPrintable(entry));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
}

QList<QAction*> TestWindowMenu::WindowEntriesAsTheyStand() const {
    QList<QAction*> entries;
    for (QAction* action : window_->findChild<QMenu*>(QStringLiteral("menuWindow"))->actions()) {
        if (action->isSeparator())
            entries.clear();
        else
            entries.append(action);
    }
    return entries;
}

QList<QAction*> TestWindowMenu::WindowEntries() {
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("menuWindow"));
    OpenFromMenuBar(*menu);
    if (!QTest::qWaitForWindowExposed(menu))
        return {};
    const QList<QAction*> entries = WindowEntriesAsTheyStand();
    QTest::keyClick(menu, Qt::Key_Escape);
    return entries;
}

void TestWindowMenu::ClickGrid() {
    QTableView& grid = *window_->channelWindow().grid();
    const QAbstractItemModel& model = *grid.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = model.columnCount() - 1; column >= 0; --column) {
            const QPoint centre = grid.visualRect(model.index(row, column)).center();
            const QPoint inMain = grid.viewport()->mapTo(window_.get(), centre);
            if (window_->childAt(inMain) != grid.viewport())
                continue;
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
            return;
        }
    }
    QFAIL("no cell of the grid shows");
}

void TestWindowMenu::OpenBothWindows() {
    Choose("menuProgram", "actionOptionalFeatures");
    Choose("menuProgram", "actionBatchEdit");
    QVERIFY(Child(QStringLiteral("optionsWindow")));
    QVERIFY(Child(QStringLiteral("batchEditWindow")));
}

// ---------------------------------------------------------------------------------------------

void TestWindowMenu::commandBringsItsOpenWindowToTheFront_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("window");
    QTest::newRow("optional features") << "actionOptionalFeatures"
                                       << "optionsWindow";
    QTest::newRow("batch edit") << "actionBatchEdit"
                                << "batchEditWindow";
}

void TestWindowMenu::commandBringsItsOpenWindowToTheFront() {
    QFETCH(QString, tool);
    QFETCH(QString, window);
    startMainWindow();
    QAction* action = window_->bars().action(tool);
    Choose("menuProgram", tool);
    QMdiSubWindow* opened = Child(window);
    QVERIFY(opened);
    QCOMPARE(InFront(), opened);

    ClickGrid();
    QCOMPARE(InFront(), &window_->channelWindow());
    QVERIFY(opened->isVisible());
    QVERIFY(action->isChecked());

    Choose("menuProgram", tool);
    QCOMPARE(InFront(), opened);
    QVERIFY(opened->isVisible());
    QVERIFY(action->isChecked());
    QCOMPARE(window_->findChildren<QMdiSubWindow*>(window).size(), 1);
}

void TestWindowMenu::minimisedWindowComesBackAtItsSize() {
    startMainWindow();
    Choose("menuProgram", "actionBatchEdit");
    QMdiSubWindow* batch = Child(QStringLiteral("batchEditWindow"));
    QVERIFY(batch);
    const QSize size = batch->size();
    batch->showMinimized();
    QVERIFY(window_->bars().action(QStringLiteral("actionBatchEdit"))->isChecked());

    Choose("menuProgram", "actionBatchEdit");
    QVERIFY(!batch->isMinimized());
    QCOMPARE(batch->size(), size);
    QCOMPARE(InFront(), batch);
    QVERIFY(window_->bars().action(QStringLiteral("actionBatchEdit"))->isChecked());
}

void TestWindowMenu::channelWindowCommandBringsItForward() {
    startMainWindow();
    Choose("menuProgram", "actionOptionalFeatures");
    QMdiSubWindow* options = Child(QStringLiteral("optionsWindow"));
    QCOMPARE(InFront(), options);

    Choose("menuProgram", "actionChannelWindow");
    QCOMPARE(InFront(), &window_->channelWindow());
    QVERIFY(window_->bars().action(QStringLiteral("actionChannelWindow"))->isChecked());
    QVERIFY(options->isVisible());
}

void TestWindowMenu::commandInFrontClosesItsWindow_data() {
    commandBringsItsOpenWindowToTheFront_data();
}

void TestWindowMenu::commandInFrontClosesItsWindow() {
    QFETCH(QString, tool);
    QFETCH(QString, window);
    startMainWindow();
    Choose("menuProgram", tool);
    QPointer<QMdiSubWindow> opened = Child(window);
    QVERIFY(opened);
    ClickGrid();
    Choose("menuProgram", tool);
    QCOMPARE(InFront(), opened.data());

    Choose("menuProgram", tool);
    QTRY_VERIFY(opened.isNull());
    QVERIFY(!window_->bars().action(tool)->isChecked());
}

void TestWindowMenu::menuListsTheOpenWindows_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(English);
    QTest::newRow("Chinese") << int(Chinese);
}

void TestWindowMenu::menuListsTheOpenWindows() {
    QFETCH(int, language);
    startMainWindow(language);
    OpenBothWindows();
    QMdiSubWindow* channels = &window_->channelWindow();
    QMdiSubWindow* options = Child(QStringLiteral("optionsWindow"));
    QMdiSubWindow* batch = Child(QStringLiteral("batchEditWindow"));
    const QString titles[] = {LoadText(TextId::ChannelWindowTitle, language),
                              LoadText(TextId::OptionsWindowTitle, language),
                              LoadText(TextId::WindowCaption, language)};
    QCOMPARE(channels->windowTitle(), titles[0]);

    QList<QAction*> entries = WindowEntries();
    QCOMPARE(entries.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(entries.at(i)->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(titles[i]));
        QVERIFY(entries.at(i)->isCheckable());
        // The check is on the window in front.
        QCOMPARE(entries.at(i)->isChecked(), i == 2);
    }
    QCOMPARE(InFront(), batch);

    // An entry brings its window to the front, and the check follows.
    Choose("menuWindow", QStringLiteral("windowEntry1"));
    QCOMPARE(InFront(), channels);
    entries = WindowEntries();
    QCOMPARE(entries.size(), 3);
    QVERIFY(entries.at(0)->isChecked());
    QVERIFY(!entries.at(1)->isChecked());
    QVERIFY(!entries.at(2)->isChecked());
    Choose("menuWindow", QStringLiteral("windowEntry2"));
    QCOMPARE(InFront(), options);

    // A window the user closed is no longer listed; the channel window is only hidden.
    ClickGrid();
    Choose("menuProgram", "actionChannelWindow");
    QVERIFY(channels->isHidden());
    entries = WindowEntries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->text(), QStringLiteral("&1 %1").arg(titles[1]));
    QCOMPARE(entries.at(1)->text(), QStringLiteral("&2 %1").arg(titles[2]));
}

void TestWindowMenu::entriesFollowTheLanguage() {
    startMainWindow(English);
    OpenBothWindows();
    QCOMPARE(WindowEntries().size(), 3);

    window_->bars().action(QStringLiteral("actionChinese"))->trigger();
    // Rebuilt by the switch itself, before the menu opens again.
    const QList<QAction*> entries = WindowEntriesAsTheyStand();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0)->text(),
             QStringLiteral("&1 ") + LoadText(TextId::ChannelWindowTitle, Chinese));
    QCOMPARE(entries.at(1)->text(),
             QStringLiteral("&2 ") + LoadText(TextId::OptionsWindowTitle, Chinese));
    QCOMPARE(entries.at(2)->text(),
             QStringLiteral("&3 ") + LoadText(TextId::WindowCaption, Chinese));
    QCOMPARE(window_->findChild<QMenu*>(QStringLiteral("menuWindow"))->title(),
             LoadText(TextId::MenuWindow, Chinese));
}

void TestWindowMenu::keysGoFromWindowToWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("step");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << 1;
    QTest::newRow("Ctrl+F6") << int(Qt::Key_F6) << ctrl << 1;
    // The desktop sends Shift+Tab as Backtab.
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << ctrlShift << -1;
    QTest::newRow("Ctrl+Shift+F6") << int(Qt::Key_F6) << ctrlShift << -1;
}

void TestWindowMenu::keysGoFromWindowToWindow() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, step);
    startMainWindow();
    OpenBothWindows();
    const QList<QMdiSubWindow*> windows = {&window_->channelWindow(),
                                           Child(QStringLiteral("optionsWindow")),
                                           Child(QStringLiteral("batchEditWindow"))};
    ClickGrid();
    QCOMPARE(InFront(), windows.at(0));
    // Round the three windows and back to the first.
    for (int press = 1; press <= 3; ++press) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        const int expected = ((step * press) % 3 + 3) % 3;
        QCOMPARE(InFront(), windows.at(expected));
    }
}

void TestWindowMenu::cascadeShowsEveryTitleBar() {
    startMainWindow();
    OpenBothWindows();
    Choose("menuWindow", "actionCascade");

    // Bottom to top, each window a step right of and below the one under it, whose title bar
    // it leaves free.
    const QList<QMdiSubWindow*> stack = Area().subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(stack.size(), 3);
    for (qsizetype i = 0; i < stack.size(); ++i) {
        const QMdiSubWindow* window = stack.at(i);
        const int titleBar =
            window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        const QPoint inTitleBar = window->geometry().topLeft() + QPoint(titleBar, titleBar / 2);
        for (qsizetype above = i + 1; above < stack.size(); ++above) {
            QVERIFY2(!stack.at(above)->geometry().contains(inTitleBar),
                     qPrintable(window->objectName()));
        }
        if (i > 0) {
            QVERIFY(window->x() > stack.at(i - 1)->x());
            QVERIFY(window->y() > stack.at(i - 1)->y());
        }
    }
}

void TestWindowMenu::tileSetsTheWindowsSideBySide() {
    startMainWindow();
    Choose("menuProgram", "actionOptionalFeatures");
    QMdiSubWindow* channels = &window_->channelWindow();
    QMdiSubWindow* options = Child(QStringLiteral("optionsWindow"));
    QVERIFY(options);
    const QSize form = options->size();
    QVERIFY(channels->geometry().intersects(options->geometry()));

    Choose("menuWindow", "actionTile");
    const QRect area(QPoint(0, 0), Area().viewport()->size());
    QVERIFY(!channels->geometry().intersects(options->geometry()));
    QVERIFY(area.contains(channels->geometry()));
    QVERIFY(area.contains(options->geometry()));
    // The form keeps its size; the channel window takes the room beside it.
    QCOMPARE(options->size(), form);
    QCOMPARE(channels->width() + options->width(), area.width());
    QCOMPARE(channels->height(), area.height());
}

QTEST_MAIN(TestWindowMenu)
#include "tst_windowmenu.moc"
