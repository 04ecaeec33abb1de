#pragma once

#include "comm/portslots.h"

#include <QList>
#include <QString>

namespace kvm2 {

class Transport;

/// The transport the program's windows talk to the radio over: a serial port, with all its
/// traffic logged when the settings value TrafficLog names a log file that can be opened. Given
/// a port name, as when several radios are written at once, the port's traffic goes to a log
/// of its own (PortLogPath).
Transport* NewRadioTransport(const QString& portName = QString());

/// The traffic log of one port among several: "traffic-COM3.log" for "traffic.log" and COM3;
/// a device path gives its file name ("traffic-ttyUSB0.log").
QString PortLogPath(const QString& logPath, const QString& portName);

/// What the radio windows open for port slot n: its device, or "COMn" when the slot has none,
/// so that the serial layer reports a port that does not exist.
QString RadioPortDevice(int slot);
/// The same from a table of the slots (see PortSlots()), which takes a while to make: one
/// table serves many slots.
QString RadioPortDevice(const QList<PortSlot>& table, int slot);

} // namespace kvm2
