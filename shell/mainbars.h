#pragma once

#include "core/textid.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStyle>

class QAction;
class QMainWindow;
class QMenu;

namespace kvm2 {

/// What the bars show of one action: its object name, caption and toolbar tip, icon, keys.
struct ActionDef {
    const char* name;
    TextId caption;
    TextId tip;            ///< TextId::NoText for actions not on the toolbar
    const char* themeIcon; ///< icon of the desktop theme; null for none
    QStyle::StandardPixmap fallbackIcon;
    const char* shortcut; ///< portable key text; null for none
    bool checkable;
};

/// The menu bar and the toolbar of the main window. Every command is one QAction ("actionNew"),
/// shared by its menu and the toolbar; every menu is a QMenu ("menuFile"); the toolbar is the
/// QToolBar "mainToolBar". What an action does is the main window's business.
class MainBars : public QObject {
    Q_OBJECT
public:
    /// The bars with one QAction for each of actions, placed in the menus and on the toolbar.
    MainBars(QMainWindow& window, const QList<ActionDef>& actions);

    /// The action of that name; null for a name that is no action.
    QAction* action(const QString& name) const;
    /// The menu of that name; null for a name that is no menu.
    QMenu* menu(const QString& name) const;

    /// Captions of menus and actions and the toolbar tips, in a language.
    void setCaptions(int language);

private:
    QList<ActionDef> actionDefs_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
};

} // namespace kvm2
