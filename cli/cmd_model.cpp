#include "cli/cli.h"

#include "core/appstate.h"
#include "settings/modelchange.h"

namespace kvm2::cli {

namespace {

constexpr int HighestModelIndex = 12;

const char* const details =
    "INDEX is a model index that the Model dialog gives for its two lists:\n"
    "   0  KV-M2(VHF)  150 - 174(MHz)\n"
    "   1  KV-M2(VHF)  136 - 150(MHz)\n"
    "   2  KV-M2(VHF)  136 - 174(MHz)\n"
    "   3  KV-M2(VHF)  216 - 223(MHz)\n"
    "   4  KV-M2(UHF)  400 - 470(MHz)\n"
    "   5  KV-M2(UHF)  450 - 490(MHz)\n"
    "   6  KV-M2(UHF)  470 - 650(MHz)\n"
    "   7  KV-M2(UHF)  450 - 470(MHz)\n"
    "   8  KV-M2(UHF)  400 - 420(MHz)\n"
    "   9  KV-M2(UHF)  440 - 480(MHz)\n"
    "  10  KV-M2(UHF)  350 - 370(MHz)\n"
    "  11  KV-M2(UHF)  350 - 390(MHz)\n"
    "  12  KV-M2(UHF)  370 - 390(MHz)\n"
    "\n"
    "As the dialog's OK does, a different model clears the configuration: OUT.dat holds the\n"
    "image of a new radio with 0xF0 + INDEX at 0x3D2 and bit 0 of 0x3D6 set for UHF. When the\n"
    "low four bits of IN.dat's byte 0x3D2 already are INDEX, OUT.dat is IN.dat unchanged.\n"
    "An INDEX outside 0-12 is refused with exit status 2.\n";

int runModel(const QStringList& arguments) {
    CommandParser parser(ModelCommand, details);
    parser.addPositionalArgument(QStringLiteral("IN.dat"), QStringLiteral("the data file"));
    parser.addPositionalArgument(QStringLiteral("OUT.dat"),
                                 QStringLiteral("the data file to write"));
    parser.addPositionalArgument(QStringLiteral("INDEX"),
                                 QStringLiteral("the model index 0-%1").arg(HighestModelIndex));
    if (const std::optional<int> done = parser.parse(arguments, 3, 3))
        return *done;
    const QStringList operands = parser.positionalArguments();
    const QString& indexText = operands[2];
    bool isNumber = false;
    const int index = indexText.toInt(&isNumber);
    if (!isNumber || index < 0 || index > HighestModelIndex) {
        ReportError(
            indexText,
            QStringLiteral("INDEX must be a model index from 0 to %1").arg(HighestModelIndex));
        return ExitUsage;
    }
    Workspace workspace;
    if (!LoadImage(operands[0], workspace.image))
        return ExitFailure;
    // The dialog compares with the index the program started with, which is the one stored
    // from this file's model byte when it was last open.
    if (index != ModelIndexFromSetting(workspace.modelSettingText()))
        MakeModelImage(workspace, index);
    return SaveImage(operands[1], workspace.image) ? ExitOk : ExitFailure;
}

} // namespace

const Command ModelCommand = {"model", "IN.dat OUT.dat INDEX",
                              "make the new configuration of a model and band choice", runModel};

} // namespace kvm2::cli
