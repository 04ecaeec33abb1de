#include "channels/channelwindow.h"

#include "channels/cellinput.h"
#include "channels/celllisteditor.h"
#include "channels/cellrules.h"
#include "channels/channelclipboard.h"
#include "channels/channelfind.h"
#include "channels/channelgridview.h"
#include "channels/channelmodel.h"
#include "channels/channelmoves.h"
#include "channels/channelrules.h"
#include "channels/channelsort.h"
#include "channels/findbar.h"
#include "channels/movetodialog.h"
#include "channels/sortdialog.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvm2 {

namespace {

constexpr int FrequencyMaxLength = 9;

// Where the key that ends an editor leads: along the row as Enter walks a new channel, down
// the column, or to the next or previous cell.
enum class EditorExit { Enter, Down, Tab, Backtab };

} // namespace

// Private is the event filter and the receiver of every handler, so none of them can run
// once it is gone (the base classes still send signals and events while they are destroyed).
class ChannelWindow::Private : public QObject {
public:
    Private(ChannelWindow* form, Workspace& workspace);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool mayCommitOnDeactivation() const;

    enum class Editor { None, Text, List };

    ChannelWindow* const q;
    Workspace& ws;
    ChannelTableModel* model;
    QWidget* picture;
    ChannelGridView* grid;
    QLineEdit* textEditor;
    CellTextValidator* validator;
    CellListEditor* lists;
    ChannelFindBar* findBar;
    QPushButton* upButton;
    QPushButton* downButton;
    QPushButton* deleteButton;

    Editor openEditor = Editor::None;
    int editRow = 1;
    int editCol = ColRx;

    bool initialSizeSet = false;
    // The window follows the main window's work area until the user moves or resizes it.
    bool fillsArea = false;
    bool fitting = false;
    bool exiting = false;
    bool messageShown = false;
    bool deactivationCommitHeld = false;

    int language() const { return ws.state.languageIndex; }
    int currentRow() const { return qBound(1, int(ws.state.currentRow), model->channelCount()); }
    int currentCol() const { return qBound(0, int(ws.state.currentCol), GridColumnCount - 1); }

    void buildWidgets();
    void connectHandlers();
    void sizeGrid();
    void fitToArea();
    void noteUserPlacement();

    void takeCurrentCell(const QModelIndex& index);
    void moveTo(int row, int column);
    void moveToStartColumn();
    void onGridText(const QString& text);
    void onGridEnter();
    void onGridRelease();

    void openCellEditor(const QString& typed = QString());
    void openTextEditor(CellEditor editor, const QRect& cellRect, const QString& text);

