#pragma once

#include "storage/channelcsv.h"
#include "storage/chirpcsv.h"

#include <QByteArray>
#include <QList>

namespace kvm2 {

/// The forms of a channel file in CSV.
enum class CsvFormat {
    Detect,       ///< a channel table when it starts with the grid header, else a CHIRP list
    ChannelTable, ///< the program's own channel table
    Chirp         ///< a channel list of the CHIRP programming tool
};

/// How an import reads a file.
struct CsvImportOptions {
    CsvFormat format = CsvFormat::Detect;
    int startChannel = 0;            ///< CHIRP rows go to this channel and on; 0: by Location
    int channelCount = ChannelCount; ///< rows for channels past it are left out
    /// Channel n as it is now, nothing when it is empty: when given, a CHIRP list that would
    /// set a programmed channel's fields it has no column for to the new channel's says so.
    std::function<std::optional<ChannelRecord>(int)> programmed;
};

/// What an import takes from a file's bytes, and what it reports about them.
struct CsvImportPlan {
    bool ok = false;
    CsvError error;                 ///< why the file cannot be imported at all, when !ok
    bool channelTable = false;      ///< the program's own channel table; otherwise a CHIRP list
    int tableLanguage = English;    ///< the language a channel table is read in
    QList<ChannelCsvRow> rows;      ///< in file order
    QList<ChirpReportEntry> report; ///< what did not come across as it stands; CHIRP only
    int unlistedSkips = 0;          ///< skipped rows past the report's room, only counted
    int rowCount = 0;               ///< data rows in the file
};

/// English or Chinese when the first record of the file (after a byte order mark) is the
/// grid header in that language; -1 otherwise.
int ChannelTableLanguage(const QByteArray& bytes);

/// Reads a CSV file for an import whose report is in the given language: a channel table in
/// the language of its header (the given language when the header is in neither), or a CHIRP
/// list, as the options choose.
CsvImportPlan PlanCsvImport(const QByteArray& bytes, int language,
                            const CsvImportOptions& options = {});

} // namespace kvm2
