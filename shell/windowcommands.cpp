// The main window's commands on the child windows of its work area: the Window menu with its
// arrangements, the way from one window to the next, and the rule the commands that open a
// window share (one that is open but behind another comes to the front).
#include "shell/mainwindow.h"

#include "channels/channelwindow.h"
#include "shell/mainbars.h"
#include "shell/windowtiling.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace kvm2 {

bool MainWindow::isInFront(const QMdiSubWindow* window) const {
    return window && !window->isHidden() && !window->isMinimized() &&
           mdi_->currentSubWindow() == window;
}

void MainWindow::showInFront(QMdiSubWindow* window) {
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    mdi_->setActiveSubWindow(window);
}

bool MainWindow::bringForward(QMdiSubWindow* window, QAction& action) {
    if (!window || window->isHidden() || isInFront(window))
        return false;
    showInFront(window);
    // The toolkit unchecked the action on the click; the window is still open.
    action.setChecked(true);
    return true;
}

void MainWindow::cascadeWindows() {
    mdi_->cascadeSubWindows();
}

// The toolkit's own tiling gives every window a share of the area, which the forms of fixed
// size cannot take: they would overlap.
void MainWindow::tileWindows() {
    QList<QMdiSubWindow*> windows;
    QList<TileShape> shapes;
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        // A minimised window stays where it is.
        if (window->isHidden() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        windows.append(window);
        shapes.append({window->size(), window->minimumSizeHint().expandedTo(window->minimumSize()),
                       window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)});
    }
    const QList<QRect> places = TileWindows(mdi_->viewport()->size(), shapes);
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(places[i]);
}

void MainWindow::activateNextWindow() {
    mdi_->activateNextSubWindow();
}

void MainWindow::activatePreviousWindow() {
    mdi_->activatePreviousSubWindow();
}

void MainWindow::fillWindowMenu() {
    QMenu* menu = bars_->menu(QStringLiteral("menuWindow"));
    // The entries of the last filling go with their group; the fixed commands above them stay.
    delete windowEntries_;
    windowEntries_ = new QActionGroup(this);
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        // A hidden window is closed for the user (the channel window is only ever hidden).
        if (window->isHidden())
            continue;
        ++number;
        // An ampersand in a title is text, not a shortcut mark.
        const QString title = window->windowTitle().replace(u'&', QStringLiteral("&&"));
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(number).arg(title), windowEntries_);
        entry->setObjectName(QStringLiteral("windowEntry%1").arg(number));
        entry->setCheckable(true);
        entry->setChecked(window == mdi_->currentSubWindow());
        windowEntries_->addAction(entry);
        menu->addAction(entry);
        // Like every command of the menus, it ends a pending cell edit first.
        connect(entry, &QAction::triggered, window, [this, window] {
            channels_->commitEditor();
            showInFront(window);
        });
    }
}

} // namespace kvm2
