#include "cli/cli.h"

#include "comm/portslots.h"

namespace kvm2::cli {

namespace {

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

// The listing is for scripts too: its header and sources are the same in every language.
int listSlots(int language) {
    QString out = QStringLiteral("SLOT  DEVICE                          SOURCE\n");
    for (const PortSlot& slot : PortSlots())
        out += QStringLiteral("%1  %2  %3\n")
                   .arg(slot.number, -4)
                   .arg(slot.device.isEmpty() ? QStringLiteral("-") : slot.device, -30)
                   .arg(sourceText(slot));
    return PrintResult(out.toUtf8(), language);
}

int runPorts(const QStringList& arguments) {
    CommandParser parser(PortsCommand, TextId::CliPortsDetails);
    const QCommandLineOption pin =
        parser.addOption({QStringLiteral("pin")}, TextId::CliPinOption, QStringLiteral("N"));
    const QCommandLineOption unpin =
        parser.addOption({QStringLiteral("unpin")}, TextId::CliUnpinOption, QStringLiteral("N"));
    parser.addOperand(QStringLiteral("PATH"), TextId::CliPinPathOperand);
    if (const std::optional<int> done = parser.parse(arguments, 0, -1))
        return *done;
    const int language = parser.language();
    const QStringList paths = parser.positionalArguments();
    const qsizetype changes = parser.values(pin).size() + parser.values(unpin).size();
    if (changes == 0) {
        if (!paths.isEmpty())
            return parser.usageError(LoadText(TextId::CliPathWithoutPin, language));
        return listSlots(language);
    }
    if (changes > 1)
        return parser.usageError(LoadText(TextId::CliOnePinAtATime, language));

    const bool pinning = parser.isSet(pin);
    const QString name = pinning ? QStringLiteral("--pin") : QStringLiteral("--unpin");
    const QString slotText = parser.value(pinning ? pin : unpin);
    const int slot = PortSlotNumber(slotText);
    if (slot == 0)
        return parser.usageError(
            LoadText(TextId::CliSlotValue, language).arg(name).arg(PortSlotCount).arg(slotText));
    if (!pinning && !paths.isEmpty())
        return parser.usageError(LoadText(TextId::CliUnpinWithPath, language));
    if (pinning && (paths.size() != 1 || paths.front().trimmed().isEmpty()))
        return parser.usageError(paths.size() > 1
                                     ? LoadText(TextId::CliPinPathCount, language).arg(paths.size())
                                     : LoadText(TextId::CliPinNeedsPath, language).arg(slotText));
    if (!SetPortPin(slot, pinning ? paths.front() : QString())) {
        ReportError(PortPinValueName(slot), LoadText(TextId::CliSettingsStoreUnwritable, language));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

const Command PortsCommand = {"ports", "[--pin N PATH | --unpin N]", TextId::CliPortsSummary,
                              runPorts};

} // namespace kvm2::cli
