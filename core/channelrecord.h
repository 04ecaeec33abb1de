#pragma once

#include "core/tonetable.h"

#include <QString>

namespace kvm2 {

constexpr int ChannelCount = 128;
constexpr int ChannelRecordSize = 14;

/// Raster units of a channel in 10 Hz: 5 kHz and 6.25 kHz.
namespace ChannelStep {
constexpr int Step5k = 500;
constexpr int Step6k25 = 625;
/// The raster the radio stores a channel with: 6.25 kHz when Rx is off the 5 kHz raster.
inline int forRx(qint64 rxTenHz) {
    return rxTenHz % Step5k != 0 ? Step6k25 : Step5k;
}
/// A receive frequency snapped to the nearer of the two rasters, a tie to the 5 kHz one.
qint64 snapRx(double tenHz);
/// A transmit frequency snapped to the raster of the channel's receive frequency.
qint64 snapTx(double tenHz, qint64 rxTenHz);
} // namespace ChannelStep

/// One memory channel in the terms of the radio, whatever language or file it came from.
struct ChannelRecord {
    bool empty = true; ///< no channel; only the name is still written
    qint64 rxFreq = 0; ///< 10 Hz units
    /// False when no transmit frequency is given: the record keeps the Tx it holds.
    bool hasTx = true;
    qint64 txFreq = 0;                     ///< 10 Hz units
    int channelStep = ChannelStep::Step5k; ///< the raster the record holds (500 or 625)
    SquelchTone decTone;
    SquelchTone encTone;
    int txPower = 2; ///< 0 low, 1 mid, 2 high
    bool wide = true;
    bool scanAdd = true;
    int beatShift = 0; ///< 0 off, 1 shift 1, 2 shift 2
    bool bclOn = false;
    bool voxOn = false;
    int option = 0; ///< 0 off, 1 compander, 2 scrambler
    QString name;

    /// Equal in everything the radio stores: the fields of an empty record other than its name,
    /// and the Tx of a record without one, do not count.
    bool operator==(const ChannelRecord& other) const;
    bool operator!=(const ChannelRecord& other) const { return !(*this == other); }
};

/// The channel the grid makes when a receive frequency is typed into an empty row: Tx = Rx,
/// no tones, high power, wide, scanned, everything else off, no name.
ChannelRecord NewChannelRecord(qint64 rxTenHz);

} // namespace kvm2
