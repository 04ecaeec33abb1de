#include "core/channelrecord.h"

#include "core/textvalue.h"

#include <cmath>

namespace kvm2 {

bool ChannelRecord::operator==(const ChannelRecord& other) const {
    if (empty != other.empty || name != other.name)
        return false;
    if (empty)
        return true;
    return rxFreq == other.rxFreq && hasTx == other.hasTx && (!hasTx || txFreq == other.txFreq) &&
           channelStep == other.channelStep && decTone == other.decTone &&
           encTone == other.encTone && txPower == other.txPower && wide == other.wide &&
           scanAdd == other.scanAdd && beatShift == other.beatShift && bclOn == other.bclOn &&
           voxOn == other.voxOn && option == other.option;
}

namespace ChannelStep {

namespace {
// The nearest multiple of a step, a half away from zero.
double snapped(double tenHz, int step) {
    return RoundHalfAwayFromZero(tenHz / step) * step;
}
} // namespace

qint64 snapRx(double tenHz) {
    const double g5 = snapped(tenHz, Step5k);
    const double g625 = snapped(tenHz, Step6k25);
    return RoundHalfEvenToInt(std::abs(tenHz - g625) < std::abs(tenHz - g5) ? g625 : g5);
}

qint64 snapTx(double tenHz, qint64 rxTenHz) {
    return RoundHalfEvenToInt(snapped(tenHz, forRx(rxTenHz)));
}

} // namespace ChannelStep

ChannelRecord NewChannelRecord(qint64 rxTenHz) {
    ChannelRecord record;
    record.empty = false;
    record.rxFreq = record.txFreq = rxTenHz;
    record.channelStep = ChannelStep::forRx(rxTenHz);
    return record;
}

} // namespace kvm2
