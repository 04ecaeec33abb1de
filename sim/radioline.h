#pragma once

#include "sim/simulatedradio.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <limits>
#include <vector>

namespace kvm2::sim {

/// Time one byte takes on the wire at 2400 baud with 8N2 framing (11 bits).
constexpr qint64 WireByteTimeNs = 11LL * 1000000000LL / 2400;

struct LineSettings {
    qint64 byteTimeNs = WireByteTimeNs; ///< 0: every byte is there at once
    qint64 latencyNs = 0;               ///< the radio's pause between a request and its answer
    bool echo = false;                  ///< the cable sends every byte of the PC back to it
    qint64 burstNs = 0; ///< bytes for the PC are handed over together every burstNs, as a USB
                        ///< adapter's latency timer does; 0: each byte when it is in
};

/// Something the radio's side of the line does at a given time.
struct Transmission {
    enum class Kind { Bytes, HangUp, SessionEnd };
    Kind kind = Kind::Bytes;
    qint64 dueNs = 0; ///< on the clock the received bytes were stamped with
    QByteArray bytes;
};

/// The cable and the two UARTs between the PC and the radio: when each byte the radio sends
/// gets to the PC.
class RadioLine {
public:
    RadioLine(SimulatedRadio& radio, const LineSettings& settings);

    /// Bytes the PC wrote, seen at time nowNs; returns what comes back, in order of time.
    std::vector<Transmission> receive(const QByteArray& bytes, qint64 nowNs);

    /// Called with every byte's reaction, for a traffic log.
    void setObserver(std::function<void(const Reaction&)> observer);

private:
    void push(std::vector<Transmission>& out, Transmission::Kind kind, qint64 dueNs,
              const QByteArray& bytes = {});

    SimulatedRadio& radio_;
    LineSettings settings_;
    std::function<void(const Reaction&)> observer_;
    static constexpr qint64 Never = std::numeric_limits<qint64>::min();
    qint64 inputFreeNs_ = Never;     ///< when the PC-to-radio wire has carried every byte so far
    qint64 outputFreeNs_ = Never;    ///< the same for the radio-to-PC wire
    qint64 lastDueNs_ = Never;       ///< when the last byte so far is off the wire
    qint64 lastDeliveredNs_ = Never; ///< when the PC gets the last byte so far
};

} // namespace kvm2::sim
