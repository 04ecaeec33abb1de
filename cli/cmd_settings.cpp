#include "cli/cli.h"

#include "settings/optionalfeatures.h"

namespace kvm2::cli {

namespace {

const char* const details =
    "With IN.dat alone, prints the twelve optional features as \"label: value\" lines, with\n"
    "the labels and values of the Optional Features window in the --lang language (en, the\n"
    "default, or zh); the check box \"VOX inhibit on Receive\" reads On or Off.\n"
    "\n"
    "With OUT.dat, sets each LABEL=VALUE given (for example \"SQ Level=5\" \"Beep=Off\"\n"
    "\"TOT=2m\"), keeps the others as IN.dat shows them, and writes all twelve and the mirror\n"
    "row the way the window's OK does, then saves OUT.dat. A stored value the window cannot\n"
    "show is written as the value it shows instead.\n"
    "\n"
    "An unknown label or value, or a label given twice, is reported with exit status 2 and\n"
    "OUT.dat is not touched.\n";

int printSettings(const RadioImage& image, int language) {
    const FeatureSelections selections = ReadFeatureSelections(image);
    QString out;
    for (int f = 0; f < FeatureCount; ++f)
        out += QStringLiteral("%1: %2\n")
                   .arg(FeatureLabel(f, language), FeatureEntries(f, language).at(selections[f]));
    if (!WriteOut(out.toUtf8())) {
        ReportError(QStringLiteral("standard output"), QStringLiteral("cannot be written"));
        return ExitFailure;
    }
    return ExitOk;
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
bool applyAssignments(const QStringList& assignments, int language, FeatureSelections& selections) {
    QList<int> given;
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals < 0) {
            ReportError(quoted(assignment), QStringLiteral("not of the form LABEL=VALUE"));
            return false;
        }
        const QString label = assignment.left(equals).trimmed();
        const QString value = assignment.mid(equals + 1).trimmed();
        const int feature = featureOfLabel(label, language);
        if (feature < 0) {
            QStringList labels;
            for (int f = 0; f < FeatureCount; ++f)
                labels << FeatureLabel(f, language);
            ReportError(quoted(label), QStringLiteral("no such setting; the settings are: %1")
                                           .arg(labels.join(QStringLiteral(", "))));
            return false;
        }
        if (given.contains(feature)) {
            ReportError(label, QStringLiteral("given more than once"));
            return false;
        }
        given << feature;
        const QStringList entries = FeatureEntries(feature, language);
        const qsizetype entry = entries.indexOf(value);
        if (entry < 0) {
            ReportError(label, QStringLiteral("no value %1; the values are: %2")
                                   .arg(quoted(value), entries.join(QStringLiteral(", "))));
            return false;
        }
        selections[feature] = static_cast<int>(entry);
    }
    return true;
}

int runSettings(const QStringList& arguments) {
    CommandParser parser(SettingsCommand, details);
    AddLanguageOption(parser);
    parser.addPositionalArgument(QStringLiteral("IN.dat"), QStringLiteral("the data file"));
    parser.addPositionalArgument(QStringLiteral("OUT.dat"),
                                 QStringLiteral("the data file to write, when settings change"));
    parser.addPositionalArgument(QStringLiteral("LABEL=VALUE"),
                                 QStringLiteral("a setting to change, any number of them"));
    if (const std::optional<int> done = parser.parse(arguments, 1, -1))
        return *done;
    int language = English;
    if (!ParseLanguage(parser, language))
        return ExitUsage;
    const QStringList operands = parser.positionalArguments();
    RadioImage image;
    if (!LoadImage(operands[0], image))
        return ExitFailure;
    if (operands.size() == 1)
        return printSettings(image, language);

    FeatureSelections selections = ReadFeatureSelections(image);
    if (!applyAssignments(operands.mid(2), language, selections))
        return ExitUsage;
    StoreFeatureSelections(image, selections);
    return SaveImage(operands[1], image) ? ExitOk : ExitFailure;
}

} // namespace

const Command SettingsCommand = {"settings", "IN.dat [OUT.dat [LABEL=VALUE...]] [--lang en|zh]",
                                 "show or change the optional features of a data file",
                                 runSettings};

} // namespace kvm2::cli
