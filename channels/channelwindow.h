#pragma once

#include "core/appstate.h"

#include <QMdiSubWindow>

#include <memory>
#include <utility>

class QTableView;

namespace kvm2 {

class ChannelTableModel;

/// The channel window: the grid of all channels, its floating editors and row buttons. The
/// grid's texts are the working copy; the image changes only in commitGrid().
///
/// A close request (title-bar button, close() from code) commits, hides the window and emits
/// hiddenByUser; the window stays alive. Once prepareForExit() has been called, or while the
/// application object is being torn down, a close request really closes it.
class ChannelWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    /// Builds the window and fills it from the workspace; the grid has
    /// workspace.state.channelCount rows (1-128).
    explicit ChannelWindow(Workspace& workspace, QWidget* parent = nullptr);
    ~ChannelWindow() override;

    /// retranslate() then fillGrid(); discards uncommitted texts.
    void refreshFromImage();
    /// Window title, button captions and headers in the current language.
    void retranslate();
    /// Every row's texts decoded from the image. An editor left open is hidden and its text
    /// dropped: the image is what the grid shows afterwards.
    void fillGrid();
    /// Ends any open cell edit, then encodes every row into the image.
    void commitGrid();
    /// Ends an open cell edit (commits it); nothing when no editor is open.
    void commitEditor();
    /// Lets the next close request really close the window; the main window calls it when the
    /// program exits.
    void prepareForExit();
    /// While held, another window of the program taking the activation leaves the grid
    /// uncommitted: for dialogs whose command does not commit (a read from the radio).
    void holdDeactivationCommit(bool hold);

    /// First and last channel of the selected range of whole channels; the current channel
    /// twice when no range is selected.
    std::pair<int, int> selectedChannels() const;
    /// Selects every channel as a range.
    void selectAllChannels();
    /// Ends an open cell edit, then puts the selected channels on the clipboard.
    void copyChannels();
    /// Copies the selected channels, then empties them: one undo step.
    void cutChannels();
    /// Ends an open cell edit, then writes the clipboard's channels from the first selected
    /// channel on, asking first when they do not all fit or would replace programmed
    /// channels: one undo step, after which the pasted channels are selected.
    void pasteChannels();
    /// Ends an open cell edit, then writes the current cell's text into the current column of
    /// every selected channel, each cell by its column's rules (FillChannels): one undo step.
    void fillSelection();
    /// Ends an open cell edit, then writes the first selected channel's cell of the current
    /// column into the selected channels below it (FillDown): one undo step.
    void fillDown();
    /// Ends an open cell edit, then asks what to sort by (the current column when channels are
    /// sorted by it) and sorts the selected or all channels (SortChannels): one undo step,
    /// after which the sorted channels are selected. A click on a column header asks the same,
    /// starting at that column.
    void sortChannels();
    /// Ends an open cell edit, then inserts an empty channel at the first selected one, the
    /// channels below moving down (InsertEmptyChannel): one undo step. Refused with a message
    /// when the last channel is programmed.
    void insertEmptyChannel();
    /// Ends an open cell edit, then deletes the selected channels and closes the gap
    /// (DeleteAndMoveUp), asking first when they are programmed: one undo step.
    void deleteAndMoveUp();
    /// Ends an open cell edit, then asks which channel the selected channels are to start at and
    /// moves them there (MoveChannelsTo): one undo step, after which they are selected. Channel
    /// numbers dragged on the grid move their rows the same way.
    void moveChannelsTo();
    /// Opens the find bar below the grid, its text selected.
    void find();
    /// Goes to the next cell (previous, backward) that the find bar's text matches (FindCell),
    /// from the current cell on and round past the end; the bar says when the search went on
    /// from the other end or found nothing. Opens the bar while it holds no text.
    void findAgain(bool backward);

    ChannelTableModel* model() const;
    QTableView* grid() const;
    /// The grid's size when the window has room for it: all columns and 16 channel rows. In the
    /// main window's work area the window fills the area instead, and follows it until the
    /// user moves or resizes the window.
    QSize naturalGridSize() const;

signals:
    /// The user closed the window: it is only hidden and the menu check must go.
    void hiddenByUser();
    /// The window was shown or hidden.
    void visibilityChanged(bool visible);
    /// The current cell moved to a cell of this column.
    void currentColumnChanged(int column);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace kvm2
