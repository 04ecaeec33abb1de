/*
 * Collects the reply to a sent frame and separates it from the echo that some lines put in front.
 * expect() resets the state and arms the receiver, and onDataArrived() gathers bytes until length
 * and check agree. Otherwise the quiet timer decides, accepting whatever is long enough once the
 * line falls silent.
 */
#include "comm/answerreceiver.h"

#include "comm/transport.h"

#include <algorithm>

namespace kvm2 {

namespace {

constexpr int QuietMs = 10;

} // namespace

AnswerReceiver::AnswerReceiver(Transport& transport, QObject* parent)
    : QObject(parent), transport_(transport) {
    quietTimer_.setSingleShot(true);
    quietTimer_.setTimerType(Qt::PreciseTimer);
    quietTimer_.setInterval(QuietMs);
    connect(&quietTimer_, &QTimer::timeout, this, &AnswerReceiver::onQuiet);
    connect(&transport_, &Transport::dataArrived, this, &AnswerReceiver::onDataArrived);
}

void AnswerReceiver::expect(const QByteArray& frame, int replyLength, bool learnEcho, Check check) {
    quietTimer_.stop();
    transport_.clear(Transport::Buffers::Received);
    received_.clear();
    frame_ = frame;
    replyLength_ = replyLength;
    check_ = std::move(check);
    // The echo finding otherwise carries over from one frame to the next.
    if (learnEcho)
        echoKnown_ = false;
    started_ = false;
    waiting_ = replyLength > 0;
}

void AnswerReceiver::stop() {
    waiting_ = false;
    quietTimer_.stop();
}

int AnswerReceiver::answerBytes() const {
    return echoKnown_ ? std::max(0, int(received_.size()) - echoLength()) : 0;
}

int AnswerReceiver::echoLength() const {
    return echoes_ ? int(frame_.size()) : 0;
}

void AnswerReceiver::onDataArrived() {
    if (!waiting_)
        return;
    received_ += transport_.readAll();
    if (!echoKnown_) {
        // Until a whole frame's worth is in, bytes that repeat its start may still be an echo.
        if (received_.size() < frame_.size() && frame_.startsWith(received_))
            return;
        echoes_ = received_.startsWith(frame_);
        echoKnown_ = true;
    }
    if (received_.size() <= echoLength())
        return;
    if (!started_) {
        started_ = true;
        emit answerStarted();
        // A slot on answerStarted() may have called stop().
        if (!waiting_)
            return;
    }
    const int expected = echoLength() + replyLength_;
    if (received_.size() == expected && (!check_ || check_(received_.right(replyLength_)))) {
        finish();
        return;
    }
    // Restarted with each arrival, so it fires only after a pause of QuietMs.
    quietTimer_.start();
}

void AnswerReceiver::onQuiet() {
    if (waiting_ && received_.size() >= echoLength() + replyLength_)
        finish();
}

void AnswerReceiver::finish() {
    // Disarmed before the signal, so that a slot can call expect() for the next frame without
    // having it undone.
    stop();
    emit answered(received_.right(replyLength_));
}

} // namespace kvm2
