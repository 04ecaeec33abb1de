#pragma once

#include "comm/answerreceiver.h"
#include "comm/bandfit.h"
#include "comm/cloneframes.h"
#include "core/clonedirection.h"
#include "core/message.h"
#include "core/radioimage.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace kvm2 {

class Transport;

/// value / maximum as the nearest whole percentage (a half rounds up): 65 of 130 is 50.
int CompletionPercent(int value, int maximum);
/// CompletionPercent followed by "%" ("50%"), as the progress label shows it.
QString FormatPercent(int value, int maximum);

/// One read from or write to the radio over a transport, from the access code to "DONE",
/// driven by timers and arriving data. It never blocks and never touches a widget: its owner
/// asks the user and calls retry() or cancel() after stepFailed().
class CloneSession : public QObject {
    Q_OBJECT
public:
    explicit CloneSession(Transport& transport, QObject* parent = nullptr);

    /// Sets up a read whose accepted answers go straight into target (channel records and
    /// rows 0xE9, 0xEB, 0xEC; nothing else is touched). target must outlive the session.
    void prepareRead(RadioImage& target);
    /// Sets up a write of a transfer copy (see BuildTransferCopy), fitted to the radio's band
    /// from the grid's frequency texts at each access-code answer.
    void prepareWrite(const RadioImage& transferCopy, const GridFrequencies& grid);

    /// Opens the device and starts from the access code. False, with openFailed() emitted and
    /// nothing sent, when the port cannot be opened.
    bool start(const QString& device);
    /// The first half of start(): opens the device, so that a missing or busy port is known
    /// before anything else is done. False, with openFailed() emitted, when it cannot be opened.
    bool open(const QString& device);
    /// The second half of start(): sends the access code on the port open() opened.
    void begin();
    /// After open() and before begin(): lets the port go; nothing was sent.
    void closePort();
    /// After stepFailed(): starts over from the access code on the port opened again.
    void retry();
    /// Ends the transfer: sends "DONE" on the port opened again (unless no transfer was ever
    /// started), waits 300 ms, closes the port and emits cancelled(). A read keeps what it
    /// accepted so far.
    void cancel();

    int cloneStep() const { return cloneStep_; }
    int finalStep() const { return finalStep_; }
    int replyLength() const { return replyLength_; }
    bool terminatorSent() const { return terminatorSent_; }
    /// True once a write has sent a frame past the access code, through every retry: from
    /// then on the radio may hold part of the new data.
    bool dataSent() const { return dataSent_; }
    /// Set from a failure until retry() or cancel(): arriving bytes are ignored meanwhile.
    bool receiveBlocked() const { return phase_ == Phase::Failed || phase_ == Phase::Reopening; }
    int progressValue() const { return progress_; }
    int progressMaximum() const { return finalStep_ - 1; }
    /// Band limits of the last access-code answer, 100 kHz units.
    int radioBandLower() const { return radioBandLower_; }
    int radioBandUpper() const { return radioBandUpper_; }
    /// The data a write sends, as fitted to the band so far.
    const RadioImage& transferCopy() const { return transferCopy_; }
    /// What fitting the write to the radio's band changed, at the last access-code answer.
    const BandFit& bandFit() const { return bandFit_; }
    /// Whether the cable sends every byte back, as learnt at the last access-code answer.
    bool cableEchoes() const { return receiver_.echoes(); }

signals:
    void progressChanged(int value, int maximum);
    /// A step failed; reason names it ("no answer to the read of channel 57"). Nothing is
    /// sent until retry() or cancel().
    void stepFailed(int step, const kvm2::Message& reason);
    /// "DONE" went out 100 ms ago after the last step; the port is closed.
    void completed();
    /// A cancel has finished; the port is closed.
    void cancelled();
    /// The port could not be opened (at start, or again for retry() or cancel()); the text is
    /// the serial layer's. After a failed retry the session waits for retry() or cancel() as
    /// after stepFailed(); a cancel goes on without sending "DONE".
    void openFailed(const QString& message);

private:
    enum class Phase { Idle, Sending, Waiting, Failed, Reopening, Finishing, Cancelling, Closed };

    void resetTransferState();
    void onSendTimer();
    void onAnswerStarted();
    void onAnswerTimeout();
    void onOvertime();
    void onPauseTimer();
    void onTransportError(const QString& message);
    void acceptAnswer(const QByteArray& answer);
    bool answerAcceptable(const QByteArray& answer) const;
    void advance(bool moveProgress);
    void failStep(const Message& reason);

    Transport& transport_;
    CloneDirection direction_ = CloneDirection::Read;
    RadioImage* readTarget_ = nullptr;
    RadioImage transferCopy_;
    GridFrequencies grid_;
    BandFit bandFit_;
    QString device_;

    int cloneStep_ = 0;
    int finalStep_ = 0;
    int replyLength_ = 0;
    bool terminatorSent_ = false;
    bool dataSent_ = false;
    int radioBandLower_ = 0;
    int radioBandUpper_ = 0;
    int progress_ = 0;

    Phase phase_ = Phase::Idle;
    bool started_ = false;
    Message failureReason_;

    AnswerReceiver receiver_;
    QTimer sendTimer_;     // 1 ms from an accepted answer (or the start) to the next frame
    QTimer overtimeTimer_; // 800 ms for the first answer byte, 100 ms after "DONE"
    QTimer answerTimer_;   // 300 ms from the first answer byte: give up
    QTimer pauseTimer_;    // 30 ms before reopening for a retry, 300 ms after a cancel's "DONE"
};

} // namespace kvm2
