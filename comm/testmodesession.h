#pragma once

#include "comm/answerreceiver.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

namespace kvm2 {

class Transport;

/// Tuning items 1-6: RF high, mid and low power, Max Deviation, QT and DQT deviation.
constexpr int TestItemCount = 6;
/// The item whose value runs 0-511 and takes two bytes in the radio.
constexpr int MaxDeviationItem = 4;

/// The test frequency and channel bandwidth a tuning value belongs to.
struct TestOptions {
    bool high = false;   ///< "High" test frequency, else "Low"
    bool narrow = false; ///< 12.5 kHz bandwidth, else 25 kHz
};

/// The two value bytes of the adjust and store frames and of a read answer.
struct TestValueBytes {
    std::uint8_t d1 = 0;
    std::uint8_t d2 = 0;
};

/// The largest value of an item: 511 for Max Deviation, 255 for the others.
int TestItemMaximum(int item);
/// The code the radio knows an item by: 0-2 for the power items, 3-14 for the deviations.
int TestItemCode(int item, TestOptions options);
/// The radio address an item's value is stored at (0xAEE2-0xAEF5).
int TestStoreAddress(int item, TestOptions options);
/// Max Deviation sends 511 - value as D1 = u div 8, D2 = (u mod 8) * 32; the others D1 = value.
TestValueBytes EncodeTestValue(int item, int value);
/// The value a read answer's D1 and D2 carry. Max Deviation can decode below 0 when D1 > 63.
int DecodeTestValue(int item, std::uint8_t d1, std::uint8_t d2);

/// What the test-mode link is doing: TestState of the window.
enum class TestState : int {
    Idle = 0,
    Adjusting = 1,
    Waking = 2,
    Reading = 3,
    SendingAdjust = 4,
    Storing = 5, ///< storing the value, then leaving the test mode
    Leaving = 6  ///< leaving the test mode without storing
};

/// The frame sent in a state (and, while storing or leaving, at a leave step 0-2).
QByteArray TestModeFrame(TestState state, int leaveStep, int item, TestOptions options, int value);
/// The number of answer bytes the frames of a state wait for.
int TestModeReplyLength(TestState state);

/// The test-mode exchanges with the radio over a transport, driven by timers and arriving
/// data; it never blocks and never touches a widget. The port is open for one exchange at a
/// time: Run (access code, read value), each adjust value, and storing or leaving each open it
/// again and close it at the end. A missing or short answer ends the exchange silently: the
/// session returns to idle with the port closed.
///
/// An answer is complete as the clone's are (see AnswerReceiver): the echo, when the cable
/// echoes, and ReplyLength bytes, of which the last ReplyLength count. Each answer must be
/// complete within 500 ms of its frame.
class TestModeSession : public QObject {
    Q_OBJECT
public:
    explicit TestModeSession(Transport& transport, QObject* parent = nullptr);

    /// The device every exchange opens.
    void setDevice(const QString& device) { device_ = device; }
    /// The item and options the frames are built for.
    void setItem(int item, TestOptions options);
    /// The value the adjust and store frames carry. While adjusting it goes to the radio at
    /// once; while an adjust is on its way, it follows as soon as that one is answered.
    void setValue(int value);

    /// Idle only: wakes the radio and reads the item's value (valueRead()).
    void start();
    /// Leaves the adjustment, stores the value in the radio and ends the test mode.
    void storeAndLeave();
    /// Leaves the adjustment and ends the test mode; the stored value stays as it was.
    void leaveWithoutStoring();

    TestState state() const { return state_; }
    int item() const { return item_; }
    TestOptions options() const { return options_; }
    int value() const { return value_; }

signals:
    void stateChanged(kvm2::TestState state);
    /// The radio's value of the item, as read after start().
    void valueRead(int value);
    /// The port could not be opened; the text is the serial layer's. The session turns idle
    /// right after.
    void openFailed(const QString& message);

private:
    void setState(TestState state);
    void openPort();
    void onSendTimer();
    void onTransportError();
    void takeAnswer(const QByteArray& answer);
    void endExchange();
    void onOvertime();
    void stopTimers();

    Transport& transport_;
    QString device_;
    int item_ = 1;
    TestOptions options_;
    int value_ = 0;
    bool adjustPending_ = false;
    int sentValue_ = 0;

    TestState state_ = TestState::Idle;
    int leaveStep_ = 0;
    bool stepDone_ = false;

    AnswerReceiver receiver_;
    QTimer sendTimer_;     // 1 ms from opening the port or an answer to the next frame
    QTimer overtimeTimer_; // 500 ms for an answer, 100 ms after "DONE", 1 ms to end an exchange
};

} // namespace kvm2

Q_DECLARE_METATYPE(kvm2::TestState)
