#pragma once

#include "comm/portslots.h"

#include <QList>
#include <QString>

namespace kvm2 {

class Transport;

/// The transport the program's windows talk to the radio over: a serial port, with all its
/// traffic logged when the settings value TrafficLog names a log file that can be opened.
Transport* NewRadioTransport();

/// What the radio windows open for port slot n: its device, or "COMn" when the slot has none,
/// so that the serial layer reports a port that does not exist.
QString RadioPortDevice(int slot);
/// The same from a table of the slots (see PortSlots()), which takes a while to make: one
/// table serves many slots.
QString RadioPortDevice(const QList<PortSlot>& table, int slot);

} // namespace kvm2
