#pragma once

#include "shell/csvcommands.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace kvm2 {

class ChannelTableModel;

/// The report of Import CSV: how many rows of the file come in, what did not come across as
/// it stands, and, for a CHIRP list, the channel to append the rows from. Once accepted,
/// plan() holds the rows to write.
class ImportReportDialog : public QDialog {
    Q_OBJECT
public:
    /// plan is PlanCsvImport's answer for bytes, read for grid in the given language.
    ImportReportDialog(const QByteArray& bytes, const CsvImportPlan& plan,
                       const ChannelTableModel& grid, int language, QWidget* parent = nullptr);

    const CsvImportPlan& plan() const { return plan_; }

private:
    void replan();
    void showPlan();

    const QByteArray bytes_;
    const ChannelTableModel& grid_;
    const int language_;
    CsvImportPlan plan_;
    QLabel* summary_;
    QLabel* heading_;
    QListWidget* report_;
    QCheckBox* append_;
    QSpinBox* start_;
    QDialogButtonBox* buttons_;
};

} // namespace kvm2
