#include "shell/mainbars.h"

#include "core/texts.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace kvm2 {

namespace {

constexpr int NoText = 0;

struct ActionDef {
    const char* name;
    int caption;           ///< text id of the menu caption
    int tip;               ///< text id of the toolbar tip; NoText for actions not on the toolbar
    const char* themeIcon; ///< icon of the desktop theme; null for none
    QStyle::StandardPixmap fallbackIcon;
    const char* shortcut; ///< portable key text; null for none
    bool checkable;
};

// clang-format off
constexpr ActionDef Actions[] = {
    {"actionNew",               1002, 1112,   "document-new",           QStyle::SP_FileIcon,                "Ctrl+N",       false},
    {"actionOpen",              1003, 1113,   "document-open",          QStyle::SP_DialogOpenButton,        "Ctrl+O",       false},
    {"actionSave",              1004, 1114,   "document-save",          QStyle::SP_DialogSaveButton,        "Ctrl+S",       false},
    {"actionSaveAs",            1005, NoText, "document-save-as",       QStyle::SP_DialogSaveButton,        "Ctrl+Shift+S", false},
    {"actionPrint",             1006, 1115,   "document-print",         QStyle::SP_FileDialogDetailedView,  "Ctrl+P",       false},
    {"actionPrintPreview",      1007, NoText, "document-print-preview", QStyle::SP_FileDialogContentsView,  nullptr,        false},
    {"actionImportCsv",         1520, NoText, "document-import",        QStyle::SP_CustomBase,              nullptr,        false},
    {"actionExportCsv",         1521, NoText, "document-export",        QStyle::SP_CustomBase,              nullptr,        false},
    {"actionOpenBackupFolder",  1522, NoText, "folder-open",            QStyle::SP_DirOpenIcon,             nullptr,        false},
    {"actionExit",              1008, NoText, "application-exit",       QStyle::SP_DialogCloseButton,       "Ctrl+Q",       false},
    {"actionUndo",              1501, NoText, "edit-undo",              QStyle::SP_ArrowBack,               "Ctrl+Z",       false},
    {"actionRedo",              1502, NoText, "edit-redo",              QStyle::SP_ArrowForward,            "Ctrl+Y; Ctrl+Shift+Z", false},
    {"actionCut",               1503, NoText, "edit-cut",               QStyle::SP_CustomBase,              "Ctrl+X",       false},
    {"actionCopy",              1504, NoText, "edit-copy",              QStyle::SP_CustomBase,              "Ctrl+C",       false},
    {"actionPaste",             1505, NoText, "edit-paste",             QStyle::SP_CustomBase,              "Ctrl+V",       false},
    {"actionSelectAll",         1506, NoText, "edit-select-all",        QStyle::SP_CustomBase,              "Ctrl+A",       false},
    {"actionChannelWindow",    1012, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionOptionalFeatures",       1013, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionBatchEdit",         1044, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionReadFromRadio",              1021, 1116,   "go-down",                QStyle::SP_ArrowDown,               nullptr,        false},
    {"actionWriteToRadio",             1022, 1117,   "go-up",                  QStyle::SP_ArrowUp,                 nullptr,        false},
    {"actionTestMode",          1023, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"actionModel",             1009, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"actionCommunicationPort", 1028, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"actionEnglish",           1181, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionChinese",           1182, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionAbout",             1043, 1118,   "help-about",             QStyle::SP_MessageBoxInformation,   nullptr,        false},
};
// clang-format on

struct MenuDef {
    const char* name;
    int caption;
};

constexpr MenuDef Menus[] = {
    {"menuFile", 1001},  {"menuEdit", 1500}, {"menuProgram", 1020},  {"menuClone", 1040},
    {"menuSetup", 1027}, {"menuHelp", 1041}, {"menuLanguage", 1029},
};

// A plain separator in the lists of actions below.
constexpr const char* Separator = nullptr;
// The one separator that is an action of its own: it is shown and hidden with the test mode.
constexpr char NamedSeparator[] = "testModeSeparator";

} // namespace

MainBars::MainBars(QMainWindow& window) : QObject(&window) {
    for (const ActionDef& def : Actions) {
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

    addActions(addMenu(nullptr, "menuFile"),
               {"actionNew", "actionOpen", "actionSave", "actionSaveAs", Separator,
                "actionImportCsv", "actionExportCsv", Separator, "actionOpenBackupFolder",
                Separator, "actionPrint", "actionPrintPreview", Separator, "actionExit"});
    addActions(addMenu(nullptr, "menuEdit"),
               {"actionUndo", "actionRedo", Separator, "actionCut", "actionCopy", "actionPaste",
                Separator, "actionSelectAll"});
    addActions(addMenu(nullptr, "menuProgram"),
               {"actionChannelWindow", "actionOptionalFeatures", "actionBatchEdit"});
    addActions(addMenu(nullptr, "menuClone"), {"actionReadFromRadio", "actionWriteToRadio"});
    QMenu* setup = addMenu(nullptr, "menuSetup");
    // The model choice re-initialises the image for a band: a setup step, next to the port.
    addActions(setup, {"actionTestMode", NamedSeparator, "actionModel", "actionCommunicationPort"});
    addActions(addMenu(setup, "menuLanguage"), {"actionEnglish", "actionChinese"});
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
    for (const ActionDef& def : Actions) {
        QAction* action = this->action(QLatin1String(def.name));
        action->setText(LoadText(def.caption, language));
        if (def.tip != NoText)
            action->setToolTip(LoadText(def.tip, language));
    }
}

} // namespace kvm2
