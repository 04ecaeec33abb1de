#pragma once

#include "core/message.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kvm2 {

constexpr int PortSlotCount = 20;

/// What a port slot stands for.
struct PortSlot {
    enum class Source {
        None,     ///< no device
        Fixed,    ///< Windows: slot n is COMn
        Detected, ///< a serial device present on this machine
        Pinned    ///< a path stored in the settings store
    };
    int number = 0; ///< 1-20
    QString device; ///< what the serial layer opens; empty for Source::None
    Source source = Source::None;
    QString description; ///< the serial layer's description of a detected device
};

/// A serial device found on the machine.
struct SerialDevice {
    QString path;
    QString description;
};

/// Name of the settings value (under ProgramKeyPath()) that pins slot n to a device path:
/// "Port1" ... "Port20".
QString PortPinValueName(int slot);
/// The path slot n is pinned to; empty when it is not pinned.
QString PortPin(int slot);
/// Pins slot n to a path, or removes the pin when the path is empty; true when stored.
bool SetPortPin(int slot, const QString& path);

/// Detected devices in slot order: USB adapters (ttyUSB*, ttyACM*, cu.usb*) first, then the
/// others, each group sorted by name with numbers in numeric order.
QList<SerialDevice> OrderSerialDevices(QList<SerialDevice> devices);

/// The 20 slots on Linux and macOS: a pinned slot holds its pin; the other slots take the
/// ordered devices that are not pinned elsewhere, in turn.
QList<PortSlot> AssignPortSlots(const QList<SerialDevice>& orderedDevices, const QStringList& pins);

/// The 20 slots of this machine now.
QList<PortSlot> PortSlots();
/// The device of slot n (1-20) now; empty when the slot has none.
QString PortSlotDevice(int slot);

/// The slot 1-20 a command-line PORT names as "3" or "COM3" (any case); 0 for a device path
/// or anything else.
int PortSlotNumber(const QString& argument);
/// The device a command-line PORT names: a slot number "1"-"20", "COM1"-"COM20" (any case), or
/// a device path. Empty with the reason in error when it names nothing.
QString ResolvePortArgument(const QString& argument, Message* error);

} // namespace kvm2
