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
    const QString device = PortSlotDevice(slot);
    return device.isEmpty() ? QStringLiteral("COM%1").arg(slot) : device;
}

} // namespace kvm2
