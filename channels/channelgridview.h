#pragma once

#include <QTableView>

#include <optional>
#include <utility>

namespace kvm2 {

/// The channel grid: a table whose first column looks like a header, whose cells are never
/// edited by the view itself, and which hands typed characters, Enter and left clicks to the
/// channel window instead of searching or editing.
///
/// Plain clicks and moves select the current cell alone. Shift with a click or with Up, Down,
/// PageUp, PageDown, Home or End selects whole rows from the anchor (the row of the last plain
/// click or move) to the new current row; Select All (Ctrl+A) selects every row.
class ChannelGridView : public QTableView {
    Q_OBJECT
public:
    explicit ChannelGridView(QWidget* parent = nullptr);

    /// Sets the column widths in their designed proportions, at the smallest scale at which
    /// every column fits its texts and header in both languages; returns the scale in pixels
    /// per width unit of the column proportions.
    double fitColumnsToTexts();
    /// The size that shows every column and the given number of rows of a height, with room
    /// for the vertical scroll bar when the model has more rows.
    QSize sizeForRows(int rows, int rowHeight) const;

    /// First and last row (0-based) of the selected range of whole rows; none while a single
    /// cell is selected.
    std::optional<std::pair<int, int>> selectedRowRange() const;
    /// Selects rows first to last (0-based) as whole rows; the current cell and the anchor stay.
    void selectRows(int first, int last);
    /// Selects every row as a range.
    void selectAll() override;

signals:
    /// A printable character was typed on the grid (see TypedCharacter).
    void characterTyped(QChar c);
    void enterPressed();
    /// The left button was released over a cell, after the view has moved its current cell;
    /// not after a Shift+click, which only extends the range.
    void leftButtonReleased();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool extendByKey(const QKeyEvent& event);
    void extendTo(const QModelIndex& index);
    void collapseToCurrent();

    int anchorRow_ = 0;
    bool extending_ = false;    ///< the current cell moves with the range: the anchor stays
    bool shiftPressed_ = false; ///< the left button went down with Shift
};

} // namespace kvm2
