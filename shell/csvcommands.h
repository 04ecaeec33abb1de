#pragma once

#include "storage/channelcsv.h"
#include "storage/chirpcsv.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;

namespace kvm2 {

class ChannelWindow;
class ChannelTableModel;
class FileDialogs;
class Workspace;

/// What Import CSV takes from a file's bytes for the grid, and what it reports about them.
struct CsvImportPlan {
    bool ok = false;
    QString error;                  ///< why the file cannot be imported at all, when !ok
    bool channelTable = false;      ///< the program's own channel table; otherwise a CHIRP list
    QList<ChannelCsvRow> rows;      ///< in file order, grid texts in the language of the plan
    QList<ChirpReportEntry> report; ///< what did not come across as it stands; CHIRP only
    int unlistedSkips = 0;          ///< skipped rows past the report's room, only counted
    int rowCount = 0;               ///< data rows in the file
};

/// English or Chinese when the first record of the file (after a byte order mark) is the
/// grid header in that language; -1 otherwise.
int ChannelTableLanguage(const QByteArray& bytes);

/// Reads a CSV file for a grid of channelCount channels showing the given language: a
/// channel table of either language with its words brought into that language, any other
/// file as a CHIRP list with startChannel as ParseChirpCsv takes it (a channel table keeps
/// its own channels). Rows past the grid's last channel are left out.
CsvImportPlan PlanCsvImport(const QByteArray& bytes, int language, int channelCount,
                            int startChannel = 0);

/// How many programmed channels of the grid the rows would change.
int ReplacedChannelCount(const ChannelTableModel& grid, const QList<ChannelCsvRow>& rows);

/// The summary of the import dialog: how many rows come in and how many programmed channels
/// they replace, or that no row can.
QString CsvImportSummary(const CsvImportPlan& plan, int replaced, int language);

/// The channel that appending starts from: the one after the last programmed channel, the
/// last channel when that is programmed, the first in an empty grid.
int AppendStartChannel(const ChannelTableModel& grid);

/// Writes the rows into the grid as one undo step.
void ApplyCsvRows(ChannelTableModel& grid, const QList<ChannelCsvRow>& rows);

/// The filters of the Import CSV question: CHIRP lists, channel tables, all files.
QString CsvImportFilters(int language);
/// The filters of the Export CSV question: CHIRP list first, then the channel table.
QString CsvExportFilters(int language);
/// The name Export CSV proposes: the data file's, with ".csv" for its extension.
QString ExportCsvName(const QString& dataFilePath);

/// File > Import CSV: asks for a file, shows what it brings in the import dialog (at most
/// ShownReportEntries report lines, then how many more) and, on OK, writes its rows into the
/// grid; the image follows at the grid's next commit. Faults, a file larger than
/// MaxCsvFileSize among them, are reported in a message box. True when the grid was written.
bool ImportCsv(const Workspace& workspace, ChannelWindow& channels, FileDialogs& dialogs,
               QWidget* parent);
/// Import CSV of a file named without the file question (a drop).
bool ImportCsvFile(const Workspace& workspace, ChannelWindow& channels, const QString& path,
                   QWidget* parent);

/// File > Export CSV: asks for a name and a form (CHIRP list or channel table) and writes
/// the image's channels in UTF-8; callers commit the grid first. A failure is reported in a
/// message box. True when the file was written.
bool ExportCsv(const Workspace& workspace, FileDialogs& dialogs, QWidget* parent);

} // namespace kvm2
