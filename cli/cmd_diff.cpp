#include "cli/transfer.h"

#include "storage/configcomparison.h"

namespace kvm2::cli {

namespace {

int runDiff(const QStringList& arguments) {
    CommandParser parser(DiffCommand, TextId::CliDiffDetails, TextId::CliRadioDetails);
    parser.addTextLanguageOption();
    AddRadioOptions(parser, false);
    parser.addOperand(QStringLiteral("A.dat"), TextId::CliDiffFirstOperand);
    parser.addOperand(QStringLiteral("B.dat"), TextId::CliDiffSecondOperand);
    if (const std::optional<int> done = parser.parse(arguments, 1, 2))
        return *done;
    // The values are the machine's form unless --lang asks for another language.
    const int language = parser.language();
    const int valueLanguage = parser.dataLanguage();
    const QStringList files = parser.positionalArguments();
    const bool withRadio = parser.isSet(QStringLiteral("port"));
    RadioArguments radio;
    if (withRadio) {
        if (files.size() != 1)
            return parser.usageError(LoadText(TextId::CliDiffOneFileWithPort, language));
        if (const int status = ParseRadioOptions(parser, radio, false); status != ExitOk)
            return status;
    } else if (files.size() != 2) {
        return parser.usageError(LoadText(TextId::CliDiffTwoFiles, language));
    } else if (parser.isSet(QStringLiteral("retries")) || parser.isSet(QStringLiteral("log"))) {
        return parser.usageError(LoadText(TextId::CliDiffRetriesWithPort, language));
    }

    RadioImage a;
    if (!LoadImage(files[0], a, language))
        return ExitFailure;
    RadioImage b;
    if (withRadio) {
        InitImage(b);
        if (const int status = ReadFromRadio(radio, b, language); status != ExitOk)
            return status;
    } else if (!LoadImage(files[1], b, language)) {
        return ExitFailure;
    }

    const ConfigComparison comparison = CompareConfigurations(a, b);
    if (comparison.same())
        return ExitOk;
    QString out;
    for (const QString& line : DifferenceLines(comparison, valueLanguage))
        out += line + u'\n';
    if (!WriteOut(out.toUtf8())) {
        ReportError(LoadText(TextId::CliStandardOutput, language),
                    LoadText(TextId::CliCannotBeWritten, language));
        return ExitFailure;
    }
    return ExitDiffers;
}

} // namespace

const Command DiffCommand = {"diff", "A.dat B.dat | A.dat --port PORT [--lang en|zh]",
                             TextId::CliDiffSummary, runDiff};

} // namespace kvm2::cli
