#include "cli/cli.h"

#include "comm/portslots.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "One line for each slot 1-20 (COM1-COM20 in the window): the device it opens, or \"-\",\n"
    "and where that comes from. On Windows slot n is COMn. On Linux and macOS the slots hold\n"
    "the serial devices present, USB adapters first, unless the settings value PortN pins\n"
    "slot N to a device path; a pinned device is not listed a second time.\n";

QString sourceText(const PortSlot& slot) {
    switch (slot.source) {
    case PortSlot::Source::None:
        return QStringLiteral("-");
    case PortSlot::Source::Fixed:
        return slot.description.isEmpty() ? QStringLiteral("-") : slot.description;
    case PortSlot::Source::Detected:
        return slot.description.isEmpty() ? QStringLiteral("detected")
                                          : QStringLiteral("detected (%1)").arg(slot.description);
    case PortSlot::Source::Pinned:
        return QStringLiteral("pinned (%1)").arg(PortPinValueName(slot.number));
    }
    return QString();
}

int runPorts(const QStringList& arguments) {
    CommandParser parser(PortsCommand, details);
    if (const std::optional<int> done = parser.parse(arguments, 0, 0))
        return *done;
    QString out = QStringLiteral("SLOT  DEVICE                          SOURCE\n");
    for (const PortSlot& slot : PortSlots())
        out += QStringLiteral("%1  %2  %3\n")
                   .arg(slot.number, -4)
                   .arg(slot.device.isEmpty() ? QStringLiteral("-") : slot.device, -30)
                   .arg(sourceText(slot));
    if (!WriteOut(out.toUtf8())) {
        ReportError(QStringLiteral("standard output"), QStringLiteral("cannot be written"));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

const Command PortsCommand = {"ports", "", "list the 20 port slots and their devices", runPorts};

} // namespace kvm2::cli
