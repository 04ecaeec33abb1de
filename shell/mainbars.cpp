#include "shell/mainbars.h"

#include "core/texts.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace kvm2 {

namespace {

struct MenuDef {
    const char* name;
    TextId caption;
};

constexpr MenuDef Menus[] = {
    {"menuFile", TextId::MenuFile},
    {"menuEdit", TextId::MenuEdit},
    {"menuProgram", TextId::MenuProgram},
    {"menuClone", TextId::MenuClone},
    {"menuSetup", TextId::MenuSetup},
    {"menuWindow", TextId::MenuWindow},
    {"menuHelp", TextId::MenuHelp},
    {"menuLanguage", TextId::MenuLanguage},
    {"menuRecentFiles", TextId::MenuRecentFiles},
};

// Each language is named in its own language in both modes, so that a user who switched by
// mistake finds the way back.
struct OwnNameDef {
    const char* action;
    TextId caption;
    int language;
};

constexpr OwnNameDef OwnNames[] = {{"actionEnglish", TextId::LanguageEnglish, English},
                                   {"actionChinese", TextId::LanguageChinese, Chinese}};

// A plain separator in the lists of actions below.
constexpr const char* Separator = nullptr;
// The one separator that is an action of its own: it is shown and hidden with the test mode.
constexpr char NamedSeparator[] = "testModeSeparator";

} // namespace

MainBars::MainBars(QMainWindow& window, const QList<ActionDef>& actions)
    : QObject(&window), actionDefs_(actions) {
    for (const ActionDef& def : actionDefs_) {
        auto* action = new QAction(&window);
        action->setObjectName(QLatin1String(def.name));
        if (def.themeIcon)
            action->setIcon(QIcon::fromTheme(QLatin1String(def.themeIcon),
                                             window.style()->standardIcon(def.fallbackIcon)));
        if (def.shortcut)
            action->setShortcuts(QKeySequence::listFromString(QLatin1String(def.shortcut)));
        action->setCheckable(def.checkable);
        actions_.insert(action->objectName(), action);
    }

    QMenuBar* menuBar = window.menuBar();
    const auto addMenu = [&](QMenu* parentMenu, const char* name) {
        auto* menu = new QMenu(&window);
        menu->setObjectName(QLatin1String(name));
        if (parentMenu)
            parentMenu->addMenu(menu);
        else
            menuBar->addMenu(menu);
        menus_.insert(menu->objectName(), menu);
        return menu;
    };
    const auto addActions = [&](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (name == Separator) {
                menu->addSeparator();
            } else if (qstrcmp(name, NamedSeparator) == 0) {
                QAction* separator = menu->addSeparator();
                separator->setObjectName(QLatin1String(name));
                actions_.insert(separator->objectName(), separator);
            } else {
                menu->addAction(action(QLatin1String(name)));
            }
        }
    };

    QMenu* file = addMenu(nullptr, "menuFile");
    addActions(file, {"actionNew", "actionOpen"});
    // Its entries are the recent data files, filled in by the main window.
    addMenu(file, "menuRecentFiles");
    addActions(file, {"actionSave", "actionSaveAs", Separator, "actionCompareWithFile", Separator,
                      "actionImportCsv", "actionExportCsv", Separator, "actionOpenBackupFolder",
                      Separator, "actionPrint", "actionPrintPreview", Separator, "actionExit"});
    addActions(addMenu(nullptr, "menuEdit"), {"actionUndo",
                                              "actionRedo",
                                              Separator,
                                              "actionCut",
                                              "actionCopy",
                                              "actionPaste",
                                              Separator,
                                              "actionSelectAll",
                                              Separator,
                                              "actionFillSelection",
                                              "actionFillDown",
                                              Separator,
                                              "actionSortChannels",
                                              "actionInsertChannel",
                                              "actionDeleteMoveUp",
                                              "actionMoveToChannel",
                                              Separator,
                                              "actionFind",
                                              "actionFindNext",
                                              "actionFindPrevious"});
    addActions(addMenu(nullptr, "menuProgram"),
               {"actionChannelWindow", "actionOptionalFeatures", "actionBatchEdit"});
    addActions(addMenu(nullptr, "menuClone"),
               {"actionReadFromRadio", "actionWriteToRadio", "actionWriteToSeveral", Separator,
                "actionCompareWithRadio"});
    QMenu* setup = addMenu(nullptr, "menuSetup");
    // The model choice re-initialises the image for a band: a setup step, next to the port.
    addActions(setup, {"actionTestMode", NamedSeparator, "actionModel", "actionCommunicationPort"});
    addActions(addMenu(setup, "menuLanguage"), {"actionEnglish", "actionChinese"});
    // One language at a time: the entries are a radio group.
    auto* languages = new QActionGroup(&window);
    languages->setExclusive(true);
    for (const char* name : {"actionEnglish", "actionChinese"})
        languages->addAction(action(QLatin1String(name)));
    // The open windows follow the last separator, filled in by the main window.
    addActions(addMenu(nullptr, "menuWindow"),
               {"actionCascade", "actionTile", Separator, "actionNextWindow",
                "actionPreviousWindow", Separator});
    addActions(addMenu(nullptr, "menuHelp"), {"actionAbout"});

    QToolBar* toolBar = window.addToolBar(QString());
    toolBar->setObjectName(QStringLiteral("mainToolBar"));
    toolBar->setMovable(false);
    // The bar has no caption to list it by in the window's context menu.
    toolBar->toggleViewAction()->setVisible(false);
    for (const char* name :
         {"actionNew", "actionOpen", "actionSave", Separator, "actionUndo", "actionRedo", Separator,
          "actionPrint", Separator, "actionReadFromRadio", "actionWriteToRadio", Separator,
          "actionAbout"}) {
        if (name != Separator)
            toolBar->addAction(action(QLatin1String(name)));
        else
            toolBar->addSeparator();
    }
}

QAction* MainBars::action(const QString& name) const {
    return actions_.value(name);
}

QMenu* MainBars::menu(const QString& name) const {
    return menus_.value(name);
}

void MainBars::setCaptions(int language) {
    for (const MenuDef& def : Menus)
        menu(QLatin1String(def.name))->setTitle(LoadText(def.caption, language));
    for (const ActionDef& def : actionDefs_) {
        QAction* action = this->action(QLatin1String(def.name));
        action->setText(LoadText(def.caption, language));
        if (def.tip != TextId::NoText)
            action->setToolTip(LoadText(def.tip, language));
    }
    for (const OwnNameDef& own : OwnNames)
        action(QLatin1String(own.action))->setText(LoadText(own.caption, own.language));
}

} // namespace kvm2
