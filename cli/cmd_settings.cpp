#include "cli/cli.h"

#include "settings/optionalfeatures.h"

namespace kvm2::cli {

namespace {

int printSettings(const RadioImage& image, const CommandParser& parser) {
    const FeatureSelections selections = ReadFeatureSelections(image);
    const int labelLanguage = parser.dataLanguage();
    QString out;
    for (int f = 0; f < FeatureCount; ++f)
        out += QStringLiteral("%1: %2\n")
                   .arg(FeatureLabel(f, labelLanguage),
                        FeatureEntries(f, labelLanguage).at(selections[f]));
    return PrintResult(out.toUtf8(), parser.language());
}

int featureOfLabel(const QString& label, int language) {
    for (int f = 0; f < FeatureCount; ++f)
        if (FeatureLabel(f, language) == label)
            return f;
    return -1;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Applies "LABEL=ENTRY" operands to the selections; false with the fault reported.
bool applyAssignments(const QStringList& assignments, const CommandParser& parser,
                      FeatureSelections& selections) {
    const int labelLanguage = parser.dataLanguage();
    const int language = parser.language();
    QList<int> given;
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals < 0) {
            ReportError(quoted(assignment), LoadText(TextId::CliNotAnAssignment, language));
            return false;
        }
        const QString label = assignment.left(equals).trimmed();
        const QString value = assignment.mid(equals + 1).trimmed();
        const int feature = featureOfLabel(label, labelLanguage);
        if (feature < 0) {
            QStringList labels;
            for (int f = 0; f < FeatureCount; ++f)
                labels << FeatureLabel(f, labelLanguage);
            ReportError(quoted(label), LoadText(TextId::CliNoSuchSetting, language)
                                           .arg(labels.join(QStringLiteral(", "))));
            return false;
        }
        if (given.contains(feature)) {
            ReportError(label, LoadText(TextId::CliSettingGivenTwice, language));
            return false;
        }
        given << feature;
        const QStringList entries = FeatureEntries(feature, labelLanguage);
        const qsizetype entry = entries.indexOf(value);
        if (entry < 0) {
            ReportError(label, LoadText(TextId::CliNoSuchSettingValue, language)
                                   .arg(quoted(value), entries.join(QStringLiteral(", "))));
            return false;
        }
        selections[feature] = static_cast<int>(entry);
    }
    return true;
}

int runSettings(const QStringList& arguments) {
    CommandParser parser(SettingsCommand, TextId::CliSettingsDetails);
    parser.addTextLanguageOption();
    parser.addOperand(QStringLiteral("IN.dat"), TextId::CliDataFileOperand);
    parser.addOperand(QStringLiteral("OUT.dat"), TextId::CliSettingsOutputOperand);
    parser.addOperand(QStringLiteral("LABEL=VALUE"), TextId::CliSettingsAssignmentOperand);
    if (const std::optional<int> done = parser.parse(arguments, 1, -1))
        return *done;
    const int language = parser.language();
    const QStringList operands = parser.positionalArguments();
    RadioImage image;
    if (!LoadImage(operands[0], image, language))
        return ExitFailure;
    if (operands.size() == 1)
        return printSettings(image, parser);

    FeatureSelections selections = ReadFeatureSelections(image);
    if (!applyAssignments(operands.mid(2), parser, selections))
        return ExitUsage;
    StoreFeatureSelections(image, selections);
    return SaveImage(operands[1], image, language) ? ExitOk : ExitFailure;
}

} // namespace

const Command SettingsCommand = {"settings", "IN.dat [OUT.dat [LABEL=VALUE...]] [--lang en|zh]",
                                 TextId::CliSettingsSummary, runSettings};

} // namespace kvm2::cli
