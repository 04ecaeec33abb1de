#pragma once

#include "batch/batchinput.h"
#include "core/appstate.h"

#include <QString>

namespace kvm2 {

class ChannelTableModel;
class UniformRandom;

/// The Rx text of the channel grid's current row, empty when the current row is no channel.
QString CurrentRowRxText(const AppState& state, const ChannelTableModel& grid);

/// Writes every column of channels first to last in the grid; the image follows at the grid's
/// next commit. Random tones come from the given generator, the decode draw of a channel before
/// its encode draw.
void ApplyBatch(const BatchParameters& parameters, const AppState& state, ChannelTableModel& grid,
                UniformRandom& random);

} // namespace kvm2
