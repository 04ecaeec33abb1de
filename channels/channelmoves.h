#pragma once

#include <QString>

#include <optional>

// Inserting, deleting and moving blocks of the grid's channels, the channels around them
// shifting as rows of a spreadsheet do, without widgets. Whole rows of texts move; channel
// numbers stay with their rows.

namespace kvm2 {

class ChannelTableModel;

/// Why no empty channel can be inserted, in a language: the last channel of the grid is
/// programmed and would be pushed out. Empty when one can be.
QString InsertRefusal(const ChannelTableModel& model, int language);

/// Inserts an empty channel at a channel as one undo step: it and the channels below move down
/// one. False, changing nothing, when InsertRefusal refuses.
bool InsertEmptyChannel(ChannelTableModel& model, int at);

/// Deletes channels first to last as one undo step: the channels below move up to close the
/// gap, and as many channels at the end of the grid are left empty.
void DeleteAndMoveUp(ChannelTableModel& model, int first, int last);

/// The last channel a block of channels first to last can be moved to start at.
int LastMoveTarget(const ChannelTableModel& model, int first, int last);

/// Moves channels first to last so that they start at channel target, as one undo step; the
/// channels in between shift to make room, as a cut and an insert would. False, changing
/// nothing, when target is outside 1 to LastMoveTarget or the block starts there already.
bool MoveChannelsTo(ChannelTableModel& model, int first, int last, int target);

/// The channel a block of channels first to last starts at once dropped in front of channel
/// before (the channel count + 1: after the last); none when the drop leaves it where it is.
std::optional<int> DropTarget(int first, int last, int before);

} // namespace kvm2
