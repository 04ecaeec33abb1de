#pragma once

#include <QTableView>

namespace kvm2 {

/// The channel grid: a table whose first column looks like a header, whose cells are never
/// edited by the view itself, and which hands typed characters, Enter and left clicks to the
/// channel window instead of searching or editing.
class ChannelGridView : public QTableView {
    Q_OBJECT
public:
    explicit ChannelGridView(QWidget* parent = nullptr);

signals:
    /// A printable character was typed on the grid (see TypedCharacter).
    void characterTyped(QChar c);
    void enterPressed();
    /// The left button was released over a cell, after the view has moved its current cell.
    void leftButtonReleased();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace kvm2
