#pragma once

#include "core/radioimage.h"
#include "core/texts.h"
#include "storage/channelcsv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvm2 {

/// Something about one row of a CHIRP channel list that did not come across as it stands.
struct ChirpReportEntry {
    /// Skipped: the row was not imported. Changed: imported, but not exactly as written.
    enum class Severity { Skipped, Changed };

    enum class Issue {
        // Skipped rows
        Unreadable,  ///< Location, Frequency, Duplex or Offset is not what CHIRP writes
        Mode,        ///< a mode other than FM and NFM (AM, WFM, DV, DMR, ...)
        TransmitOff, ///< Duplex "off": the radio transmits on every channel
        OutOfBand,   ///< the frequency lies outside 100-550 MHz
        TxOutOfBand, ///< the transmit frequency lies outside 100-550 MHz
        Location,    ///< no channel 1-128 for the row, or its channel is taken by an earlier row
        // Changed rows
        Name,        ///< characters dropped, lower case raised or the name shortened, perhaps to
                     ///< the name of an earlier row
        Snapped,     ///< the Rx or the Tx frequency moved to the channel raster
        Tone,        ///< a tone, code or tone mode the radio lacks: that side has no tone
        EncodeAdded, ///< a decode tone without encode tone: the radio sends 67.0 Hz
        Scan,        ///< a Skip value other than "" and "S" ("P" priority): scanned
        Power,       ///< a power label that names no level (High), or a number without unit
                     ///< that is no level's watts (the nearest level)
        OwnColumn,   ///< a value of BCL, VOX, BeatShift or Option the program does not know
        Quotes,      ///< quotes not as a CSV file writes them: the field as CHIRP reads it
        Reset,       ///< the row replaces a programmed channel whose BCL, VOX, Beat Shift or
                     ///< Option the list, without their columns, sets to the new-channel value
    };

    Issue issue = Issue::Unreadable;
    int line = 0;           ///< the line of the CSV text the row starts on
    QString location;       ///< the row's Location as written
    int channel = 0;        ///< the channel the row went to; 0 when skipped
    QString found;          ///< the value in the file the entry is about
    QString stored;         ///< what the channel holds instead; empty when skipped
    QString message;        ///< what happened, in the language
    int language = English; ///< the language of the parse, for message and text()

    Severity severity() const;
    /// "line L, location X, channel N: changed: message", or "line L, location X: skipped:
    /// message", in the language.
    QString text() const;
};

/// The most report entries shown, in the window and on the command line; "and N more" follows.
constexpr int ShownReportEntries = 200;

/// A CHIRP channel list turned into grid rows.
struct ChirpImport {
    bool ok = false; ///< false: the file as a whole cannot be read, see error
    CsvError error;  ///< header faults in the language; quoting and UTF-8 faults in English
    QList<ChannelCsvRow> rows;      ///< rows to commit, in file order, grid texts in the language
    QList<ChirpReportEntry> report; ///< in file order; Skipped entries stand alone for their row
    /// Skipped rows met once the report held ShownReportEntries entries: counted, not listed.
    int unlistedSkips = 0;
    int rowCount = 0; ///< data rows in the file
    /// The program's own columns (BCL, VOX, BeatShift, Option) the file lacks: CHIRP's own
    /// lists have none of them.
    QStringList missingOwnColumns;

    bool hasSkipped() const;
    /// The entries of the report and the unlisted skipped rows.
    int reportCount() const { return int(report.size()) + unlistedSkips; }
};

/// The 21 column names of a current CHIRP file in CHIRP's order, then the program's own
/// columns for what CHIRP has no column for: BCL and VOX (On, Off), BeatShift (Off, 1, 2) and
/// Option (Off, Compand, Scramble). CHIRP's reader passes over columns it does not know.
QStringList ChirpCsvHeader();

/// The entries for the rows that would replace a programmed channel and set fields the list
/// has no column for to their new-channel value, naming those fields; programmed(n) is
/// channel n as it is now, nothing when it is empty.
QList<ChirpReportEntry>
ResetFieldEntries(const QList<ChannelCsvRow>& rows, const QStringList& missingOwnColumns,
                  const std::function<std::optional<ChannelRecord>(int)>& programmed, int language);

/// Reads a CHIRP channel list the way CHIRP reads it: columns found by header name in any
/// order, `#` comment lines skipped, a column the file lacks taken as CHIRP fills it (a missing
/// rToneFreq or cToneFreq from the other, RxDtcsCode from DtcsCode, DtcsCode 023, DtcsPolarity
/// NN), names without their trailing blanks, frequencies in MHz or with a unit (MHz, kHz),
/// powers in watts or by name.
/// startChannel 0 puts each row at its Location; 1-128 puts the imported rows in file order at
/// that channel and the next ones. Rows are checked and snapped the way the grid commits a
/// typed channel; the cells CHIRP has no column for take the new-channel values.
ChirpImport ParseChirpCsv(const QString& text, int language, int startChannel = 0);

/// The same for the bytes of a file: UTF-8, an optional byte order mark skipped.
ChirpImport ParseChirpCsvBytes(const QByteArray& bytes, int language, int startChannel = 0);

/// The programmed channels as a CHIRP channel list: the 21-column header, then one row per
/// channel with its number as Location. Lines end in CRLF.
QString ChirpCsvText(const RadioImage& image);

} // namespace kvm2
