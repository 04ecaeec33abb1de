#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace kvm2 {

/// The menu bar and the toolbar of the main window. Every command is one QAction ("actionNew"),
/// shared by its menu and the toolbar; every menu is a QMenu ("menuFile"); the toolbar is the
/// QToolBar "mainToolBar". What an action does is the main window's business.
class MainBars : public QObject {
    Q_OBJECT
public:
    explicit MainBars(QMainWindow& window);

    /// The action of that name; null for a name that is no action.
    QAction* action(const QString& name) const;
    /// The menu of that name; null for a name that is no menu.
    QMenu* menu(const QString& name) const;

    /// Captions of menus and actions and the toolbar tips, in a language.
    void setCaptions(int language);

private:
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
};

} // namespace kvm2
