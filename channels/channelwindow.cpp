#include "channels/channelwindow.h"

#include "channels/cellinput.h"
#include "channels/channelclipboard.h"
#include "channels/channelgridview.h"
#include "channels/channelmodel.h"
#include "core/channelcodec.h"
#include "core/texts.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

namespace kvm2 {

namespace {

namespace TextId {
constexpr int Title = 1100;
constexpr int OutOfRange = 1321;
constexpr int ChannelUp = 1400;
constexpr int ChannelDown = 1401;
constexpr int ChannelDelete = 1402;
constexpr int EditStep = 1510;
constexpr int MoveUpStep = 1511;
constexpr int MoveDownStep = 1512;
constexpr int DeleteStep = 1513;
constexpr int DeleteRangeStep = 1514;
constexpr int PasteStep = 1516;
constexpr int PasteRangeStep = 1517;
constexpr int CutStep = 1518;
constexpr int CutRangeStep = 1519;
constexpr int NoChannelsToPaste = 1545;
constexpr int ReplaceProgrammed = 1546;
constexpr int OnlySomeFit = 1547;
constexpr int TextNotPasted = 1548;
} // namespace TextId

// Layout of the window in the units it was designed in (1/1440 inch); only the proportions
// matter, the pixel size follows the grid's font.
constexpr std::array<int, GridColumnCount> ColumnUnits = {600, 900,  900, 1150, 1150, 900, 900,
                                                          900, 1080, 900, 900,  900,  900};
constexpr double WindowExtraWidth = 300;
constexpr double GridMargin = 90;
constexpr double ButtonGap = 120;
constexpr double RightAllowance = 200;
constexpr double ShrinkAllowance = 350;
constexpr int RowsInNaturalHeight = 16;
constexpr double ShareOfMdiHeight = 0.95;
constexpr int FrequencyMaxLength = 9;
constexpr qint64 TenHzPerMHz = 100000;

enum WordList { NoList = -1, ToneList = 0, TwoWordList = 1, ThreeWordList = 2 };

WordList listOf(int column) {
    switch (column) {
    case ColDec:
    case ColEnc:
        return ToneList;
    case ColWide:
    case ColScan:
    case ColBcl:
    case ColVox:
        return TwoWordList;
    case ColPower:
    case ColBeatShift:
    case ColOption:
        return ThreeWordList;
    default:
        return NoList;
    }
}

bool usesTextEditor(int column) {
    return column == ColRx || column == ColTx || column == ColName;
}

// Every text a column can show in a language, for sizing the column.
QStringList columnSamples(int column, int language) {
    switch (column) {
    case ColChannel:
        return {QString::number(ChannelCount)};
    case ColRx:
    case ColTx:
        return {QStringLiteral("888.88888")};
    case ColDec:
    case ColEnc:
        return ToneTable(language);
    case ColName:
        return {QStringLiteral("WWWWW")};
    default:
        return ChannelWords::listEntries(column, language);
    }
}

// The scale at which every column fits its widest text and header, in both languages, while
// the columns keep their designed proportions.
double pixelsPerUnit(const QTableView& grid) {
    const QFontMetrics cellMetrics(grid.font());
    const QFontMetrics headerMetrics(grid.horizontalHeader()->font());
    const QStyle* style = grid.style();
    const int cellPadding =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) +
        cellMetrics.averageCharWidth();
    const int headerPadding = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &grid) +
                              headerMetrics.averageCharWidth();
    double scale = 0;
    for (int c = 0; c < GridColumnCount; ++c) {
        int needed = 0;
        for (int language : {English, Chinese}) {
            const QString header =
                LoadText(GridHeaderTextIds[static_cast<std::size_t>(c)], language);
            needed = std::max(needed, headerMetrics.horizontalAdvance(header) + headerPadding);
            for (const QString& sample : columnSamples(c, language))
                needed = std::max(needed, cellMetrics.horizontalAdvance(sample) + cellPadding);
        }
        scale = std::max(scale, double(needed) / ColumnUnits[static_cast<std::size_t>(c)]);
    }
    return scale;
}

