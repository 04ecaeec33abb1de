#pragma once

#include "channels/channelrules.h"
#include "core/channelrecord.h"

#include <QCollator>
#include <QString>

#include <optional>
#include <utility>

// Finding channels by a frequency, a tone or a name, without widgets.

namespace kvm2 {

class ChannelTableModel;

/// What Find looks for, read from the text the user typed, as values: a frequency with its MHz
/// and as many decimals as typed ("446.0" stands for every frequency from 446.0 up to 446.1 MHz,
/// "446" for 446 up to 447 MHz), a tone (a text of the tone table in the grid's language,
/// without regard to case, or a CTCSS frequency without its tenths: "67") and a part of a name
/// (compared by QCollator without regard to case). One text can stand for more than one.
class FindQuery {
public:
    FindQuery(const QString& text, int language);

    bool isEmpty() const { return text_.isEmpty(); }
    /// True when a cell of a channel matches: its Rx or Tx the frequency, its Dec or Enc the
    /// tone, its name holding the text. Cells without a value (those of an empty channel but its
    /// name, the Tx and Enc of a channel without Tx) match nothing.
    bool matches(const ChannelRecord& record, int column) const;

private:
    bool nameHolds(const QString& name) const;

    QString text_;
    QCollator names_;
    std::optional<std::pair<qint64, qint64>> frequencies_; ///< from, up to (10 Hz)
    std::optional<SquelchTone> tone_;
};

/// A cell Find went to.
struct FindMatch {
    GridCell cell;
    bool wrapped = false; ///< past the last (first) channel it went on from the other end
};

/// The next cell after a cell (before it, backward) that matches, in reading order: channel by
/// channel, and Rx, Tx, Dec, Enc and name within one. Past the last (first) channel it goes on
/// from the first (last), so the cell it starts from comes last. None when no cell matches.
std::optional<FindMatch> FindCell(const ChannelTableModel& model, const FindQuery& query,
                                  GridCell from, bool backward, int language);

} // namespace kvm2
