#pragma once

#include "core/channeltext.h"
#include "core/radioimage.h"
#include "storage/csv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvm2 {

/// The 13 grid headers in the given language.
QStringList ChannelCsvHeader(int language);

/// The channel table: the header line, then one line per channel 1-128 with the grid texts.
/// Lines end in CRLF.
QString ChannelCsvText(const RadioImage& image, int language);

/// One imported row: the channel it goes to and what the channel then holds.
struct ChannelCsvRow {
    int channel = 0;
    ChannelRecord record;
    int line = 0;     ///< the line of the file the row starts on
    QString location; ///< a CHIRP row's Location as written
};

struct ChannelCsvParse {
    bool ok = false;
    QList<ChannelCsvRow> rows; ///< in the order of the text
    CsvError error;            ///< the first fault found, when !ok
};

/// Checks a channel table in the form ChannelCsvText writes, any subset of the channels in
/// any order. Frequencies are snapped to the raster; empty fields of a programmed channel
/// take the values the grid gives a new channel; lower-case name letters become capitals.
ChannelCsvParse ParseChannelCsv(const QString& text, int language);

/// The same for the bytes of a file: UTF-8, an optional byte order mark skipped.
ChannelCsvParse ParseChannelCsvBytes(const QByteArray& bytes, int language);

/// Writes the rows' records into their channels.
void ApplyChannelRows(RadioImage& image, const QList<ChannelCsvRow>& rows);

} // namespace kvm2
