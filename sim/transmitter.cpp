#include "sim/transmitter.h"

#include <algorithm>
#include <chrono>

namespace kvm2::sim {

namespace {

// Timers run in whole milliseconds and wake a little late: aiming at the millisecond nearest
// to the due time less that delay puts each byte within about half a millisecond of its time,
// early as often as late, and due times come from the clock, so the error never adds up.
constexpr qint64 WakeDelayNs = 250000;
// Whatever is due before the next wake-up could come goes out now.
constexpr qint64 SlackNs = 750000;

} // namespace

Transmitter::Transmitter(QObject* parent) : QObject(parent) {
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Transmitter::sendDue);
}

void Transmitter::schedule(const std::vector<Transmission>& transmissions) {
    queue_.insert(queue_.end(), transmissions.begin(), transmissions.end());
    if (!timer_.isActive())
        sendDue();
}

void Transmitter::sendDue() {
    const qint64 limit = now() + SlackNs;
    QByteArray bytes;
    while (!queue_.empty() && queue_.front().dueNs <= limit) {
        const Transmission next = queue_.front();
        queue_.pop_front();
        if (next.kind == Transmission::Kind::Bytes) {
            bytes += next.bytes;
            continue;
        }
        if (!bytes.isEmpty())
            emit bytesDue(bytes);
        bytes.clear();
        if (next.kind == Transmission::Kind::HangUp) {
            queue_.clear();
            emit hangUpDue();
            return;
        }
        emit sessionEndDue();
    }
    if (!bytes.isEmpty())
        emit bytesDue(bytes);
    if (queue_.empty())
        return;
    const qint64 waitNs = queue_.front().dueNs - now() - WakeDelayNs;
    timer_.start(std::chrono::milliseconds(std::max<qint64>(0, (waitNs + 500000) / 1000000)));
}

} // namespace kvm2::sim
