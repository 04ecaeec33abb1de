#include "comm/serialtransport.h"

#include "core/texts.h"

#include <QFileInfo>

namespace kvm2 {

namespace {

QSerialPort::Parity PortParity(Parity parity) {
    switch (parity) {
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

// The group whose members may open the device, when the device exists but refuses this
// account; empty otherwise (a busy port also reports a permission error, and joining a
// group would not help there).
QString DeniedDeviceGroup(const QString& devicePath) {
#ifdef Q_OS_LINUX
    const QFileInfo info(devicePath);
    if (!info.exists() || (info.isReadable() && info.isWritable()))
        return QString();
    const QString group = info.group();
    return group.isEmpty() ? QStringLiteral("dialout") : group;
#else
    Q_UNUSED(devicePath);
    return QString();
#endif
}

} // namespace

Message SerialOpenFailure(const QString& serialError, const QString& deniedGroup) {
    if (deniedGroup.isEmpty())
        return serialError;
    return Message(TextId::PortDenied, {serialError, deniedGroup});
}

SerialTransport::SerialTransport(QObject* parent) : Transport(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &Transport::dataArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransport::onPortError);
}

bool SerialTransport::open(const QString& device, const LineSettings& settings) {
    close();
    errorText_.clear();
    openFailure_ = OpenFailure::None;
    deviceMissing_ = false;
    serialError_.clear();
    deniedGroup_.clear();
    device_ = device;
    port_.setPortName(device);
    port_.setBaudRate(settings.baudRate);
    port_.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    port_.setParity(PortParity(settings.parity));
    port_.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // The receive buffer stays unlimited: a full limited buffer stops read notifications, and
    // clearing it does not start them again.
    opening_ = true;
    const bool opened = port_.open(QIODevice::ReadWrite);
    if (opened) {
        // The programming cable expects DTR high and RTS low. A pseudo-terminal has no such
        // lines and refuses both; that is harmless.
        port_.setDataTerminalReady(true);
        port_.setRequestToSend(false);
    }
    opening_ = false;
    if (!opened) {
        serialError_ = port_.errorString();
        deniedGroup_ =
            port_.error() == QSerialPort::PermissionError ? DeniedDeviceGroup(device) : QString();
        deviceMissing_ = port_.error() == QSerialPort::DeviceNotFoundError;
        // errorString() is for logs: the serial layer's own words, and the hint in English.
        errorText_ = SerialOpenFailure(serialError_, deniedGroup_).text(English);
        // The serial layer reports a device held by another program as a permission error
        // ("Permission error while locking the device"), as it does one this account may not
        // open; only the second is about rights.
        openFailure_ = port_.error() == QSerialPort::PermissionError && deniedGroup_.isEmpty()
                           ? OpenFailure::InUse
                           : OpenFailure::Other;
        return false;
    }
    return true;
}

void SerialTransport::close() {
    if (port_.isOpen())
        port_.close();
}

bool SerialTransport::isOpen() const {
    return port_.isOpen();
}

bool SerialTransport::write(const QByteArray& bytes) {
    if (!port_.isOpen()) {
        errorText_ = QStringLiteral("The port is not open.");
        return false;
    }
    if (port_.write(bytes) != bytes.size()) {
        errorText_ = port_.errorString();
        return false;
    }
    return true;
}

qint64 SerialTransport::bytesAvailable() const {
    return port_.bytesAvailable();
}

QByteArray SerialTransport::readAll() {
    return port_.readAll();
}

void SerialTransport::clear(Buffers buffers) {
    if (port_.isOpen())
        port_.clear(buffers == Buffers::Both ? QSerialPort::AllDirections : QSerialPort::Input);
}

QString SerialTransport::errorString() const {
    return errorText_;
}

Message SerialTransport::openFailureMessage(const QString& portName) const {
    if (deviceMissing_)
        return Message(TextId::PortMissing, {serialError_, portName});
    if (!deniedGroup_.isEmpty())
        return SerialOpenFailure(serialError_, deniedGroup_);
    return Transport::openFailureMessage(portName);
}

void SerialTransport::onPortError(QSerialPort::SerialPortError error) {
    if (opening_ || !port_.isOpen())
        return;
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
    case QSerialPort::WriteError:
        break;
    default:
        // NoError comes with every open and clearError(); DTR/RTS and similar requests fail
        // with UnsupportedOperationError on a pseudo-terminal. Neither ends the link.
        return;
    }
    // After a hang-up every read returns end-of-file and the port reports ReadError again on
    // each pass of the event loop, with a stale error text, until it is closed.
    errorText_ = QStringLiteral("The connection to %1 was lost.").arg(device_);
    port_.close();
    emit errorOccurred(errorText_);
}

} // namespace kvm2