    bool endEdit();
    void commitTextEditor();
    QMessageBox::StandardButton
    showMessage(QMessageBox::Icon icon, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    bool confirm(const QString& text, QMessageBox::StandardButton defaultButton);
    void commitList();
    void discardEditor();
    void hideEditor(QWidget* editor);

    bool filterTextEditorKey(QKeyEvent* event);
    void onTextEscape();
    void onListEnded(CellListEditor::Ending ending);
    void leaveEditor(EditorExit exit);
    void fillFromEditor();
    void warnIfOutOfRange(bool outOfRange);

    void channelUp();
    void channelDown();
    void channelDelete();
    void clearSelection();
    void sortChannels(SortKey preset);
    bool confirmDeleting(int first, int last);
    void moveChannels(int first, int last, int target);
    void findInGrid(bool backward);
    std::pair<int, int> selection() const;
    void copyChannels(int first, int last);
    void pasteChannels();
    void showRestored(int first);
};

ChannelWindow::Private::Private(ChannelWindow* form, Workspace& workspace)
    : q(form), ws(workspace) {
    model = new ChannelTableModel(qBound(1, int(ws.state.channelCount), int(ChannelCount)), q);
    buildWidgets();
}

// Runs once the form owns its Private: the handlers reach the form's operations through it.
void ChannelWindow::Private::connectHandlers() {
    picture->installEventFilter(this);
    textEditor->installEventFilter(this);

    connect(grid, &ChannelGridView::textTyped, this,
            [this](const QString& text) { onGridText(text); });
    connect(grid, &ChannelGridView::enterPressed, this, [this] { onGridEnter(); });
    connect(grid, &ChannelGridView::clearPressed, this, [this] { clearSelection(); });
    connect(grid, &ChannelGridView::rowsDragged, this, [this](int first, int last, int before) {
        if (const std::optional<int> target = DropTarget(first + 1, last + 1, before + 1))
            moveChannels(first + 1, last + 1, *target);
    });
    connect(grid, &ChannelGridView::columnHeaderClicked, this, [this](int column) {
        if (const std::optional<SortKey> key = SortKeyForColumn(column))
            sortChannels(*key);
    });
    connect(grid, &ChannelGridView::leftButtonReleased, this, [this] { onGridRelease(); });
    connect(lists, &CellListEditor::ended, this,
            [this](CellListEditor::Ending ending) { onListEnded(ending); });
    connect(lists, &CellListEditor::cancelled, this, [this] { discardEditor(); });
    connect(lists, &CellListEditor::focusLeft, this, [this] { commitList(); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { takeCurrentCell(index); });
    connect(model, &ChannelTableModel::channelsRestored, this,
            [this](int first) { showRestored(first); });
    connect(findBar, &ChannelFindBar::findRequested, this,
            [this](bool backward) { findInGrid(backward); });
    connect(findBar, &ChannelFindBar::closed, this,
            [this] { grid->setFocus(Qt::OtherFocusReason); });
    connect(upButton, &QPushButton::clicked, this, [this] { channelUp(); });
    connect(downButton, &QPushButton::clicked, this, [this] { channelDown(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { channelDelete(); });
    connect(q, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if ((before & Qt::WindowActive) && !(now & Qt::WindowActive) &&
                    mayCommitOnDeactivation())
                    q->commitGrid();
            });
}

void ChannelWindow::Private::buildWidgets() {
    picture = new QWidget;
    picture->setObjectName(QStringLiteral("gridPanel"));
    q->setWidget(picture);

    grid = new ChannelGridView(picture);
    grid->setObjectName(QStringLiteral("channelGrid"));
    grid->setModel(model);

    // The editors live on the grid's viewport, so they scroll with the cell they cover.
    textEditor = new QLineEdit(grid->viewport());
    textEditor->setObjectName(QStringLiteral("cellEditor"));
    textEditor->setContextMenuPolicy(Qt::NoContextMenu);
    validator = new CellTextValidator(textEditor);
    textEditor->setValidator(validator);
    textEditor->hide();
    lists = new CellListEditor(grid, this);
    findBar = new ChannelFindBar(picture);

    upButton = new QPushButton(picture);
    upButton->setObjectName(QStringLiteral("upButton"));
    downButton = new QPushButton(picture);
    downButton->setObjectName(QStringLiteral("downButton"));
    deleteButton = new QPushButton(picture);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));

    // The grid takes whatever room the window has; the buttons keep theirs below it.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(upButton);
    buttons->addWidget(downButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(picture);
    layout->addWidget(grid, 1);
    layout->addWidget(findBar);
    layout->addLayout(buttons);
}

// Column widths and row height, all from the fonts in use.
void ChannelWindow::Private::sizeGrid() {
    grid->fitColumnsToTexts();
    // Rows tall enough for a list laid over a cell.
    QHeaderView* rows = grid->verticalHeader();
    int rowHeight = rows->defaultSectionSize();
    rowHeight = std::max({rowHeight, textEditor->sizeHint().height(), lists->heightHint()});
    rows->setDefaultSectionSize(rowHeight);
    rows->setMinimumSectionSize(rowHeight);
    grid->updateGeometry();
}

// The whole work area, but never less than the window needs to show its buttons: a smaller
// area scrolls.
void ChannelWindow::Private::fitToArea() {
    const QMdiArea* area = q->mdiArea();
    if (!area || !fillsArea || q->isMaximized() || q->isMinimized())
        return;
    fitting = true;
    q->setGeometry(QRect(QPoint(0, 0), area->viewport()->size().expandedTo(q->minimumSizeHint())));
    fitting = false;
}

// A move or resize while the left button is held is the user dragging the window's frame.
void ChannelWindow::Private::noteUserPlacement() {
    if (!fitting && (QGuiApplication::mouseButtons() & Qt::LeftButton))
        fillsArea = false;
}

void ChannelWindow::Private::takeCurrentCell(const QModelIndex& index) {
    if (!index.isValid())
        return;
    ws.state.currentRow = static_cast<quint8>(index.row() + 1);
    ws.state.currentCol = static_cast<quint8>(index.column());
    emit q->currentColumnChanged(index.column());
}

void ChannelWindow::Private::moveTo(int row, int column) {
    ws.state.currentRow = static_cast<quint8>(row);
    ws.state.currentCol = static_cast<quint8>(column);
    grid->setCurrentIndex(model->cell(row, column));
}

void ChannelWindow::Private::moveToStartColumn() {
    const int column = StartColumn(*model, currentRow(), currentCol());
    if (column != currentCol())
        moveTo(currentRow(), column);
}

// A frequency or name character starts its text editor; a list cell opens its list with the
// entries that start with the text.
void ChannelWindow::Private::onGridText(const QString& text) {
    const std::optional<TypedStart> start =
        StartTyping(*model, currentRow(), currentCol(), text.at(0));
    if (!start) {
        if (!TypedListEntries(*model, currentRow(), currentCol(), text, language()).isEmpty())
            openCellEditor(text);
        return;
    }
    if (start->column != currentCol())
        moveTo(currentRow(), start->column);
    openCellEditor();
    if (openEditor == Editor::Text) {
        textEditor->setText(QString(start->character));
        textEditor->insert(text.mid(1));
    }
}

void ChannelWindow::Private::onGridEnter() {
    moveToStartColumn();
    openCellEditor();
}

void ChannelWindow::Private::onGridRelease() {
    moveToStartColumn();
    takeCurrentCell(grid->currentIndex());
    openCellEditor();
}

// Opens the editor of the current cell; a list cell's list offers what typed text starts.
void ChannelWindow::Private::openCellEditor(const QString& typed) {
    endEdit();
    const int row = currentRow();
    const int column = currentCol();
    const QModelIndex index = model->cell(row, column);
    const QString text = model->text(row, column);
    editRow = row;
    editCol = column;
    grid->scrollTo(index);
    const QRect cellRect = grid->visualRect(index);
    const CellEditor editor = EditorForCell(*model, row, column);
    if (editor == CellEditor::Frequency || editor == CellEditor::Name) {
        openTextEditor(editor, cellRect, text);
        return;
    }
    if (editor == CellEditor::None)
        return;
    openEditor = Editor::List;
    if (typed.isEmpty())
        lists->open(editor, column, cellRect, text, language());
    else
        lists->openTyped(editor, column, cellRect, typed, language());
}

void ChannelWindow::Private::openTextEditor(CellEditor editor, const QRect& cellRect,
                                            const QString& text) {
    const bool name = editor == CellEditor::Name;
    validator->setKind(name ? CellTextValidator::Name : CellTextValidator::Frequency);
    textEditor->setMaxLength(name ? NameCharset::MaxLength : FrequencyMaxLength);
    textEditor->setText(text);
    textEditor->setGeometry(cellRect);
    openEditor = Editor::Text;
    textEditor->show();
    textEditor->selectAll();
    textEditor->setFocus(Qt::OtherFocusReason);
}

// Commits whichever editor is open; false when none was.
bool ChannelWindow::Private::endEdit() {
    switch (openEditor) {
    case Editor::Text:
        commitTextEditor();
        return true;
    case Editor::List:
        commitList();
        return true;
    case Editor::None:
        break;
    }
    return false;
}

void ChannelWindow::Private::commitTextEditor() {
    if (openEditor != Editor::Text)
        return;
    // Marked closed before hiding: hiding moves the focus away, which commits again.
    openEditor = Editor::None;
    const QString typed = textEditor->text();
    hideEditor(textEditor);
    warnIfOutOfRange(CommitTypedText(*model, ws.state, editRow, editCol, typed));
}

QMessageBox::StandardButton
ChannelWindow::Private::showMessage(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QStringLiteral("KV-M2"), text, buttons, q);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    messageShown = true;
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    messageShown = false;
    return answer;
}

bool ChannelWindow::Private::confirm(const QString& text,
                                     QMessageBox::StandardButton defaultButton) {
    return showMessage(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                       defaultButton) == QMessageBox::Yes;
}

void ChannelWindow::Private::commitList() {
    if (openEditor != Editor::List)
        return;
    openEditor = Editor::None;
    const QString text = lists->entry();
    lists->close();
    CommitListEntry(*model, editRow, editCol, text);
}

// The grid takes the focus from an editor before it hides: left to itself, Qt would pass the
// focus on with a Tab through the grid, which moves its current cell.
void ChannelWindow::Private::hideEditor(QWidget* editor) {
    if (editor->hasFocus() || q->window()->focusWidget() == editor)
        grid->setFocus(Qt::OtherFocusReason);
    editor->hide();
}

void ChannelWindow::Private::discardEditor() {
    openEditor = Editor::None;
    hideEditor(textEditor);
    lists->close();
}

// Enter, Ctrl+Enter, Tab, Shift+Tab and Escape; the keypad's decimal key types a point whatever
// the keyboard layout says. Everything else reaches the editor, whose validator keeps out what
// the column cannot hold.
bool ChannelWindow::Private::filterTextEditorKey(QKeyEvent* event) {
    if (IsFillKey(*event)) {
        fillFromEditor();
        return true;
    }
    if (IsEnterKey(*event)) {
        leaveEditor(EditorExit::Enter);
        return true;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        leaveEditor(event->key() == Qt::Key_Tab ? EditorExit::Tab : EditorExit::Backtab);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        onTextEscape();
        return true;
    }
    const QChar c = TypedCharacter(*event);
    if (!c.isNull() && event->text() != QString(c)) {
        textEditor->insert(QString(c));
        return true;
    }
    return false;
}

void ChannelWindow::Private::onTextEscape() {
    openEditor = Editor::None;
    hideEditor(textEditor);
    grid->setFocus(Qt::OtherFocusReason);
}

// Enter in a list opened by typing goes down the column, as in a spreadsheet; opened on a cell,
// it walks the row as in a text editor.
void ChannelWindow::Private::onListEnded(CellListEditor::Ending ending) {
    switch (ending) {
    case CellListEditor::Ending::Enter:
        leaveEditor(lists->isTyped() ? EditorExit::Down : EditorExit::Enter);
        break;
    case CellListEditor::Ending::Tab:
        leaveEditor(EditorExit::Tab);
        break;
    case CellListEditor::Ending::Backtab:
        leaveEditor(EditorExit::Backtab);
        break;
    case CellListEditor::Ending::Fill:
        fillFromEditor();
        break;
    }
}

// Commits the open editor, then moves to the cell its key leads to (the rules read the row as
// committed).
void ChannelWindow::Private::leaveEditor(EditorExit exit) {
    const int row = editRow;
    const int column = editCol;
    endEdit();
    grid->setFocus(Qt::OtherFocusReason);
    std::optional<GridCell> next;
    switch (exit) {
    case EditorExit::Enter:
        next = CellAfterEnter(*model, row, column);
        break;
    case EditorExit::Down:
        next = CellBelow(*model, row, column);
        break;
    case EditorExit::Tab:
    case EditorExit::Backtab:
        next = CellAfterTab(*model, row, column, exit == EditorExit::Backtab);
        break;
    }
    if (next)
        moveTo(next->channel, next->column);
}

void ChannelWindow::Private::channelUp() {
    endEdit();
    const int row = ws.state.currentRow;
    if (MoveChannel(*model, row, -1))
        moveTo(row - 1, currentCol());
}

void ChannelWindow::Private::channelDown() {
    endEdit();
    const int row = ws.state.currentRow;
    if (MoveChannel(*model, row, 1))
        moveTo(row + 1, currentCol());
}

// Ctrl+Enter: what the editor holds goes into its column of every selected channel as one step,
// its own cell included, instead of into its cell alone.
void ChannelWindow::Private::fillFromEditor() {
    const QString text = openEditor == Editor::Text ? textEditor->text() : lists->entry();
    const auto [first, last] = selection();
    const int column = editCol;
    const int row = editRow;
    discardEditor();
    grid->setFocus(Qt::OtherFocusReason);
    warnIfOutOfRange(
        FillChannels(*model, ws.state, std::min(first, row), std::max(last, row), column, text));
}

// The cells are written and their step is complete before the warning shows, so the grid is
// whole while it is up.
void ChannelWindow::Private::warnIfOutOfRange(bool outOfRange) {
    if (outOfRange)
        showMessage(QMessageBox::Warning, LoadText(TextId::OutOfRange, language())
                                              .arg(ws.state.bandLowerMHz)
                                              .arg(ws.state.bandUpperMHz));
}

// Programmed channels go only once the user agrees, as they do for a paste.
bool ChannelWindow::Private::confirmDeleting(int first, int last) {
    const QString question = DeleteQuestion(*model, first, last, language());
    return question.isEmpty() || confirm(question, QMessageBox::No);
}

void ChannelWindow::Private::channelDelete() {
    endEdit();
    const auto [first, last] = selection();
    if (confirmDeleting(first, last))
        EmptyChannels(*model, first, last, Emptying::Delete);
}

// The moved channels stay selected where they went.
void ChannelWindow::Private::moveChannels(int first, int last, int target) {
    if (!MoveChannelsTo(*model, first, last, target))
        return;
    moveTo(target, currentCol());
    grid->selectRows(target - 1, target + last - first - 1);
}

// Delete and Backspace: selected rows are emptied whole, a single cell is cleared by its rule.
void ChannelWindow::Private::clearSelection() {
    endEdit();
    if (const auto range = grid->selectedRowRange()) {
        EmptyChannels(*model, range->first + 1, range->second + 1, Emptying::Delete);
        return;
    }
    ClearCell(*model, currentRow(), currentCol(), language());
}

void ChannelWindow::Private::sortChannels(SortKey preset) {
    endEdit();
    SortChannelsDialog dialog(language(), selection(), model->channelCount(), preset, q);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto [first, last] = dialog.channels();
    SortChannels(*model, first, last, dialog.key(), dialog.order(), language());
    grid->selectRows(first - 1, last - 1);
}

// The match becomes the current cell, in sight; the bar says how the search went.
void ChannelWindow::Private::findInGrid(bool backward) {
    endEdit();
    const FindQuery query(findBar->text(), language());
    if (query.isEmpty()) {
        findBar->open();
        return;
    }
    findBar->show();
    const std::optional<FindMatch> match =
        FindCell(*model, query, {currentRow(), currentCol()}, backward, language());
    if (!match) {
        findBar->setStatus(
            FormatText(TextId::FindNothing, language(), {findBar->text().trimmed()}));
        return;
    }
    moveTo(match->cell.channel, match->cell.column);
    grid->scrollTo(model->cell(match->cell.channel, match->cell.column));
    const TextId wrapped = backward ? TextId::FindWrappedBottom : TextId::FindWrappedTop;
    findBar->setStatus(match->wrapped ? LoadText(wrapped, language()) : QString());
}

std::pair<int, int> ChannelWindow::Private::selection() const {
    if (const auto range = grid->selectedRowRange())
        return {range->first + 1, range->second + 1};
    return {currentRow(), currentRow()};
}

void ChannelWindow::Private::copyChannels(int first, int last) {
    QGuiApplication::clipboard()->setMimeData(ChannelsToMimeData(*model, first, last));
}

void ChannelWindow::Private::pasteChannels() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const PastePlan plan =
        PlanPaste(*model, data ? ReadClipboardChannels(*data, language()) : ClipboardChannels(),
                  selection().first, language());
    for (const PasteMessage& message : plan.messages) {
        switch (message.topic) {
        case PasteMessage::NoChannels:
            showMessage(QMessageBox::Information, message.text);
            return;
        case PasteMessage::TextNotPasted:
            showMessage(QMessageBox::Warning, message.text);
            return;
        case PasteMessage::OnlySomeFit:
            if (!confirm(message.text, QMessageBox::Yes))
                return;
            break;
        case PasteMessage::ReplacesProgrammed:
            if (!confirm(message.text, QMessageBox::No))
                return;
            break;
        }
    }
    PasteChannels(*model, plan);
    moveTo(plan.first, currentCol());
    grid->selectRows(plan.first - 1, plan.last() - 1);
}

