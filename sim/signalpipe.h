#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>

namespace kvm2::sim {

/// Turns POSIX signals into a Qt signal on the event loop, by way of a self-pipe.
class SignalPipe : public QObject {
    Q_OBJECT
public:
    explicit SignalPipe(QObject* parent = nullptr);
    ~SignalPipe() override;

    /// Starts catching the given signals; false with the system's reason when that fails.
    bool watch(std::initializer_list<int> signalNumbers, QString& errorText);

signals:
    void caught(int signalNumber);

private:
    void drain();
};

} // namespace kvm2::sim
