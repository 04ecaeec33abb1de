// The main window's commands: every action with what the bars show of it, what it does, and
// whether the channel grid is committed to the image before it.
#include "shell/mainwindow.h"

#include "batch/batcheditwindow.h"
#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "comm/batchwritewindow.h"
#include "comm/clonedialog.h"
#include "comm/portdialog.h"
#include "comm/testmodewindow.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "shell/aboutdialog.h"
#include "shell/backupcommands.h"
#include "shell/comparewindow.h"
#include "shell/csvcommands.h"
#include "shell/filecommands.h"
#include "shell/mainbars.h"
#include "shell/printcommands.h"
#include "shell/statusbar.h"
#include "storage/filehistory.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QUndoStack>

#include <algorithm>

namespace kvm2 {

namespace {

// Shows a dialog whose command does not commit: left alone, the channel window would commit
// when the dialog takes the activation.
void ExecWithoutCommit(ChannelWindow& channels, QDialog& dialog) {
    channels.holdDeactivationCommit(true);
    dialog.exec();
    channels.holdDeactivationCommit(false);
}

// The frequency texts of the grid's rows 1-128 (empty beyond its channel count), which a write
// fits to the radio's band.
GridFrequencies GridFrequencyTexts(const ChannelTableModel& model) {
    GridFrequencies grid;
    for (int n = 1; n <= std::min(model.channelCount(), ChannelCount); ++n) {
        grid.rx[n - 1] = model.text(n, ColRx);
        grid.tx[n - 1] = model.text(n, ColTx);
    }
    return grid;
}

} // namespace

// Every action of the bars: what the bars show of it, whether the channel grid is committed to
// the image before it runs (the image must be current for it), and what it does. A pending cell
// edit always ends first.
struct MainWindow::CommandDef {
    ActionDef action;
    bool commitsGrid;
    void (MainWindow::*run)();
};

// clang-format off
const MainWindow::CommandDef MainWindow::Commands[] = {
    {{"actionNew",               TextId::MenuNew,                TextId::TipNew,   "document-new",           QStyle::SP_FileIcon,               "Ctrl+N",               false}, false, &MainWindow::newData},
    {{"actionOpen",              TextId::MenuOpen,               TextId::TipOpen,  "document-open",          QStyle::SP_DialogOpenButton,       "Ctrl+O",               false}, true,  &MainWindow::openData},
    {{"actionSave",              TextId::MenuSave,               TextId::TipSave,  "document-save",          QStyle::SP_DialogSaveButton,       "Ctrl+S",               false}, true,  &MainWindow::saveData},
    {{"actionSaveAs",            TextId::MenuSaveAs,             TextId::NoText,   "document-save-as",       QStyle::SP_DialogSaveButton,       "Ctrl+Shift+S",         false}, true,  &MainWindow::saveDataAs},
    {{"actionPrint",             TextId::MenuPrint,              TextId::TipPrint, "document-print",         QStyle::SP_FileDialogDetailedView, "Ctrl+P",               false}, true,  &MainWindow::print},
    {{"actionPrintPreview",      TextId::MenuPrintPreview,       TextId::NoText,   "document-print-preview", QStyle::SP_FileDialogContentsView, nullptr,                false}, true,  &MainWindow::printPreview},
    {{"actionImportCsv",         TextId::MenuImportCsv,          TextId::NoText,   "document-import",        QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::importCsv},
    {{"actionExportCsv",         TextId::MenuExportCsv,          TextId::NoText,   "document-export",        QStyle::SP_CustomBase,             nullptr,                false}, true,  &MainWindow::exportCsv},
    // A comparison only looks: the grid is compared as it stands and stays uncommitted.
    {{"actionCompareWithFile",   TextId::MenuCompareWithFile,    TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::compareWithFile},
    {{"actionOpenBackupFolder",  TextId::MenuOpenBackupFolder,   TextId::NoText,   "folder-open",            QStyle::SP_DirOpenIcon,            nullptr,                false}, false, &MainWindow::openBackupFolder},
    {{"actionExit",              TextId::MenuExit,               TextId::NoText,   "application-exit",       QStyle::SP_DialogCloseButton,      "Ctrl+Q",               false}, false, &MainWindow::exitProgram},
    // Undo, redo and the clipboard put grid texts back; the image follows at the next commit.
    {{"actionUndo",              TextId::Undo,                   TextId::NoText,   "edit-undo",              QStyle::SP_ArrowBack,              "Ctrl+Z",               false}, false, &MainWindow::undo},
    {{"actionRedo",              TextId::Redo,                   TextId::NoText,   "edit-redo",              QStyle::SP_ArrowForward,           "Ctrl+Y; Ctrl+Shift+Z", false}, false, &MainWindow::redo},
    {{"actionCut",               TextId::MenuCut,                TextId::NoText,   "edit-cut",               QStyle::SP_CustomBase,             "Ctrl+X",               false}, false, &MainWindow::cutChannels},
    {{"actionCopy",              TextId::MenuCopy,               TextId::NoText,   "edit-copy",              QStyle::SP_CustomBase,             "Ctrl+C",               false}, false, &MainWindow::copyChannels},
    {{"actionPaste",             TextId::MenuPaste,              TextId::NoText,   "edit-paste",             QStyle::SP_CustomBase,             "Ctrl+V",               false}, false, &MainWindow::pasteChannels},
    {{"actionSelectAll",         TextId::MenuSelectAll,          TextId::NoText,   "edit-select-all",        QStyle::SP_CustomBase,             "Ctrl+A",               false}, false, &MainWindow::selectAllChannels},
    {{"actionFillSelection",     TextId::MenuFillSelection,      TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             "Ctrl+Return; Ctrl+Enter", false}, false, &MainWindow::fillSelection},
    {{"actionFillDown",          TextId::MenuFillDown,           TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             "Ctrl+D",               false}, false, &MainWindow::fillDown},
    {{"actionSortChannels",      TextId::MenuSortChannels,       TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::sortChannels},
    {{"actionInsertChannel",     TextId::MenuInsertChannel,      TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::insertEmptyChannel},
    {{"actionDeleteMoveUp",      TextId::MenuDeleteMoveUp,       TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::deleteAndMoveUp},
    {{"actionMoveToChannel",     TextId::MenuMoveToChannel,      TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::moveChannelsTo},
    {{"actionFind",              TextId::MenuFind,               TextId::NoText,   "edit-find",              QStyle::SP_CustomBase,             "Ctrl+F",               false}, false, &MainWindow::findChannels},
    {{"actionFindNext",          TextId::MenuFindNext,           TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             "F3",                   false}, false, &MainWindow::findNext},
    {{"actionFindPrevious",      TextId::MenuFindPrevious,       TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             "Shift+F3",             false}, false, &MainWindow::findPrevious},
    {{"actionChannelWindow",     TextId::MenuChannelInformation, TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                true},  false, &MainWindow::toggleChannelWindow},
    {{"actionOptionalFeatures",  TextId::MenuOptionalFeatures,   TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                true},  false, &MainWindow::toggleOptionsWindow},
    {{"actionBatchEdit",         TextId::MenuBatchEdit,          TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                true},  false, &MainWindow::toggleBatchEditWindow},
    // Between the child windows: none of them needs the image current.
    {{"actionCascade",           TextId::MenuCascade,            TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::cascadeWindows},
    {{"actionTile",              TextId::MenuTile,               TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::tileWindows},
    {{"actionNextWindow",        TextId::MenuNextWindow,         TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             "Ctrl+Tab; Ctrl+F6",    false}, false, &MainWindow::activateNextWindow},
    {{"actionPreviousWindow",    TextId::MenuPreviousWindow,     TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             "Ctrl+Shift+Tab; Ctrl+Shift+F6", false}, false, &MainWindow::activatePreviousWindow},
    // A read replaces the image: a pending grid edit is not written into it first.
    {{"actionReadFromRadio",     TextId::MenuReadFromRadio,      TextId::Read,     "go-down",                QStyle::SP_ArrowDown,              "Ctrl+R",               false}, false, &MainWindow::readFromRadio},
    {{"actionWriteToRadio",      TextId::MenuWriteToRadio,       TextId::Write,    "go-up",                  QStyle::SP_ArrowUp,                "Ctrl+W",               false}, true,  &MainWindow::writeToRadio},
    {{"actionWriteToSeveral",    TextId::MenuWriteToSeveral,     TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, true,  &MainWindow::writeToSeveral},
    {{"actionCompareWithRadio",  TextId::MenuCompareWithRadio,   TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::compareWithRadio},
    {{"actionTestMode",          TextId::MenuTestMode,           TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::openTestMode},
    {{"actionModel",             TextId::MenuModel,              TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, false, &MainWindow::chooseModel},
    {{"actionCommunicationPort", TextId::MenuCommunicationPort,  TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                false}, true,  &MainWindow::chooseCommunicationPort},
    {{"actionEnglish",           TextId::LanguageEnglish,        TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                true},  true,  &MainWindow::useEnglish},
    {{"actionChinese",           TextId::LanguageChinese,        TextId::NoText,   nullptr,                  QStyle::SP_CustomBase,             nullptr,                true},  true,  &MainWindow::useChinese},
    {{"actionAbout",             TextId::MenuAbout,              TextId::About,    "help-about",             QStyle::SP_MessageBoxInformation,  nullptr,                false}, false, &MainWindow::showAbout},
};
// clang-format on

QList<ActionDef> MainWindow::barActions() {
    QList<ActionDef> actions;
    for (const CommandDef& command : Commands)
        actions.append(command.action);
    return actions;
}

void MainWindow::connectCommands() {
    for (const CommandDef& command : Commands) {
        connect(bars_->action(QLatin1String(command.action.name)), &QAction::triggered, this,
                [this, &command] {
                    channels_->commitEditor();
                    if (command.commitsGrid)
                        channels_->commitGrid();
                    (this->*command.run)();
                    refreshTitle();
                });
    }
}

void MainWindow::newData() {
    channels_->commitEditor();
    if (!files_->newData())
        return;
    emit imageReplaced();
    // The fresh image has no channels; emptying the grid as a step lets Undo bring them back.
    ChannelTableModel& grid = *channels_->model();
    const ChannelChange step(grid, {TextId::TipNew, 1, grid.channelCount()});
    for (int n = 1; n <= grid.channelCount(); ++n)
        grid.clearChannel(n);
}

void MainWindow::openData() {
    if (files_->openData())
        emit imageReplaced();
}

void MainWindow::saveData() {
    files_->saveData();
}

void MainWindow::saveDataAs() {
    files_->saveDataAs();
}

void MainWindow::importCsv() {
    ImportCsv(ws_, *channels_, *dialogs_, this);
}

void MainWindow::exportCsv() {
    ExportCsv(ws_, *dialogs_, this);
}

void MainWindow::compareWithFile() {
    const int language = ws_.state.languageIndex;
    channels_->holdDeactivationCommit(true);
    const QString path =
        dialogs_->getOpenFileName(this, LoadText(TextId::CompareFileTitle, language),
                                  StartFolder(FileKind::Data), FileCommands::dataFileFilter());
    channels_->holdDeactivationCommit(false);
    if (path.isEmpty())
        return;
    RememberFolder(FileKind::Data, path);
    const std::optional<RadioImage> other =
        files_->readDataFile(path, FileCommands::ReadFailure::Reported);
    if (other)
        showComparison(*other, QFileInfo(path).fileName());
}

void MainWindow::compareWithRadio() {
    RadioImage radio;
    InitImage(radio);
    CloneDialog dialog(ws_, radio, nullptr, this);
    ExecWithoutCommit(*channels_, dialog);
    if (dialog.result() == QDialog::Accepted)
        showComparison(radio, FormatText(TextId::CompareRadioSide, ws_.state.languageIndex,
                                         {QStringLiteral("COM%1").arg(ws_.state.portNumber)}));
}

void MainWindow::showComparison(const RadioImage& other, const QString& otherName) {
    auto* window = new CompareWindow(ws_, *channels_->model(), other, otherName, *dialogs_);
    mdi_->addSubWindow(window);
    connect(this, &MainWindow::languageChanged, window, &CompareWindow::retranslate);
    connect(this, &MainWindow::imageReplaced, window, &CompareWindow::refresh);
    // The optional features change in their own window: coming back shows them as they are.
    connect(mdi_, &QMdiArea::subWindowActivated, window, [window](QMdiSubWindow* active) {
        if (active == window)
            window->refresh();
    });
    window->setGeometry(mdi_->viewport()->rect());
    window->show();
    mdi_->setActiveSubWindow(window);
}

void MainWindow::openBackupFolder() {
    OpenBackupFolder(ws_.state.languageIndex, this);
}

void MainWindow::undo() {
    channels_->model()->undoStack()->undo();
}

void MainWindow::redo() {
    channels_->model()->undoStack()->redo();
}

void MainWindow::cutChannels() {
    channels_->cutChannels();
}

void MainWindow::copyChannels() {
    channels_->copyChannels();
}

void MainWindow::pasteChannels() {
    channels_->pasteChannels();
}

void MainWindow::selectAllChannels() {
    channels_->selectAllChannels();
}

void MainWindow::fillSelection() {
    channels_->fillSelection();
}

void MainWindow::fillDown() {
    channels_->fillDown();
}

void MainWindow::sortChannels() {
    channels_->sortChannels();
}

void MainWindow::insertEmptyChannel() {
    channels_->insertEmptyChannel();
}

void MainWindow::deleteAndMoveUp() {
    channels_->deleteAndMoveUp();
}

void MainWindow::moveChannelsTo() {
    channels_->moveChannelsTo();
}

void MainWindow::findChannels() {
    channels_->find();
}

void MainWindow::findNext() {
    channels_->findAgain(false);
}

void MainWindow::findPrevious() {
    channels_->findAgain(true);
}

void MainWindow::print() {
    PrintChannels(ws_, this);
}

void MainWindow::printPreview() {
    PreviewChannels(ws_, this);
}

void MainWindow::readFromRadio() {
    runCloneDialog(CloneDirection::Read);
}

void MainWindow::writeToRadio() {
    runCloneDialog(CloneDirection::Write);
}

void MainWindow::runCloneDialog(CloneDirection direction) {
    ws_.state.cloneDirection = direction;
    CloneDialog dialog(ws_, GridFrequencyTexts(*channels_->model()), nullptr, this);
    connect(&dialog, &CloneDialog::imageRead, this, [this] {
        channels_->refreshFromImage();
        refreshTitle();
        emit imageReplaced();
    });
    if (direction == CloneDirection::Read)
        ExecWithoutCommit(*channels_, dialog);
    else
        dialog.exec();
}

void MainWindow::writeToSeveral() {
    BatchWriteWindow window(ws_, GridFrequencyTexts(*channels_->model()), this);
    window.exec();
}

void MainWindow::useChinese() {
    switchLanguage(Chinese);
}

void MainWindow::useEnglish() {
    switchLanguage(English);
}

void MainWindow::chooseCommunicationPort() {
    PortDialog dialog(ws_.state, nullptr, this);
    connect(&dialog, &PortDialog::portChosen, status_, &MainStatusBar::setPortNumber);
    dialog.exec();
}

void MainWindow::toggleBatchEditWindow() {
    QAction& action = *bars_->action(QStringLiteral("actionBatchEdit"));
    if (bringForward(batch_, action))
        return;
    batch_ = ToggleBatchWindow(*mdi_, ws_.state, *channels_->model(), action);
    if (batch_)
        connect(this, &MainWindow::languageChanged, batch_, &BatchEditWindow::retranslate);
}

void MainWindow::openTestMode() {
    TestModeWindow dialog(ws_.state, nullptr, this);
    ExecWithoutCommit(*channels_, dialog);
}

void MainWindow::showAbout() {
    AboutDialog(ws_.state.languageIndex, this).exec();
}

void MainWindow::exitProgram() {
    close();
}

} // namespace kvm2
