#pragma once

// The image the seed writers start from: a new radio with a few channels of every kind the
// grid offers, so that the seeds take the parsers and the clone session past their first
// checks.

#include "core/channelcodec.h"
#include "core/radioimage.h"
#include "core/tonetable.h"

namespace kvm2::fuzz {

inline RadioImage SeedImage() {
    RadioImage image;
    InitImage(image);
    const struct {
        int channel;
        qint64 rx; // 10 Hz units, on the channel's raster
        qint64 tx;
        int dec;
        int enc;
        int power;
        bool wide;
        bool scan;
        const char* name;
    } channels[] = {
        {1, 14652000, 14652000, Tone::None, Tone::None, 2, true, true, "CALL"},
        {2, 14550000, 14490000, Tone::FirstCtcss + 12, Tone::FirstCtcss + 12, 1, false, true,
         "RPT-1"},
        {5, 44600625, 44600625, Tone::FirstDcs + 3, Tone::FirstInvertedDcs + 3, 0, false, false,
         "PMR 1"},
        {17, 46256250, 46756250, Tone::None, Tone::FirstCtcss, 2, true, true, "G+*_"},
        {128, 15182000, 44000000, Tone::LastCtcss, Tone::Count - 1, 2, true, false, ""},
    };
    for (const auto& c : channels) {
        ChannelRecord record = NewChannelRecord(c.rx);
        record.txFreq = c.tx;
        record.decTone = ToneAt(c.dec);
        record.encTone = ToneAt(c.enc);
        record.txPower = c.power;
        record.wide = c.wide;
        record.scanAdd = c.scan;
        record.name = QString::fromLatin1(c.name);
        EncodeChannel(image, c.channel, record);
    }
    return image;
}

} // namespace kvm2::fuzz
