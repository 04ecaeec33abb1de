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

struct ActionDef {
    const char* name;
    TextId caption;
    TextId tip;            ///< TextId::NoText for actions not on the toolbar
    const char* themeIcon; ///< icon of the desktop theme; null for none
    QStyle::StandardPixmap fallbackIcon;
    const char* shortcut; ///< portable key text; null for none
    bool checkable;
};

// clang-format off
constexpr ActionDef Actions[] = {
    {"actionNew",               TextId::MenuNew,                TextId::TipNew,   "document-new",           QStyle::SP_FileIcon,                "Ctrl+N",       false},
    {"actionOpen",              TextId::MenuOpen,               TextId::TipOpen,  "document-open",          QStyle::SP_DialogOpenButton,        "Ctrl+O",       false},
    {"actionSave",              TextId::MenuSave,               TextId::TipSave,  "document-save",          QStyle::SP_DialogSaveButton,        "Ctrl+S",       false},
    {"actionSaveAs",            TextId::MenuSaveAs,             TextId::NoText,   "document-save-as",       QStyle::SP_DialogSaveButton,        "Ctrl+Shift+S", false},
    {"actionPrint",             TextId::MenuPrint,              TextId::TipPrint, "document-print",         QStyle::SP_FileDialogDetailedView,  "Ctrl+P",       false},
    {"actionPrintPreview",      TextId::MenuPrintPreview,       TextId::NoText,   "document-print-preview", QStyle::SP_FileDialogContentsView,  nullptr,        false},
    {"actionImportCsv",         TextId::MenuImportCsv,          TextId::NoText,   "document-import",        QStyle::SP_CustomBase,              nullptr,        false},
    {"actionExportCsv",         TextId::MenuExportCsv,          TextId::NoText,   "document-export",        QStyle::SP_CustomBase,              nullptr,        false},
    {"actionOpenBackupFolder",  TextId::MenuOpenBackupFolder,   TextId::NoText,   "folder-open",            QStyle::SP_DirOpenIcon,             nullptr,        false},
    {"actionExit",              TextId::MenuExit,               TextId::NoText,   "application-exit",       QStyle::SP_DialogCloseButton,       "Ctrl+Q",       false},
    {"actionUndo",              TextId::Undo,                   TextId::NoText,   "edit-undo",              QStyle::SP_ArrowBack,               "Ctrl+Z",       false},
    {"actionRedo",              TextId::Redo,                   TextId::NoText,   "edit-redo",              QStyle::SP_ArrowForward,            "Ctrl+Y; Ctrl+Shift+Z", false},
    {"actionCut",               TextId::MenuCut,                TextId::NoText,   "edit-cut",               QStyle::SP_CustomBase,              "Ctrl+X",       false},
    {"actionCopy",              TextId::MenuCopy,               TextId::NoText,   "edit-copy",              QStyle::SP_CustomBase,              "Ctrl+C",       false},
    {"actionPaste",             TextId::MenuPaste,              TextId::NoText,   "edit-paste",             QStyle::SP_CustomBase,              "Ctrl+V",       false},
    {"actionSelectAll",         TextId::MenuSelectAll,          TextId::NoText,   "edit-select-all",        QStyle::SP_CustomBase,              "Ctrl+A",       false},
    {"actionChannelWindow",     TextId::MenuChannelInformation, TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionOptionalFeatures",  TextId::MenuOptionalFeatures,   TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionBatchEdit",         TextId::MenuBatchEdit,          TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionReadFromRadio",     TextId::MenuReadFromRadio,      TextId::Read,     "go-down",                QStyle::SP_ArrowDown,               nullptr,        false},
    {"actionWriteToRadio",      TextId::MenuWriteToRadio,       TextId::Write,    "go-up",                  QStyle::SP_ArrowUp,                 nullptr,        false},
    {"actionWriteToSeveral",    TextId::MenuWriteToSeveral,     TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"actionTestMode",          TextId::MenuTestMode,           TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"actionModel",             TextId::MenuModel,              TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"actionCommunicationPort", TextId::MenuCommunicationPort,  TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"actionEnglish",           TextId::LanguageEnglish,        TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionChinese",           TextId::LanguageChinese,        TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"actionAbout",             TextId::MenuAbout,              TextId::About,    "help-about",             QStyle::SP_MessageBoxInformation,   nullptr,        false},
};
// clang-format on

struct MenuDef {
    const char* name;
    TextId caption;
};

constexpr MenuDef Menus[] = {
    {"menuFile", TextId::MenuFile},         {"menuEdit", TextId::MenuEdit},
    {"menuProgram", TextId::MenuProgram},   {"menuClone", TextId::MenuClone},
    {"menuSetup", TextId::MenuSetup},       {"menuHelp", TextId::MenuHelp},
    {"menuLanguage", TextId::MenuLanguage}, {"menuRecentFiles", TextId::MenuRecentFiles},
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

    QMenu* file = addMenu(nullptr, "menuFile");
    addActions(file, {"actionNew", "actionOpen"});
    // Its entries are the recent data files, filled in by the main window.
    addMenu(file, "menuRecentFiles");
    addActions(file, {"actionSave", "actionSaveAs", Separator, "actionImportCsv", "actionExportCsv",
                      Separator, "actionOpenBackupFolder", Separator, "actionPrint",
                      "actionPrintPreview", Separator, "actionExit"});
    addActions(addMenu(nullptr, "menuEdit"),
               {"actionUndo", "actionRedo", Separator, "actionCut", "actionCopy", "actionPaste",
                Separator, "actionSelectAll"});
    addActions(addMenu(nullptr, "menuProgram"),
               {"actionChannelWindow", "actionOptionalFeatures", "actionBatchEdit"});
    addActions(addMenu(nullptr, "menuClone"),
               {"actionReadFromRadio", "actionWriteToRadio", "actionWriteToSeveral"});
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
        if (def.tip != TextId::NoText)
            action->setToolTip(LoadText(def.tip, language));
    }
    for (const OwnNameDef& own : OwnNames)
        action(QLatin1String(own.action))->setText(LoadText(own.caption, own.language));
}

} // namespace kvm2
