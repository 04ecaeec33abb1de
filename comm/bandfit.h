#pragma once

#include "core/channelcodec.h"
#include "core/radioimage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kvm2 {

/// Band limits in an access-code answer count 100 kHz.
constexpr int BandLimitUnitsPerMHz = 10;

/// The receive and transmit frequency texts of the channel grid, rows 1-128 at index 0-127.
struct GridFrequencies {
    std::array<QString, ChannelCount> rx;
    std::array<QString, ChannelCount> tx;
};

/// The frequency texts the channel grid shows for an image's channels.
GridFrequencies ImageFrequencies(const RadioImage& image);
/// The data a write sends: the image, with 0x00 at 0xE91 (VFO mode) when every grid row's
/// receive frequency is empty.
RadioImage BuildTransferCopy(const RadioImage& image,
                             const std::array<QString, ChannelCount>& rxTexts);
/// Fits a transfer copy to the band limits of the radio's access-code answer (100 kHz units),
/// comparing whole MHz of the grid's texts: a channel received outside is erased, one that
/// transmits outside is set to transmit on its receive frequency.
/// The channels it changed, for the message after the write: programmed channels sent empty
/// and channels set to transmit on their receive frequency, in ascending order.
struct BandFit {
    int lower = 0; ///< the band the data was fitted to, 100 kHz units
    int upper = 0;
    QList<int> sentEmpty;
    QList<int> transmitOnReceive;
};
BandFit FitTransferCopyToBand(RadioImage& copy, const GridFrequencies& grid, int lower, int upper);
/// What a completed write tells the user about the channels fitting changed: a line for those
/// sent empty, one for those sent to transmit on their receive frequency; none when nothing
/// was changed.
QStringList BandFitMessages(const BandFit& fit, int language);
/// Whether band limits (100 kHz units) from an access-code answer can be a radio's: both within
/// LowestBandMHz-HighestBandMHz and the lower below the upper. A write fits its data to no
/// others.
bool PlausibleBandLimits(int lower, int upper);
/// A band limit (100 kHz units) in MHz for messages: "400.0".
QString BandLimitText(int limit);

} // namespace kvm2
