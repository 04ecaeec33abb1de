#pragma once

#include "channels/channelrules.h"

#include <QString>
#include <QStringList>

#include <optional>

// The grid's spreadsheet keys over its working copy, without widgets: which entries a typed
// character offers, where Tab and Enter lead and what clearing a cell leaves.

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

/// The question asked before channels first to last are emptied, in a language; empty when
/// none of them is programmed.
QString DeleteQuestion(const ChannelTableModel& model, int first, int last, int language);

} // namespace kvm2
