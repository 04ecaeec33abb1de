#include "comm/radiotransport.h"

#include "comm/hexdumptransport.h"
#include "comm/portslots.h"
#include "comm/serialtransport.h"

namespace kvm2 {

Transport* NewRadioTransport() {
    auto* serial = new SerialTransport;
    const QString logPath = TrafficLogPath();
    if (logPath.isEmpty())
        return serial;
    auto* logged = new HexDumpTransport(serial, logPath);
    // The log is a help for finding faults in the field; a log that cannot be written must
    // not stop a transfer.
    if (logged->logOpen())
        return logged;
    delete logged;
    return new SerialTransport;
}

QString RadioPortDevice(int slot) {
    return RadioPortDevice(PortSlots(), slot);
}

QString RadioPortDevice(const QList<PortSlot>& table, int slot) {
    const QString device =
        slot >= 1 && slot <= table.size() ? table.at(slot - 1).device : QString();
    return device.isEmpty() ? QStringLiteral("COM%1").arg(slot) : device;
}

} // namespace kvm2
