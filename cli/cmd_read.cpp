#include "cli/transfer.h"

namespace kvm2::cli {

namespace {

int runRead(const QStringList& arguments) {
    CommandParser parser(ReadCommand, TextId::CliReadDetails, TextId::CliRadioDetails);
    AddRadioOptions(parser, false);
    const QCommandLineOption base = parser.addOption(
        {QStringLiteral("base")}, TextId::CliReadBaseOption, QStringLiteral("IN.dat"));
    const QCommandLineOption output =
        parser.addOption({QStringLiteral("o"), QStringLiteral("output")},
                         TextId::CliReadOutputOption, QStringLiteral("OUT.dat"));
    if (const std::optional<int> done = parser.parse(arguments, 0, 0))
        return *done;
    const int language = parser.language();
    const QString outPath = parser.value(output);
    if (outPath.isEmpty())
        return parser.usageError(LoadText(TextId::CliOutputRequired, language));
    RadioArguments radio;
    if (const int status = ParseRadioOptions(parser, radio, false); status != ExitOk)
        return status;
    const QString basePath = parser.value(base);
    RadioImage image;
    if (basePath.isEmpty())
        InitImage(image);
    else if (!LoadImage(basePath, image, language))
        return ExitFailure;
    if (const int status = ReadFromRadio(radio, image, language); status != ExitOk)
        return status;
    // Saved before OUT.dat, so the radio's data is kept even when that file cannot be written;
    // a failed backup leaves the read as good as it was.
    SaveRadioBackup(image, BackupKind::Read, language);
    if (!SaveImage(outPath, image, language))
        return ExitFailure;
    WriteErr(LoadText(TextId::CliReadCompletedInto, language).arg(outPath) + QLatin1Char('\n'));
    return ExitOk;
}

} // namespace

const Command ReadCommand = {"read", "--port PORT [--base IN.dat] -o OUT.dat",
                             TextId::CliReadSummary, runRead};

} // namespace kvm2::cli
