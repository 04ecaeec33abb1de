#include "comm/radiojob.h"

namespace kvm2 {

QString JobResultName(JobResult result) {
    switch (result) {
    case JobResult::Running:
        break;
    case JobResult::Read:
        return QStringLiteral("read");
    case JobResult::Written:
        return QStringLiteral("written");
    case JobResult::Verified:
        return QStringLiteral("verified");
    case JobResult::Failed:
        return QStringLiteral("failed");
    case JobResult::Differs:
        return QStringLiteral("differs");
    }
    return QStringLiteral("running");
}

ProductionRecord JobRecord(const RadioJob& job, int language) {
    const QString detail = job.detail().text(language);
    return {job.endTime(), job.portName(), job.device(), JobResultName(job.result()),
            job.seconds(), detail};
}

QString BatchSummary(const QList<RadioJob*>& jobs, int language) {
    int good = 0;
    bool verifying = false;
    QList<Message> parts;
    for (const RadioJob* job : jobs) {
        verifying = verifying || job->verifies();
        switch (job->result()) {
        case JobResult::Read:
        case JobResult::Written:
        case JobResult::Verified:
            ++good;
            break;
        case JobResult::Failed:
            parts.append(Message(TextId::BatchPortFailed, {job->portName(), job->detail()}));
            break;
        case JobResult::Differs:
            parts.append(Message(TextId::BatchPortDiffers, {job->portName(), job->detail()}));
            break;
        case JobResult::Running:
            break;
        }
    }
    Message summary(verifying ? TextId::BatchVerified : TextId::BatchWritten,
                    {QString::number(good), QString::number(jobs.size())});
    for (const Message& part : std::as_const(parts))
        summary = Message(TextId::SemicolonPair, {summary, part});
    return summary.text(language);
}

RadioJob::RadioJob(std::unique_ptr<Transport> transport, const QString& device,
                   const QString& portName, QObject* parent)
    : QObject(parent), transport_(std::move(transport)), session_(*transport_), device_(device),
      portName_(portName) {
    connect(&session_, &CloneSession::progressChanged, this, &RadioJob::progressChanged);
    connect(&session_, &CloneSession::stepFailed, this, &RadioJob::onStepFailed);
    connect(&session_, &CloneSession::openFailed, this, &RadioJob::onOpenFailed);
    connect(&session_, &CloneSession::completed, this, &RadioJob::onCompleted);
    connect(&session_, &CloneSession::cancelled, this, &RadioJob::onCancelled);
}

// The session talks over the transport to its last moment.
RadioJob::~RadioJob() = default;

void RadioJob::prepareRead(RadioImage& target) {
    stage_ = Stage::Reading;
    verify_ = false;
    session_.prepareRead(target);
}

void RadioJob::prepareWrite(const RadioImage& transferCopy, const GridFrequencies& grid,
                            bool verify) {
    stage_ = Stage::Writing;
    verify_ = verify;
    session_.prepareWrite(transferCopy, grid);
}

bool RadioJob::open() {
    if (openPort())
        return true;
    finish(JobResult::Failed, openFailureMessage());
    return false;
}

bool RadioJob::openPort() {
    opening_ = true;
    const bool opened = session_.open(device_);
    opening_ = false;
    if (!opened)
        emit openFailed(openFailureMessage());
    return opened;
}

void RadioJob::begin() {
    if (result_ != JobResult::Running || running_)
        return;
    running_ = true;
    retriesLeft_ = retries_;
    clock_.start();
    session_.begin();
}

void RadioJob::abandon(const Message& detail) {
    if (running_ || result_ != JobResult::Running)
        return;
    session_.closePort();
    finish(JobResult::Failed, detail);
}

void RadioJob::cancel() {
    if (result_ != JobResult::Running || cancelling_)
        return;
    userCancelled_ = true;
    if (!running_) {
        abandon(Message(TextId::JobCancelled));
        return;
    }
    cancelling_ = true;
    session_.cancel();
}

Transport::OpenFailure RadioJob::openFailure() const {
    return transport_->openFailure();
}

double RadioJob::seconds() const {
    return (result_ == JobResult::Running && clock_.isValid() ? clock_.elapsed() : elapsedMs_) /
           1000.0;
}

void RadioJob::onStepFailed(int step, const Message& reason) {
    failedStep_ = step;
    failure_ = reason;
    if (stage_ == Stage::Writing)
        dataSent_ = session_.dataSent();
    emit stepFailed(step, reason);
    retryOrGiveUp();
}

void RadioJob::onOpenFailed() {
    if (opening_)
        return; // openPort() reports it
    emit openFailed(openFailureMessage());
    if (cancelling_) {
        terminatorLost_ = true;
        return;
    }
    // The port would not open again for a retry: as after a failed step.
    failure_ = openFailureMessage();
    retryOrGiveUp();
}

void RadioJob::retryOrGiveUp() {
    if (cancelling_)
        return;
    if (retriesLeft_ > 0) {
        --retriesLeft_;
        emit retrying(retries_ - retriesLeft_, retries_);
        session_.retry();
        return;
    }
    cancelling_ = true;
    session_.cancel();
}

void RadioJob::onCompleted() {
    if (stage_ == Stage::Reading) {
        finish(JobResult::Read, Message());
        return;
    }
    if (stage_ == Stage::Writing) {
        dataSent_ = true;
        bandFit_ = session_.bandFit();
        sent_ = session_.transferCopy();
        if (!verify_) {
            finish(JobResult::Written, Message());
            return;
        }
        // The verify read is a read of its own, with fresh retries, into a scratch image.
        stage_ = Stage::Verifying;
        session_.prepareRead(readBack_);
        retriesLeft_ = retries_;
        emit stageChanged(stage_);
        emit progressChanged(0, session_.progressMaximum());
        if (!openPort()) {
            finish(JobResult::Failed, Message(TextId::ReadBackFailed, {openFailureMessage()}));
            return;
        }
        session_.begin();
        return;
    }
    differences_ = VerifyDifferences(sent_, readBack_);
    if (differences_.verified())
        finish(JobResult::Verified, Message());
    else
        finish(JobResult::Differs, VerifyDifferenceList(differences_));
}

void RadioJob::onCancelled() {
    if (stage_ == Stage::Writing)
        dataSent_ = dataSent_ || session_.dataSent();
    Message detail = userCancelled_ ? Message(TextId::JobCancelled) : failure_;
    if (stage_ == Stage::Verifying)
        detail = Message(TextId::ReadBackFailed, {detail});
    finish(JobResult::Failed, detail);
}

Message RadioJob::openFailureMessage() const {
    return transport_->openFailureMessage(portName_);
}

void RadioJob::finish(JobResult result, const Message& detail) {
    if (result_ != JobResult::Running)
        return;
    result_ = result;
    detail_ = detail;
    elapsedMs_ = clock_.isValid() ? clock_.elapsed() : 0;
    endTime_ = QDateTime::currentDateTime();
    running_ = false;
    emit finished();
}

} // namespace kvm2
