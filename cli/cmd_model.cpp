#include "cli/cli.h"

#include "core/appstate.h"
#include "settings/modelchange.h"

namespace kvm2::cli {

namespace {

constexpr int HighestModelIndex = 12;

int runModel(const QStringList& arguments) {
    CommandParser parser(ModelCommand, TextId::CliModelDetails);
    parser.addOperand(QStringLiteral("IN.dat"), TextId::CliDataFileOperand);
    parser.addOperand(QStringLiteral("OUT.dat"), TextId::CliOutputDataFileOperand);
    parser.addOperand(QStringLiteral("INDEX"), TextId::CliModelIndexOperand);
    if (const std::optional<int> done = parser.parse(arguments, 3, 3))
        return *done;
    const int language = parser.language();
    const QStringList operands = parser.positionalArguments();
    const QString& indexText = operands[2];
    bool isNumber = false;
    const int index = indexText.toInt(&isNumber);
    if (!isNumber || index < 0 || index > HighestModelIndex) {
        ReportError(indexText,
                    LoadText(TextId::CliModelIndexRange, language).arg(HighestModelIndex));
        return ExitUsage;
    }
    Workspace workspace;
    if (!LoadImage(operands[0], workspace.image, language))
        return ExitFailure;
    // The dialog compares with the index the program started with, which is the one stored
    // from this file's model byte when it was last open.
    if (index != ModelIndexFromSetting(workspace.modelSettingText()))
        MakeModelImage(workspace, index);
    return SaveImage(operands[1], workspace.image, language) ? ExitOk : ExitFailure;
}

} // namespace

const Command ModelCommand = {"model", "IN.dat OUT.dat INDEX", TextId::CliModelSummary, runModel};

} // namespace kvm2::cli
