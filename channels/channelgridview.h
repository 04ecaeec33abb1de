#pragma once

#include <QTableView>

class QLabel;
class QMouseEvent;
class QRubberBand;

#include <optional>
#include <utility>

namespace kvm2 {

/// The channel grid: a table whose channel numbers are its vertical header (the model's
/// channel-number column is hidden), whose cells are never edited by the view itself, and which
/// hands typed text, Enter, Delete and left clicks to the channel window instead of searching
/// or editing.
///
/// Plain clicks and moves select the current cell alone. Shift with a click or with Up, Down,
/// PageUp, PageDown, Home or End selects whole rows from the anchor (the row of the last plain
/// click or move) to the new current row; Select All (Ctrl+A) selects every row. A click on a
/// channel number makes the channel-number cell of its row current and selects the row; a click
/// on a column header is handed on, for sorting. Channel numbers dragged up or down move their
/// rows, the selected range of rows when the drag starts inside it: a line shows the gap they
/// go to, and the grid scrolls on past its edges.
class ChannelGridView : public QTableView {
    Q_OBJECT
public:
    /// Channel rows of the size hint: the grid's size when the window has room for it.
    static constexpr int NaturalRows = 16;

    explicit ChannelGridView(QWidget* parent = nullptr);

    /// Hides the model's channel-number column; its header names the numbers in the corner.
    void setModel(QAbstractItemModel* model) override;

    /// Sets the column widths in their designed proportions, at the smallest scale at which
    /// every column fits its texts and header in both languages (the channel numbers' width is
    /// the vertical header's); returns the scale in pixels per width unit of the proportions.
    double fitColumnsToTexts();
    /// The size that shows every column and the given number of rows of a height, with room
    /// for the vertical scroll bar when the model has more rows.
    QSize sizeForRows(int rows, int rowHeight) const;
    /// Every column and NaturalRows rows of the current row height.
    QSize sizeHint() const override;

    /// First and last row (0-based) of the selected range of whole rows; none while a single
    /// cell is selected.
    std::optional<std::pair<int, int>> selectedRowRange() const;
    /// Selects rows first to last (0-based) as whole rows; the current cell and the anchor stay.
    void selectRows(int first, int last);
    /// Selects every row as a range.
    void selectAll() override;

signals:
    /// Text was typed on the grid: a printable character (see TypedCharacter) or what an input
    /// method composed.
    void textTyped(const QString& text);
    void enterPressed();
    /// Delete or Backspace: the selection is to be cleared.
    void clearPressed();
    /// A column's header was clicked.
    void columnHeaderClicked(int column);
    /// Rows first to last (0-based) were dragged by their numbers and dropped in front of row
    /// before (the row count: after the last row).
    void rowsDragged(int first, int last, int before);
    /// The left button was released over a cell, after the view has moved its current cell;
    /// not after a Shift+click, which only extends the range.
    void leftButtonReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool viewportEvent(QEvent* event) override;

private:
    void shareRoom();
    void applyUnit(double unit);
    int naturalWidth(int column) const;
    void numberPressed(const QMouseEvent& mouse);
    bool numberDragged(const QMouseEvent& mouse);
    void numberReleased(const QMouseEvent& mouse);
    void selectNumber(int row);
    int dropGapAt(int y);
    void showDropGap(int gap);
    bool extendByKey(const QKeyEvent& event);
    void extendTo(const QModelIndex& index);
    void collapseToCurrent();
    void refreshCornerText();

    double naturalUnit_ = 0; ///< pixels per width unit at which every text fits
    double unit_ = 0;        ///< pixels per width unit now: more when the grid has room to spare
    QLabel* cornerLabel_;
    QRubberBand* dropLine_; ///< shown while channel numbers are dragged

    int anchorRow_ = 0;
    bool extending_ = false;    ///< the current cell moves with the range: the anchor stays
    bool shiftPressed_ = false; ///< the left button went down with Shift
    int pressedRow_ = -1;       ///< the row whose number the left button went down on
    QPoint pressPosition_;
    int dropGap_ = 0; ///< the row the dragged rows go in front of
};

} // namespace kvm2
