#pragma once

#include "core/radioimage.h"
#include "core/textid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace kvm2 {

/// Columns of the channel grid; each column past the first shows one field of a channel.
enum GridColumn : int {
    ColChannel = 0,
    ColRx = 1,
    ColTx = 2,
    ColDec = 3,
    ColEnc = 4,
    ColPower = 5,
    ColWide = 6,
    ColScan = 7,
    ColBeatShift = 8,
    ColBcl = 9,
    ColVox = 10,
    ColOption = 11,
    ColName = 12,
    GridColumnCount = 13
};

/// Header text id of each grid column.
constexpr std::array<TextId, GridColumnCount> GridHeaderTextIds = {
    TextId::CH,       TextId::RxFreq,    TextId::TxFreq,  TextId::Dec,       TextId::Enc,
    TextId::TxPower,  TextId::Bandwidth, TextId::ScanAdd, TextId::BeatShift, TextId::Bcl,
    TextId::BatchVox, TextId::Option,    TextId::Alias};

constexpr int ChannelCount = 128;
constexpr int ChannelRecordSize = 14;

/// One grid row of texts, indexed by GridColumn (column 0 holds the channel number).
using ChannelTexts = std::array<QString, GridColumnCount>;

/// A channel record decoded into its fields.
struct ChannelRecord {
    bool empty = true;
    std::uint32_t rxFreq = 0; ///< 10 Hz units
    std::uint32_t txFreq = 0; ///< 10 Hz units
    std::uint16_t channelStep = 500;
    int decTone = 0;
    int encTone = 0;
    int txPower = 2; ///< 0 low, 1 mid, 2 high
    bool wide = true;
    bool scanAdd = true;
    int beatShift = 0; ///< 0 off, 1 shift 1, 2 shift 2
    bool bclOn = false;
    bool voxOn = false;
    int option = 0; ///< 0 off, 1 compander, 2 scrambler
    QString name;
};

struct DecodedChannel {
    ChannelRecord record;
    ChannelTexts texts;
};

/// Linear image address of byte 0 of channel n (1-128).
int ChannelAddress(int n);

/// Decodes channel n into its fields and the grid texts in the given language.
DecodedChannel DecodeChannel(const RadioImage& image, int n, int language);

/// Writes channel n's record from a grid row's texts (column 0 is not read); the words are
/// compared against the given language's texts.
void EncodeChannel(RadioImage& image, int n, const ChannelTexts& texts, int language);

/// A frequency typed into the grid or computed by the batch editor, snapped to the raster
/// that the column selects: nearest raster in the Rx column, the row's Rx raster in the Tx
/// column; texts of other columns come back unchanged.
QString RoundFrequency(const QString& text, int column, const QString& rowRxText);

/// A frequency in 10 Hz units as MHz with five decimals ("145.12500").
QString FormatFrequency(qint64 tenHz);

/// The 10 Hz value of a frequency text in MHz (its numeric value * 100 000, rounded).
qint64 FrequencyValue(const QString& text);

/// The texts a grid cell may hold for the word-valued columns, in the given language.
namespace ChannelWords {
QString power(int level, int language); ///< 0 low, 1 mid, 2 high
QString wide(bool wide, int language);
QString yesNo(bool yes, int language);
QString onOff(bool on, int language);
QString beatShift(int shift, int language); ///< 0 off, 1, 2
QString option(int option, int language);   ///< 0 off, 1 compand, 2 scramble
/// The words the grid's list offers for an option column (TX Power to OPTION), in list
/// order; empty for every other column.
QStringList listEntries(int column, int language);
} // namespace ChannelWords

/// The texts the grid gives a channel whose Rx frequency is typed into an empty row: Tx = Rx,
/// no tones, high power, wide, scanned, everything else off; no name (column 0 is left empty).
ChannelTexts NewChannelTexts(const QString& rx, int language);

/// The same channel with the words of the option columns and the tone "None" in another
/// language; frequencies, tone values, names and texts that are no word of the column stay.
ChannelTexts TranslateChannelTexts(const ChannelTexts& texts, int from, int to);

} // namespace kvm2
