#include "comm/clonesession.h"

#include "comm/radioprotocol.h"
#include "comm/transport.h"

#include <cstdint>

namespace kvm2 {

namespace {

constexpr int AnswerStartMs = 800;
constexpr int AnswerGiveUpMs = 300;
constexpr int RetryPauseMs = 30;
constexpr int CancelPauseMs = 300;
constexpr int FailureReportMs = 1;

// The cast matters where char is signed: without it a byte such as 0x90 would become negative and
// spoil the shifts and comparisons made with it.
std::uint8_t ByteAt(const QByteArray& bytes, qsizetype i) {
    return static_cast<std::uint8_t>(bytes.at(i));
}

// Combines two bytes, high byte first, into 100 kHz units: 0x05 0x50 is 1360, or 136.0 MHz.
int BandLimitAt(const QByteArray& accessAnswer, qsizetype i) {
    return ByteAt(accessAnswer, i) << 8 | ByteAt(accessAnswer, i + 1);
}

int BandLowerOf(const QByteArray& accessAnswer) {
    return BandLimitAt(accessAnswer, BandLimitsOffset);
}

int BandUpperOf(const QByteArray& accessAnswer) {
    return BandLimitAt(accessAnswer, BandLimitsOffset + 2);
}

} // namespace

int CompletionPercent(int value, int maximum) {
    if (maximum <= 0 || value <= 0)
        return 0;
    // Adding half of the divisor before the integer division rounds to nearest: 1 of 200 gives
    // (200 + 200) / 400 = 1. The 64-bit factors keep the product from overflowing for large
    // values.
    return static_cast<int>((200LL * value + maximum) / (2LL * maximum));
}

QString FormatPercent(int value, int maximum) {
    return QStringLiteral("%1%").arg(CompletionPercent(value, maximum));
}

// Only a reference to the transport is kept, here and in the receiver, so the transport has to
// outlive the session.
CloneSession::CloneSession(Transport& transport, QObject* parent)
    : QObject(parent), transport_(transport), receiver_(transport) {
    for (QTimer* timer : {&sendTimer_, &overtimeTimer_, &answerTimer_, &pauseTimer_}) {
        timer->setSingleShot(true);
        // Qt's default coarse timers may be off by about 5 percent, and these delays are part of
        // the exchange with the radio.
        timer->setTimerType(Qt::PreciseTimer);
    }
    // Only these two timers have a fixed interval. The overtime and pause timers serve several
    // purposes and get their duration at each start.
    sendTimer_.setInterval(SendDelayMs);
    answerTimer_.setInterval(AnswerGiveUpMs);
    connect(&sendTimer_, &QTimer::timeout, this, &CloneSession::onSendTimer);
    connect(&overtimeTimer_, &QTimer::timeout, this, &CloneSession::onOvertime);
    connect(&answerTimer_, &QTimer::timeout, this, &CloneSession::onAnswerTimeout);
    connect(&pauseTimer_, &QTimer::timeout, this, &CloneSession::onPauseTimer);
    connect(&receiver_, &AnswerReceiver::answerStarted, this, &CloneSession::onAnswerStarted);
    connect(&receiver_, &AnswerReceiver::answered, this, &CloneSession::acceptAnswer);
    connect(&transport_, &Transport::errorOccurred, this, &CloneSession::onTransportError);
}

// Call this, like prepareWrite(), only between transfers: the phase goes back to Idle, but running
// timers and the port are left alone.
void CloneSession::prepareRead(RadioImage& target) {
    direction_ = CloneDirection::Read;
    readTarget_ = &target;
    resetTransferState();
}

void CloneSession::prepareWrite(const RadioImage& transferCopy, const GridFrequencies& grid) {
    direction_ = CloneDirection::Write;
    readTarget_ = nullptr;
    // Both arguments are stored by value, so the caller may change its image and grid while the
    // write runs, and fitting to the band does not reach the caller's data.
    transferCopy_ = transferCopy;
    grid_ = grid;
    bandFit_ = BandFit();
    resetTransferState();
}

// This is the one place that clears dataSent_ and started_. begin() and retry() leave dataSent_
// alone so that it covers all attempts, so each new transfer has to be prepared afresh. direction_
// must be set before the call because finalStep_ depends on it.
void CloneSession::resetTransferState() {
    finalStep_ = FinalStep(direction_);
    cloneStep_ = 0;
    replyLength_ = 0;
    terminatorSent_ = false;
    dataSent_ = false;
    progress_ = 0;
    phase_ = Phase::Idle;
    started_ = false;
}

bool CloneSession::start(const QString& device) {
    if (!open(device))
        return false;
    begin();
    return true;
}

bool CloneSession::open(const QString& device) {
    // While a transfer is running or waiting after a failure, the call is refused without a
    // signal; openFailed() is kept for a port that really did not open.
    if (phase_ != Phase::Idle && phase_ != Phase::Closed)
        return false;
    device_ = device;
    transport_.close();
    if (!transport_.open(device_, RadioLine)) {
        phase_ = Phase::Idle;
        emit openFailed(transport_.errorString());
        return false;
    }
    phase_ = Phase::Idle;
    return true;
}

void CloneSession::closePort() {
    // Once begin() has run, the radio may be in the middle of a transfer, and only cancel() may
    // end that.
    if (phase_ == Phase::Idle && !started_)
        transport_.close();
}

void CloneSession::begin() {
    if (phase_ != Phase::Idle || !transport_.isOpen())
        return;
    // Bytes left over from before the transfer must not be taken for the answer to the access
    // code.
    transport_.clear(Transport::Buffers::Both);
    // From here on cancel() has to send "DONE" instead of merely closing the port.
    started_ = true;
    cloneStep_ = 0;
    terminatorSent_ = false;
    progress_ = 0;
    phase_ = Phase::Sending;
    sendTimer_.start();
    emit progressChanged(progress_, progressMaximum());
}

// Does not resume at the failed step: the access code is sent again and every block after it. The
// port is closed now and opened again by onPauseTimer() once the pause is over.
void CloneSession::retry() {
    if (phase_ != Phase::Failed)
        return;
    progress_ = 0;
    cloneStep_ = 0;
    transport_.close();
    phase_ = Phase::Reopening;
    pauseTimer_.start(RetryPauseMs);
    emit progressChanged(progress_, progressMaximum());
}

// Works from any phase in which the transfer has not ended, including Failed and Reopening.
// Stopping all timers first also drops a failure that is waiting to be reported, so no
// stepFailed() follows.
void CloneSession::cancel() {
    if (phase_ == Phase::Closed || phase_ == Phase::Cancelling)
        return;
    for (QTimer* timer : {&sendTimer_, &overtimeTimer_, &answerTimer_, &pauseTimer_})
        timer->stop();
    receiver_.stop();
    replyLength_ = 0;
    transport_.close();
    if (!started_) {
        // The radio was never woken: there is no transfer to end.
        phase_ = Phase::Closed;
        emit cancelled();
        return;
    }
    // The phase and the timer are set before opening, so cancelled() still arrives after 300 ms if
    // the port cannot be opened, and a handler of openFailed() that calls cancel() again returns
    // at once.
    phase_ = Phase::Cancelling;
    pauseTimer_.start(CancelPauseMs);
    if (!transport_.open(device_, RadioLine)) {
        emit openFailed(transport_.errorString());
        return;
    }
    transport_.clear(Transport::Buffers::Both);
    transport_.write(Terminator);
}

void CloneSession::onSendTimer() {
    if (phase_ != Phase::Sending)
        return;
    replyLength_ = ReplyLength(direction_, cloneStep_);
    // Counted before the write: a frame that went out only in part may have reached the radio.
    dataSent_ = dataSent_ || (direction_ == CloneDirection::Write && cloneStep_ >= 1);
    const QByteArray frame = CloneFrame(direction_, cloneStep_, transferCopy_);
    if (!transport_.write(frame)) {
        failStep(Message(TextId::CannotSend,
                         {CloneStepName(direction_, cloneStep_), transport_.errorString()}));
        return;
    }
    // Only bytes that arrive after the frame belong to its answer; whether the cable echoes is
    // learnt anew at every access code, so a retry on another cable learns it again.
    receiver_.expect(frame, replyLength_, cloneStep_ == 0,
                     [this](const QByteArray& answer) { return answerAcceptable(answer); });
    if (cloneStep_ == finalStep_) {
        terminatorSent_ = true;
        phase_ = Phase::Finishing;
        overtimeTimer_.start(AfterTerminatorMs);
    } else {
        phase_ = Phase::Waiting;
        overtimeTimer_.start(AnswerStartMs);
    }
}

// Swaps the limit for the first byte (800 ms) for the limit on the rest of the answer (300 ms), so
// a step can take about 1100 ms before it is given up.
void CloneSession::onAnswerStarted() {
    if (phase_ != Phase::Waiting)
        return;
    overtimeTimer_.stop();
    answerTimer_.start();
}

void CloneSession::onAnswerTimeout() {
    if (phase_ != Phase::Waiting)
        return;
    const int received = receiver_.answerBytes();
    receiver_.stop();
    const Message step = CloneStepName(direction_, cloneStep_);
    failStep(received < replyLength_
                 ? Message(TextId::IncompleteAnswer,
                           {step, QString::number(received), QString::number(replyLength_)})
                 : Message(TextId::EndlessAnswer, {step}));
}

bool CloneSession::answerAcceptable(const QByteArray& answer) const {
    if (cloneStep_ == 0)
        return direction_ == CloneDirection::Read ||
               PlausibleBandLimits(BandLowerOf(answer), BandUpperOf(answer));
    if (direction_ == CloneDirection::Write)
        return ByteAt(answer, answer.size() - 1) == Ack;
    return ByteAt(answer, 0) == Ack;
}

void CloneSession::acceptAnswer(const QByteArray& answer) {
    if (phase_ != Phase::Waiting)
        return;
    answerTimer_.stop();
    if (cloneStep_ == 0) {
        radioBandLower_ = BandLowerOf(answer);
        radioBandUpper_ = BandUpperOf(answer);
        if (direction_ == CloneDirection::Write) {
            if (!answerAcceptable(answer)) {
                failStep(Message(TextId::NoPlausibleBand,
                                 {BandLimitText(radioBandLower_), BandLimitText(radioBandUpper_)}));
                return;
            }
            bandFit_ =
                FitTransferCopyToBand(transferCopy_, grid_, radioBandLower_, radioBandUpper_);
        }
        advance(false);
        return;
    }
    if (!answerAcceptable(answer)) {
        failStep(Message(TextId::NoAcknowledgement, {CloneStepName(direction_, cloneStep_)}));
        return;
    }
    if (direction_ == CloneDirection::Read) {
        const DataStep data = ReadStep(cloneStep_);
        for (int k = 0; k < data.count; ++k)
            readTarget_->set(data.imageAddress + k, ByteAt(answer, 1 + k));
    }
    advance(true);
}

// The next frame leaves from the send timer and not from here, so nothing is written while the
// receiver's signal is still being handled. The progress signal comes last, when the new step and
// phase are already in place.
void CloneSession::advance(bool moveProgress) {
    ++cloneStep_;
    phase_ = Phase::Sending;
    sendTimer_.start();
    if (moveProgress) {
        ++progress_;
        emit progressChanged(progress_, progressMaximum());
    }
}

void CloneSession::failStep(const Message& reason) {
    sendTimer_.stop();
    receiver_.stop();
    answerTimer_.stop();
    failureReason_ = reason;
    phase_ = Phase::Failed;
    // Reported from the overtime timer, never from inside a transport signal, so the owner
    // may open a modal question or call retry() and cancel() at once.
    overtimeTimer_.start(FailureReportMs);
}

void CloneSession::onOvertime() {
    sendTimer_.stop();
    switch (phase_) {
    case Phase::Finishing:
        transport_.close();
        phase_ = Phase::Closed;
        emit completed();
        return;
    case Phase::Waiting:
        receiver_.stop();
        answerTimer_.stop();
        failureReason_ = Message(TextId::NoAnswerTo, {CloneStepName(direction_, cloneStep_)});
        phase_ = Phase::Failed;
        break;
    case Phase::Failed:
        break;
    default:
        return;
    }
    emit stepFailed(cloneStep_, failureReason_);
}

// Ends one of two pauses: after a cancel it closes the port and reports, before a retry it opens
// the port and restarts the sequence.
void CloneSession::onPauseTimer() {
    if (phase_ == Phase::Cancelling) {
        transport_.close();
        phase_ = Phase::Closed;
        emit cancelled();
        return;
    }
    if (phase_ != Phase::Reopening)
        return;
    if (!transport_.open(device_, RadioLine)) {
        // Going back to Failed, and not to Idle, lets the owner call retry() again, for instance
        // once the cable is plugged in.
        phase_ = Phase::Failed;
        emit openFailed(transport_.errorString());
        return;
    }
    transport_.clear(Transport::Buffers::Both);
    terminatorSent_ = false;
    phase_ = Phase::Sending;
    sendTimer_.start();
}

void CloneSession::onTransportError(const QString& message) {
    if (phase_ != Phase::Sending && phase_ != Phase::Waiting)
        return;
    failStep(
        Message(TextId::LostConnection, {CloneStepName(direction_, cloneStep_), message, device_}));
}

} // namespace kvm2
