#pragma once

#include "comm/transport.h"

#include <QSerialPort>

namespace kvm2 {

/// Why a serial port would not open: the serial layer's words, then, when the device refuses
/// this account (deniedGroup not empty), a line telling the user to join that group.
Message SerialOpenFailure(const QString& serialError, const QString& deniedGroup);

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
    /// Besides a busy port, a missing device and one this account may not open are said in the
    /// user's language.
    Message openFailureMessage(const QString& portName) const override;

private:
    void onPortError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QString device_;
    QString errorText_;
    OpenFailure openFailure_ = OpenFailure::None;
    bool deviceMissing_ = false;
    QString serialError_;
    QString deniedGroup_;
    bool opening_ = false;
};

} // namespace kvm2
