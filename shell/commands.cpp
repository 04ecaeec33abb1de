// The main window's commands: what every action does, and whether the channel grid is committed
// to the image before it.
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
#include "shell/csvcommands.h"
#include "shell/filecommands.h"
#include "shell/mainbars.h"
#include "shell/printcommands.h"
#include "shell/statusbar.h"

#include <QAction>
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

// Every action of the bars, whether the channel grid is committed to the image before it runs
// (the image must be current for it), and what it does. A pending cell edit always ends first.
struct MainWindow::CommandDef {
    const char* action;
    bool commitsGrid;
    void (MainWindow::*run)();
};

// clang-format off
const MainWindow::CommandDef MainWindow::Commands[] = {
    {"actionNew",               false, &MainWindow::newData},
    {"actionOpen",              true,  &MainWindow::openData},
    {"actionSave",              true,  &MainWindow::saveData},
    {"actionSaveAs",            true,  &MainWindow::saveDataAs},
    {"actionImportCsv",         false, &MainWindow::importCsv},
    {"actionExportCsv",         true,  &MainWindow::exportCsv},
    {"actionOpenBackupFolder",  false, &MainWindow::openBackupFolder},
    // Undo, redo and the clipboard put grid texts back; the image follows at the next commit.
    {"actionUndo",              false, &MainWindow::undo},
    {"actionRedo",              false, &MainWindow::redo},
    {"actionCut",               false, &MainWindow::cutChannels},
    {"actionCopy",              false, &MainWindow::copyChannels},
    {"actionPaste",             false, &MainWindow::pasteChannels},
    {"actionSelectAll",         false, &MainWindow::selectAllChannels},
    {"actionPrint",             true,  &MainWindow::print},
    {"actionPrintPreview",      true,  &MainWindow::printPreview},
    // A read replaces the image: a pending grid edit is not written into it first.
    {"actionReadFromRadio",     false, &MainWindow::readFromRadio},
    {"actionWriteToRadio",      true,  &MainWindow::writeToRadio},
    {"actionWriteToSeveral",    true,  &MainWindow::writeToSeveral},
    {"actionChinese",           true,  &MainWindow::useChinese},
    {"actionEnglish",           true,  &MainWindow::useEnglish},
    {"actionCommunicationPort", true,  &MainWindow::chooseCommunicationPort},
    {"actionBatchEdit",         false, &MainWindow::toggleBatchEditWindow},
    {"actionOptionalFeatures",  false, &MainWindow::toggleOptionsWindow},
    {"actionChannelWindow",     false, &MainWindow::toggleChannelWindow},
    {"actionModel",             false, &MainWindow::chooseModel},
    {"actionTestMode",          false, &MainWindow::openTestMode},
    {"actionAbout",             false, &MainWindow::showAbout},
    {"actionExit",              false, &MainWindow::exitProgram},
};
// clang-format on

void MainWindow::connectCommands() {
    for (const CommandDef& command : Commands) {
        connect(bars_->action(QLatin1String(command.action)), &QAction::triggered, this,
                [this, &command] {
                    channels_->commitEditor();
                    if (command.commitsGrid)
                        channels_->commitGrid();
                    (this->*command.run)();
                });
    }
}

void MainWindow::newData() {
    if (files_->newData())
        emit imageReplaced();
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

void MainWindow::print() {
    PrintChannels(ws_, this);
}

void MainWindow::printPreview() {
    PreviewChannels(ws_, this);
}

void MainWindow::readFromRadio() {
    runCloneDialog(0);
}

void MainWindow::writeToRadio() {
    runCloneDialog(1);
}

void MainWindow::runCloneDialog(quint8 direction) {
    ws_.state.cloneDirection = direction;
    CloneDialog dialog(ws_, GridFrequencyTexts(*channels_->model()), nullptr, this);
    connect(&dialog, &CloneDialog::imageRead, this, [this] {
        channels_->refreshFromImage();
        setWindowTitle(ws_.buildTitle());
        emit imageReplaced();
    });
    if (direction == 0)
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
    if (BatchEditWindow* batch =
            ToggleBatchWindow(*mdi_, ws_.state, *channels_->model(),
                              *bars_->action(QStringLiteral("actionBatchEdit"))))
        connect(this, &MainWindow::languageChanged, batch, &BatchEditWindow::retranslate);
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
