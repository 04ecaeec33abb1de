#include "comm/devicelabel.h"

#include "comm/portslots.h"
#include "core/texts.h"

#include <QFontMetrics>
#include <QLabel>

namespace kvm2 {

namespace {

QString SlotToolTip(const PortSlot& slot, int language) {
    switch (slot.source) {
    case PortSlot::Source::None:
        return QString();
    case PortSlot::Source::Pinned:
        return LoadText(TextId::PinnedDeviceTip, language)
            .arg(slot.device, PortPinValueName(slot.number));
    case PortSlot::Source::Fixed:
    case PortSlot::Source::Detected:
        break;
    }
    return slot.description.isEmpty()
               ? slot.device
               : QStringLiteral("%1 (%2)").arg(slot.device, slot.description);
}

} // namespace

void ShowDeviceName(QLabel& label, const QString& device, const QString& toolTip) {
    const QFontMetrics metrics(label.font());
    // The ends tell adapters apart: the kind at the start, the serial number and port at the end.
    label.setText(
        metrics.elidedText(device, Qt::ElideMiddle, DeviceNameChars * metrics.averageCharWidth()));
    label.setToolTip(toolTip);
}

void ShowSlotDevice(QLabel& label, const PortSlot& slot, int language) {
    if (slot.device.isEmpty()) {
        label.setText(QStringLiteral("-"));
        label.setToolTip(QString());
        return;
    }
    ShowDeviceName(label, slot.device, SlotToolTip(slot, language));
}

} // namespace kvm2
