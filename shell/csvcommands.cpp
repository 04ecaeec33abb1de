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

CsvImportOptions GridImportOptions(const ChannelTableModel& grid, int language, int startChannel) {
    CsvImportOptions options;
    options.startChannel = startChannel;
    options.channelCount = grid.channelCount();
    options.programmed = [&grid, language](int channel) -> std::optional<ChannelRecord> {
        if (grid.isEmpty(channel))
            return std::nullopt;
        return ChannelTextsToRecord(grid.texts(channel), language);
    };
    return options;
}

int ReplacedChannelCount(const ChannelTableModel& grid, const QList<ChannelCsvRow>& rows,
                         int language) {
    int replaced = 0;
    for (const ChannelCsvRow& row : rows) {
        if (grid.isEmpty(row.channel))
            continue;
        const ChannelTexts& now = grid.texts(row.channel);
        const ChannelTexts imported = ChannelRecordToTexts(row.record, language);
        if (!std::equal(now.begin() + ColRx, now.end(), imported.begin() + ColRx))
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

void ApplyCsvRows(ChannelTableModel& grid, const QList<ChannelCsvRow>& rows, int language) {
    if (rows.isEmpty())
        return;
    const auto [lowest, highest] = std::minmax_element(
        rows.begin(), rows.end(),
        [](const ChannelCsvRow& a, const ChannelCsvRow& b) { return a.channel < b.channel; });
    const ChannelChange step(grid, {TextId::ImportStep, lowest->channel, highest->channel});
    for (const ChannelCsvRow& row : rows)
        grid.setTexts(row.channel, ChannelRecordToTexts(row.record, language));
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

QString DataFileSibling(const QString& dataFilePath, const QString& ending) {
    const QFileInfo data(QDir::fromNativeSeparators(dataFilePath));
    const QString name = data.completeBaseName() + ending;
    const QString folder = data.path();
    return folder == QLatin1String(".") ? name : QDir::toNativeSeparators(folder + u'/' + name);
}

QString ExportCsvName(const QString& dataFilePath) {
    return DataFileSibling(dataFilePath, QStringLiteral(".csv"));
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
    const CsvFile file = ReadCsvFile(path);
    if (file.status != CsvFile::Status::Ok) {
        Warn(parent, LoadText(TextId::CannotImport, language).arg(file.errorText(language)));
        return false;
    }
    ChannelTableModel& grid = *channels.model();
    const CsvImportPlan plan =
        PlanCsvImport(file.bytes, language, GridImportOptions(grid, language));
    if (!plan.ok) {
        Warn(parent, LoadText(TextId::CannotImport, language).arg(plan.error.text(language)));
        return false;
    }
    ImportReportDialog dialog(file.bytes, plan, grid, language, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ApplyCsvRows(grid, dialog.plan().rows, language);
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