bool isEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Focus that moves to a popup or to another application is not the user leaving the editor.
bool leavesEditor(const QFocusEvent& event) {
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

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
    std::array<QComboBox*, 3> lists;
    QPushButton* upButton;
    QPushButton* downButton;
    QPushButton* deleteButton;

    Editor openEditor = Editor::None;
    WordList openList = NoList;
    int editRow = 1;
    int editCol = ColRx;

    double unit = 1;
    QSize natural;
    bool initialSizeSet = false;
    bool exiting = false;
    bool messageShown = false;
    bool deactivationCommitHeld = false;

    int language() const { return ws.state.languageIndex; }
    int units(double designUnits) const { return qRound(designUnits * unit); }
    int currentRow() const { return qBound(1, int(ws.state.currentRow), model->channelCount()); }
    int currentCol() const { return qBound(0, int(ws.state.currentCol), GridColumnCount - 1); }
    QString current(int column) const { return model->text(currentRow(), column); }

    void buildWidgets();
    void connectHandlers();
    void sizeGrid();
    void layoutContents();
    int initialHeight() const;

    void takeCurrentCell(const QModelIndex& index);
    void moveTo(int row, int column);
    void redirectToStartableCell();
    void onGridCharacter(QChar c);
    void onGridEnter();
    void onGridRelease();

    void openCellEditor();
    void openTextEditor(const QRect& cellRect, const QString& text);
    void openWordList(WordList list, const QRect& cellRect, const QString& text);
    void startTextWith(QChar c);

    bool endEdit();
    void commitTextEditor();
    bool applyTypedText(int row, int column, const QString& typed);
    QString checkedFrequency(const QString& typed, int row, int column, bool* clamped) const;
    void applyNewChannelDefaults(int row, const QString& rx);
    void warnOutOfRange();
    QMessageBox::StandardButton
    showMessage(QMessageBox::Icon icon, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    bool confirm(const QString& text, QMessageBox::StandardButton defaultButton);
    ChannelChangeLabel editLabel() const { return {TextId::EditStep, editRow, editRow, editCol}; }
    void commitList();
    void discardEditor();
    void hideEditor(QWidget* editor);

    bool filterTextEditorKey(QKeyEvent* event);
    void onTextEnter();
    void onTextEscape();
    void onListEnter();

    void channelUp();
    void channelDown();
    void channelDelete();
    void emptyChannels(int first, int last, int oneTextId, int rangeTextId);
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
    for (QComboBox* list : lists)
        list->installEventFilter(this);

    connect(grid, &ChannelGridView::characterTyped, this, [this](QChar c) { onGridCharacter(c); });
    connect(grid, &ChannelGridView::enterPressed, this, [this] { onGridEnter(); });
    connect(grid, &ChannelGridView::leftButtonReleased, this, [this] { onGridRelease(); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { takeCurrentCell(index); });
    connect(model, &ChannelTableModel::channelsRestored, this,
            [this](int first) { showRestored(first); });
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
    picture->setObjectName(QStringLiteral("Picture1"));
    q->setWidget(picture);

    grid = new ChannelGridView(picture);
    grid->setObjectName(QStringLiteral("ChannelGrid"));
    grid->setModel(model);

    // The editors live on the grid's viewport, so they scroll with the cell they cover.
    textEditor = new QLineEdit(grid->viewport());
    textEditor->setObjectName(QStringLiteral("txtChannel"));
    textEditor->setContextMenuPolicy(Qt::NoContextMenu);
    validator = new CellTextValidator(textEditor);
    textEditor->setValidator(validator);
    textEditor->hide();

    const QStringList toneTexts = ToneTable(language());
    for (int i = 0; i < int(lists.size()); ++i) {
        QComboBox* list = new QComboBox(grid->viewport());
        list->setObjectName(QStringLiteral("CboChannel(%1)").arg(i));
        list->setEditable(false);
        list->hide();
        lists[static_cast<std::size_t>(i)] = list;
    }
    lists[ToneList]->addItems(toneTexts);
    lists[TwoWordList]->addItems({QString(), QString()});
    lists[ThreeWordList]->addItems({QString(), QString(), QString()});

    upButton = new QPushButton(picture);
    upButton->setObjectName(QStringLiteral("CmdCHUp"));
    downButton = new QPushButton(picture);
    downButton->setObjectName(QStringLiteral("CmdCHDown"));
    deleteButton = new QPushButton(picture);
    deleteButton->setObjectName(QStringLiteral("CmdCHDel"));
}

// Column widths, row height and the natural grid size, all from the fonts in use.
void ChannelWindow::Private::sizeGrid() {
    unit = pixelsPerUnit(*grid);
    int columnsWidth = 0;
    for (int c = 0; c < GridColumnCount; ++c) {
        const int width = int(std::ceil(ColumnUnits[static_cast<std::size_t>(c)] * unit));
        grid->setColumnWidth(c, width);
        columnsWidth += width;
    }
    // Rows tall enough for a list laid over a cell.
    QHeaderView* rows = grid->verticalHeader();
    int rowHeight = rows->defaultSectionSize();
    rowHeight = std::max(rowHeight, textEditor->sizeHint().height());
    for (QComboBox* list : lists)
        rowHeight = std::max(rowHeight, list->sizeHint().height());
    rows->setDefaultSectionSize(rowHeight);
    rows->setMinimumSectionSize(rowHeight);

    const int frame = 2 * grid->frameWidth();
    const bool scrolls = model->channelCount() > RowsInNaturalHeight;
    const int scrollBar = scrolls ? grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                               grid->verticalScrollBar())
                                  : 0;
    natural =
        QSize(columnsWidth + frame + scrollBar, grid->horizontalHeader()->sizeHint().height() +
                                                    RowsInNaturalHeight * rowHeight + frame);
}

// The grid keeps its natural size while the window has room for it and the buttons below;
// a smaller window shrinks it in proportion.
void ChannelWindow::Private::layoutContents() {
    const int margin = units(GridMargin);
    const int gap = units(ButtonGap);
    int buttonWidth = 0;
    int buttonHeight = 0;
    for (QPushButton* button : {upButton, downButton, deleteButton}) {
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
        buttonHeight = std::max(buttonHeight, button->sizeHint().height());
    }
    const int windowWidth = q->width();
    const int windowHeight = q->height();
    const int frameHeight = windowHeight - picture->height();

    int gridWidth = natural.width();
    if (margin + natural.width() + units(RightAllowance) > windowWidth)
        gridWidth = std::max(0, qRound((windowWidth - units(ShrinkAllowance)) * 0.97));
    int gridHeight = natural.height();
    if (margin + natural.height() + gap + buttonHeight + margin + frameHeight > windowHeight)
        gridHeight = std::max(0, qRound((windowHeight - units(ShrinkAllowance)) * 0.8));
    grid->setGeometry(margin, margin, gridWidth, gridHeight);

    int x = margin;
    const int y = margin + gridHeight + gap;
    for (QPushButton* button : {upButton, downButton, deleteButton}) {
        button->setGeometry(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }
}

int ChannelWindow::Private::initialHeight() const {
    if (const QMdiArea* area = q->mdiArea())
        return qRound(ShareOfMdiHeight * area->viewport()->height());
    const int titleBar = q->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, q);
    return titleBar + 2 * units(GridMargin) + natural.height() + units(ButtonGap) +
           upButton->sizeHint().height();
}

void ChannelWindow::Private::takeCurrentCell(const QModelIndex& index) {
    if (!index.isValid())
        return;
    ws.state.currentRow = static_cast<quint8>(index.row() + 1);
    ws.state.currentCol = static_cast<quint8>(index.column());
}

void ChannelWindow::Private::moveTo(int row, int column) {
    ws.state.currentRow = static_cast<quint8>(row);
    ws.state.currentCol = static_cast<quint8>(column);
    grid->setCurrentIndex(model->cell(row, column));
}

// An empty channel can only be started in its Rx cell, and the Enc cell of a channel without
// Tx is reached through its Tx cell.
void ChannelWindow::Private::redirectToStartableCell() {
    const int row = currentRow();
    if (!model->isEmpty(row)) {
        if (current(ColTx).isEmpty() && currentCol() == ColEnc)
            moveTo(row, ColTx);
    } else if (currentCol() != ColRx) {
        moveTo(row, ColRx);
    }
}

void ChannelWindow::Private::onGridCharacter(QChar c) {
    if (currentCol() == ColName) {
        const QChar nameChar = NameCharacter(c);
        if (nameChar.isNull())
            return;
        openCellEditor();
        startTextWith(nameChar);
        return;
    }
    if (!IsFrequencyCharacter(c))
        return;
    if (currentCol() == ColTx && model->isEmpty(currentRow()))
        moveTo(currentRow(), ColRx);
    if (currentCol() != ColRx && currentCol() != ColTx)
        return;
    openCellEditor();
    startTextWith(c);
}

void ChannelWindow::Private::onGridEnter() {
    redirectToStartableCell();
    openCellEditor();
}

void ChannelWindow::Private::onGridRelease() {
    redirectToStartableCell();
    takeCurrentCell(grid->currentIndex());
    openCellEditor();
}

void ChannelWindow::Private::openCellEditor() {
    endEdit();
    const int row = currentRow();
    const int column = currentCol();
    const QModelIndex index = model->cell(row, column);
    const QString text = model->text(row, column);
    editRow = row;
    editCol = column;
    grid->scrollTo(index);
    const QRect cellRect = grid->visualRect(index);
    if (usesTextEditor(column))
        openTextEditor(cellRect, text);
    else if (listOf(column) != NoList)
        openWordList(listOf(column), cellRect, text);
}

void ChannelWindow::Private::openTextEditor(const QRect& cellRect, const QString& text) {
    const bool name = editCol == ColName;
    validator->setKind(name ? CellTextValidator::Name : CellTextValidator::Frequency);
    textEditor->setMaxLength(name ? NameCharset::MaxLength : FrequencyMaxLength);
    textEditor->setText(text);
    textEditor->setGeometry(cellRect);
    openEditor = Editor::Text;
    textEditor->show();
    textEditor->selectAll();
    textEditor->setFocus(Qt::OtherFocusReason);
}

void ChannelWindow::Private::openWordList(WordList which, const QRect& cellRect,
                                          const QString& text) {
    QComboBox* list = lists[static_cast<std::size_t>(which)];
    // A list sits slightly up and left of the cell and a little wider, so its frame shows.
    list->setGeometry(cellRect.x() - 1, cellRect.y() - 1, cellRect.width() + 1,
                      std::max(cellRect.height() + 1, list->sizeHint().height()));
    if (which == ToneList) {
        if (text.isEmpty())
            return;
        list->setItemText(Tone::None, ToneText(Tone::None, language()));
        const int entry = list->findText(text);
        if (entry >= 0)
            list->setCurrentIndex(entry);
    } else {
        const QStringList entries = ChannelWords::listEntries(editCol, language());
        for (int i = 0; i < entries.size(); ++i)
            list->setItemText(i, entries.at(i));
        if (which == TwoWordList) {
            list->setCurrentIndex(entries.at(0) == text ? 0 : 1);
        } else if (const int entry = int(entries.indexOf(text)); entry >= 0) {
            list->setCurrentIndex(entry);
        }
    }
    openEditor = Editor::List;
    openList = which;
    list->show();
    list->setFocus(Qt::OtherFocusReason);
}

void ChannelWindow::Private::startTextWith(QChar c) {
    if (openEditor == Editor::Text)
        textEditor->setText(QString(c));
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
    // The cells are written and their undo step is complete before the warning shows, so the
    // grid is whole while it is up.
    bool clamped = false;
    {
        const ChannelChange step(*model, editLabel());
        clamped = applyTypedText(editRow, editCol, typed);
    }
    if (clamped)
        warnOutOfRange();
}

// Writes a committed text into its cell with what follows from it; true when a frequency
// outside the band was clamped.
bool ChannelWindow::Private::applyTypedText(int row, int column, const QString& typed) {
    if (typed.isEmpty()) {
        if (column == ColRx)
            model->clearChannel(row);
        else if (column == ColTx)
            model->setText(row, ColEnc, QString());
        model->setText(row, column, typed);
        return false;
    }
    if (column == ColName) {
        model->setText(row, column, typed);
        return false;
    }
    bool clamped = false;
    const QString frequency = checkedFrequency(typed, row, column, &clamped);
    if (column == ColRx && model->text(row, ColDec).isEmpty())
        applyNewChannelDefaults(row, frequency);
    else if (column == ColTx && model->text(row, ColEnc).isEmpty())
        model->setText(row, ColEnc, ToneText(Tone::None, language()));
    model->setText(row, column, frequency);
    return clamped;
}

QString ChannelWindow::Private::checkedFrequency(const QString& typed, int row, int column,
                                                 bool* clamped) const {
    const double mhz = NumericValue(typed);
    const AppState& s = ws.state;
    *clamped = mhz > s.bandUpperMHz || mhz < s.bandLowerMHz;
    if (mhz > s.bandUpperMHz)
        return FormatFrequency(qint64(s.bandUpperMHz) * TenHzPerMHz);
    if (mhz < s.bandLowerMHz)
        return FormatFrequency(qint64(s.bandLowerMHz) * TenHzPerMHz);
    return RoundFrequency(typed, column, model->text(row, ColRx));
}

// A new channel is simplex, without tones, high power, wide, scanned, everything else off.
void ChannelWindow::Private::applyNewChannelDefaults(int row, const QString& rx) {
    // A name typed into the empty row before its frequency stays.
    ChannelTexts texts = NewChannelTexts(rx, language());
    texts[ColName] = model->text(row, ColName);
    model->setTexts(row, texts);
}

void ChannelWindow::Private::warnOutOfRange() {
    showMessage(QMessageBox::Warning, LoadText(TextId::OutOfRange, language()));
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
    QComboBox* list = lists[static_cast<std::size_t>(openList)];
    const QString text = list->currentText();
    hideEditor(list);
    const ChannelChange step(*model, editLabel());
    model->setText(editRow, editCol, text);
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
    for (QComboBox* list : lists)
        hideEditor(list);
}

// Enter and Escape; the keypad's decimal key types a point whatever the keyboard layout says.
// Everything else reaches the editor, whose validator keeps out what the column cannot hold.
bool ChannelWindow::Private::filterTextEditorKey(QKeyEvent* event) {
    if (isEnter(*event)) {
        onTextEnter();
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

void ChannelWindow::Private::onTextEnter() {
    const int row = editRow;
    const int column = editCol;
    commitTextEditor();
    grid->setFocus(Qt::OtherFocusReason);
    if (column != ColName)
        moveTo(row, column + 1);
    else if (row < model->channelCount())
        moveTo(row + 1, ColRx);
}

void ChannelWindow::Private::onTextEscape() {
    openEditor = Editor::None;
    hideEditor(textEditor);
    grid->setFocus(Qt::OtherFocusReason);
}

void ChannelWindow::Private::onListEnter() {
    const int row = editRow;
    const int column = editCol;
    commitList();
    grid->setFocus(Qt::OtherFocusReason);
    if (column == ColDec && model->text(row, ColTx).isEmpty())
        moveTo(row, ColPower);
    else
        moveTo(row, std::min(column + 1, int(ColName)));
}

void ChannelWindow::Private::channelUp() {
    endEdit();
    const int row = ws.state.currentRow;
    if (row < 2 || row > model->channelCount())
        return;
    const ChannelChange step(*model, {TextId::MoveUpStep, row, row});
    model->swapChannels(row, row - 1);
    moveTo(row - 1, currentCol());
}

void ChannelWindow::Private::channelDown() {
    endEdit();
    const int row = ws.state.currentRow;
    if (row == 0 || row >= model->channelCount())
        return;
    const ChannelChange step(*model, {TextId::MoveDownStep, row, row});
    model->swapChannels(row, row + 1);
    moveTo(row + 1, currentCol());
}

void ChannelWindow::Private::channelDelete() {
    endEdit();
    if (const auto range = grid->selectedRowRange()) {
        emptyChannels(range->first + 1, range->second + 1, TextId::DeleteStep,
                      TextId::DeleteRangeStep);
        return;
    }
    const int row = ws.state.currentRow;
    if (row == 0 || row > model->channelCount())
        return;
    emptyChannels(row, row, TextId::DeleteStep, TextId::DeleteRangeStep);
}

void ChannelWindow::Private::emptyChannels(int first, int last, int oneTextId, int rangeTextId) {
    const ChannelChange step(*model, {first == last ? oneTextId : rangeTextId, first, last});
    for (int n = first; n <= last; ++n)
        model->clearChannel(n);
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
    const ClipboardChannels pasted =
        data ? ReadClipboardChannels(*data, language()) : ClipboardChannels();
    if (!pasted.ok || pasted.channels.isEmpty()) {
        if (pasted.error.isEmpty())
            showMessage(QMessageBox::Information, LoadText(TextId::NoChannelsToPaste, language()));
        else
            showMessage(QMessageBox::Warning,
                        LoadText(TextId::TextNotPasted, language()).arg(pasted.error));
        return;
    }
    const int first = selection().first;
    int count = int(pasted.channels.size());
    const int room = model->channelCount() - first + 1;
    if (count > room) {
        if (!confirm(LoadText(TextId::OnlySomeFit, language()).arg(room).arg(count).arg(first),
                     QMessageBox::Yes))
            return;
        count = room;
    }
    const int last = first + count - 1;
    int programmed = 0;
    for (int n = first; n <= last; ++n)
        programmed += model->isEmpty(n) ? 0 : 1;
    if (programmed > 0 &&
        !confirm(LoadText(TextId::ReplaceProgrammed, language()).arg(programmed).arg(first),
                 QMessageBox::No))
        return;
    {
        const ChannelChange step(
            *model, {count == 1 ? TextId::PasteStep : TextId::PasteRangeStep, first, last});
        for (int i = 0; i < count; ++i) {
            const ChannelTexts& texts = pasted.channels[i];
            if (texts[ColRx].isEmpty())
                model->clearChannel(first + i);
            else
                model->setTexts(first + i, texts);
        }
    }
    moveTo(first, currentCol());
    grid->selectRows(first - 1, last - 1);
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
        else if (type == QEvent::Resize)
            layoutContents();
    } else if (watched == textEditor) {
        if (type == QEvent::KeyPress)
            return filterTextEditorKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusOut && leavesEditor(*static_cast<QFocusEvent*>(event)))
            commitTextEditor();
    } else if (std::find(lists.begin(), lists.end(), watched) != lists.end()) {
        if (type == QEvent::KeyPress && isEnter(*static_cast<QKeyEvent*>(event))) {
            onListEnter();
            return true;
        }
        if (type == QEvent::FocusOut && leavesEditor(*static_cast<QFocusEvent*>(event)))
            commitList();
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
    d->layoutContents();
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
    setWindowTitle(LoadText(TextId::Title, language));
    d->upButton->setText(LoadText(TextId::ChannelUp, language));
    d->downButton->setText(LoadText(TextId::ChannelDown, language));
    d->deleteButton->setText(LoadText(TextId::ChannelDelete, language));
    d->model->setLanguage(language);
    d->layoutContents();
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
    d->emptyChannels(first, last, TextId::CutStep, TextId::CutRangeStep);
}

void ChannelWindow::pasteChannels() {
    commitEditor();
    d->pasteChannels();
}

ChannelTableModel* ChannelWindow::model() const {
    return d->model;
}

QTableView* ChannelWindow::grid() const {
    return d->grid;
}

QSize ChannelWindow::naturalGridSize() const {
    return d->natural;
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
    int width = d->natural.width() + d->units(WindowExtraWidth);
    // On a small screen the window starts inside the frame; the grid then scrolls sideways.
    if (const QMdiArea* area = mdiArea())
        width = qMin(width, area->viewport()->width());
    resize(width, d->initialHeight());
}

void ChannelWindow::hideEvent(QHideEvent* event) {
    QMdiSubWindow::hideEvent(event);
    emit visibilityChanged(false);
}

} // namespace kvm2
