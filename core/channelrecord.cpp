#include "core/channelrecord.h"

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

ChannelRecord NewChannelRecord(qint64 rxTenHz) {
    ChannelRecord record;
    record.empty = false;
    record.rxFreq = record.txFreq = rxTenHz;
    record.channelStep = ChannelStep::forRx(rxTenHz);
    return record;
}

} // namespace kvm2
