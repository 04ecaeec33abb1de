#include "core/channelcodec.h"

#include "core/tonetable.h"

#include <QtGlobal>

#include <cstdint>

namespace kvm2 {

namespace {

constexpr std::int64_t HundredKHz = 10000;

// Bytes of one channel record, read from and written back to the image.
struct RecordBytes {
    std::uint8_t b[ChannelRecordSize];

    static RecordBytes read(const RadioImage& image, int n) {
        RecordBytes r;
        const int base = ChannelAddress(n);
        for (int k = 0; k < ChannelRecordSize; ++k)
            r.b[k] = image.at(base + k);
        return r;
    }
    void write(RadioImage& image, int n) const {
        const int base = ChannelAddress(n);
        for (int k = 0; k < ChannelRecordSize; ++k)
            image.set(base + k, b[k]);
    }
};

std::uint8_t lowByte(std::int64_t v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

int stepFromCode(std::uint8_t byte9) {
    const int stepCode = byte9 >> 5;
    return (stepCode == 0 || stepCode == 2 || stepCode == 4) ? ChannelStep::Step6k25
                                                             : ChannelStep::Step5k;
}

// Tone bytes of unexpected size (from a foreign file or radio) read as no tone.
SquelchTone ctcssTone(std::uint8_t toneByte) {
    return ToneAt(toneByte <= Tone::LastCtcss - Tone::FirstCtcss ? toneByte + Tone::FirstCtcss
                                                                 : Tone::None);
}
SquelchTone dcsTone(std::uint8_t toneByte) {
    return ToneAt(toneByte < Tone::Count - Tone::FirstDcs ? toneByte + Tone::FirstDcs : Tone::None);
}

std::uint8_t toneByte(int index) {
    if (index == Tone::None)
        return 0;
    return static_cast<std::uint8_t>(Tone::isCtcss(index) ? index - Tone::FirstCtcss
                                                          : index - Tone::FirstDcs);
}

QString decodeName(const std::uint8_t* b) {
    if (b[10] == 0xFF)
        return QString();
    const int codes[NameCharset::MaxLength] = {b[10] >> 2, ((b[10] & 0x03) << 4) | (b[11] >> 4),
                                               ((b[11] & 0x0F) << 2) | (b[12] >> 6), b[12] & 0x3F,
                                               b[13] >> 2};
    QString name;
    for (int code : codes) {
        const QChar c = NameCharset::character(code);
        if (!c.isNull())
            name.append(c);
    }
    return name;
}

void encodeName(std::uint8_t* b, const QString& name) {
    if (name.isEmpty()) {
        b[10] = b[11] = b[12] = b[13] = 0xFF;
        return;
    }
    int c[NameCharset::MaxLength];
    for (int i = 0; i < NameCharset::MaxLength; ++i)
        c[i] = i < name.size() ? NameCharset::code(name.at(i)) : NameCharset::NoCharacter;
    b[10] = lowByte(c[0] * 4 + c[1] / 16);
    b[11] = lowByte((c[1] & 0x0F) * 16 + c[2] / 4);
    b[12] = lowByte((c[2] & 0x03) * 64 + c[3]);
    b[13] = lowByte(c[4] * 4);
}

// Byte 9 bits 2-0 and the encode-tone fallback for a decode tone without encode tone.
void encodeTones(std::uint8_t* b, int d, int e) {
    std::uint8_t& b9 = b[9];
    const bool dCtcss = Tone::isCtcss(d), eCtcss = Tone::isCtcss(e);
    if (d == 0 && e == 0) {
        b9 = (b9 & 0xFE) | 0x06;
    } else if (d == 0 && eCtcss) {
        b9 = b9 & 0xF8;
    } else if (d == 0) {
        b9 = (b9 & 0xFA) | 0x02;
    } else if (dCtcss && e == 0) {
        b9 = (b9 & 0xF9) | 0x01;
        e = Tone::FirstCtcss;
    } else if (e == 0) {
        b9 = (b9 & 0xFC) | 0x04;
        e = Tone::FirstCtcss;
    } else if (dCtcss && eCtcss) {
        b9 = (b9 & 0xF1) | 0x01;
    } else if (eCtcss) {
        b9 = (b9 & 0xFC) | 0x04;
    } else if (dCtcss) {
        b9 = (b9 & 0xFD) | 0x05;
    } else {
        b9 = (b9 & 0xFB) | 0x03;
    }
    b[6] = toneByte(d);
    b[7] = toneByte(e);
}

} // namespace

int ChannelAddress(int n) {
    if (n < 1 || n > ChannelCount)
        qFatal("channel %d outside 1-128", n);
    return 512 * ((n - 1) / 18) + ChannelRecordSize * ((n - 1) % 18);
}

ChannelRecord DecodeChannel(const RadioImage& image, int n) {
    const RecordBytes r = RecordBytes::read(image, n);
    const std::uint8_t* b = r.b;
    ChannelRecord rec;
    rec.channelStep = stepFromCode(b[9]);
    if (b[0] == 0xFF)
        return rec;

    rec.empty = false;
    const std::int64_t step = rec.channelStep;
    const std::int64_t rx = (b[0] * 256 + b[1]) * HundredKHz + (b[2] & 0x1F) * step;
    const std::int64_t offset = (b[3] * 256 + b[4]) * HundredKHz + (b[5] & 0x1F) * step;
    std::int64_t tx = rx;
    switch (b[5] >> 6) {
    case 2:
        tx = rx - offset;
        break;
    case 1:
        tx = rx + offset;
        break;
    default:
        break;
    }
    rec.rxFreq = rx;
    // An offset larger than Rx (never written by this program) shows as 0 for the user to fix.
    rec.txFreq = tx < 0 ? 0 : tx;

    switch (b[9] & 0x07) {
    case 0:
        rec.encTone = ctcssTone(b[7]);
        break;
    case 1:
        rec.decTone = ctcssTone(b[6]);
        rec.encTone = ctcssTone(b[7]);
        break;
    case 2:
        rec.encTone = dcsTone(b[7]);
        break;
    case 3:
        rec.decTone = dcsTone(b[6]);
        rec.encTone = dcsTone(b[7]);
        break;
    case 4:
        rec.decTone = dcsTone(b[6]);
        rec.encTone = ctcssTone(b[7]);
        break;
    case 5:
        rec.decTone = ctcssTone(b[6]);
        rec.encTone = dcsTone(b[7]);
        break;
    default:
        break;
    }

    rec.voxOn = !(b[2] & 0x80);
    rec.wide = b[2] & 0x40;
    rec.scanAdd = b[2] & 0x20;
    const int option = b[8] >> 6;
    rec.option = (option == 1 || option == 2) ? option : 0;
    rec.beatShift = !(b[8] & 0x20) ? 1 : !(b[8] & 0x08) ? 2 : 0;
    rec.bclOn = !(b[8] & 0x10);
    rec.txPower = qMin(b[8] & 0x03, 2);
    rec.name = decodeName(b);
    return rec;
}

void EncodeChannel(RadioImage& image, int n, const ChannelRecord& rec) {
    RecordBytes r = RecordBytes::read(image, n);
    std::uint8_t* b = r.b;

    if (rec.empty) {
        for (std::uint8_t& byte : r.b)
            byte = 0xFF;
    } else {
        const std::int64_t rx = rec.rxFreq;
        const std::int64_t step = ChannelStep::forRx(rx);
        b[9] = (b[9] & 0x0F) | (step == ChannelStep::Step6k25 ? 0x40 : 0x60);
        const std::int64_t count = rx / HundredKHz;
        b[0] = lowByte(count / 256);
        b[1] = lowByte(count % 256);
        b[2] = (b[2] & 0xE0) | ((rx % HundredKHz) / step & 0x1F);

        // Without a Tx the Tx bytes stay: the record bytes have no form for "no transmit".
        if (rec.hasTx) {
            std::int64_t o = rec.txFreq - rx;
            if (o == 0) {
                b[5] |= 0xC0;
                b[3] = 0x00;
                b[4] = 0x0A;
            } else {
                if (o > 0) {
                    b[5] = (b[5] & 0x3F) | 0x40;
                } else {
                    b[5] = (b[5] & 0x3F) | 0x80;
                    o = -o;
                }
                const std::int64_t offsetCount = o / HundredKHz;
                b[3] = lowByte(offsetCount / 256);
                b[4] = lowByte(offsetCount % 256);
            }
            b[5] = (b[5] & 0xE0) | ((o % HundredKHz) / step & 0x1F);
        }

        encodeTones(b, ToneIndex(rec.decTone), ToneIndex(rec.encTone));

        b[2] = rec.voxOn ? (b[2] & 0x7F) : (b[2] | 0x80);
        b[2] = rec.wide ? (b[2] | 0x40) : (b[2] & 0xBF);
        b[2] = rec.scanAdd ? (b[2] | 0x20) : (b[2] & 0xDF);

        // Off is written as 3, the value the radio itself writes.
        const std::uint8_t option = rec.option == 1 || rec.option == 2 ? rec.option : 3;
        b[8] = (b[8] & 0x3F) | (option << 6);
        if (rec.beatShift == 1)
            b[8] &= 0xDF;
        else if (rec.beatShift == 2)
            b[8] = (b[8] | 0x20) & 0xF7;
        else
            b[8] |= 0x28;
        b[8] = rec.bclOn ? (b[8] & 0xEF) : (b[8] | 0x10);
        const std::uint8_t power = rec.txPower == 0 || rec.txPower == 2 ? rec.txPower : 1;
        b[8] = (b[8] & 0xFC) | power;
    }

    encodeName(b, rec.name);
    r.write(image, n);
}

} // namespace kvm2