// What an undo or redo put back is shown; an editor still open would write into other texts.
void ChannelWindow::Private::showRestored(int first) {
    discardEditor();
    moveTo(first, currentCol());
    grid->scrollTo(model->cell(first, currentCol()));
}

bool ChannelWindow::Private::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == picture) {
        if (type == QEvent::MouseButtonPress)
            q->commitEditor();
    } else if (q->mdiArea() && watched == q->mdiArea()->viewport()) {
        if (type == QEvent::Resize)
            fitToArea();
    } else if (watched == textEditor) {
        if (type == QEvent::ShortcutOverride && IsFillKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress)
            return filterTextEditorKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusOut && LeavesEditor(*static_cast<QFocusEvent*>(event)))
            commitTextEditor();
    }
    return false;
}

// The window's own message boxes are part of its work, not another window taking over. A
// window going away with the whole program has nothing left to commit to: the main window
// commits before it exits, and an editor's warning must not appear during teardown.
bool ChannelWindow::Private::mayCommitOnDeactivation() const {
    return !messageShown && !exiting && !deactivationCommitHeld &&
           !QCoreApplication::closingDown() && q->window()->isVisible();
}

ChannelWindow::ChannelWindow(Workspace& workspace, QWidget* parent)
    : QMdiSubWindow(parent), d(std::make_unique<Private>(this, workspace)) {
    d->connectHandlers();
    retranslate();
    d->sizeGrid();
    d->moveTo(1, ColRx);
    fillGrid();
}

