// The main window's command table: what every tool does, and whether the channel grid is
// committed to the image before it.
#include "shell/mainwindow.h"

#include "channels/channelform.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "shell/aboutdialog.h"
#include "shell/filecommands.h"
#include "shell/printcommands.h"

namespace kvm2 {

void MDIForm1::BuildCommands() {
    // Tools without an action yet belong to windows the program does not have so far; they
    // already end a pending edit and commit by their rule, and each window comes in as the
    // action of its row.
    commands_ = {
        {QStringLiteral("miNew"), {false, [this] { files_->NewData(); }}},
        {QStringLiteral("miOpen"), {true, [this] { files_->OpenData(); }}},
        {QStringLiteral("miSave"), {true, [this] { files_->SaveData(); }}},
        {QStringLiteral("miSaveAs"), {true, [this] { files_->SaveDataAs(); }}},
        {QStringLiteral("miPrint"), {true, [this] { PrintChannels(ws_, this); }}},
        {QStringLiteral("miPrintPreview"), {true, [this] { PreviewChannels(ws_, this); }}},
        {QStringLiteral("miRead"), {false, [this] { ws_.state.CloneDirection = 0; }}},
        {QStringLiteral("miWrite"), {true, [this] { ws_.state.CloneDirection = 1; }}},
        {QStringLiteral("miChinese"), {true, [this] { SwitchLanguage(Chinese); }}},
        {QStringLiteral("miEnglish"), {true, [this] { SwitchLanguage(English); }}},
        {QStringLiteral("miCommunicationPort"), {true, {}}},
        {QStringLiteral("miBatchEdit"), {false, {}}},
        {QStringLiteral("miFunctionSet"), {false, {}}},
        {QStringLiteral("miCH-Information"), {false, [this] { ToggleChannelWindow(); }}},
        {QStringLiteral("miModel"), {false, {}}},
        {QStringLiteral("miTestMode"), {false, {}}},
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
