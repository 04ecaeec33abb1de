#pragma once

#include "core/message.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace kvm2 {

enum class Parity { None, Even, Odd };

/// Line settings of a serial link.
struct LineSettings {
    int baudRate = 2400;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 2;

    /// "2400 8N2" style text for logs and messages.
    QString text() const;
};

/// The clone and test-mode link: 2400 baud, 8 data bits, no parity, 2 stop bits.
constexpr LineSettings RadioLine{2400, 8, Parity::None, 2};
/// The port probe: 19200 baud, 8 data bits, no parity, 1 stop bit.
constexpr LineSettings ProbeLine{19200, 8, Parity::None, 1};

/// A byte link to a device. Received bytes collect in a buffer until read or cleared.
class Transport : public QObject {
    Q_OBJECT
public:
    enum class Buffers { Received, Both };
    /// Why the last open() failed.
    enum class OpenFailure {
        None,
        InUse, ///< another program holds the device
        Other  ///< errorString() says what
    };

    using QObject::QObject;

    /// Opens the device with the line settings (closing it first when open); false with
    /// errorString() set when it cannot be opened.
    virtual bool open(const QString& device, const LineSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    /// Queues all bytes for sending; false with errorString() set when they cannot be sent.
    virtual bool write(const QByteArray& bytes) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    /// Discards received bytes (and with Both, bytes not yet sent).
    virtual void clear(Buffers buffers) = 0;
    virtual QString errorString() const = 0;
    virtual OpenFailure openFailure() const = 0;
    /// What to tell the user about the last open() that failed, for the port the user knows as
    /// portName ("COM3", or a device path): "COM3 is in use by another program", or the serial
    /// layer's words.
    virtual Message openFailureMessage(const QString& portName) const;

signals:
    /// New bytes are in the receive buffer.
    void dataArrived();
    /// The link is gone; the transport has closed itself.
    void errorOccurred(const QString& message);
};

} // namespace kvm2
