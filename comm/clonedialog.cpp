#include "comm/clonedialog.h"

#include "comm/radiotransport.h"
#include "comm/transport.h"
#include "comm/writebackup.h"
#include "comm/writeverify.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "storage/backups.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvm2 {

namespace {

const QString ProgramTitle = QStringLiteral("KV-M2");

} // namespace

CloneDialog::CloneDialog(Workspace& workspace, const GridFrequencies& grid, Transport* transport,
                         QWidget* parent)
    : CloneDialog(workspace, workspace.state.cloneDirection, nullptr, grid, transport, parent) {}

CloneDialog::CloneDialog(Workspace& workspace, RadioImage& scratch, Transport* transport,
                         QWidget* parent)
    : CloneDialog(workspace, CloneDirection::Read, &scratch, GridFrequencies(), transport, parent) {
}

CloneDialog::CloneDialog(Workspace& workspace, CloneDirection direction, RadioImage* scratch,
                         const GridFrequencies& grid, Transport* transport, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ws_(workspace), direction_(direction), language_(workspace.state.languageIndex),
      scratch_(scratch) {
    const bool read = direction_ == CloneDirection::Read;
    setObjectName(QStringLiteral("cloneDialog"));
    setWindowTitle(LoadText(scratch_ ? TextId::CompareRadioCaption
                            : read   ? TextId::ReadCaption
                                     : TextId::WriteCaption,
                            language_));

    transport_ = transport ? transport : NewRadioTransport();
    session_ = new CloneSession(*transport_, this);
    transport_->setParent(session_);
    if (read) {
        session_->prepareRead(scratch_ ? *scratch_ : ws_.image);
    } else {
        session_->prepareWrite(BuildTransferCopy(ws_.image, grid.rx), grid);
    }

    percentLabel_ = new QLabel(this);
    percentLabel_->setObjectName(QStringLiteral("percentLabel"));
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setTextVisible(false);
    progressBar_->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    startButton_ = new QPushButton(LoadText(read ? TextId::Read : TextId::Write, language_), this);
    startButton_->setObjectName(QStringLiteral("startButton"));
    startButton_->setDefault(true);
    cancelButton_ = new QPushButton(LoadText(TextId::Cancel, language_), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(percentLabel_);
    layout->addWidget(progressBar_);
    if (!read) {
        verifyCheckBox_ = new QCheckBox(LoadText(TextId::VerifyAfterWriting, language_), this);
        verifyCheckBox_->setObjectName(QStringLiteral("verifyCheckBox"));
        verifyCheckBox_->setChecked(VerifyWriteSetting());
        connect(verifyCheckBox_, &QCheckBox::toggled, this, &StoreVerifyWriteSetting);
        layout->addWidget(verifyCheckBox_);
    }
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showProgress(0, session_->progressMaximum());

    connect(startButton_, &QPushButton::clicked, this, &CloneDialog::begin);
    connect(cancelButton_, &QPushButton::clicked, this, &CloneDialog::cancelTransfer);
    connect(session_, &CloneSession::progressChanged, this, &CloneDialog::showProgress);
    connect(session_, &CloneSession::stepFailed, this,
            [this](int, const Message& reason) { askRetry(reason); });
    connect(session_, &CloneSession::openFailed, this, &CloneDialog::onOpenFailed);
    connect(session_, &CloneSession::completed, this, &CloneDialog::onCompleted);
    connect(session_, &CloneSession::cancelled, this, [this] { cancelled_ = true; });
}

void CloneDialog::begin() {
    if (phase_ != Phase::Idle)
        return;
    startButton_->setEnabled(false);
    // The port first: a missing or busy port is reported before a backup is saved for a write
    // that cannot happen.
    if (!session_->open(RadioPortDevice(ws_.state.portNumber)))
        return;
    // A Begin again after a port that would not open needs no second backup: nothing was sent.
    if (direction_ == CloneDirection::Write && !writeCleared_) {
        if (!BackUpBeforeWrite(ws_, this, backupPath_)) {
            session_->closePort();
            startButton_->setEnabled(true);
            return;
        }
        writeCleared_ = true;
    }
    session_->begin();
    phase_ = Phase::Running;
    if (verifyCheckBox_)
        verifyCheckBox_->setEnabled(false);
}

QString CloneDialog::portName() const {
    return QStringLiteral("COM%1").arg(ws_.state.portNumber);
}

void CloneDialog::backUpRead() {
    const BackupResult backup = SaveBackup(ws_.image, BackupKind::Read);
    if (!backup.ok())
        warn(LoadText(TextId::ReadBackupFailed, language_).arg(backup.error.text(language_)));
}

void CloneDialog::showProgress(int value, int maximum) {
    QString label = LoadText(TextId::Percentage, language_) + QStringLiteral(":  ") +
                    FormatPercent(value, maximum);
    // A write runs in two parts, and the bar starts over for the second.
    if (direction_ == CloneDirection::Write)
        label = LoadText(verifying_ ? TextId::Verifying : TextId::Writing, language_) +
                QStringLiteral(" \u2013 ") + label;
    percentLabel_->setText(label);
    progressBar_->setRange(0, maximum);
    progressBar_->setValue(value);
}

void CloneDialog::askRetry(const Message& reason) {
    QMessageBox box(QMessageBox::Critical, LoadText(TextId::ErrorTitle, language_),
                    LoadText(TextId::RetryOrCancel, language_),
                    QMessageBox::Retry | QMessageBox::Cancel, this);
    box.setInformativeText(reason.text(language_));
    box.setDefaultButton(QMessageBox::Retry);
    if (box.exec() == QMessageBox::Retry)
        session_->retry();
    else
        cancelTransfer();
}

void CloneDialog::onOpenFailed() {
    const Message failure = transport_->openFailureMessage(portName());
    warn(failure.text(language_));
    switch (phase_) {
    case Phase::Idle:
        // Nothing was sent: the user may try again, say after choosing another port.
        startButton_->setEnabled(true);
        break;
    case Phase::Running:
        // The port would not open again for a retry: the transfer waits for the answer to
        // the question as after a failed step.
        askRetry(failure);
        break;
    case Phase::Cancelling:
    case Phase::Finished:
        break;
    }
}

void CloneDialog::onCompleted() {
    if (scratch_) {
        phase_ = Phase::Finished;
        accept();
        return;
    }
    if (direction_ == CloneDirection::Read) {
        phase_ = Phase::Finished;
        ws_.lastReadImage = ws_.image;
        showReadImage();
        backUpRead();
        QMessageBox box(QMessageBox::Information, ProgramTitle,
                        LoadText(TextId::ReadCompleted, language_), QMessageBox::Ok, this);
        box.exec();
        accept();
        return;
    }
    if (!verifying_) {
        writeFit_ = session_->bandFit();
        if (verifyCheckBox_->isChecked())
            startVerify();
        else
            finishWrite(QMessageBox::Information, LoadText(TextId::WriteCompleted, language_));
        return;
    }
    const VerifyResult result = VerifyDifferences(sent_, readBack_);
    if (result.verified())
        finishWrite(QMessageBox::Information, LoadText(TextId::WriteVerified, language_));
    else
        finishWrite(QMessageBox::Warning,
                    LoadText(TextId::VerifyFoundDifferences, language_)
                            .arg(VerifyDifferenceList(result).text(language_)) +
                        QLatin1Char('\n') + LoadText(TextId::RadioNotAsGrid, language_));
}

void CloneDialog::startVerify() {
    // What went out, as fitted to the radio's band, is what the radio should now hold.
    sent_ = session_->transferCopy();
    verifying_ = true;
    session_->prepareRead(readBack_);
    showProgress(0, session_->progressMaximum());
    // The write is done: a port that will not open again only leaves it unverified.
    phase_ = Phase::Finished;
    if (!session_->open(RadioPortDevice(ws_.state.portNumber))) {
        finishWrite(QMessageBox::Warning, LoadText(TextId::WriteNotVerified, language_));
        return;
    }
    phase_ = Phase::Running;
    session_->begin();
}

QString CloneDialog::writeEndText(const QString& first) const {
    // A write that had to change channels to fit the radio's band says which.
    QStringList lines{first};
    lines += BandFitMessages(writeFit_, language_);
    return lines.join(QStringLiteral("\n\n"));
}

void CloneDialog::finishWrite(QMessageBox::Icon icon, const QString& text) {
    phase_ = Phase::Finished;
    QMessageBox box(icon, ProgramTitle, writeEndText(text), QMessageBox::Ok, this);
    box.exec();
    accept();
}

void CloneDialog::cancelTransfer() {
    if (phase_ == Phase::Idle) {
        // No transfer was started: the radio was never woken and the image is as it was.
        QDialog::reject();
        return;
    }
    if (phase_ != Phase::Running)
        return;
    phase_ = Phase::Cancelling;
    session_->cancel();
    if (direction_ == CloneDirection::Read && !scratch_)
        showReadImage();
    hide();
    // Hiding ends the dialog's own event loop; this one runs on until the session has sent
    // "DONE", given it 300 ms to go out and closed the port.
    if (!cancelled_) {
        QEventLoop untilCancelled;
        connect(session_, &CloneSession::cancelled, &untilCancelled, &QEventLoop::quit);
        untilCancelled.exec();
    }
    phase_ = Phase::Finished;
    if (verifying_)
        warn(writeEndText(LoadText(TextId::WriteNotVerified, language_)));
    else if (session_->dataSent())
        warn(backupPath_.isEmpty() ? LoadText(TextId::MixedChannelsNoBackup, language_)
                                   : LoadText(TextId::MixedChannels, language_)
                                         .arg(QDir::toNativeSeparators(backupPath_)));
    QDialog::reject();
}

void CloneDialog::reject() {
    cancelTransfer();
}

void CloneDialog::showReadImage() {
    ws_.copyImageToShadow();
    ws_.resetBandLimits();
    emit imageRead();
}

void CloneDialog::warn(const QString& message) {
    QMessageBox box(QMessageBox::Warning, ProgramTitle, message, QMessageBox::Ok, this);
    box.exec();
}

} // namespace kvm2
