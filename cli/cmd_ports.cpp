#include "cli/cli.h"

#include "comm/portslots.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "Without options, one line for each slot 1-20 (COM1-COM20 in the window): the device it\n"
    "opens, or \"-\", and where that comes from. On Windows slot n is COMn. On Linux and macOS\n"
    "the slots hold the serial devices present, USB adapters first, unless the settings value\n"
    "PortN pins slot N to a device path; a pinned device is not listed a second time.\n"
    "\n"
    "--pin N PATH stores such a pin: slot N opens PATH from then on, whether the device is\n"
    "present or not, in this program and in the window. --unpin N removes the pin of slot N,\n"
    "which then takes a detected device again. N is a slot number 1-20 or COM1-COM20. Either\n"
    "prints nothing; a wrong slot number or a missing PATH is refused with exit status 2, and\n"
    "a settings store that cannot be written gives exit status 1.\n";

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

int listSlots() {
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

int runPorts(const QStringList& arguments) {
    CommandParser parser(PortsCommand, details);
    const QCommandLineOption pin(QStringLiteral("pin"),
                                 QStringLiteral("pin slot N to the device path PATH"),
                                 QStringLiteral("N"));
    const QCommandLineOption unpin(QStringLiteral("unpin"),
                                   QStringLiteral("remove the pin of slot N"), QStringLiteral("N"));
    parser.addOptions({pin, unpin});
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("the device of --pin"));
    if (const std::optional<int> done = parser.parse(arguments, 0, -1))
        return *done;
    const QStringList paths = parser.positionalArguments();
    const qsizetype changes = parser.values(pin).size() + parser.values(unpin).size();
    if (changes == 0) {
        if (!paths.isEmpty())
            return parser.usageError(QStringLiteral("a device path goes with --pin N"));
        return listSlots();
    }
    if (changes > 1)
        return parser.usageError(QStringLiteral("one --pin or --unpin at a time"));

    const bool pinning = parser.isSet(pin);
    const QString name = pinning ? QStringLiteral("--pin") : QStringLiteral("--unpin");
    const QString slotText = parser.value(pinning ? pin : unpin);
    const int slot = PortSlotNumber(slotText);
    if (slot == 0)
        return parser.usageError(QStringLiteral("%1 takes a slot number 1-%2, not \"%3\"")
                                     .arg(name)
                                     .arg(PortSlotCount)
                                     .arg(slotText));
    if (!pinning && !paths.isEmpty())
        return parser.usageError(QStringLiteral("--unpin takes no device path"));
    if (pinning && (paths.size() != 1 || paths.front().trimmed().isEmpty()))
        return parser.usageError(
            paths.size() > 1
                ? QStringLiteral("--pin takes one device path, not %1").arg(paths.size())
                : QStringLiteral("--pin %1 needs a device path").arg(slotText));
    if (!SetPortPin(slot, pinning ? paths.front() : QString())) {
        ReportError(PortPinValueName(slot), QStringLiteral("the settings store cannot be written"));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

const Command PortsCommand = {"ports", "[--pin N PATH | --unpin N]",
                              "list the 20 port slots and their devices, or pin a slot to a device",
                              runPorts};

} // namespace kvm2::cli
