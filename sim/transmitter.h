#pragma once

#include "sim/radioline.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <vector>

namespace kvm2::sim {

/// Carries out transmissions when they are due, on a monotonic clock.
class Transmitter : public QObject {
    Q_OBJECT
public:
    explicit Transmitter(QObject* parent = nullptr);

    /// Nanoseconds on the clock that due times refer to.
    qint64 now() const { return clock_.nsecsElapsed(); }

    /// Queues transmissions after those already queued; what is due now goes out at once.
    void schedule(const std::vector<Transmission>& transmissions);

signals:
    void bytesDue(const QByteArray& bytes);
    void hangUpDue();
    void sessionEndDue();

private:
    void sendDue();

    QElapsedTimer clock_;
    QTimer timer_;
    std::deque<Transmission> queue_;
};

} // namespace kvm2::sim
