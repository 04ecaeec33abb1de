#include "batch/batchapply.h"

#include "batch/uniformrandom.h"
#include "channels/channelmodel.h"
#include "core/channeltext.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

namespace kvm2 {

namespace {

// Drawing and stepping reach list positions 0-260 only; the last four DCS codes can only be a
// start tone.
constexpr int HighestBatchTone = 260;
constexpr double KHzPerMHz = 1000;

float SingleValue(const QString& text) {
    return float(NumericValue(text));
}

float Direction(bool ascending) {
    return ascending ? 1.0f : -1.0f;
}

// A frequency past one edge of the band continues from the other edge.
float WrapIntoBand(float mhz, const AppState& state) {
    if (mhz > state.bandUpperMHz)
        return float(state.bandLowerMHz);
    if (mhz < state.bandLowerMHz)
        return float(state.bandUpperMHz);
    return mhz;
}

int StepTone(int index, bool ascending, int interval) {
    index += (ascending ? 1 : -1) * interval;
    if (index > HighestBatchTone)
        return Tone::None;
    if (index < 0)
        return HighestBatchTone;
    return index;
}

int DrawTone(UniformRandom& random) {
    // In double: r * 261 rounded to float could reach 261 for r just below 1.
    return int(double(random.next()) * (HighestBatchTone + 1));
}

QString GridFrequencyText(const QString& text) {
    return FormatFrequency(FrequencyValue(text));
}

// RoundFrequency as the grid's current cell selects it, the cell's column picking the raster.
QString RoundAtCurrentCell(const QString& text, const AppState& state,
                           const ChannelTableModel& grid) {
    return RoundFrequency(text, state.currentCol, CurrentRowRxText(state, grid));
}

} // namespace

QString CurrentRowRxText(const AppState& state, const ChannelTableModel& grid) {
    const int row = state.currentRow;
    return row >= 1 && row <= grid.channelCount() ? grid.text(row, ColRx) : QString();
}

void ApplyBatch(const BatchParameters& p, const AppState& state, ChannelTableModel& grid,
                UniformRandom& random) {
    const int language = state.languageIndex;
    const ChannelChange step(grid, {TextId::BatchEditOfChannels, p.first, p.last});
    // Cells are written one by one, in column order: rounding in the Tx column reads the Rx
    // text of the current row, which may be a row this batch has just written.
    const auto write = [&grid](int channel, int column, const QString& text) {
        if (channel >= 1 && channel <= grid.channelCount())
            grid.setText(channel, column, text);
    };
    const auto wrappedText = [&](float mhz) {
        return RoundAtCurrentCell(SevenDigitText(WrapIntoBand(mhz, state)), state, grid);
    };

    const float rxStep = float(p.rxStepKHz / KHzPerMHz);
    const float txStep = float(p.txStepKHz / KHzPerMHz);
    const float offset = float(p.offsetMHz);
    const QString bcl = ChannelWords::onOff(p.bcl == ChannelWords::yesNo(true, language), language);
    const QString vox = ChannelWords::onOff(p.vox == ChannelWords::yesNo(true, language), language);

    QString rxText = p.rxStartText;
    float rx = SingleValue(rxText);
    QString txText = p.txStartText;
    float tx = SingleValue(txText);
    int decode = p.decodeIndex;
    int encode = p.encodeIndex;

    for (int k = 0; k <= p.last - p.first; ++k) {
        const int channel = p.first + k;
        const bool stepped = k > 0;

        if (stepped) {
            rxText = wrappedText(rx + Direction(p.rxAscending) * rxStep);
            rx = SingleValue(rxText);
        }
        write(channel, ColRx, GridFrequencyText(rxText));

        switch (p.txMode) {
        case BatchTxMode::Default:
            txText = rxText;
            break;
        case BatchTxMode::Offset:
            txText = wrappedText(rx + Direction(p.offsetPlus) * offset);
            break;
        case BatchTxMode::OwnStart:
            if (stepped) {
                txText = wrappedText(tx + Direction(p.txAscending) * txStep);
                tx = SingleValue(txText);
            }
            break;
        }
        write(channel, ColTx, GridFrequencyText(txText));

        if (p.decodeRandom)
            decode = DrawTone(random);
        else if (stepped)
            decode = StepTone(decode, p.decodeAscending, p.decodeInterval);
        write(channel, ColDec, p.tones.value(decode));

        if (p.encodeMode == BatchEncodeMode::Default)
            encode = decode;
        else if (p.encodeRandom)
            encode = DrawTone(random);
        else if (stepped)
            encode = StepTone(encode, p.encodeAscending, p.encodeInterval);
        write(channel, ColEnc, p.tones.value(encode));

        write(channel, ColWide, p.wide);
        write(channel, ColScan, p.scanAdd);
        write(channel, ColPower, p.power);
        write(channel, ColBcl, bcl);
        write(channel, ColBeatShift, p.beatShift);
        write(channel, ColVox, vox);
        write(channel, ColOption, p.option);
        write(channel, ColName, p.name);
    }
}

} // namespace kvm2
