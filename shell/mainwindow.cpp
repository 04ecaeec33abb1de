#include "shell/mainwindow.h"

#include "channels/channelmodel.h"
#include "channels/channelrules.h"
#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "shell/applicationicon.h"
#include "shell/csvcommands.h"
#include "shell/dialogtitlefit.h"
#include "shell/filecommands.h"
#include "shell/filedialogs.h"
#include "shell/mainbars.h"
#include "shell/statusbar.h"
#include "storage/filehistory.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QUndoStack>

#include <algorithm>

namespace kvm2 {

namespace {
// The settings value that keeps the main window's size, place and maximised state.
const QString WindowGeometryValue = QStringLiteral("WindowGeometry");
} // namespace

MainWindow::MainWindow(Workspace& workspace, std::unique_ptr<FileDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), ws_(workspace),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<StandardFileDialogs>()),
      bars_(new MainBars(*this, barActions())), status_(new MainStatusBar(this)),
      mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("mainWindow"));
    setAcceptDrops(true);
    qApp->installEventFilter(new DialogTitleFitter(this));
    // Every window shows the program's icon, message boxes without a parent too. The desktop
    // finds the program's menu entry, and with it the icon for the task bar, by the name.
    QApplication::setWindowIcon(ApplicationIcon());
    QApplication::setDesktopFileName(QStringLiteral(KVM2_APP_ID));
    const QString model = ReadProgramSetting(QStringLiteral("Model"));
    const QString language = ReadProgramSetting(QStringLiteral("Language"));

    setStatusBar(status_);
    setCentralWidget(mdi_);
    // A work area too small for its windows scrolls rather than cutting them off.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    ws_.startUp(model, language);
    retranslateBars();

    channels_ = new ChannelWindow(ws_);
    mdi_->addSubWindow(channels_);
    // The size, place and maximised state the window had when the program last ended; a first
    // start sizes it to the screen.
    if (!restoreGeometry(
            QByteArray::fromBase64(ReadProgramSetting(WindowGeometryValue).toLatin1())))
        sizeToScreen();
    channels_->refreshFromImage();
    channels_->show();
    files_ = std::make_unique<FileCommands>(ws_, *channels_, *dialogs_, *this);
    connectCommands();

    connect(bars_->menu(QStringLiteral("menuRecentFiles")), &QMenu::aboutToShow, this,
            &MainWindow::fillRecentFilesMenu);
    // The entries name the windows open now by their titles.
    connect(bars_->menu(QStringLiteral("menuWindow")), &QMenu::aboutToShow, this,
            &MainWindow::fillWindowMenu);
    connect(status_, &MainStatusBar::hiddenItemsGesture, this, &MainWindow::toggleTestModeItems);
    QUndoStack* undo = channels_->model()->undoStack();
    connect(undo, &QUndoStack::indexChanged, this, &MainWindow::refreshUndoActions);
    connect(channels_->model(), &QAbstractItemModel::dataChanged, this, &MainWindow::refreshTitle);
    connect(undo, &QUndoStack::cleanChanged, this, &MainWindow::refreshUndoActions);
    // Steps recorded on the image before would put its channels into an unrelated one.
    connect(this, &MainWindow::imageReplaced, undo, &QUndoStack::clear);
    // Cut, Copy, Paste, Select All and the grid's commands act on channels: only while the
    // channel window is the one in front, so their keys in another child window do not reach
    // the grid.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::refreshChannelEditActions);
    connect(channels_, &ChannelWindow::visibilityChanged, this,
            &MainWindow::refreshChannelEditActions);
    // The status bar says what the current cell takes.
    connect(channels_, &ChannelWindow::currentColumnChanged, this, [this](int column) {
        status_->showMessage(CellAllows(column, ws_.state, ws_.state.languageIndex));
    });
    connect(channels_, &ChannelWindow::hiddenByUser, this,
            [this] { bars_->action(QStringLiteral("actionChannelWindow"))->setChecked(false); });

    refreshUndoActions();
    refreshChannelEditActions();
    bars_->action(QStringLiteral("actionChannelWindow"))->setChecked(true);
    bars_->action(QStringLiteral("actionTestMode"))->setVisible(false);
    bars_->action(QStringLiteral("testModeSeparator"))->setVisible(false);
    refreshTitle();
}

// A " *" marks data that Save would write differently from the file: the image changed since
// it was read or saved, or grid edits not yet committed into it.
void MainWindow::refreshTitle() {
    RadioImage pending = ws_.image;
    channels_->model()->commit(pending, ws_.state.languageIndex);
    setWindowTitle(ws_.buildTitle() + (pending != ws_.shadow ? QStringLiteral(" *") : QString()));
}

// The child windows outlive the bars: their last signals (the undo stack clears itself as it
// goes) must not reach the frame.
MainWindow::~MainWindow() {
    disconnect(channels_->model()->undoStack(), nullptr, this, nullptr);
    disconnect(channels_, nullptr, this, nullptr);
    disconnect(mdi_, nullptr, this, nullptr);
}

