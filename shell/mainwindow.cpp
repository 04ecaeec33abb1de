#include "shell/mainwindow.h"

#include "channels/channelform.h"
#include "channels/channelmodel.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "shell/filecommands.h"
#include "shell/filedialogs.h"
#include "shell/mainbars.h"
#include "shell/statusbar.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QScreen>
#include <QUndoStack>

#include <algorithm>

namespace kvm2 {

namespace {

QString ReadSetting(const QString& name) {
    return ReadRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name);
}

void WriteSetting(const QString& name, const QString& text) {
    // A settings store that cannot be written leaves the old values; nothing to tell the user.
    WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name, text);
}

} // namespace

MDIForm1::MDIForm1(Workspace& workspace, std::unique_ptr<FileDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), ws_(workspace),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<StandardFileDialogs>()),
      bars_(new MainBars(*this)), status_(new MainStatusBar(this)), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    const QString model = ReadSetting(QStringLiteral("Model"));
    const QString language = ReadSetting(QStringLiteral("Language"));

    const QRect screenArea = screen()->geometry();
    const int height = screenArea.height() * 3 / 4;
    resize(std::min(height * 3 / 2, screenArea.width()), height);
    setStatusBar(status_);
    setCentralWidget(mdi_);

    ws_.StartUp(model, language);
    SetBarCaptions();

    channels_ = new ChannelForm(ws_);
    mdi_->addSubWindow(channels_);
    channels_->RefreshChannel();
    channels_->show();
    files_ = std::make_unique<FileCommands>(ws_, *channels_, *dialogs_, *this);
    BuildCommands();

    connect(bars_, &MainBars::toolClicked, this, &MDIForm1::Dispatch);
    connect(status_, &MainStatusBar::hiddenItemsGesture, this, &MDIForm1::ToggleHiddenItems);
    QUndoStack* undo = channels_->model()->undoStack();
    connect(undo, &QUndoStack::indexChanged, this, &MDIForm1::RefreshUndoTools);
    connect(undo, &QUndoStack::cleanChanged, this, &MDIForm1::RefreshUndoTools);
    // Steps recorded on the image before would put its channels into an unrelated one.
    connect(this, &MDIForm1::imageReplaced, undo, &QUndoStack::clear);
    // Cut, Copy, Paste and Select All act on channels: only while the channel window is the
    // one in front, so their keys in another child window do not reach the grid.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MDIForm1::RefreshChannelEditTools);
    connect(channels_, &ChannelForm::visibilityChanged, this, &MDIForm1::RefreshChannelEditTools);
    connect(channels_, &ChannelForm::hiddenByUser, this,
            [this] { bars_->tool(QStringLiteral("miCH-Information"))->setChecked(false); });

    RefreshUndoTools();
    RefreshChannelEditTools();
    bars_->tool(QStringLiteral("miCH-Information"))->setChecked(true);
    bars_->tool(QStringLiteral("miTestMode"))->setVisible(false);
    bars_->tool(QStringLiteral("miSeparator"))->setVisible(false);
    setWindowTitle(ws_.BuildTitle());
}

// The child windows outlive the bars: their last signals (the undo stack clears itself as it
// goes) must not reach the frame.
MDIForm1::~MDIForm1() {
    disconnect(channels_->model()->undoStack(), nullptr, this, nullptr);
    disconnect(channels_, nullptr, this, nullptr);
    disconnect(mdi_, nullptr, this, nullptr);
}

void MDIForm1::SetBarCaptions() {
    const int language = ws_.state.LanguageIndex;
    bars_->SetCaptions(language);
    bars_->tool(QStringLiteral("miEnglish"))->setChecked(language == English);
    bars_->tool(QStringLiteral("miChinese"))->setChecked(language == Chinese);
    status_->SetPortNumber(ws_.state.PortNumber);
    RefreshUndoTools();
}

void MDIForm1::RefreshUndoTools() {
    // Called once before the channel window exists, while the bars get their first captions.
    if (!channels_)
        return;
    const ChannelTableModel& model = *channels_->model();
    const int language = ws_.state.LanguageIndex;
    QAction* undo = bars_->tool(QStringLiteral("miUndo"));
    undo->setText(model.undoCaption(language));
    undo->setEnabled(model.undoStack()->canUndo());
    QAction* redo = bars_->tool(QStringLiteral("miRedo"));
    redo->setText(model.redoCaption(language));
    redo->setEnabled(model.undoStack()->canRedo());
}

void MDIForm1::RefreshChannelEditTools() {
    const bool channelsInFront = mdi_->currentSubWindow() == channels_ && channels_->isVisible();
    for (const char* name : {"miCut", "miCopy", "miPaste", "miSelectAll"})
        bars_->tool(QLatin1String(name))->setEnabled(channelsInFront);
}

void MDIForm1::SwitchLanguage(int language) {
    ws_.state.LanguageIndex = static_cast<quint8>(language);
    SetBarCaptions();
    channels_->RefreshChannel();
    // The optional-features and batch windows follow through this signal while they are open.
    emit languageChanged();
}

void MDIForm1::ToggleChannelWindow() {
    // The window's own state decides: by the time a menu click arrives here, the toolkit has
    // already flipped the check mark.
    const bool show = channels_->isHidden();
    if (show) {
        channels_->show();
        mdi_->setActiveSubWindow(channels_);
    } else {
        channels_->hide();
    }
    bars_->tool(QStringLiteral("miCH-Information"))->setChecked(show);
}

void MDIForm1::ToggleHiddenItems() {
    QAction* testMode = bars_->tool(QStringLiteral("miTestMode"));
    const bool show = !testMode->isVisible();
    testMode->setVisible(show);
    bars_->tool(QStringLiteral("miSeparator"))->setVisible(show);
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    channels_->SaveCHData();
    if (!files_->SaveChangesIfWanted()) {
        event->ignore();
        return;
    }
    StoreSettings();
    channels_->PrepareForExit();
    event->accept();
}

void MDIForm1::StoreSettings() {
    WriteSetting(QStringLiteral("Model"), ws_.ModelSettingText());
    WriteSetting(QStringLiteral("language"), ws_.LanguageSettingText());
}

} // namespace kvm2
