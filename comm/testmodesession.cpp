#include "comm/testmodesession.h"

#include "comm/radioprotocol.h"
#include "comm/transport.h"

#include <QtGlobal>

namespace kvm2 {

namespace {

constexpr int AnswerMs = 500;
constexpr int EndExchangeMs = 1;

// The answer to a read: Ack, then D1 and D2.
constexpr int ReadAnswerLength = 3;

constexpr std::uint8_t StoreRow = 0xAE;

const QByteArray LeaveAdjust = QByteArrayLiteral("done");

// Low/25K, High/25K, Low/12.5K, High/12.5K.
int OptionIndex(TestOptions options) {
    return (options.high ? 1 : 0) + (options.narrow ? 2 : 0);
}

int ValidItem(int item) {
    return qBound(1, item, TestItemCount);
}

QByteArray Frame(std::initializer_list<int> bytes) {
    QByteArray frame;
    for (const int byte : bytes)
        frame.append(static_cast<char>(byte));
    return frame;
}

} // namespace

int TestItemMaximum(int item) {
    return ValidItem(item) == MaxDeviationItem ? 511 : 255;
}

int TestItemCode(int item, TestOptions options) {
    item = ValidItem(item);
    if (item < MaxDeviationItem)
        return item - 1;
    return (item - MaxDeviationItem) * 4 + 3 + OptionIndex(options);
}

int TestStoreAddress(int item, TestOptions options) {
    const int k = OptionIndex(options);
    switch (ValidItem(item)) {
    case 1:
        return 0xAEE2;
    case 2:
        return 0xAEE3;
    case 3:
        return 0xAEE4;
    case MaxDeviationItem:
        return 0xAEE6 + 2 * k;
    default:
        return 0xAEEE + (ValidItem(item) - 5) * 4 + k;
    }
}

TestValueBytes EncodeTestValue(int item, int value) {
    value = qBound(0, value, TestItemMaximum(item));
    if (ValidItem(item) != MaxDeviationItem)
        return {static_cast<std::uint8_t>(value), 0};
    const int u = 511 - value;
    return {static_cast<std::uint8_t>(u / 8), static_cast<std::uint8_t>((u % 8) * 32)};
}

int DecodeTestValue(int item, std::uint8_t d1, std::uint8_t d2) {
    if (ValidItem(item) != MaxDeviationItem)
        return d1;
    return 511 - (d1 * 8 + d2 / 32);
}

QByteArray TestModeFrame(TestState state, int leaveStep, int item, TestOptions options, int value) {
    const int code = TestItemCode(item, options);
    const TestValueBytes bytes = EncodeTestValue(item, value);
    switch (state) {
    case TestState::Waking:
        return AccessCode;
    case TestState::Reading:
        return Frame({'T', code, 0x02, 0x00});
    case TestState::SendingAdjust:
        return Frame({'A', code, bytes.d1, bytes.d2});
    case TestState::Storing:
    case TestState::Leaving:
        if (leaveStep == 0)
            return LeaveAdjust;
        if (state == TestState::Leaving || leaveStep == 2)
            return Terminator;
        return Frame({'W', ValidItem(item) == MaxDeviationItem ? 2 : 1, StoreRow,
                      TestStoreAddress(item, options) & 0xFF, bytes.d1, bytes.d2});
    case TestState::Idle:
    case TestState::Adjusting:
        break;
    }
    return QByteArray();
}

int TestModeReplyLength(TestState state) {
    switch (state) {
    case TestState::Waking:
        return AccessAnswerLength;
    case TestState::Reading:
        return ReadAnswerLength;
    case TestState::SendingAdjust:
    case TestState::Storing:
    case TestState::Leaving:
        return AckAnswerLength;
    case TestState::Idle:
    case TestState::Adjusting:
        break;
    }
    return 0;
}

TestModeSession::TestModeSession(Transport& transport, QObject* parent)
    : QObject(parent), transport_(transport), receiver_(transport) {
    for (QTimer* timer : {&sendTimer_, &overtimeTimer_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    sendTimer_.setInterval(SendDelayMs);
    connect(&sendTimer_, &QTimer::timeout, this, &TestModeSession::onSendTimer);
    connect(&overtimeTimer_, &QTimer::timeout, this, &TestModeSession::onOvertime);
    connect(&receiver_, &AnswerReceiver::answered, this, &TestModeSession::takeAnswer);
    connect(&transport_, &Transport::errorOccurred, this, &TestModeSession::onTransportError);
}

void TestModeSession::setItem(int item, TestOptions options) {
    item_ = ValidItem(item);
    options_ = options;
}

void TestModeSession::setValue(int value) {
    value_ = value;
    if (state_ == TestState::Adjusting) {
        setState(TestState::SendingAdjust);
        openPort();
    } else if (state_ == TestState::SendingAdjust) {
        adjustPending_ = true;
    }
}

void TestModeSession::start() {
    if (state_ != TestState::Idle)
        return;
    leaveStep_ = 0;
    setState(TestState::Waking);
    openPort();
}

void TestModeSession::storeAndLeave() {
    if (state_ == TestState::Idle)
        return;
    leaveStep_ = 0;
    adjustPending_ = false;
    setState(TestState::Storing);
    openPort();
}

void TestModeSession::leaveWithoutStoring() {
    if (state_ == TestState::Idle)
        return;
    leaveStep_ = 0;
    adjustPending_ = false;
    setState(TestState::Leaving);
    openPort();
}

void TestModeSession::setState(TestState state) {
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state_);
}

void TestModeSession::openPort() {
    stopTimers();
    transport_.close();
    if (!transport_.open(device_, RadioLine)) {
        const QString message = transport_.errorString();
        transport_.close();
        adjustPending_ = false;
        emit openFailed(message);
        setState(TestState::Idle);
        return;
    }
    transport_.clear(Transport::Buffers::Both);
    stepDone_ = false;
    sendTimer_.start();
}

void TestModeSession::onSendTimer() {
    const QByteArray frame = TestModeFrame(state_, leaveStep_, item_, options_, value_);
    sentValue_ = value_;
    if (frame.isEmpty() || !transport_.write(frame)) {
        endExchange();
        return;
    }
    if (leaveStep_ == 2) {
        // The radio's answer to "DONE" is not awaited.
        stepDone_ = true;
        receiver_.stop();
        overtimeTimer_.start(AfterTerminatorMs);
        return;
    }
    // The access code starts every Run: the cable's echo is learnt there.
    receiver_.expect(frame, TestModeReplyLength(state_), state_ == TestState::Waking);
    overtimeTimer_.start(AnswerMs);
}

void TestModeSession::onTransportError() {
    // The link is gone: the exchange ends as if the radio had not answered.
    if (state_ != TestState::Idle && state_ != TestState::Adjusting)
        endExchange();
}

void TestModeSession::takeAnswer(const QByteArray& answer) {
    overtimeTimer_.stop();
    switch (state_) {
    case TestState::Waking:
        setState(TestState::Reading);
        sendTimer_.start();
        return;
    case TestState::Reading:
        stepDone_ = true;
        emit valueRead(DecodeTestValue(item_, static_cast<std::uint8_t>(answer.at(1)),
                                       static_cast<std::uint8_t>(answer.at(2))));
        endExchange();
        return;
    case TestState::SendingAdjust:
        stepDone_ = true;
        endExchange();
        return;
    case TestState::Storing:
        leaveStep_ = leaveStep_ == 0 ? 1 : 2;
        sendTimer_.start();
        return;
    case TestState::Leaving:
        leaveStep_ = 2;
        sendTimer_.start();
        return;
    case TestState::Idle:
    case TestState::Adjusting:
        break;
    }
    sendTimer_.start();
}

void TestModeSession::endExchange() {
    receiver_.stop();
    sendTimer_.stop();
    overtimeTimer_.start(EndExchangeMs);
}

void TestModeSession::onOvertime() {
    stopTimers();
    receiver_.stop();
    transport_.close();
    // A value was read or sent: adjusting. Otherwise the test mode was left, or an answer
    // did not come: idle.
    if (stepDone_ && state_ < TestState::Storing) {
        setState(TestState::Adjusting);
        // A value set while the last one was on its way follows it, so the radio runs with
        // the value shown.
        const bool follow = adjustPending_ && value_ != sentValue_;
        adjustPending_ = false;
        if (follow) {
            setState(TestState::SendingAdjust);
            openPort();
        }
        return;
    }
    adjustPending_ = false;
    setState(TestState::Idle);
}

void TestModeSession::stopTimers() {
    for (QTimer* timer : {&sendTimer_, &overtimeTimer_})
        timer->stop();
}

} // namespace kvm2
