#include "shell/csvcommands.h"

#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "shell/filedialogs.h"
#include "shell/importreportdialog.h"
#include "storage/datafile.h"
#include "storage/filehistory.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>

namespace kvm2 {

namespace {

const QLatin1String filterSeparator(";;");

bool IsLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// The grid header holds no line end, so a header is the whole first line that has any text.
QStringList FirstLineFields(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && IsLineEnd(text[start]))
        ++start;
    qsizetype end = start;
    while (end < text.size() && !IsLineEnd(text[end]))
        ++end;
    const CsvParse line = ParseCsvRecords(text.mid(start, end - start));
    return line.ok && !line.records.isEmpty() ? line.records.first().fields : QStringList();
}

void Warn(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KV-M2"), text, QMessageBox::Ok, parent);
    box.exec();
}

// The grid stays uncommitted while the import's dialogs take the activation: the command
// leaves the image to the grid's next commit.
class DeactivationCommitHold {
public:
    explicit DeactivationCommitHold(ChannelWindow& channels) : channels_(channels) {
        channels_.holdDeactivationCommit(true);
    }
    ~DeactivationCommitHold() { channels_.holdDeactivationCommit(false); }
    DeactivationCommitHold(const DeactivationCommitHold&) = delete;
    DeactivationCommitHold& operator=(const DeactivationCommitHold&) = delete;

private:
    ChannelWindow& channels_;
};

} // namespace

int ChannelTableLanguage(const QByteArray& bytes) {
    QString text;
    CsvError error;
    if (!DecodeCsvBytes(bytes, text, error))
        return -1;
    const QStringList first = FirstLineFields(text);
    for (int language : {English, Chinese})
        if (first == ChannelCsvHeader(language))
            return language;
    return -1;
}

CsvImportPlan PlanCsvImport(const QByteArray& bytes, int language, int channelCount,
                            int startChannel) {
    CsvImportPlan plan;
    const int tableLanguage = ChannelTableLanguage(bytes);
    if (tableLanguage >= 0) {
        plan.channelTable = true;
        const ChannelCsvParse table = ParseChannelCsvBytes(bytes, tableLanguage);
        if (!table.ok) {
            plan.error = table.error.text();
            return plan;
        }
        plan.rowCount = int(table.rows.size());
        plan.rows = table.rows;
        for (ChannelCsvRow& row : plan.rows)
            row.texts = TranslateChannelTexts(row.texts, tableLanguage, language);
    } else {
        const ChirpImport list = ParseChirpCsvBytes(bytes, language, startChannel);
        if (!list.ok) {
            plan.error = list.error.text();
            return plan;
        }
        plan.rowCount = list.rowCount;
        plan.rows = list.rows;
        plan.report = list.report;
        plan.unlistedSkips = list.unlistedSkips;
    }
    plan.rows.removeIf(
        [channelCount](const ChannelCsvRow& row) { return row.channel > channelCount; });
    plan.ok = true;
    return plan;
}

int ReplacedChannelCount(const ChannelTableModel& grid, const QList<ChannelCsvRow>& rows) {
    int replaced = 0;
    for (const ChannelCsvRow& row : rows) {
        if (grid.isEmpty(row.channel))
            continue;
        const ChannelTexts& now = grid.texts(row.channel);
        if (!std::equal(now.begin() + ColRx, now.end(), row.texts.begin() + ColRx))
            ++replaced;
    }
    return replaced;
}

QString CsvImportSummary(const CsvImportPlan& plan, int replaced, int language) {
    if (plan.rows.isEmpty())
        return LoadText(TextId::NothingToImport, language);
    QString summary =
        LoadText(TextId::WillBeImported, language).arg(plan.rows.size()).arg(plan.rowCount);
    if (replaced > 0)
        summary += u'\n' + LoadText(TextId::WillBeReplaced, language).arg(replaced);
    return summary;
}