// Three quarters of the screen's height and half as wide again, or as wide as the channel
// grid's columns need where the screen has that room.
void MainWindow::sizeToScreen() {
    const QRect screenArea = screen()->geometry();
    const int height = screenArea.height() * 3 / 4;
    const int gridWidth = channels_->sizeHint().width() + 2 * mdi_->frameWidth();
    resize(std::min(std::max(height * 3 / 2, gridWidth), screenArea.width()), height);
}

void MainWindow::retranslateBars() {
    const int language = ws_.state.languageIndex;
    toolkitTexts_.use(language);
    bars_->setCaptions(language);
    bars_->action(QStringLiteral("actionEnglish"))->setChecked(language == English);
    bars_->action(QStringLiteral("actionChinese"))->setChecked(language == Chinese);
    status_->setPortNumber(ws_.state.portNumber);
    refreshUndoActions();
}

void MainWindow::refreshUndoActions() {
    // Called once before the channel window exists, while the bars get their first captions.
    if (!channels_)
        return;
    const ChannelTableModel& model = *channels_->model();
    const int language = ws_.state.languageIndex;
    QAction* undo = bars_->action(QStringLiteral("actionUndo"));
    undo->setText(model.undoCaption(language));
    undo->setEnabled(model.undoStack()->canUndo());
    QAction* redo = bars_->action(QStringLiteral("actionRedo"));
    redo->setText(model.redoCaption(language));
    redo->setEnabled(model.undoStack()->canRedo());
}

void MainWindow::refreshChannelEditActions() {
    const bool channelsInFront = mdi_->currentSubWindow() == channels_ && channels_->isVisible();
    for (const char* name :
         {"actionCut", "actionCopy", "actionPaste", "actionSelectAll", "actionFillSelection",
          "actionFillDown", "actionSortChannels", "actionInsertChannel", "actionDeleteMoveUp",
          "actionMoveToChannel", "actionFind", "actionFindNext", "actionFindPrevious"})
        bars_->action(QLatin1String(name))->setEnabled(channelsInFront);
}

void MainWindow::switchLanguage(int language) {
    ws_.state.languageIndex = static_cast<quint8>(language);
    languageChosen_ = true;
    retranslateBars();
    channels_->refreshFromImage();
    // The optional-features and batch windows follow through this signal while they are open.
    emit languageChanged();
    // Their entries in the Window menu, once they have their new titles.
    fillWindowMenu();
}

void MainWindow::toggleChannelWindow() {
    QAction* action = bars_->action(QStringLiteral("actionChannelWindow"));
    if (bringForward(channels_, *action))
        return;
    // The window's own state decides: by the time a menu click arrives here, the toolkit has
    // already flipped the check mark.
    const bool show = channels_->isHidden();
    if (show)
        showInFront(channels_);
    else
        channels_->hide();
    action->setChecked(show);
}

void MainWindow::toggleTestModeItems() {
    QAction* testMode = bars_->action(QStringLiteral("actionTestMode"));
    const bool show = !testMode->isVisible();
    testMode->setVisible(show);
    bars_->action(QStringLiteral("testModeSeparator"))->setVisible(show);
}

bool MainWindow::openNamedFile(const QString& path) {
    channels_->commitGrid();
    if (!files_->openDataFile(path))
        return false;
    emit imageReplaced();
    return true;
}

void MainWindow::fillRecentFilesMenu() {
    QMenu* menu = bars_->menu(QStringLiteral("menuRecentFiles"));
    menu->clear();
    const QStringList files = RecentDataFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        // An ampersand in a folder name is text, not a shortcut mark.
        const QString shown = QDir::toNativeSeparators(path).replace(u'&', QStringLiteral("&&"));
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    if (files.isEmpty())
        menu->addAction(LoadText(TextId::NoRecentFiles, ws_.state.languageIndex))
            ->setEnabled(false);
}

void MainWindow::openRecentFile(const QString& path) {
    channels_->commitEditor();
    if (!QFileInfo::exists(path)) {
        RemoveRecentDataFile(path);
        QMessageBox::warning(this, QStringLiteral("KV-M2"),
                             LoadText(TextId::RecentFileMissing, ws_.state.languageIndex)
                                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    openNamedFile(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFileKind(*event->mimeData()) != DroppedFile::None)
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QString path;
    const DroppedFile kind = DroppedFileKind(*event->mimeData(), &path);
    if (kind == DroppedFile::None)
        return;
    event->acceptProposedAction();
    // Like Open and Import CSV from the menu: an open cell edit ends first, and only Open
    // commits the grid.
    channels_->commitEditor();
    if (kind == DroppedFile::Data)
        openNamedFile(path);
    else
        ImportCsvFile(ws_, *channels_, path, this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    channels_->commitGrid();
    if (!files_->saveChangesIfWanted()) {
        event->ignore();
        return;
    }
    storeSettings();
    channels_->prepareForExit();
    event->accept();
}

void MainWindow::storeSettings() {
    // A settings store that cannot be written leaves the old values; nothing to tell the user.
    WriteProgramSetting(QStringLiteral("Model"), ws_.modelSettingText());
    WriteProgramSetting(WindowGeometryValue, QString::fromLatin1(saveGeometry().toBase64()));
    if (languageChosen_)
        WriteProgramSetting(QStringLiteral("language"), ws_.languageSettingText());
}

} // namespace kvm2
