#include "sim/radioline.h"

#include <algorithm>

namespace kvm2::sim {

RadioLine::RadioLine(SimulatedRadio& radio, const LineSettings& settings)
    : radio_(radio), settings_(settings) {}

void RadioLine::setObserver(std::function<void(const Reaction&)> observer) {
    observer_ = std::move(observer);
}

std::vector<Transmission> RadioLine::receive(const QByteArray& bytes, qint64 nowNs) {
    std::vector<Transmission> out;
    const qint64 byteTime = settings_.byteTimeNs;
    for (const char byte : bytes) {
        // A pty hands over a whole frame at once; on a real wire its last byte is in only
        // after every byte has taken its 11 bit times, and only then can the radio answer.
        const qint64 arrived = std::max(nowNs, inputFreeNs_) + byteTime;
        inputFreeNs_ = arrived;
        if (settings_.echo)
            push(out, Transmission::Kind::Bytes, arrived, QByteArray(1, byte));
        const Reaction reaction = radio_.receive(std::uint8_t(byte));
        if (observer_)
            observer_(reaction);
        if (reaction.hangUp)
            push(out, Transmission::Kind::HangUp, arrived);
        const qint64 start = arrived + settings_.latencyNs;
        for (const char answerByte : reaction.answer) {
            // Each byte is handed over once its stop bits are through, as a UART delivers it.
            const qint64 due = std::max(start, outputFreeNs_) + byteTime;
            push(out, Transmission::Kind::Bytes, due, QByteArray(1, answerByte));
        }
        if (reaction.sessionEnded)
            push(out, Transmission::Kind::SessionEnd, arrived);
    }
    return out;
}

void RadioLine::push(std::vector<Transmission>& out, Transmission::Kind kind, qint64 dueNs,
                     const QByteArray& bytes) {
    // Echo and answer share the PC's receive wire, so nothing may overtake what came before.
    dueNs = std::max(dueNs, lastDueNs_);
    lastDueNs_ = dueNs;
    qint64 deliveredNs = dueNs;
    if (kind == Transmission::Kind::Bytes) {
        outputFreeNs_ = std::max(outputFreeNs_, dueNs);
        // A USB adapter holds what came off the wire until its timer next runs out.
        if (settings_.burstNs > 0)
            deliveredNs = (dueNs + settings_.burstNs - 1) / settings_.burstNs * settings_.burstNs;
    }
    deliveredNs = std::max(deliveredNs, lastDeliveredNs_);
    lastDeliveredNs_ = deliveredNs;
    if (kind == Transmission::Kind::Bytes && !out.empty() && out.back().kind == kind &&
        out.back().dueNs == deliveredNs) {
        out.back().bytes += bytes;
        return;
    }
    out.push_back({kind, deliveredNs, bytes});
}

} // namespace kvm2::sim