int AppendStartChannel(const ChannelTableModel& grid) {
    int last = grid.channelCount();
    while (last >= 1 && grid.isEmpty(last))
        --last;
    return std::clamp(last + 1, 1, grid.channelCount());
}

void ApplyCsvRows(ChannelTableModel& grid, const QList<ChannelCsvRow>& rows) {
    if (rows.isEmpty())
        return;
    const auto [lowest, highest] = std::minmax_element(
        rows.begin(), rows.end(),
        [](const ChannelCsvRow& a, const ChannelCsvRow& b) { return a.channel < b.channel; });
    const ChannelChange step(grid, {TextId::ImportStep, lowest->channel, highest->channel});
    for (const ChannelCsvRow& row : rows)
        grid.setTexts(row.channel, row.texts);
}

QString CsvImportFilters(int language) {
    return QStringList{LoadText(TextId::ChirpFilter, language),
                       LoadText(TextId::TableFilter, language),
                       LoadText(TextId::AllFilter, language)}
        .join(filterSeparator);
}

QString CsvExportFilters(int language) {
    return LoadText(TextId::ChirpFilter, language) + filterSeparator +
           LoadText(TextId::TableFilter, language);
}

QString ExportCsvName(const QString& dataFilePath) {
    const QFileInfo data(QDir::fromNativeSeparators(dataFilePath));
    const QString name = data.completeBaseName() + QStringLiteral(".csv");
    const QString folder = data.path();
    return folder == QLatin1String(".") ? name : QDir::toNativeSeparators(folder + u'/' + name);
}

bool ImportCsv(const Workspace& workspace, ChannelWindow& channels, FileDialogs& dialogs,
               QWidget* parent) {
    const int language = workspace.state.languageIndex;
    const DeactivationCommitHold hold(channels);
    const QString path =
        dialogs.getOpenFileName(parent, LoadText(TextId::ImportCsvTitle, language),
                                StartFolder(FileKind::Csv), CsvImportFilters(language));
    if (path.isEmpty())
        return false;
    return ImportCsvFile(workspace, channels, path, parent);
}

bool ImportCsvFile(const Workspace& workspace, ChannelWindow& channels, const QString& path,
                   QWidget* parent) {
    const int language = workspace.state.languageIndex;
    const DeactivationCommitHold hold(channels);
    RememberFolder(FileKind::Csv, path);
    const CsvFile file = ReadCsvFile(path, language);
    if (file.status != CsvFile::Status::Ok) {
        Warn(parent, LoadText(TextId::CannotImport, language).arg(file.errorText));
        return false;
    }
    ChannelTableModel& grid = *channels.model();
    const CsvImportPlan plan = PlanCsvImport(file.bytes, language, grid.channelCount());
    if (!plan.ok) {
        Warn(parent, LoadText(TextId::CannotImport, language).arg(plan.error));
        return false;
    }
    ImportReportDialog dialog(file.bytes, plan, grid, language, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ApplyCsvRows(grid, dialog.plan().rows);
    return true;
}

bool ExportCsv(const Workspace& workspace, FileDialogs& dialogs, QWidget* parent) {
    const int language = workspace.state.languageIndex;
    QString chosenFilter;
    QString path = dialogs.getSaveFileNameAndFilter(
        parent, LoadText(TextId::ExportCsvTitle, language),
        ProposedPath(FileKind::Csv, ExportCsvName(workspace.state.dataFilePath)),
        CsvExportFilters(language), chosenFilter);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    const QString text = chosenFilter == LoadText(TextId::TableFilter, language)
                             ? ChannelCsvText(workspace.image, language)
                             : ChirpCsvText(workspace.image);
    const WriteResult written = SaveFileBytes(path, text.toUtf8());
    if (!written.ok) {
        Warn(parent, LoadText(TextId::CannotWrite, language).arg(written.errorText));
        return false;
    }
    RememberFolder(FileKind::Csv, path);
    return true;
}

} // namespace kvm2
