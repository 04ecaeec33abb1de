#include "batch/batchinput.h"

#include "core/channeltext.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

namespace kvm2 {

namespace {

constexpr double StepLimitKHz = 1000;
constexpr int IntervalLimit = 20;
constexpr double KHzPerMHz = 1000;
constexpr qint64 TenHzPerMHz = 100000;
// Offsets stay 5 kHz below the limit, in 10 Hz units.
constexpr qint64 OffsetMargin = 500;
// A channel number is held in a byte.
constexpr qint64 HighestChannelNumber = 255;

qint64 WholeValue(const QString& text) {
    return RoundHalfEvenToInt(NumericValue(text));
}

int ChannelNumber(const QString& text) {
    return int(qBound(qint64(0), WholeValue(text), HighestChannelNumber));
}

QString RoundAtCell(const QString& text, const AppState& state, const QString& rowRxText) {
    return RoundFrequency(text, state.currentCol, rowRxText);
}

} // namespace

QString SevenDigitText(float value) {
    return QString::number(double(value), 'g', 7);
}

QString WholeMHzText(int mhz) {
    return FormatFrequency(mhz * TenHzPerMHz);
}

bool IsCountedField(BatchField field) {
    return field == BatchField::Range || field == BatchField::Interval;
}

QString WholeNumberText(const QString& text) {
    return QString::number(WholeValue(text));
}

bool BatchFieldTakesKey(BatchField field, const QString& text, bool replacesSelection,
                        int channelCount) {
    // A box at its limit still takes a key; the change rule brings the text back to the limit.
    const double value = NumericValue(text);
    switch (field) {
    case BatchField::Range:
        return value <= channelCount;
    case BatchField::Start:
    case BatchField::Offset:
        return true;
    case BatchField::Step:
        return value <= StepLimitKHz;
    case BatchField::Interval:
        return value <= IntervalLimit;
    case BatchField::Name:
        return text.size() < NameCharset::MaxLength || replacesSelection;
    }
    return false;
}

QString CountedStepText(BatchField field, const QString& text, int delta, int channelCount) {
    const bool range = field == BatchField::Range;
    const qint64 lowest = range ? 1 : 0;
    const qint64 highest = range ? channelCount : IntervalLimit;
    qint64 value = WholeValue(text) + delta;
    if (value < lowest)
        value = highest;
    else if (value > highest)
        value = lowest;
    return QString::number(value);
}

QString BatchTextWhileTyping(BatchField field, const QString& text, int channelCount) {
    switch (field) {
    case BatchField::Range:
        // An emptied box stays empty so that a new number can be typed.
        if (text.isEmpty())
            return text;
        return QString::number(qMin(WholeValue(text), qint64(channelCount)));
    case BatchField::Step:
        return NumericValue(text) > StepLimitKHz ? QString::number(StepLimitKHz) : text;
    case BatchField::Interval:
        return NumericValue(text) > IntervalLimit ? QString::number(IntervalLimit) : text;
    case BatchField::Start:
    case BatchField::Offset:
    case BatchField::Name:
        break;
    }
    return text;
}

BatchRangeTexts CheckBatchRange(const BatchRangeTexts& texts, bool leftFirst, int channelCount) {
    qint64 value = WholeValue(leftFirst ? texts.first : texts.last);
    if (value == 0)
        value = 1;
    value = qMin(value, qint64(channelCount));
    const QString text = QString::number(value);
    BatchRangeTexts out = texts;
    if (leftFirst) {
        out.first = text;
        if (WholeValue(texts.last) < value)
            out.last = text;
    } else {
        out.last = text;
        if (WholeValue(texts.first) > value)
            out.first = text;
    }
    return out;
}

CheckedBatchText CheckStartText(const QString& text, const AppState& state,
                                const QString& rowRxText) {
    const double mhz = NumericValue(text);
    if (mhz > state.bandUpperMHz)
        return {WholeMHzText(state.bandUpperMHz), BatchInputError::OutOfRange};
    if (mhz < state.bandLowerMHz)
        return {WholeMHzText(state.bandLowerMHz), BatchInputError::OutOfRange};
    return {RoundAtCell(text, state, rowRxText)};
}

CheckedBatchText CheckOffsetText(const QString& text, const AppState& state,
                                 const QString& rowRxText) {
    if (NumericValue(text) >= state.offsetLimitMHz)
        return {FormatFrequency(state.offsetLimitMHz * TenHzPerMHz - OffsetMargin),
                BatchInputError::OutOfRange};
    return {RoundAtCell(text, state, rowRxText)};
}

// A step is a frequency difference: it takes the raster of a frequency, in MHz and in single
// precision like the frequencies the batch computes.
QString CheckStepText(const QString& text, const AppState& state, const QString& rowRxText) {
    const double kHz = qMin(NumericValue(text), StepLimitKHz);
    const QString mhz = SevenDigitText(float(kHz / KHzPerMHz));
    const double rounded = NumericValue(RoundAtCell(mhz, state, rowRxText)) * KHzPerMHz;
    return SevenDigitText(float(rounded));
}

QString CheckIntervalText(const QString& text) {
    return QString::number(qMin(WholeValue(text), qint64(IntervalLimit)));
}

BatchParameters BatchParametersFromTexts(const BatchTexts& texts) {
    BatchParameters p;
    p.first = ChannelNumber(texts.range.first);
    p.last = ChannelNumber(texts.range.last);
    p.rxStartText = texts.rxStart;
    p.rxStepKHz = NumericValue(texts.rxStep);
    p.offsetMHz = NumericValue(texts.offset);
    p.txStartText = texts.txStart;
    p.txStepKHz = NumericValue(texts.txStep);
    p.decodeInterval = int(WholeValue(texts.decodeInterval));
    p.encodeInterval = int(WholeValue(texts.encodeInterval));
    p.name = texts.name;
    return p;
}

} // namespace kvm2