ChannelWindow::~ChannelWindow() = default;

void ChannelWindow::refreshFromImage() {
    retranslate();
    fillGrid();
}

void ChannelWindow::retranslate() {
    const int language = d->language();
    setWindowTitle(LoadText(TextId::ChannelWindowTitle, language));
    d->upButton->setText(LoadText(TextId::ChannelUp, language));
    d->downButton->setText(LoadText(TextId::ChannelDown, language));
    d->deleteButton->setText(LoadText(TextId::ChannelDelete, language));
    d->findBar->retranslate(language);
    d->model->setLanguage(language);
}

void ChannelWindow::fillGrid() {
    d->discardEditor();
    d->model->fill(d->ws.image, d->language());
}

void ChannelWindow::commitGrid() {
    commitEditor();
    d->model->commit(d->ws.image, d->language());
}

void ChannelWindow::commitEditor() {
    if (d->endEdit())
        d->grid->setFocus(Qt::OtherFocusReason);
}

void ChannelWindow::prepareForExit() {
    d->exiting = true;
}

void ChannelWindow::holdDeactivationCommit(bool hold) {
    d->deactivationCommitHeld = hold;
}

std::pair<int, int> ChannelWindow::selectedChannels() const {
    return d->selection();
}

void ChannelWindow::selectAllChannels() {
    d->grid->selectAll();
}

