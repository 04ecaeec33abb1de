#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

namespace kvm2 {

class Transport;

/// Collects the radio's answer to the frame just sent, at whatever pace the bytes come: a
/// radio at 2400 baud, a cable that sends every byte back, a USB adapter that hands over its
/// bytes in bursts.
///
/// An answer is complete the moment exactly the expected bytes are in (the cable's echo of the
/// frame, when it echoes, then the answer) and the owner's check passes. When more bytes come,
/// or the check fails, the answer ends 10 ms after its last byte once at least that many are
/// in, and its last replyLength bytes count, so stray bytes before an answer are skipped.
/// Whether the cable echoes is learnt from the answer to the access code: its bytes begin with
/// the frame itself.
class AnswerReceiver : public QObject {
    Q_OBJECT
public:
    /// True when the answer (the last replyLength bytes) may be accepted as it stands.
    using Check = std::function<bool(const QByteArray& answer)>;

    explicit AnswerReceiver(Transport& transport, QObject* parent = nullptr);

    /// Discards what the transport holds and waits for the answer to a frame just sent. With
    /// learnEcho the echo is learnt afresh from these bytes; otherwise what was learnt holds.
    void expect(const QByteArray& frame, int replyLength, bool learnEcho, Check check = {});
    /// Stops waiting; arriving bytes are left alone until the next expect().
    void stop();

    bool waiting() const { return waiting_; }
    /// Whether the cable was found to send every byte back.
    bool echoes() const { return echoes_; }
    /// Answer bytes received so far, the echo not counted.
    int answerBytes() const;
    int replyLength() const { return replyLength_; }

signals:
    /// The first byte after the echo is in: the radio has begun to answer.
    void answerStarted();
    /// The answer is complete: its last replyLength bytes. The receiver has stopped waiting.
    void answered(const QByteArray& answer);

private:
    void onDataArrived();
    void onQuiet();
    int echoLength() const;
    void finish();

    Transport& transport_;
    QTimer quietTimer_;
    QByteArray frame_;
    QByteArray received_;
    Check check_;
    int replyLength_ = 0;
    bool waiting_ = false;
    bool echoKnown_ = false;
    bool echoes_ = false;
    bool started_ = false;
};

} // namespace kvm2
