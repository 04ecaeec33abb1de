#include "core/channelcodec.h"

#include "core/texts.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <cstdlib>

namespace kvm2 {

namespace {

constexpr int Step5k = 500;
constexpr int Step6k25 = 625;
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
    return (stepCode == 0 || stepCode == 2 || stepCode == 4) ? Step6k25 : Step5k;
}

// Tone bytes of unexpected size (from a foreign file or radio) read as no tone.
int ctcssIndex(std::uint8_t toneByte) {
    return toneByte <= Tone::LastCtcss - Tone::FirstCtcss ? toneByte + Tone::FirstCtcss
                                                          : Tone::None;
}
int dcsIndex(std::uint8_t toneByte) {
    return toneByte < Tone::Count - Tone::FirstDcs ? toneByte + Tone::FirstDcs : Tone::None;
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

QString FormatFrequency(qint64 tenHz) {
    const qint64 magnitude = std::llabs(tenHz);
    return QStringLiteral("%1%2.%3")
        .arg(tenHz < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100000)
        .arg(magnitude % 100000, 5, 10, QLatin1Char('0'));
}

qint64 FrequencyValue(const QString& text) {
    return RoundHalfEvenToInt(NumericValue(text) * 1e5);
}

namespace ChannelWords {
QString power(int level, int language) {
    return LoadText(level == 0 ? TextId::Low : level == 1 ? TextId::Mid : TextId::High, language);
}
QString wide(bool wide, int language) {
    return LoadText(wide ? TextId::Wide : TextId::Narrow, language);
}
QString yesNo(bool yes, int language) {
    return LoadText(yes ? TextId::Yes : TextId::No, language);
}
QString onOff(bool on, int language) {
    return LoadText(on ? TextId::On : TextId::Off, language);
}
QString beatShift(int shift, int language) {
    if (shift == 1 || shift == 2)
        return LoadText(TextId::BeatShift, language) + QString::number(shift);
    return LoadText(TextId::Off, language);
}
QString option(int option, int language) {
    return LoadText(option == 1   ? TextId::Compand
                    : option == 2 ? TextId::Scramble
                                  : TextId::Off,
                    language);
}

QStringList listEntries(int column, int language) {
    switch (column) {
    case ColPower:
        return {power(2, language), power(1, language), power(0, language)};
    case ColWide:
        return {wide(true, language), wide(false, language)};
    case ColScan:
        return {yesNo(false, language), yesNo(true, language)};
    case ColBeatShift:
        return {beatShift(0, language), beatShift(1, language), beatShift(2, language)};
    case ColBcl:
    case ColVox:
        return {onOff(false, language), onOff(true, language)};
    case ColOption:
        return {option(0, language), option(1, language), option(2, language)};
    default:
        return {};
    }
}
} // namespace ChannelWords

ChannelTexts TranslateChannelTexts(const ChannelTexts& texts, int from, int to) {
    if (from == to)
        return texts;
    ChannelTexts out = texts;
    for (int c : {ColDec, ColEnc})
        if (texts[c] == ToneText(Tone::None, from))
            out[c] = ToneText(Tone::None, to);
    for (int c = ColPower; c <= ColOption; ++c) {
        const qsizetype word = ChannelWords::listEntries(c, from).indexOf(texts[c]);
        if (word >= 0)
            out[c] = ChannelWords::listEntries(c, to).at(word);
    }
    return out;
}

ChannelTexts NewChannelTexts(const QString& rx, int language) {
    using namespace ChannelWords;
    ChannelTexts t;
    t[ColRx] = t[ColTx] = rx;
    t[ColDec] = t[ColEnc] = ToneText(Tone::None, language);
    t[ColPower] = power(2, language);
    t[ColWide] = wide(true, language);
    t[ColScan] = yesNo(true, language);
    t[ColBeatShift] = beatShift(0, language);
    t[ColBcl] = t[ColVox] = onOff(false, language);
    t[ColOption] = option(0, language);
    return t;
}

DecodedChannel DecodeChannel(const RadioImage& image, int n, int language) {
    DecodedChannel out;
    out.texts[ColChannel] = QString::number(n);
    const RecordBytes r = RecordBytes::read(image, n);
    const std::uint8_t* b = r.b;
    ChannelRecord& rec = out.record;
    rec.channelStep = static_cast<std::uint16_t>(stepFromCode(b[9]));
    if (b[0] == 0xFF)
        return out;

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
    rec.rxFreq = static_cast<std::uint32_t>(rx);
    // An offset larger than Rx (never written by this program) shows as 0 for the user to fix.
    rec.txFreq = static_cast<std::uint32_t>(tx < 0 ? 0 : tx);

    switch (b[9] & 0x07) {
    case 0:
        rec.encTone = ctcssIndex(b[7]);
        break;
    case 1:
        rec.decTone = ctcssIndex(b[6]);
        rec.encTone = ctcssIndex(b[7]);
        break;
    case 2:
        rec.encTone = dcsIndex(b[7]);
        break;
    case 3:
        rec.decTone = dcsIndex(b[6]);
        rec.encTone = dcsIndex(b[7]);
        break;
    case 4:
        rec.decTone = dcsIndex(b[6]);
        rec.encTone = ctcssIndex(b[7]);
        break;
    case 5:
        rec.decTone = ctcssIndex(b[6]);
        rec.encTone = dcsIndex(b[7]);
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

    ChannelTexts& t = out.texts;
    t[ColRx] = FormatFrequency(rec.rxFreq);
    t[ColTx] = FormatFrequency(rec.txFreq);
    t[ColDec] = ToneText(rec.decTone, language);
    t[ColEnc] = ToneText(rec.encTone, language);
    t[ColPower] = ChannelWords::power(rec.txPower, language);
    t[ColWide] = ChannelWords::wide(rec.wide, language);
    t[ColScan] = ChannelWords::yesNo(rec.scanAdd, language);
    t[ColBeatShift] = ChannelWords::beatShift(rec.beatShift, language);
    t[ColBcl] = ChannelWords::onOff(rec.bclOn, language);
    t[ColVox] = ChannelWords::onOff(rec.voxOn, language);
    t[ColOption] = ChannelWords::option(rec.option, language);
    t[ColName] = rec.name;
    return out;
}

void EncodeChannel(RadioImage& image, int n, const ChannelTexts& t, int language) {
    RecordBytes r = RecordBytes::read(image, n);
    std::uint8_t* b = r.b;
    const auto word = [language](TextId id) { return LoadText(id, language); };

    if (t[ColRx].isEmpty()) {
        for (std::uint8_t& byte : r.b)
            byte = 0xFF;
    } else {
        const std::int64_t rx = FrequencyValue(t[ColRx]);
        std::int64_t step;
        if (rx % Step5k != 0) {
            step = Step6k25;
            b[9] = (b[9] & 0x0F) | 0x40;
        } else {
            step = Step5k;
            b[9] = (b[9] & 0x0F) | 0x60;
        }
        const std::int64_t count = rx / HundredKHz;
        b[0] = lowByte(count / 256);
        b[1] = lowByte(count % 256);
        b[2] = (b[2] & 0xE0) | ((rx % HundredKHz) / step & 0x1F);

        // An empty Tx text keeps the Tx bytes: the record has no form for "no transmit".
        if (!t[ColTx].isEmpty()) {
            std::int64_t o = FrequencyValue(t[ColTx]) - rx;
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

        encodeTones(b, ToneIndex(t[ColDec], language), ToneIndex(t[ColEnc], language));

        b[2] = t[ColVox] == word(TextId::On) ? (b[2] & 0x7F) : (b[2] | 0x80);
        b[2] = t[ColWide] == word(TextId::Narrow) ? (b[2] & 0xBF) : (b[2] | 0x40);
        b[2] = t[ColScan] == word(TextId::No) ? (b[2] & 0xDF) : (b[2] | 0x20);

        const std::uint8_t option = t[ColOption] == word(TextId::Compand)    ? 1
                                    : t[ColOption] == word(TextId::Scramble) ? 2
                                                                             : 3;
        b[8] = (b[8] & 0x3F) | (option << 6);
        if (t[ColBeatShift] == ChannelWords::beatShift(1, language))
            b[8] &= 0xDF;
        else if (t[ColBeatShift] == ChannelWords::beatShift(2, language))
            b[8] = (b[8] | 0x20) & 0xF7;
        else
            b[8] |= 0x28;
        b[8] = t[ColBcl] == word(TextId::On) ? (b[8] & 0xEF) : (b[8] | 0x10);
        const std::uint8_t power = t[ColPower] == word(TextId::Low)    ? 0
                                   : t[ColPower] == word(TextId::High) ? 2
                                                                       : 1;
        b[8] = (b[8] & 0xFC) | power;
    }

    encodeName(b, t[ColName]);
    r.write(image, n);
}

QString RoundFrequency(const QString& text, int column, const QString& rowRxText) {
    if (column != ColRx && column != ColTx)
        return text;
    const double v = NumericValue(text) * 1e5;
    const double g5 = RoundHalfAwayFromZero(v / Step5k) * Step5k;
    const double g625 = RoundHalfAwayFromZero(v / Step6k25) * Step6k25;
    double g;
    if (column == ColRx)
        g = std::abs(v - g625) < std::abs(v - g5) ? g625 : g5;
    else
        g = FrequencyValue(rowRxText) % Step5k != 0 ? g625 : g5;
    return FormatFrequency(RoundHalfEvenToInt(g));
}

} // namespace kvm2
