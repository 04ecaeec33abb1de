#pragma once

#include "channels/channelrules.h"
#include "core/appstate.h"

#include <QString>
#include <QStringList>

#include <optional>

// The grid's spreadsheet keys over its working copy, without widgets: which entries a typed
// character offers, where Tab and Enter lead, what clearing a cell leaves and what filling a
// column writes.

namespace kvm2 {

class ChannelTableModel;

/// The entries of a list that start with typed text, compared without case, in list order.
QStringList EntriesStartingWith(const QStringList& entries, const QString& typed);

/// The entries a text typed on a list cell offers: those of the cell's list that start with it.
/// Empty when the cell opens no list (the channel number, a frequency or name cell, an Enc
/// without Tx), when the channel is empty (it takes an Rx first) or when no entry starts so.
QStringList TypedListEntries(const ChannelTableModel& model, int channel, int column,
                             const QString& typed, int language);

/// The cell Tab (or Shift+Tab, backward) leads to from an editor: the next (previous) column,
/// from the name on to the next channel's Rx and from the Rx back to the previous channel's
/// name; none past the first or last cell of the grid.
std::optional<GridCell> CellAfterTab(const ChannelTableModel& model, int channel, int column,
                                     bool backward);

/// The same column of the next channel, where Enter leads from a list opened by typing; none
/// from the last channel.
std::optional<GridCell> CellBelow(const ChannelTableModel& model, int channel, int column);

/// Clears one cell as one undo step: a cleared Rx empties the channel as CH Del does, a cleared
/// name is empty, and the other cells of a programmed channel take the value a new channel has
/// (NewChannelTexts with its Rx); an empty channel's other cells and the Enc of a channel
/// without Tx hold nothing to clear.
void ClearCell(ChannelTableModel& model, int channel, int column, int language);

/// Writes a text into the cells of a column of channels first to last as one undo step, each
/// through its column's rules: a frequency or a name as typed (CommitTypedText), a list entry as
/// chosen (CommitListEntry). A cell that takes no such text keeps its own: the list cells and
/// the Tx of an empty channel, the Enc of a channel without Tx, a list cell given a text that is
/// no entry of its list, the channel number. True when the out-of-range warning is due.
bool FillChannels(ChannelTableModel& model, const AppState& state, int first, int last, int column,
                  const QString& text);

/// Writes the cell of the first channel into the same column of the channels after it up to
/// last, by the column's rules as FillChannels does, as one undo step. True when the
/// out-of-range warning is due.
bool FillDown(ChannelTableModel& model, const AppState& state, int first, int last, int column);

/// The question asked before channels first to last are emptied, in a language; empty when
/// none of them is programmed.
QString DeleteQuestion(const ChannelTableModel& model, int first, int last, int language);

} // namespace kvm2
