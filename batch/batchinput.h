#pragma once

#include "core/appstate.h"

#include <QString>
#include <QStringList>

namespace kvm2 {

/// Where the transmit frequencies of a batch come from.
enum class BatchTxMode { Default, Offset, OwnStart };
/// Where the encode tones of a batch come from.
enum class BatchEncodeMode { Default, OwnStart };

/// What the batch window holds when Apply is pressed, in the window's own units.
struct BatchParameters {
    int first = 1; ///< channels first to last are written
    int last = 1;

    QString rxStartText; ///< MHz
    double rxStepKHz = 0;
    bool rxAscending = true;

    BatchTxMode txMode = BatchTxMode::Default;
    double offsetMHz = 0;
    bool offsetPlus = true;
    QString txStartText; ///< MHz
    double txStepKHz = 0;
    bool txAscending = true;

    int decodeIndex = 0; ///< tone list position of the first channel
    bool decodeRandom = false;
    int decodeInterval = 0;
    bool decodeAscending = true;

    BatchEncodeMode encodeMode = BatchEncodeMode::Default;
    int encodeIndex = 0;
    bool encodeRandom = false;
    int encodeInterval = 0;
    bool encodeAscending = true;

    QStringList tones; ///< the 265 tone texts to write, indexed like ToneTable

    // The option entries as the lists show them, in the current language.
    QString power;
    QString wide;
    QString scanAdd;
    QString beatShift;
    QString bcl; ///< "Yes" or "No"
    QString vox; ///< "Yes" or "No"
    QString option;
    QString name;
};

/// The kinds of text box in the batch window; each kind has its own rules.
enum class BatchField { Range, Start, Offset, Step, Interval, Name };

/// What the user is told about a text that a rule has corrected.
enum class BatchInputError { None, OutOfRange };

/// A box's text after the rule that runs when the user leaves the box.
struct CheckedBatchText {
    QString text;
    BatchInputError error = BatchInputError::None;
};

/// The texts of the two channel boxes, From and To.
struct BatchRangeTexts {
    QString first;
    QString last;
};

/// What the text boxes of the batch window hold.
struct BatchTexts {
    BatchRangeTexts range;
    QString rxStart;
    QString rxStep;
    QString offset;
    QString txStart;
    QString txStep;
    QString decodeInterval;
    QString encodeInterval;
    QString name;
};

/// A single-precision value as text: its shortest form with at most seven significant digits
/// (145.0125f gives "145.0125", 100.0f gives "100"; below 0.0001 in exponent form, "5e-05").
QString SevenDigitText(float value);

/// A whole number of MHz as a frequency text ("100.00000").
QString WholeMHzText(int mhz);

/// Whether boxes of the kind hold whole numbers, which every key starts from.
bool IsCountedField(BatchField field);

/// The whole number a counted box's text stands for, as its shortest text ("007" gives "7",
/// "" gives "0").
QString WholeNumberText(const QString& text);

/// Whether a box of the kind holding the text takes one more of its characters; when
/// replacesSelection, the character takes the place of selected text.
bool BatchFieldTakesKey(BatchField field, const QString& text, bool replacesSelection,
                        int channelCount);

/// The text of a counted box after Up (delta -1) or Down (delta +1), wrapping around at the
/// ends of its range: channels 1 to channelCount, intervals 0 to 20.
QString CountedStepText(BatchField field, const QString& text, int delta, int channelCount);

/// The text a box holds once its text has changed: a channel number at most channelCount in
/// its shortest form, a step at most 1000 kHz, an interval at most 20; other kinds keep it.
QString BatchTextWhileTyping(BatchField field, const QString& text, int channelCount);

/// The channel boxes after the user leaves the first (leftFirst) or the last one: the box left
/// holds a channel 1 to channelCount, and the other box moves along when the first channel
/// would lie above the last.
BatchRangeTexts CheckBatchRange(const BatchRangeTexts& texts, bool leftFirst, int channelCount);

/// A start frequency on leaving its box: inside the band, snapped to the raster of the grid's
/// current cell; rowRxText is the Rx text of the grid's current row.
CheckedBatchText CheckStartText(const QString& text, const AppState& state,
                                const QString& rowRxText);

/// An offset on leaving its box: 5 kHz below the offset limit at most, snapped like a start.
CheckedBatchText CheckOffsetText(const QString& text, const AppState& state,
                                 const QString& rowRxText);

/// A step in kHz on leaving its box: at most 1000, snapped to the raster a frequency typed in
/// the grid's current cell would take.
QString CheckStepText(const QString& text, const AppState& state, const QString& rowRxText);

/// An interval on leaving its box: a whole number up to 20.
QString CheckIntervalText(const QString& text);

/// The channel range, frequencies, steps, intervals and name the boxes' texts give; the
/// choices, tones and option entries keep their defaults.
BatchParameters BatchParametersFromTexts(const BatchTexts& texts);

} // namespace kvm2
