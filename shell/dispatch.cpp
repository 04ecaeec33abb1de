// The main window's command table: what every tool does, and whether the channel grid is
// committed to the image before it.
#include "shell/mainwindow.h"

#include "batch/frmbatch.h"
#include "channels/channelform.h"
#include "channels/channelmodel.h"
#include "comm/frmclone.h"
#include "comm/frmcomport.h"
#include "comm/frmtestmode.h"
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
void ExecWithoutCommit(ChannelForm& channels, QDialog& dialog) {
    channels.HoldDeactivationCommit(true);
    dialog.exec();
    channels.HoldDeactivationCommit(false);
}

} // namespace

void MDIForm1::BuildCommands() {
    const auto clone = [this](quint8 direction) {
        ws_.state.CloneDirection = direction;
        frmClone dialog(ws_, *channels_, nullptr, this);
        connect(&dialog, &frmClone::imageRead, this, [this] {
            setWindowTitle(ws_.BuildTitle());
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
              if (files_->NewData())
                  emit imageReplaced();
          }}},
        {QStringLiteral("miOpen"),
         {true,
          [this] {
              if (files_->OpenData())
                  emit imageReplaced();
          }}},
        {QStringLiteral("miSave"), {true, [this] { files_->SaveData(); }}},
        {QStringLiteral("miSaveAs"), {true, [this] { files_->SaveDataAs(); }}},
        {QStringLiteral("miImportCsv"),
         {false, [this] { ImportCsv(ws_, *channels_, *dialogs_, this); }}},
        {QStringLiteral("miExportCsv"), {true, [this] { ExportCsv(ws_, *dialogs_, this); }}},
        {QStringLiteral("miOpenBackupFolder"),
         {false, [this] { OpenBackupFolder(ws_.state.LanguageIndex, this); }}},
        // Undo and redo put grid texts back; the image follows at the next commit.
        {QStringLiteral("miUndo"), {false, [this] { channels_->model()->undoStack()->undo(); }}},
        {QStringLiteral("miRedo"), {false, [this] { channels_->model()->undoStack()->redo(); }}},
        // Whole channels between the grid and the clipboard; the image follows at the next commit.
        {QStringLiteral("miCut"), {false, [this] { channels_->CutChannels(); }}},
        {QStringLiteral("miCopy"), {false, [this] { channels_->CopyChannels(); }}},
        {QStringLiteral("miPaste"), {false, [this] { channels_->PasteChannels(); }}},
        {QStringLiteral("miSelectAll"), {false, [this] { channels_->SelectAllChannels(); }}},
        {QStringLiteral("miPrint"), {true, [this] { PrintChannels(ws_, this); }}},
        {QStringLiteral("miPrintPreview"), {true, [this] { PreviewChannels(ws_, this); }}},
        {QStringLiteral("miRead"), {false, [clone] { clone(0); }}},
        {QStringLiteral("miWrite"), {true, [clone] { clone(1); }}},
        {QStringLiteral("miChinese"), {true, [this] { SwitchLanguage(Chinese); }}},
        {QStringLiteral("miEnglish"), {true, [this] { SwitchLanguage(English); }}},
        {QStringLiteral("miCommunicationPort"),
         {true,
          [this] {
              frmComPort dialog(ws_.state, nullptr, this);
              connect(&dialog, &frmComPort::portChosen, status_, &MainStatusBar::SetPortNumber);
              dialog.exec();
          }}},
        {QStringLiteral("miBatchEdit"),
         {false,
          [this] {
              if (FrmBatch* batch = ToggleBatchWindow(*mdi_, ws_.state, *channels_->model(),
                                                      *bars_->tool(QStringLiteral("miBatchEdit"))))
                  connect(this, &MDIForm1::languageChanged, batch, &FrmBatch::RefreshBatchFace);
          }}},
        {QStringLiteral("miFunctionSet"), {false, [this] { ToggleFunctionSet(); }}},
        {QStringLiteral("miCH-Information"), {false, [this] { ToggleChannelWindow(); }}},
        {QStringLiteral("miModel"), {false, [this] { ChooseModel(); }}},
        {QStringLiteral("miTestMode"),
         {false,
          [this] {
              frmTestMode dialog(ws_.state, nullptr, this);
              ExecWithoutCommit(*channels_, dialog);
          }}},
        {QStringLiteral("miAbout"),
         {false, [this] { frmAbout(ws_.state.LanguageIndex, this).exec(); }}},
        {QStringLiteral("miExit"), {false, [this] { close(); }}},
    };
}

void MDIForm1::Dispatch(const QString& toolName) {
    channels_->TransferFocus();
    const auto command = commands_.constFind(toolName);
    if (command == commands_.constEnd())
        return;
    if (command->commit)
        channels_->SaveCHData();
    if (command->run)
        command->run();
}

} // namespace kvm2
