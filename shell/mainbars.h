#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace kvm2 {

/// The menu bar and the toolbar of the main window. Every tool is one QAction named after it,
/// shared by its menu and the toolbar; every band is a QMenu or the QToolBar "tlbAction".
class MainBars : public QObject {
    Q_OBJECT
public:
    explicit MainBars(QMainWindow& window);

    /// The tool of that name; null for a name that is no tool.
    QAction* tool(const QString& name) const;
    /// The menu band of that name; null for a name that is no menu.
    QMenu* band(const QString& name) const;

    /// Captions of bands and tools and the toolbar tips, in a language.
    void setCaptions(int language);

signals:
    /// A tool was triggered by menu, toolbar or shortcut.
    void toolClicked(const QString& name);

private:
    QHash<QString, QAction*> tools_;
    QHash<QString, QMenu*> bands_;
};

} // namespace kvm2
