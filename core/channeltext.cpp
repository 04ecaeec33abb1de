#include "core/channeltext.h"

#include "core/channelcodec.h"

#include "core/texts.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

#include <cstdlib>

namespace kvm2 {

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

ChannelTexts ChannelRecordToTexts(const ChannelRecord& rec, int language) {
    using namespace ChannelWords;
    ChannelTexts t;
    t[ColName] = rec.name;
    if (rec.empty)
        return t;
    t[ColRx] = FormatFrequency(rec.rxFreq);
    if (rec.hasTx)
        t[ColTx] = FormatFrequency(rec.txFreq);
    t[ColDec] = ToneText(ToneIndex(rec.decTone), language);
    t[ColEnc] = ToneText(ToneIndex(rec.encTone), language);
    t[ColPower] = power(rec.txPower, language);
    t[ColWide] = wide(rec.wide, language);
    t[ColScan] = yesNo(rec.scanAdd, language);
    t[ColBeatShift] = beatShift(rec.beatShift, language);
    t[ColBcl] = onOff(rec.bclOn, language);
    t[ColVox] = onOff(rec.voxOn, language);
    t[ColOption] = option(rec.option, language);
    return t;
}

ChannelRecord ChannelTextsToRecord(const ChannelTexts& t, int language) {
    const auto word = [language](TextId id) { return LoadText(id, language); };
    ChannelRecord rec;
    rec.name = t[ColName];
    if (t[ColRx].isEmpty())
        return rec;
    rec.empty = false;
    rec.rxFreq = FrequencyValue(t[ColRx]);
    rec.channelStep = ChannelStep::forRx(rec.rxFreq);
    rec.hasTx = !t[ColTx].isEmpty();
    rec.txFreq = rec.hasTx ? FrequencyValue(t[ColTx]) : 0;
    rec.decTone = ToneAt(ToneIndex(t[ColDec], language));
    rec.encTone = ToneAt(ToneIndex(t[ColEnc], language));
    rec.txPower = t[ColPower] == word(TextId::Low) ? 0 : t[ColPower] == word(TextId::High) ? 2 : 1;
    rec.wide = t[ColWide] != word(TextId::Narrow);
    rec.scanAdd = t[ColScan] != word(TextId::No);
    rec.beatShift = t[ColBeatShift] == ChannelWords::beatShift(1, language)   ? 1
                    : t[ColBeatShift] == ChannelWords::beatShift(2, language) ? 2
                                                                              : 0;
    rec.bclOn = t[ColBcl] == word(TextId::On);
    rec.voxOn = t[ColVox] == word(TextId::On);
    rec.option = t[ColOption] == word(TextId::Compand)    ? 1
                 : t[ColOption] == word(TextId::Scramble) ? 2
                                                          : 0;
    return rec;
}

ChannelTexts DecodeChannelTexts(const RadioImage& image, int n, int language) {
    ChannelTexts texts = ChannelRecordToTexts(DecodeChannel(image, n), language);
    texts[ColChannel] = QString::number(n);
    return texts;
}

void EncodeChannelTexts(RadioImage& image, int n, const ChannelTexts& texts, int language) {
    EncodeChannel(image, n, ChannelTextsToRecord(texts, language));
}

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
    ChannelTexts t = ChannelRecordToTexts(NewChannelRecord(FrequencyValue(rx)), language);
    t[ColRx] = t[ColTx] = rx;
    return t;
}

QString RoundFrequency(const QString& text, int column, const QString& rowRxText) {
    if (column != ColRx && column != ColTx)
        return text;
    const double v = NumericValue(text) * 1e5;
    return FormatFrequency(column == ColRx ? ChannelStep::snapRx(v)
                                           : ChannelStep::snapTx(v, FrequencyValue(rowRxText)));
}

} // namespace kvm2
