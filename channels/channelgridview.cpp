#include "channels/channelgridview.h"

#include "channels/cellinput.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

namespace kvm2 {

namespace {

// Relative column widths; only the proportions matter, the pixel size of a width unit follows
// the grid's font so that every header and word fits.
constexpr std::array<int, GridColumnCount> ColumnWidthUnits = {600, 900,  900, 1150, 1150, 900, 900,
                                                               900, 1080, 900, 900,  900,  900};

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
        scale = std::max(scale, double(needed) / ColumnWidthUnits[static_cast<std::size_t>(c)]);
    }
    return scale;
}

bool isNavigationKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace

ChannelGridView::ChannelGridView(QWidget* parent)
    : QTableView(parent), cornerLabel_(new QLabel),
      dropLine_(new QRubberBand(QRubberBand::Line, viewport())) {
    dropLine_->setObjectName(QStringLiteral("dropIndicator"));
    dropLine_->hide();
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    // The corner selects every channel, as Select All does.
    setCornerButtonEnabled(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A click on a header asks for sorting; it selects no column (single cells are selected).
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ChannelGridView::columnHeaderClicked);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The channel numbers are the vertical header, so they stay in sight however far the grid
    // scrolls sideways; the channel-number column itself is hidden. The header's clicks are
    // this view's own (see eventFilter), not the toolkit's row selection.
    QHeaderView* numbers = verticalHeader();
    numbers->setSectionResizeMode(QHeaderView::Fixed);
    numbers->setSectionsClickable(false);
    numbers->setDefaultAlignment(Qt::AlignCenter);
    numbers->viewport()->installEventFilter(this);

    // The corner above the numbers carries the channel-number column's header.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* layout = new QHBoxLayout(corner);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(cornerLabel_);
    }
    cornerLabel_->setObjectName(QStringLiteral("channelNumberHeader"));
    cornerLabel_->setAlignment(Qt::AlignCenter);
    cornerLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChannelGridView::setModel(QAbstractItemModel* model) {
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QTableView::setModel(model);
    setColumnHidden(ColChannel, true);
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            &ChannelGridView::refreshCornerText);
    refreshCornerText();
}

double ChannelGridView::fitColumnsToTexts() {
    naturalUnit_ = pixelsPerUnit(*this);
    unit_ = 0;
    applyUnit(naturalUnit_);
    shareRoom();
    return naturalUnit_;
}

int ChannelGridView::naturalWidth(int column) const {
    return int(std::ceil(ColumnWidthUnits[static_cast<std::size_t>(column)] * naturalUnit_));
}

void ChannelGridView::applyUnit(double unit) {
    if (unit == unit_)
        return;
    unit_ = unit;
    const auto width = [unit](int column) {
        return int(std::ceil(ColumnWidthUnits[static_cast<std::size_t>(column)] * unit));
    };
    // The numbers take the hidden column's place and width.
    verticalHeader()->setFixedWidth(width(ColChannel));
    for (int c = ColRx; c < GridColumnCount; ++c)
        setColumnWidth(c, width(c));
}

// The viewport is resized once the numbers and the scroll bars have their widths, so its
// width and the numbers' add up to the room the columns have.
bool ChannelGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize)
        shareRoom();
    return QTableView::viewportEvent(event);
}

// A grid wider than its columns need (a maximised window) widens every column in proportion
// instead of leaving the room empty at the right; a narrower one keeps the widths the texts
// need and scrolls.
void ChannelGridView::shareRoom() {
    if (naturalUnit_ <= 0)
        return;
    const int units = std::accumulate(ColumnWidthUnits.begin(), ColumnWidthUnits.end(), 0);
    // The numbers and the viewport share the room; a pixel a column is left for rounding up.
    const int room = viewport()->width() + verticalHeader()->width() - GridColumnCount;
    applyUnit(std::max(naturalUnit_, double(room) / units));
}

QSize ChannelGridView::sizeForRows(int rows, int rowHeight) const {
    int columnsWidth = 0;
    for (int c = ColChannel; c < GridColumnCount; ++c)
        columnsWidth += naturalWidth(c);
    const int frame = 2 * frameWidth();
    const bool scrolls = model()->rowCount() > rows;
    const int scrollBar =
        scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar())
                : 0;
    return QSize(columnsWidth + frame + scrollBar,
                 horizontalHeader()->sizeHint().height() + rows * rowHeight + frame);
}

QSize ChannelGridView::sizeHint() const {
    return sizeForRows(NaturalRows, verticalHeader()->defaultSectionSize());
}

void ChannelGridView::refreshCornerText() {
    cornerLabel_->setText(model()->headerData(ColChannel, Qt::Horizontal).toString());
}

