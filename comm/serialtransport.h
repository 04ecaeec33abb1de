#pragma once

#include "comm/transport.h"

#include <QSerialPort>

namespace kvm2 {

/// The message for a port that cannot be opened: the serial layer's text, then, when the device
/// refuses this account (deniedGroup not empty), one line telling the user to join that group.
QString OpenFailureText(const QString& serialError, const QString& deniedGroup);

/// A transport over a serial port (a device path on Linux and macOS, "COMn" on Windows).
class SerialTransport : public Transport {
    Q_OBJECT
public:
    explicit SerialTransport(QObject* parent = nullptr);

    bool open(const QString& device, const LineSettings& settings) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void clear(Buffers buffers) override;
    QString errorString() const override;
    OpenFailure openFailure() const override { return openFailure_; }

private:
    void onPortError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QString device_;
    QString errorText_;
    OpenFailure openFailure_ = OpenFailure::None;
    bool opening_ = false;
};

} // namespace kvm2
