#include "shell/importreportdialog.h"

#include "channels/channelmodel.h"
#include "core/texts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kvm2 {

namespace {

// The list's least size: this many rows of report lines about this many characters long.
constexpr int ReportColumns = 90;
constexpr int ReportRows = 14;

} // namespace

ImportReportDialog::ImportReportDialog(const QByteArray& bytes, const CsvImportPlan& plan,
                                       const ChannelTableModel& grid, int language, QWidget* parent)
    : QDialog(parent), bytes_(bytes), grid_(grid), language_(language), plan_(plan),
      summary_(new QLabel(this)), heading_(new QLabel(this)), report_(new QListWidget(this)),
      append_(new QCheckBox(LoadText(TextId::AppendFrom, language), this)),
      start_(new QSpinBox(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("importReportDialog"));
    setWindowTitle(LoadText(TextId::ImportCsvTitle, language));
    setModal(true);

    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setTextFormat(Qt::PlainText);
    heading_->setObjectName(QStringLiteral("reportLabel"));
    heading_->setTextFormat(Qt::PlainText);
    report_->setObjectName(QStringLiteral("reportList"));
    report_->setUniformItemSizes(true);
    report_->setSelectionMode(QAbstractItemView::NoSelection);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, report_);
    report_->setIconSize(QSize(iconSize, iconSize));
    const QFontMetrics metrics = report_->fontMetrics();
    report_->setMinimumSize(metrics.averageCharWidth() * ReportColumns,
                            metrics.lineSpacing() * ReportRows);

    append_->setObjectName(QStringLiteral("appendCheckBox"));
    start_->setObjectName(QStringLiteral("startChannelBox"));
    start_->setRange(1, grid.channelCount());
    start_->setValue(AppendStartChannel(grid));
    start_->setEnabled(false);
    // A channel table names the channel of every row itself.
    append_->setEnabled(!plan.channelTable);

    buttons_->setObjectName(QStringLiteral("buttonBox"));
    buttons_->button(QDialogButtonBox::Ok)->setText(LoadText(TextId::Ok, language));
    buttons_->button(QDialogButtonBox::Cancel)->setText(LoadText(TextId::Cancel, language));

    auto* appendRow = new QHBoxLayout;
    appendRow->addWidget(append_);
    appendRow->addWidget(start_);
    appendRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(heading_);
    layout->addWidget(report_, 1);
    layout->addLayout(appendRow);
    layout->addWidget(buttons_);

    connect(append_, &QCheckBox::toggled, this, [this](bool on) {
        start_->setEnabled(on);
        replan();
    });
    connect(start_, &QSpinBox::valueChanged, this, [this] {
        if (append_->isChecked())
            replan();
    });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showPlan();

    // Wider for long report lines, as far as the screen has room; a scroll bar beyond that.
    const int widest = report_->sizeHintForColumn(0) + 2 * report_->frameWidth() +
                       report_->verticalScrollBar()->sizeHint().width();
    const int room = (parent ? parent->screen() : screen())->availableGeometry().width() * 3 / 4;
    const QSize natural = sizeHint();
    const int wider = std::min(widest - report_->minimumWidth(), room - natural.width());
    resize(natural.width() + std::max(wider, 0), natural.height());
}

void ImportReportDialog::replan() {
    plan_ = PlanCsvImport(
        bytes_, language_,
        GridImportOptions(grid_, language_, append_->isChecked() ? start_->value() : 0));
    showPlan();
}

void ImportReportDialog::showPlan() {
    summary_->setText(
        CsvImportSummary(plan_, ReplacedChannelCount(grid_, plan_.rows, language_), language_));
    heading_->setText(
        LoadText(plan_.report.isEmpty() ? TextId::EveryRowFits : TextId::NotAsItStands, language_));
    report_->clear();
    const QIcon skipped = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon changed = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const qsizetype shown = std::min<qsizetype>(plan_.report.size(), ShownReportEntries);
    for (qsizetype i = 0; i < shown; ++i) {
        const ChirpReportEntry& entry = plan_.report[i];
        const bool skip = entry.severity() == ChirpReportEntry::Severity::Skipped;
        new QListWidgetItem(skip ? skipped : changed, entry.text(), report_);
    }
    const qsizetype more = plan_.report.size() + plan_.unlistedSkips - shown;
    if (more > 0)
        new QListWidgetItem(LoadText(TextId::MoreReportLines, language_).arg(more), report_);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!plan_.rows.isEmpty());
}

} // namespace kvm2
