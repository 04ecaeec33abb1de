#pragma once

#include <Qt>

#include <optional>

// Sorting the grid's channels by a column, without widgets.

namespace kvm2 {

class ChannelTableModel;

/// What channels are sorted by: a column of the grid, compared by value.
enum class SortKey { RxFreq, TxFreq, Name, Dec, Enc, Power };

/// The keys in the order the sort dialog offers them.
inline constexpr SortKey SortKeys[] = {SortKey::RxFreq, SortKey::TxFreq, SortKey::Name,
                                       SortKey::Dec,    SortKey::Enc,    SortKey::Power};

/// The grid column a key compares.
int SortKeyColumn(SortKey key);

/// The key of a grid column; none for the columns channels are not sorted by.
std::optional<SortKey> SortKeyForColumn(int column);

/// Orders channels first to last by a key as one undo step, each row moving whole. Values are
/// compared as the radio knows them: frequencies as numbers, tones as tones (none, then CTCSS by
/// frequency, then DCS by code, normal before inverted), power from low to high, names by
/// QCollator (with numbers in names compared as numbers); descending turns that round. Channels
/// without a value for the key (no Tx for Tx and Enc, no name) follow those with one, empty
/// channels come last in either order, and channels the key holds equal keep their order.
void SortChannels(ChannelTableModel& model, int first, int last, SortKey key, Qt::SortOrder order,
                  int language);

} // namespace kvm2
