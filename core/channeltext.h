#pragma once

#include "core/channelrecord.h"
#include "core/radioimage.h"
#include "core/textid.h"

#include <QString>
#include <QStringList>

#include <array>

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

/// One grid row of texts, indexed by GridColumn (column 0 holds the channel number).
using ChannelTexts = std::array<QString, GridColumnCount>;

/// A record as the grid shows it in a language; column 0 is left empty. An empty record shows
/// nothing but its name, a record without Tx an empty Tx.
ChannelTexts ChannelRecordToTexts(const ChannelRecord& record, int language);

/// The record a grid row's texts stand for (column 0 is not read), with the words compared
/// against the language's: an empty Rx is an empty channel, an empty Tx keeps the record's
/// Tx, a tone text that is none of the table's is no tone, and a word that is none of its
/// column's is the column's fallback (Mid, Wide, Yes, Off, Off, Off, Off).
ChannelRecord ChannelTextsToRecord(const ChannelTexts& texts, int language);

/// Channel n of an image as the grid shows it, its number in column 0.
ChannelTexts DecodeChannelTexts(const RadioImage& image, int n, int language);

/// Commits a grid row into channel n: its texts as a record, the record into the image.
void EncodeChannelTexts(RadioImage& image, int n, const ChannelTexts& texts, int language);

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

/// The texts the grid gives a channel whose Rx frequency is typed into an empty row (the
/// texts of NewChannelRecord, with Rx and Tx the text as typed); column 0 is left empty.
ChannelTexts NewChannelTexts(const QString& rx, int language);

/// The same channel with the words of the option columns and the tone "None" in another
/// language; frequencies, tone values, names and texts that are no word of the column stay.
ChannelTexts TranslateChannelTexts(const ChannelTexts& texts, int from, int to);

} // namespace kvm2
