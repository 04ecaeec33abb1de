// The main window's command table: what every tool does, and whether the channel grid is
// committed to the image before it.
#include "shell/mainwindow.h"

#include "batch/batcheditwindow.h"
#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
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

#include <QUndoStack>

namespace kvm2 {

namespace {

// Shows a dialog whose command does not commit: left alone, the channel window would commit
// when the dialog takes the activation.
void ExecWithoutCommit(ChannelWindow& channels, QDialog& dialog) {
    channels.holdDeactivationCommit(true);
    dialog.exec();
    channels.holdDeactivationCommit(false);
}

} // namespace

void MainWindow::buildCommands() {
    const auto clone = [this](quint8 direction) {
        ws_.state.cloneDirection = direction;
        CloneDialog dialog(ws_, *channels_, nullptr, this);
        connect(&dialog, &CloneDialog::imageRead, this, [this] {
            setWindowTitle(ws_.buildTitle());
            emit imageReplaced();
        });
        if (direction == 0)
            ExecWithoutCommit(*channels_, dialog);
        else
            dialog.exec();
    };
    commands_ = {
        {QStringLiteral("miNew"),
         {false,
          [this] {
              if (files_->newData())
                  emit imageReplaced();
          }}},
        {QStringLiteral("miOpen"),
         {true,
          [this] {
              if (files_->openData())
                  emit imageReplaced();
          }}},
        {QStringLiteral("miSave"), {true, [this] { files_->saveData(); }}},
        {QStringLiteral("miSaveAs"), {true, [this] { files_->saveDataAs(); }}},
        {QStringLiteral("miImportCsv"),
         {false, [this] { ImportCsv(ws_, *channels_, *dialogs_, this); }}},
        {QStringLiteral("miExportCsv"), {true, [this] { ExportCsv(ws_, *dialogs_, this); }}},
        {QStringLiteral("miOpenBackupFolder"),
         {false, [this] { OpenBackupFolder(ws_.state.languageIndex, this); }}},
        // Undo and redo put grid texts back; the image follows at the next commit.
        {QStringLiteral("miUndo"), {false, [this] { channels_->model()->undoStack()->undo(); }}},
        {QStringLiteral("miRedo"), {false, [this] { channels_->model()->undoStack()->redo(); }}},
        // Whole channels between the grid and the clipboard; the image follows at the next commit.
        {QStringLiteral("miCut"), {false, [this] { channels_->cutChannels(); }}},
        {QStringLiteral("miCopy"), {false, [this] { channels_->copyChannels(); }}},
        {QStringLiteral("miPaste"), {false, [this] { channels_->pasteChannels(); }}},
        {QStringLiteral("miSelectAll"), {false, [this] { channels_->selectAllChannels(); }}},
        {QStringLiteral("miPrint"), {true, [this] { PrintChannels(ws_, this); }}},
        {QStringLiteral("miPrintPreview"), {true, [this] { PreviewChannels(ws_, this); }}},
        {QStringLiteral("miRead"), {false, [clone] { clone(0); }}},
        {QStringLiteral("miWrite"), {true, [clone] { clone(1); }}},
        {QStringLiteral("miChinese"), {true, [this] { switchLanguage(Chinese); }}},
        {QStringLiteral("miEnglish"), {true, [this] { switchLanguage(English); }}},
        {QStringLiteral("miCommunicationPort"),
         {true,
          [this] {
              PortDialog dialog(ws_.state, nullptr, this);
              connect(&dialog, &PortDialog::portChosen, status_, &MainStatusBar::setPortNumber);
              dialog.exec();
          }}},
        {QStringLiteral("miBatchEdit"),
         {false,
          [this] {
              if (BatchEditWindow* batch =
                      ToggleBatchWindow(*mdi_, ws_.state, *channels_->model(),
                                        *bars_->tool(QStringLiteral("miBatchEdit"))))
                  connect(this, &MainWindow::languageChanged, batch, &BatchEditWindow::retranslate);
          }}},
        {QStringLiteral("miFunctionSet"), {false, [this] { toggleOptionsWindow(); }}},
        {QStringLiteral("miCH-Information"), {false, [this] { toggleChannelWindow(); }}},
        {QStringLiteral("miModel"), {false, [this] { chooseModel(); }}},
        {QStringLiteral("miTestMode"),
         {false,
          [this] {
              TestModeWindow dialog(ws_.state, nullptr, this);
              ExecWithoutCommit(*channels_, dialog);
          }}},
        {QStringLiteral("miAbout"),
         {false, [this] { AboutDialog(ws_.state.languageIndex, this).exec(); }}},
        {QStringLiteral("miExit"), {false, [this] { close(); }}},
    };
}

void MainWindow::runCommand(const QString& toolName) {
    channels_->commitEditor();
    const auto command = commands_.constFind(toolName);
    if (command == commands_.constEnd())
        return;
    if (command->commit)
        channels_->commitGrid();
    if (command->run)
        command->run();
}

} // namespace kvm2
