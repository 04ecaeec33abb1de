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

struct ToolDef {
    const char* name;
    int caption;           ///< text id of the menu caption
    int tip;               ///< text id of the toolbar tip; NoText for tools not on the toolbar
    const char* themeIcon; ///< icon of the desktop theme; null for none
    QStyle::StandardPixmap fallbackIcon;
    const char* shortcut; ///< portable key text; null for none
    bool checkable;
};

// clang-format off
constexpr ToolDef kTools[] = {
    {"miNew",               1002, 1112,   "document-new",           QStyle::SP_FileIcon,                "Ctrl+N",       false},
    {"miOpen",              1003, 1113,   "document-open",          QStyle::SP_DialogOpenButton,        "Ctrl+O",       false},
    {"miSave",              1004, 1114,   "document-save",          QStyle::SP_DialogSaveButton,        "Ctrl+S",       false},
    {"miSaveAs",            1005, NoText, "document-save-as",       QStyle::SP_DialogSaveButton,        "Ctrl+Shift+S", false},
    {"miPrint",             1006, 1115,   "document-print",         QStyle::SP_FileDialogDetailedView,  "Ctrl+P",       false},
    {"miPrintPreview",      1007, NoText, "document-print-preview", QStyle::SP_FileDialogContentsView,  nullptr,        false},
    {"miImportCsv",         1520, NoText, "document-import",        QStyle::SP_CustomBase,              nullptr,        false},
    {"miExportCsv",         1521, NoText, "document-export",        QStyle::SP_CustomBase,              nullptr,        false},
    {"miOpenBackupFolder",  1522, NoText, "folder-open",            QStyle::SP_DirOpenIcon,             nullptr,        false},
    {"miExit",              1008, NoText, "application-exit",       QStyle::SP_DialogCloseButton,       "Ctrl+Q",       false},
    {"miUndo",              1501, NoText, "edit-undo",              QStyle::SP_ArrowBack,               "Ctrl+Z",       false},
    {"miRedo",              1502, NoText, "edit-redo",              QStyle::SP_ArrowForward,            "Ctrl+Y; Ctrl+Shift+Z", false},
    {"miCut",               1503, NoText, "edit-cut",               QStyle::SP_CustomBase,              "Ctrl+X",       false},
    {"miCopy",              1504, NoText, "edit-copy",              QStyle::SP_CustomBase,              "Ctrl+C",       false},
    {"miPaste",             1505, NoText, "edit-paste",             QStyle::SP_CustomBase,              "Ctrl+V",       false},
    {"miSelectAll",         1506, NoText, "edit-select-all",        QStyle::SP_CustomBase,              "Ctrl+A",       false},
    {"miCH-Information",    1012, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"miFunctionSet",       1013, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"miBatchEdit",         1044, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"miRead",              1021, 1116,   "go-down",                QStyle::SP_ArrowDown,               nullptr,        false},
    {"miWrite",             1022, 1117,   "go-up",                  QStyle::SP_ArrowUp,                 nullptr,        false},
    {"miTestMode",          1023, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"miModel",             1009, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"miCommunicationPort", 1028, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        false},
    {"miEnglish",           1181, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"miChinese",           1182, NoText, nullptr,                  QStyle::SP_CustomBase,              nullptr,        true},
    {"miAbout",             1043, 1118,   "help-about",             QStyle::SP_MessageBoxInformation,   nullptr,        false},
};
// clang-format on

struct BandDef {
    const char* name;
    int caption;
};

constexpr BandDef kBands[] = {
    {"miFile", 1001},  {"miEdit", 1500}, {"miProgram", 1020},  {"miClone", 1040},
    {"miSetup", 1027}, {"miHelp", 1041}, {"miLanguage", 1029},
};

// A plain separator in the lists of tools below.
constexpr const char* kSeparator = nullptr;
// The one separator that is a tool of its own: it is shown and hidden with the test mode.
constexpr char kNamedSeparator[] = "miSeparator";

} // namespace

