#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace kvm2 {

class Transport;

/// Tests port slots the way the port dialog offers them: a slot is usable when its device
/// opens at 19200 8N1 and takes "ATI1" and a carriage return. Each open port is held for
/// 200 ms on a timer, so the caller's event loop keeps running.
class PortProbe : public QObject {
    Q_OBJECT
public:
    /// Probes over the given transport (taking ownership), or over a serial port of its own.
    explicit PortProbe(Transport* transport = nullptr, QObject* parent = nullptr);

    /// Probes one slot (1-20); ignored while a probe runs.
    void probe(int slot);
    /// Probes slots 1-20 one after another; ignored while a probe runs.
    void probeAll();
    bool isRunning() const { return current_ != 0; }

signals:
    void slotProbed(int slot, bool usable);
    /// The last requested slot has been reported.
    void finished();

private:
    void begin(int first, int last);
    void probeCurrent();
    void report(bool usable);

    Transport* transport_;
    QTimer hold_;
    QStringList devices_;
    int current_ = 0;
    int last_ = 0;
    bool linkLost_ = false;
};

} // namespace kvm2
