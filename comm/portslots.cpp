#include "comm/portslots.h"

#include "storage/regkeys.h"

#include <QCollator>
#include <QLocale>
#include <QSerialPortInfo>

#include <algorithm>

namespace kvm2 {

namespace {

bool IsUsbAdapter(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM")) ||
           name.startsWith(QLatin1String("cu.usb"));
}

QList<SerialDevice> PresentDevices() {
    QList<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.append({info.systemLocation(), info.description()});
    return devices;
}

bool ValidSlot(int slot) {
    return slot >= 1 && slot <= PortSlotCount;
}

} // namespace

QString PortPinValueName(int slot) {
    return QStringLiteral("Port%1").arg(slot);
}

QString PortPin(int slot) {
    if (!ValidSlot(slot))
        return QString();
    return ReadProgramSetting(PortPinValueName(slot)).trimmed();
}

bool SetPortPin(int slot, const QString& path) {
    return ValidSlot(slot) && WriteProgramSetting(PortPinValueName(slot), path);
}

QList<SerialDevice> OrderSerialDevices(QList<SerialDevice> devices) {
    // A fixed locale, so that the slots do not move with the user's language settings; the C
    // locale's collation would compare numbers digit by digit.
    QCollator collator{QLocale(QLocale::English)};
    collator.setNumericMode(true);
    std::stable_sort(devices.begin(), devices.end(),
                     [&collator](const SerialDevice& a, const SerialDevice& b) {
                         const bool usbA = IsUsbAdapter(a.path);
                         const bool usbB = IsUsbAdapter(b.path);
                         if (usbA != usbB)
                             return usbA;
                         // Names the collation holds equal (ttyUSB1, ttyUSB01) still get one
                         // order, whatever order they were found in.
                         const int order = collator.compare(a.path, b.path);
                         return order != 0 ? order < 0 : a.path < b.path;
                     });
    return devices;
}

QList<PortSlot> AssignPortSlots(const QList<SerialDevice>& orderedDevices,
                                const QStringList& pins) {
    QList<PortSlot> table;
    auto next = orderedDevices.cbegin();
    for (int n = 1; n <= PortSlotCount; ++n) {
        PortSlot slot;
        slot.number = n;
        const QString pin = n <= pins.size() ? pins.at(n - 1) : QString();
        if (!pin.isEmpty()) {
            slot.device = pin;
            slot.source = PortSlot::Source::Pinned;
        } else {
            // A device pinned to some slot is not offered a second time.
            while (next != orderedDevices.cend() && pins.contains(next->path))
                ++next;
            if (next != orderedDevices.cend()) {
                slot.device = next->path;
                slot.description = next->description;
                slot.source = PortSlot::Source::Detected;
                ++next;
            }
        }
        table.append(slot);
    }
    return table;
}

QList<PortSlot> PortSlots() {
#ifdef Q_OS_WIN
    const QList<SerialDevice> present = PresentDevices();
    QList<PortSlot> table;
    for (int n = 1; n <= PortSlotCount; ++n) {
        PortSlot slot;
        slot.number = n;
        slot.device = QStringLiteral("COM%1").arg(n);
        slot.source = PortSlot::Source::Fixed;
        for (const SerialDevice& device : present)
            if (device.path.compare(slot.device, Qt::CaseInsensitive) == 0)
                slot.description = device.description;
        table.append(slot);
    }
    return table;
#else
    QStringList pins;
    for (int n = 1; n <= PortSlotCount; ++n)
        pins.append(PortPin(n));
    return AssignPortSlots(OrderSerialDevices(PresentDevices()), pins);
#endif
}

QString PortSlotDevice(int slot) {
    if (!ValidSlot(slot))
        return QString();
    return PortSlots().at(slot - 1).device;
}

int PortSlotNumber(const QString& argument) {
    QString number = argument.trimmed();
    if (number.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        number = number.mid(3);
    bool isNumber = false;
    const int slot = number.toInt(&isNumber);
    return isNumber && ValidSlot(slot) ? slot : 0;
}

QString ResolvePortArgument(const QString& argument, Message* error) {
    const QString text = argument.trimmed();
    QString number = text;
    if (text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        number = text.mid(3);
    bool isNumber = false;
    const int slot = number.toInt(&isNumber);
    if (!isNumber && number != text) {
        *error = Message(TextId::PortNotASlot, {argument, QString::number(PortSlotCount)});
        return QString();
    }
    if (!isNumber) {
        if (text.isEmpty())
            *error = Message(TextId::PortNameEmpty);
        return text;
    }
    if (!ValidSlot(slot)) {
        *error = Message(TextId::PortNoSuchSlot, {number, QString::number(PortSlotCount)});
        return QString();
    }
    const QString device = PortSlotDevice(slot);
    if (device.isEmpty())
        *error = Message(TextId::PortSlotEmpty, {QString::number(slot)});
    return device;
}

} // namespace kvm2
