#pragma once

#include "comm/answerreceiver.h"
#include "core/channelcodec.h"
#include "core/radioimage.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>

namespace kvm2 {

class Transport;

enum class CloneDirection { Read, Write };

constexpr std::uint8_t Ack = 0x06;

/// The receive and transmit frequency texts of the channel grid, rows 1-128 at index 0-127.
struct GridFrequencies {
    std::array<QString, ChannelCount> rx;
    std::array<QString, ChannelCount> tx;
};

/// The step that sends "DONE": 131 for a read, 117 for a write. A write's step 114 sends the
/// last 12 bytes of channel 128 (0xE10-0xE1B), which the 16-byte rows of the other steps miss;
/// without it channel 128 would keep stale bytes 2-13 in the radio.
int FinalStep(CloneDirection direction);
/// The frame sent at a step 0 to FinalStep; a write takes its data from the transfer copy.
QByteArray CloneFrame(CloneDirection direction, int step, const RadioImage& transferCopy);
/// The number of answer bytes a step waits for; 0 for "DONE".
int ReplyLength(CloneDirection direction, int step);
/// What a step moves, for messages: "the read of channel 57".
QString CloneStepName(CloneDirection direction, int step);

/// The frequency texts the channel grid shows for an image's channels.
GridFrequencies ImageFrequencies(const RadioImage& image);
/// The data a write sends: the image, with 0x00 at 0xE91 (VFO mode) when every grid row's
/// receive frequency is empty.
RadioImage BuildTransferCopy(const RadioImage& image,
                             const std::array<QString, ChannelCount>& rxTexts);
/// Fits a transfer copy to the band limits of the radio's access-code answer (100 kHz units),
/// comparing whole MHz of the grid's texts: a channel received outside is erased, one that
/// transmits outside is set to transmit on its receive frequency.
/// The channels it changed, for the message after the write: programmed channels sent empty
/// and channels set to transmit on their receive frequency, in ascending order.
struct BandFit {
    int lower = 0; ///< the band the data was fitted to, 100 kHz units
    int upper = 0;
    QList<int> sentEmpty;
    QList<int> transmitOnReceive;
};
BandFit FitTransferCopyToBand(RadioImage& copy, const GridFrequencies& grid, int lower, int upper);
/// What a completed write tells the user about the channels fitting changed: a line for those
/// sent empty, one for those sent to transmit on their receive frequency; none when nothing
/// was changed.
QStringList BandFitMessages(const BandFit& fit, int language);
/// Whether band limits (100 kHz units) from an access-code answer can be a radio's: both within
/// 100.0-550.0 MHz and the lower below the upper. A write fits its data to no others.
bool PlausibleBandLimits(int lower, int upper);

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
    void stepFailed(int step, const QString& reason);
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
    void failStep(const QString& reason);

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
    QString failureReason_;

    AnswerReceiver receiver_;
    QTimer sendTimer_;     // 1 ms from an accepted answer (or the start) to the next frame
    QTimer overtimeTimer_; // 800 ms for the first answer byte, 100 ms after "DONE"
    QTimer answerTimer_;   // 300 ms from the first answer byte: give up
    QTimer pauseTimer_;    // 30 ms before reopening for a retry, 300 ms after a cancel's "DONE"
};

} // namespace kvm2