// A channel number is clicked like the cell it stands for in the hidden column, and selects its
// row; dragged, it moves the selected rows.
bool ChannelGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != verticalHeader()->viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        numberPressed(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        return numberDragged(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        numberReleased(*static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QTableView::eventFilter(watched, event);
    }
}

void ChannelGridView::numberPressed(const QMouseEvent& mouse) {
    const int row = verticalHeader()->logicalIndexAt(mouse.position().toPoint());
    if (mouse.button() != Qt::LeftButton || row < 0)
        return;
    setFocus(Qt::MouseFocusReason);
    shiftPressed_ = mouse.modifiers() & Qt::ShiftModifier;
    pressedRow_ = row;
    pressPosition_ = mouse.position().toPoint();
    if (shiftPressed_) {
        extendTo(model()->index(row, ColChannel));
        return;
    }
    // A press inside a range of rows keeps the range, which a drag moves whole.
    const auto range = selectedRowRange();
    if (!range || row < range->first || row > range->second || range->first == range->second)
        selectNumber(row);
}

bool ChannelGridView::numberDragged(const QMouseEvent& mouse) {
    if (pressedRow_ < 0 || shiftPressed_ || !(mouse.buttons() & Qt::LeftButton))
        return false;
    const QPoint at = mouse.position().toPoint();
    if (!dropLine_->isVisible() &&
        (at - pressPosition_).manhattanLength() < QApplication::startDragDistance())
        return true;
    showDropGap(dropGapAt(at.y()));
    return true;
}

void ChannelGridView::numberReleased(const QMouseEvent& mouse) {
    if (mouse.button() != Qt::LeftButton)
        return;
    const int pressed = std::exchange(pressedRow_, -1);
    const bool shift = std::exchange(shiftPressed_, false);
    if (dropLine_->isVisible()) {
        dropLine_->hide();
        if (const auto range = selectedRowRange())
            emit rowsDragged(range->first, range->second, dropGap_);
        return;
    }
    const int row = verticalHeader()->logicalIndexAt(mouse.position().toPoint());
    if (shift || row < 0)
        return;
    if (row == pressed)
        selectNumber(row);
    emit leftButtonReleased();
}

void ChannelGridView::selectNumber(int row) {
    setCurrentIndex(model()->index(row, ColChannel));
    anchorRow_ = row;
    selectRows(row, row);
}

// The gap between rows nearest to a height on the numbers; past an edge the grid scrolls on.
int ChannelGridView::dropGapAt(int y) {
    QHeaderView* numbers = verticalHeader();
    if (y < 0 || y >= numbers->viewport()->height()) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + (y < 0 ? -bar->singleStep() : bar->singleStep()));
        y = std::clamp(y, 0, numbers->viewport()->height() - 1);
    }
    const int row = numbers->logicalIndexAt(y);
    if (row < 0)
        return model()->rowCount();
    const bool lowerHalf =
        y >= numbers->sectionViewportPosition(row) + numbers->sectionSize(row) / 2;
    return lowerHalf ? row + 1 : row;
}

void ChannelGridView::showDropGap(int gap) {
    dropGap_ = gap;
    const int rows = model()->rowCount();
    const int y =
        gap < rows ? rowViewportPosition(gap) : rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    dropLine_->setGeometry(0, y - 1, viewport()->width(), 3);
    dropLine_->show();
}

std::optional<std::pair<int, int>> ChannelGridView::selectedRowRange() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    const auto [first, last] = std::minmax_element(
        rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return std::make_pair(first->row(), last->row());
}

void ChannelGridView::selectRows(int first, int last) {
    const QItemSelection rows(model()->index(first, 0),
                              model()->index(last, model()->columnCount() - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void ChannelGridView::selectAll() {
    if (model() && model()->rowCount() > 0)
        selectRows(0, model()->rowCount() - 1);
}

void ChannelGridView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    if (extendByKey(*event)) {
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit clearPressed();
        event->accept();
        return;
    }
    const QChar c = TypedCharacter(*event);
    if (c.isNull()) {
        QTableView::keyPressEvent(event);
        if (isNavigationKey(*event))
            collapseToCurrent();
        return;
    }
    // Characters never search the grid: they start an edit or are dropped.
    emit textTyped(QString(c));
    event->accept();
}

// Words of the Chinese lists come through an input method, not as key presses.
void ChannelGridView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty())
        emit textTyped(event->commitString());
    event->accept();
}

bool ChannelGridView::extendByKey(const QKeyEvent& event) {
    const QModelIndex current = currentIndex();
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier || !current.isValid())
        return false;
    QModelIndex target;
    switch (event.key()) {
    case Qt::Key_Up:
        target = moveCursor(MoveUp, Qt::NoModifier);
        break;
    case Qt::Key_Down:
        target = moveCursor(MoveDown, Qt::NoModifier);
        break;
    case Qt::Key_PageUp:
        target = moveCursor(MovePageUp, Qt::NoModifier);
        break;
    case Qt::Key_PageDown:
        target = moveCursor(MovePageDown, Qt::NoModifier);
        break;
    // A range runs from row to row: Home and End go to the first and last row.
    case Qt::Key_Home:
        target = model()->index(0, current.column());
        break;
    case Qt::Key_End:
        target = model()->index(model()->rowCount() - 1, current.column());
        break;
    default:
        return false;
    }
    if (target.isValid())
        extendTo(target);
    return true;
}

void ChannelGridView::extendTo(const QModelIndex& index) {
    extending_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    extending_ = false;
    selectRows(std::min(anchorRow_, index.row()), std::max(anchorRow_, index.row()));
}

void ChannelGridView::collapseToCurrent() {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    anchorRow_ = current.row();
    if (selectedRowRange())
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void ChannelGridView::mousePressEvent(QMouseEvent* event) {
    shiftPressed_ = event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier);
    if (shiftPressed_) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            extendTo(index);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    collapseToCurrent();
}

void ChannelGridView::mouseMoveEvent(QMouseEvent* event) {
    if (shiftPressed_ && (event->buttons() & Qt::LeftButton)) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && index != currentIndex())
            extendTo(index);
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void ChannelGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (shiftPressed_ && event->button() == Qt::LeftButton) {
        shiftPressed_ = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit leftButtonReleased();
}

// The second click of a double click is a click like the first.
void ChannelGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        mousePressEvent(event);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    collapseToCurrent();
}

void ChannelGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!extending_ && current.isValid())
        anchorRow_ = current.row();
}

} // namespace kvm2
