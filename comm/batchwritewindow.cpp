#include "comm/batchwritewindow.h"

#include "comm/batchwrite.h"
#include "comm/devicelabel.h"
#include "comm/radiojob.h"
#include "comm/writebackup.h"
#include "comm/writeverify.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "storage/productionlog.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvm2 {

namespace {

enum Column { PortColumn, DeviceColumn, ProgressColumn, StepColumn, ResultColumn };

QString StageText(RadioJob::Stage stage, int language) {
    return LoadText(stage == RadioJob::Stage::Verifying ? TextId::Verifying : TextId::Writing,
                    language);
}

} // namespace

BatchWriteWindow::BatchWriteWindow(Workspace& workspace, const GridFrequencies& grid,
                                   QWidget* parent)
    : QDialog(parent), ws_(workspace), language_(workspace.state.languageIndex),
      batch_(new BatchWrite(BuildTransferCopy(workspace.image, grid.rx), grid, this)) {
    setObjectName(QStringLiteral("batchWriteWindow"));
    setWindowTitle(LoadText(TextId::BatchWriteCaption, language_));

    auto* hint = new QLabel(LoadText(TextId::BatchWriteHint, language_), this);
    hint->setWordWrap(true);

    auto* ports = new QGroupBox(this);
    ports->setObjectName(QStringLiteral("portGroup"));
    auto* table = new QGridLayout(ports);
    table->setVerticalSpacing(2);
    table->setColumnStretch(ResultColumn, 1);
    const std::pair<Column, TextId> headers[] = {{DeviceColumn, TextId::DeviceHeader},
                                                 {ProgressColumn, TextId::ProgressHeader},
                                                 {StepColumn, TextId::StepHeader},
                                                 {ResultColumn, TextId::ResultHeader}};
    for (const auto& [column, text] : headers)
        table->addWidget(new QLabel(LoadText(text, language_), ports), 0, column);

    const QList<PortSlot> portSlots = PortSlots();
    const QList<int> remembered = BatchPortsSetting();
    const int barWidth = fontMetrics().averageCharWidth() * 20;
    // Wide enough for every stage, so that the results stay in place as the stages change.
    int stepWidth = 0;
    for (const TextId stage : {TextId::Writing, TextId::Verifying, TextId::EndingTransfer})
        stepWidth =
            std::max(stepWidth, fontMetrics().horizontalAdvance(LoadText(stage, language_)));
    table->setColumnMinimumWidth(StepColumn, stepWidth);
    for (int i = 0; i < PortSlotCount; ++i) {
        const PortSlot& slot = portSlots.at(i);
        Row& row = rows_[i];
        const QString number = QString::number(slot.number);
        row.port = new QCheckBox(LoadText(TextId::Port, language_) + number, ports);
        row.port->setObjectName(QStringLiteral("portCheck") + number);
        row.hasDevice = !slot.device.isEmpty();
        row.port->setChecked(row.hasDevice && remembered.contains(slot.number));
        row.device = new QLabel(ports);
        row.device->setObjectName(QStringLiteral("deviceLabel") + number);
        ShowSlotDevice(*row.device, slot, language_);
        row.deviceName = slot.device;
        row.progress = new QProgressBar(ports);
        row.progress->setObjectName(QStringLiteral("progressBar") + number);
        row.progress->setMinimumWidth(barWidth);
        row.step = new QLabel(ports);
        row.step->setObjectName(QStringLiteral("stepLabel") + number);
        row.result = new QLabel(ports);
        row.result->setObjectName(QStringLiteral("resultLabel") + number);
        table->addWidget(row.port, i + 1, PortColumn);
        table->addWidget(row.device, i + 1, DeviceColumn);
        table->addWidget(row.progress, i + 1, ProgressColumn);
        table->addWidget(row.step, i + 1, StepColumn);
        table->addWidget(row.result, i + 1, ResultColumn);
        connect(row.port, &QCheckBox::toggled, this, [this] {
            StoreBatchPortsSetting(checkedSlots());
            refreshControls();
        });
    }
    clearRows();

    verifyCheckBox_ = new QCheckBox(LoadText(TextId::VerifyAfterWriting, language_), this);
    verifyCheckBox_->setObjectName(QStringLiteral("verifyCheckBox"));
    verifyCheckBox_->setChecked(VerifyWriteSetting());
    connect(verifyCheckBox_, &QCheckBox::toggled, this, &StoreVerifyWriteSetting);
    summaryLabel_ = new QLabel(this);
    summaryLabel_->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel_->setWordWrap(true);
    summaryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* logNote = new QLabel(LoadText(TextId::ProductionLogNote, language_)
                                   .arg(QDir::toNativeSeparators(ProductionLogPath())),
                               this);
    logNote->setObjectName(QStringLiteral("logLabel"));
    logNote->setWordWrap(true);

    startButton_ = new QPushButton(LoadText(TextId::Write, language_), this);
    startButton_->setObjectName(QStringLiteral("startButton"));
    startButton_->setDefault(true);
    cancelButton_ = new QPushButton(LoadText(TextId::Cancel, language_), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(LoadText(TextId::Close, language_), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(ports);
    layout->addWidget(verifyCheckBox_);
    layout->addWidget(summaryLabel_);
    layout->addWidget(logNote);
    layout->addLayout(buttons);

    connect(startButton_, &QPushButton::clicked, this, &BatchWriteWindow::start);
    connect(cancelButton_, &QPushButton::clicked, this, &BatchWriteWindow::cancelBatch);
    connect(closeButton_, &QPushButton::clicked, this, &BatchWriteWindow::reject);
    connect(batch_, &BatchWrite::finished, this, &BatchWriteWindow::onBatchFinished);
    refreshControls();
}

void BatchWriteWindow::start() {
    const QList<int> portSlots = checkedSlots();
    if (batch_->running() || portSlots.isEmpty())
        return;
    clearRows();
    summaryLabel_->clear();
    batch_->prepare(portSlots, verifyCheckBox_->isChecked());
    jobRows_.clear();
    for (int k = 0; k < portSlots.size(); ++k) {
        jobRows_.append(&rows_[portSlots.at(k) - 1]);
        watch(*batch_->jobs().at(k), *jobRows_.last());
    }
    // The ports first: ports that will not open leave no backup behind for a write that
    // cannot happen. The next radios need no second backup: what they hold is known no better.
    if (batch_->openPorts() && !writeCleared_) {
        if (!BackUpBeforeWrite(ws_, this, backupPath_)) {
            batch_->abandon();
            clearRows();
            return;
        }
        writeCleared_ = true;
    }
    batch_->begin();
    refreshControls();
}

void BatchWriteWindow::watch(RadioJob& job, Row& row) {
    // The next radios may be on other devices of the same slots.
    if (job.device() != row.deviceName) {
        row.deviceName = job.device();
        ShowDeviceName(*row.device, job.device(), job.device());
    }
    row.progress->setEnabled(true);
    row.step->setText(StageText(job.stage(), language_));
    // The connections end with the job, when the next batch is prepared.
    connect(&job, &RadioJob::stageChanged, &job, [this, &row](RadioJob::Stage stage) {
        row.step->setText(StageText(stage, language_));
    });
    connect(&job, &RadioJob::progressChanged, &job, [&row](int value, int maximum) {
        row.progress->setRange(0, maximum);
        row.progress->setValue(value);
    });
    connect(&job, &RadioJob::retrying, &job, [this, &job, &row](int retry, int retries) {
        row.step->setText(LoadText(TextId::RetryNote, language_)
                              .arg(StageText(job.stage(), language_))
                              .arg(retry)
                              .arg(retries)
                              .arg(job.failedStep())
                              .arg(job.failure().text(language_)));
    });
    connect(&job, &RadioJob::finished, &job, [this, &job, &row] {
        row.step->clear();
        row.result->setText(JobOutcomeText(job, language_));
        row.result->setToolTip(
            JobOutcomeNotes(job, backupPath_, language_).join(QStringLiteral("\n\n")));
    });
}

void BatchWriteWindow::cancelBatch() {
    if (!batch_->running())
        return;
    batch_->cancel();
    for (int k = 0; k < batch_->jobs().size(); ++k)
        if (batch_->jobs().at(k)->result() == JobResult::Running)
            jobRows_.at(k)->step->setText(LoadText(TextId::EndingTransfer, language_));
    cancelButton_->setEnabled(false);
}

void BatchWriteWindow::onBatchFinished() {
    summaryLabel_->setText(batch_->summary(language_));
    startButton_->setText(LoadText(TextId::WriteAgain, language_));
    refreshControls();
    const Message error = batch_->appendToProductionLog(language_);
    if (!error.isEmpty()) {
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("KV-M2"),
            LoadText(TextId::ProductionLogFailed, language_)
                .arg(QDir::toNativeSeparators(ProductionLogPath()), error.text(language_)),
            QMessageBox::Ok, this);
        box.exec();
    }
    if (closeWhenEnded_)
        QDialog::reject();
}

void BatchWriteWindow::reject() {
    if (!batch_->running()) {
        QDialog::reject();
        return;
    }
    closeWhenEnded_ = true;
    cancelBatch();
}

void BatchWriteWindow::clearRows() {
    // A bar shows only for a port of the batch.
    for (Row& row : rows_) {
        row.progress->setEnabled(false);
        row.progress->setRange(0, 1);
        row.progress->setValue(0);
        row.step->clear();
        row.result->clear();
        row.result->setToolTip(QString());
    }
}

void BatchWriteWindow::refreshControls() {
    const bool running = batch_->running();
    for (Row& row : rows_)
        row.port->setEnabled(!running && row.hasDevice);
    verifyCheckBox_->setEnabled(!running);
    startButton_->setEnabled(!running && !checkedSlots().isEmpty());
    cancelButton_->setEnabled(running);
    closeButton_->setEnabled(!running);
}

QList<int> BatchWriteWindow::checkedSlots() const {
    QList<int> portSlots;
    for (int i = 0; i < PortSlotCount; ++i)
        if (rows_[i].port->isChecked())
            portSlots.append(i + 1);
    return portSlots;
}

} // namespace kvm2
