#pragma once

#include "channels/channelrules.h"

#include <QObject>
#include <QStringList>

#include <array>

class QAbstractScrollArea;
class QComboBox;
class QKeyEvent;
class QRect;

namespace kvm2 {

/// The floating lists of the grid's list cells: one list each for the tones, two words and three
/// words (cellList0-2), laid over the cell being edited on the grid's viewport. A list opened on
/// a cell offers every entry of its column; one opened by typing offers, its popup open, only
/// the entries that start with what has been typed, and each further character narrows them
/// (Backspace widens them again). It says how the user ended it; the channel window commits and
/// moves.
class CellListEditor : public QObject {
    Q_OBJECT
public:
    /// The key that ended a list with its entry taken.
    enum class Ending {
        Enter,   ///< Enter or Return
        Tab,     ///< Tab
        Backtab, ///< Shift+Tab
        Fill     ///< Ctrl+Enter: the entry goes into every selected cell of the column
    };

    /// The lists live on the grid's viewport, so they scroll with the cell they cover. The owner
    /// must go before the grid does: the lists still send events while they are destroyed.
    CellListEditor(QAbstractScrollArea* grid, QObject* owner);

    /// The height a list needs, for the grid's rows.
    int heightHint() const;

    /// Opens the list of a kind over a cell with the column's entries, at the text's entry
    /// (ListEntry); a text that is no entry leaves the entry the list had.
    void open(CellEditor kind, int column, const QRect& cellRect, const QString& text,
              int language);
    /// Opens the list of a kind over a cell with the entries of the column that start with the
    /// typed text (TypedListEntries: at least one does), at the first of them, its popup open.
    void openTyped(CellEditor kind, int column, const QRect& cellRect, const QString& typed,
                   int language);
    bool isOpen() const { return openList_ != nullptr; }
    /// True while the open list was opened by typing.
    bool isTyped() const { return typed_; }
    /// The entry the open list is at.
    QString entry() const;
    /// Hides the open list; the focus, where it held it, goes to the grid first.
    void close();

signals:
    /// A key took the entry.
    void ended(CellListEditor::Ending ending);
    /// Escape: the cell keeps its text.
    void cancelled();
    /// The focus went elsewhere (a click on another cell, another widget): the entry is taken.
    void focusLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* list(CellEditor kind) const;
    void place(QComboBox* list, const QRect& cellRect);
    void offer(const QStringList& entries);
    void narrowTo(const QString& typed);
    bool filterKey(QKeyEvent* event);

    QAbstractScrollArea* grid_;
    std::array<QComboBox*, 3> lists_;
    QComboBox* openList_ = nullptr;
    QStringList columnEntries_; ///< every entry of the open list's column
    QString typedText_;         ///< what has been typed into the open list
    bool typed_ = false;
};

} // namespace kvm2