MainBars::MainBars(QMainWindow& window) : QObject(&window) {
    for (const ToolDef& def : kTools) {
        auto* action = new QAction(&window);
        action->setObjectName(QLatin1String(def.name));
        if (def.themeIcon)
            action->setIcon(QIcon::fromTheme(QLatin1String(def.themeIcon),
                                             window.style()->standardIcon(def.fallbackIcon)));
        if (def.shortcut)
            action->setShortcuts(QKeySequence::listFromString(QLatin1String(def.shortcut)));
        action->setCheckable(def.checkable);
        connect(action, &QAction::triggered, this,
                [this, name = action->objectName()] { emit toolClicked(name); });
        tools_.insert(action->objectName(), action);
    }

    QMenuBar* menuBar = window.menuBar();
    const auto addBand = [&](QMenu* parentMenu, const char* name) {
        auto* menu = new QMenu(&window);
        menu->setObjectName(QLatin1String(name));
        if (parentMenu)
            parentMenu->addMenu(menu);
        else
            menuBar->addMenu(menu);
        bands_.insert(menu->objectName(), menu);
        return menu;
    };
    const auto addTools = [&](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (name == kSeparator) {
                menu->addSeparator();
            } else if (qstrcmp(name, kNamedSeparator) == 0) {
                QAction* separator = menu->addSeparator();
                separator->setObjectName(QLatin1String(name));
                tools_.insert(separator->objectName(), separator);
            } else {
                menu->addAction(tool(QLatin1String(name)));
            }
        }
    };

    addTools(addBand(nullptr, "miFile"),
             {"miNew", "miOpen", "miSave", "miSaveAs", kSeparator, "miImportCsv", "miExportCsv",
              kSeparator, "miOpenBackupFolder", kSeparator, "miPrint", "miPrintPreview", kSeparator,
              "miExit"});
    addTools(addBand(nullptr, "miEdit"), {"miUndo", "miRedo", kSeparator, "miCut", "miCopy",
                                          "miPaste", kSeparator, "miSelectAll"});
    addTools(addBand(nullptr, "miProgram"), {"miCH-Information", "miFunctionSet", "miBatchEdit"});
    addTools(addBand(nullptr, "miClone"), {"miRead", "miWrite"});
    QMenu* setup = addBand(nullptr, "miSetup");
    // The model choice re-initialises the image for a band: a setup step, next to the port.
    addTools(setup, {"miTestMode", kNamedSeparator, "miModel", "miCommunicationPort"});
    addTools(addBand(setup, "miLanguage"), {"miEnglish", "miChinese"});
    addTools(addBand(nullptr, "miHelp"), {"miAbout"});

    QToolBar* toolBar = window.addToolBar(QString());
    toolBar->setObjectName(QStringLiteral("tlbAction"));
    toolBar->setMovable(false);
    // The bar has no caption to list it by in the window's context menu.
    toolBar->toggleViewAction()->setVisible(false);
    for (const char* name :
         {"miNew", "miOpen", "miSave", kSeparator, "miUndo", "miRedo", kSeparator, "miPrint",
          kSeparator, "miRead", "miWrite", kSeparator, "miAbout"}) {
        if (name != kSeparator)
            toolBar->addAction(tool(QLatin1String(name)));
        else
            toolBar->addSeparator();
    }
}

QAction* MainBars::tool(const QString& name) const {
    return tools_.value(name);
}

QMenu* MainBars::band(const QString& name) const {
    return bands_.value(name);
}

void MainBars::setCaptions(int language) {
    for (const BandDef& def : kBands)
        band(QLatin1String(def.name))->setTitle(LoadText(def.caption, language));
    for (const ToolDef& def : kTools) {
        QAction* action = tool(QLatin1String(def.name));
        action->setText(LoadText(def.caption, language));
        if (def.tip != NoText)
            action->setToolTip(LoadText(def.tip, language));
    }
}

} // namespace kvm2
