/*
 * Chooses what the radio windows talk through, a plain serial port or one wrapped in a traffic
 * logger, and works out the log file's name and the device behind a port slot.
 */
#include "comm/radiotransport.h"

#include "comm/hexdumptransport.h"
#include "comm/portslots.h"
#include "comm/serialtransport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvm2 {

Transport* NewRadioTransport(const QString& portName) {
    auto* serial = new SerialTransport;
    const QString logPath = TrafficLogPath();
    if (logPath.isEmpty())
        return serial;
    auto* logged =
        new HexDumpTransport(serial, portName.isEmpty() ? logPath : PortLogPath(logPath, portName));
    // The log is a help for finding faults in the field; a log that cannot be written must
    // not stop a transfer.
    if (logged->logOpen())
        return logged;
    // The serial port was handed to the logger, so the fallback makes a new one instead of using
    // the old pointer again.
    delete logged;
    return new SerialTransport;
}

QString PortLogPath(const QString& logPath, const QString& portName) {
    QString tag = QFileInfo(portName).fileName();
    tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.]")), QStringLiteral("_"));
    const QFileInfo log(logPath);
    const QString suffix = log.suffix();
    // completeBaseName() keeps earlier dots: "a.b.log" with COM3 gives "a.b-COM3.log", and
    // "traffic" without a suffix gives "traffic-COM3".
    const QString name = suffix.isEmpty()
                             ? QStringLiteral("%1-%2").arg(log.fileName(), tag)
                             : QStringLiteral("%1-%2.%3").arg(log.completeBaseName(), tag, suffix);
    return log.dir().filePath(name);
}

QString RadioPortDevice(int slot) {
    return RadioPortDevice(PortSlots(), slot);
}

QString RadioPortDevice(const QList<PortSlot>& table, int slot) {
    // Slots count from 1; slot 0 or one past the table's end gives an empty device and so the COM
    // name.
    const QString device =
        slot >= 1 && slot <= table.size() ? table.at(slot - 1).device : QString();
    return device.isEmpty() ? QStringLiteral("COM%1").arg(slot) : device;
}

} // namespace kvm2
