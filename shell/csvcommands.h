#pragma once

#include "storage/csvimport.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;

namespace kvm2 {

class ChannelWindow;
class ChannelTableModel;
class FileDialogs;
class Workspace;

/// How Import CSV reads a file for the grid: rows past its last channel left out, CHIRP rows
/// from startChannel on (0: by Location), and the grid's channels as they are now, for the
/// report of fields a CHIRP list has no column for.
CsvImportOptions GridImportOptions(const ChannelTableModel& grid, int language,
                                   int startChannel = 0);

/// How many programmed channels of the grid the rows would change, compared in the grid's
/// texts of the language.
int ReplacedChannelCount(const ChannelTableModel& grid, const QList<ChannelCsvRow>& rows,
                         int language);

/// The summary of the import dialog: how many rows come in and how many programmed channels
/// they replace, or that no row can.
QString CsvImportSummary(const CsvImportPlan& plan, int replaced, int language);

/// The channel that appending starts from: the one after the last programmed channel, the
/// last channel when that is programmed, the first in an empty grid.
int AppendStartChannel(const ChannelTableModel& grid);

/// Writes the rows into the grid as one undo step, as its texts in the language.
void ApplyCsvRows(ChannelTableModel& grid, const QList<ChannelCsvRow>& rows, int language);

/// The filters of the Import CSV question: CHIRP lists, channel tables, all files.
QString CsvImportFilters(int language);
/// The filters of the Export CSV question: CHIRP list first, then the channel table.
QString CsvExportFilters(int language);
/// A file beside the data file, named after it: "radio.dat" with " comparison.csv" is
/// "radio comparison.csv" in the same folder.
QString DataFileSibling(const QString& dataFilePath, const QString& ending);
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
