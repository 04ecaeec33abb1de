#pragma once

// The image the seed writers start from: a new radio with a few channels of every kind the
// grid offers, so that the seeds take the parsers and the clone session past their first
// checks.

#include "core/channelcodec.h"
#include "core/radioimage.h"
#include "core/texts.h"
#include "core/tonetable.h"

namespace kvm2::fuzz {

inline RadioImage SeedImage() {
    RadioImage image;
    InitImage(image);
    const struct {
        int channel;
        const char* rx;
        const char* tx;
        int dec;
        int enc;
        int power;
        bool wide;
        bool scan;
        const char* name;
    } channels[] = {
        {1, "146.52", "146.52", Tone::None, Tone::None, 2, true, true, "CALL"},
        {2, "145.5", "144.9", Tone::FirstCtcss + 12, Tone::FirstCtcss + 12, 1, false, true,
         "RPT-1"},
        {5, "446.00625", "446.00625", Tone::FirstDcs + 3, Tone::FirstInvertedDcs + 3, 0, false,
         false, "PMR 1"},
        {17, "462.5625", "467.5625", Tone::None, Tone::FirstCtcss, 2, true, true, "G+*_"},
        {128, "151.82", "440", Tone::LastCtcss, Tone::Count - 1, 2, true, false, ""},
    };
    for (const auto& c : channels) {
        const QString rx = RoundFrequency(QString::fromLatin1(c.rx), ColRx, QString());
        ChannelTexts texts = NewChannelTexts(rx, English);
        texts[ColTx] = RoundFrequency(QString::fromLatin1(c.tx), ColTx, rx);
        texts[ColDec] = ToneText(c.dec, English);
        texts[ColEnc] = ToneText(c.enc, English);
        texts[ColPower] = ChannelWords::power(c.power, English);
        texts[ColWide] = ChannelWords::wide(c.wide, English);
        texts[ColScan] = ChannelWords::yesNo(c.scan, English);
        texts[ColName] = QString::fromLatin1(c.name);
        EncodeChannel(image, c.channel, texts, English);
    }
    return image;
}

} // namespace kvm2::fuzz
