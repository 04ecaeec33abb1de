#pragma once

#include "core/appstate.h"

#include <QString>
#include <QStringList>

namespace kvm2 {

class ChannelTableModel;
class UniformRandom;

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

/// A single-precision value as text: its shortest form with at most seven significant digits
/// (145.0125f gives "145.0125", 100.0f gives "100"; below 0.0001 in exponent form, "5e-05").
QString SevenDigitText(float value);

/// RoundFrequency as the channel grid's current cell selects it: its column picks the raster,
/// and in the Tx column the Rx text of the current row decides.
QString RoundAtCurrentCell(const QString& text, const AppState& state,
                           const ChannelTableModel& grid);

/// Writes every column of channels first to last in the grid; the image follows at the grid's
/// next commit. Random tones come from the given generator, the decode draw of a channel before
/// its encode draw.
void ApplyBatch(const BatchParameters& parameters, const AppState& state, ChannelTableModel& grid,
                UniformRandom& random);

} // namespace kvm2