void ChannelWindow::copyChannels() {
    commitEditor();
    const auto [first, last] = d->selection();
    d->copyChannels(first, last);
}

void ChannelWindow::cutChannels() {
    commitEditor();
    const auto [first, last] = d->selection();
    d->copyChannels(first, last);
    EmptyChannels(*d->model, first, last, Emptying::Cut);
}

void ChannelWindow::pasteChannels() {
    commitEditor();
    d->pasteChannels();
}

void ChannelWindow::fillSelection() {
    commitEditor();
    const auto [first, last] = d->selection();
    const int column = d->currentCol();
    d->warnIfOutOfRange(FillChannels(*d->model, d->ws.state, first, last, column,
                                     d->model->text(d->currentRow(), column)));
}

void ChannelWindow::fillDown() {
    commitEditor();
    const auto [first, last] = d->selection();
    d->warnIfOutOfRange(FillDown(*d->model, d->ws.state, first, last, d->currentCol()));
}

void ChannelWindow::sortChannels() {
    commitEditor();
    d->sortChannels(SortKeyForColumn(d->currentCol()).value_or(SortKey::RxFreq));
}

void ChannelWindow::insertEmptyChannel() {
    commitEditor();
    const int at = d->selection().first;
    if (const QString refusal = InsertRefusal(*d->model, d->language()); !refusal.isEmpty()) {
        d->showMessage(QMessageBox::Information, refusal);
        return;
    }
    InsertEmptyChannel(*d->model, at);
    d->moveTo(at, d->currentCol());
}

