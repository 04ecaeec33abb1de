#pragma once

class QLabel;
class QString;

namespace kvm2 {

struct PortSlot;

/// The most of a device name a label shows, in average characters of its font: the port
/// dialog's four slots to a line, and the slot table of the window that writes several
/// radios, stay within a 1024-pixel screen with names of any length.
constexpr int DeviceNameChars = 40;

/// Shows a device name on the label, elided in the middle when it is longer than
/// DeviceNameChars allow; the tooltip holds the whole name with what the program knows of it.
void ShowDeviceName(QLabel& label, const QString& device, const QString& toolTip);

/// Shows the device of a port slot that way, "-" for a slot without one; the tooltip says
/// where a pinned name is set, or the serial layer's description of a detected device.
void ShowSlotDevice(QLabel& label, const PortSlot& slot, int language);

} // namespace kvm2