void ChannelWindow::deleteAndMoveUp() {
    commitEditor();
    const auto [first, last] = d->selection();
    if (!d->confirmDeleting(first, last))
        return;
    DeleteAndMoveUp(*d->model, first, last);
    d->moveTo(first, d->currentCol());
}

void ChannelWindow::moveChannelsTo() {
    commitEditor();
    const auto [first, last] = d->selection();
    MoveToChannelDialog dialog(d->language(), first, last, LastMoveTarget(*d->model, first, last),
                               this);
    if (dialog.exec() == QDialog::Accepted)
        d->moveChannels(first, last, dialog.target());
}

void ChannelWindow::find() {
    commitEditor();
    d->findBar->open();
}

void ChannelWindow::findAgain(bool backward) {
    d->findInGrid(backward);
}

ChannelTableModel* ChannelWindow::model() const {
    return d->model;
}

QTableView* ChannelWindow::grid() const {
    return d->grid;
}

QSize ChannelWindow::naturalGridSize() const {
    return d->grid->sizeHint();
}

void ChannelWindow::closeEvent(QCloseEvent* event) {
    if (d->exiting || QCoreApplication::closingDown()) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    commitGrid();
    event->ignore();
    hide();
    emit hiddenByUser();
}

bool ChannelWindow::event(QEvent* event) {
    // Another window of this program (a dialog) taking the activation must find the image
    // current; switching to another application leaves the edit alone.
    if (event->type() == QEvent::WindowDeactivate) {
        const QWidget* active = QApplication::activeWindow();
        if (active && active != window() && d->mayCommitOnDeactivation())
            commitGrid();
    }
    return QMdiSubWindow::event(event);
}

void ChannelWindow::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    emit visibilityChanged(true);
    if (d->initialSizeSet)
        return;
    d->initialSizeSet = true;
    if (QMdiArea* area = mdiArea()) {
        area->viewport()->installEventFilter(d.get());
        d->fillsArea = true;
        d->fitToArea();
    } else {
        adjustSize();
    }
}

void ChannelWindow::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    d->noteUserPlacement();
}

void ChannelWindow::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    d->noteUserPlacement();
}

void ChannelWindow::hideEvent(QHideEvent* event) {
    QMdiSubWindow::hideEvent(event);
    emit visibilityChanged(false);
}

} // namespace kvm2
