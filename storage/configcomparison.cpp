#include "storage/configcomparison.h"

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "settings/optionalfeatures.h"
#include "storage/csv.h"

#include <algorithm>
#include <array>

namespace kvm2 {

namespace {

// Stable words for scripts: they never follow the language.
constexpr std::array<const char*, GridColumnCount> ChannelFieldKeywords = {
    "channel", "rx",         "tx",  "dec", "enc",    "power", "wn",
    "scan",    "beat-shift", "bcl", "vox", "option", "name"};
constexpr std::array<const char*, FeatureCount> FeatureKeywords = {
    "sq-level",  "battery-save", "tot",       "scan-mode",       "beep",       "roger-tone", "apo",
    "work-mode", "vox-gain",     "vox-delay", "channel-display", "vox-inhibit"};

const QLatin1String crlf("\r\n");

bool FieldDiffers(const ChannelRecord& a, const ChannelRecord& b, int column) {
    switch (column) {
    case ColRx:
        return a.rxFreq != b.rxFreq;
    case ColTx:
        return a.hasTx != b.hasTx || (a.hasTx && a.txFreq != b.txFreq);
    case ColDec:
        return a.decTone != b.decTone;
    case ColEnc:
        return a.encTone != b.encTone;
    case ColPower:
        return a.txPower != b.txPower;
    case ColWide:
        return a.wide != b.wide;
    case ColScan:
        return a.scanAdd != b.scanAdd;
    case ColBeatShift:
        return a.beatShift != b.beatShift;
    case ColBcl:
        return a.bclOn != b.bclOn;
    case ColVox:
        return a.voxOn != b.voxOn;
    case ColOption:
        return a.option != b.option;
    case ColName:
        return a.name != b.name;
    default:
        return false;
    }
}

QList<int> DifferingColumns(const ChannelRecord& a, const ChannelRecord& b) {
    if (a.empty != b.empty)
        return {ColChannel};
    // An empty record keeps nothing but its name.
    if (a.empty)
        return FieldDiffers(a, b, ColName) ? QList<int>{ColName} : QList<int>{};
    QList<int> columns;
    for (int column = ColRx; column < GridColumnCount; ++column)
        if (FieldDiffers(a, b, column))
            columns.append(column);
    return columns;
}

QString ChannelValue(const ChannelRecord& record, int column, int language) {
    if (column == ColChannel)
        return LoadText(record.empty ? TextId::ChannelEmpty : TextId::ChannelProgrammed, language);
    return ChannelRecordToTexts(record, language)[column];
}

QString FeatureValue(int feature, int selection, int language) {
    return FeatureEntries(feature, language).value(selection);
}

// One word of a difference line: quoted where a blank would split it or nothing would show.
QString LineWord(const QString& value) {
    const bool plain = !value.isEmpty() && std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.isSpace() || c == u'"';
    });
    if (plain)
        return value;
    return u'"' + QString(value).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString Line(const QString& where, const QString& what, const QString& a, const QString& b) {
    return QStringList{where, what, LineWord(a), LineWord(b)}.join(u' ');
}

QString CsvLines(const TextTable& table) {
    QString out;
    if (!table.groups.isEmpty()) {
        QStringList groups;
        for (const ColumnGroup& group : table.groups) {
            groups.append(group.text);
            for (int k = 1; k < group.span; ++k)
                groups.append(QString());
        }
        out += FormatCsvRecord(groups) + crlf;
    }
    out += FormatCsvRecord(table.header) + crlf;
    for (const QStringList& row : table.rows)
        out += FormatCsvRecord(row) + crlf;
    return out;
}

} // namespace

ConfigComparison CompareConfigurations(const RadioImage& a, const RadioImage& b) {
    ConfigComparison comparison;
    for (int n = 1; n <= ChannelCount; ++n) {
        ChannelDifference difference{n, DecodeChannel(a, n), DecodeChannel(b, n), {}};
        difference.columns = DifferingColumns(difference.a, difference.b);
        if (!difference.columns.isEmpty())
            comparison.channels.append(difference);
    }
    const FeatureSelections featuresA = ReadFeatureSelections(a);
    const FeatureSelections featuresB = ReadFeatureSelections(b);
    for (int f = 0; f < FeatureCount; ++f)
        if (featuresA[f] != featuresB[f])
            comparison.features.append({f, featuresA[f], featuresB[f]});
    return comparison;
}

QString ChannelFieldKeyword(int column) {
    return column >= 0 && column < GridColumnCount ? QLatin1String(ChannelFieldKeywords[column])
                                                   : QString();
}

QString FeatureKeyword(int feature) {
    return feature >= 0 && feature < FeatureCount ? QLatin1String(FeatureKeywords[feature])
                                                  : QString();
}

QStringList DifferenceLines(const ConfigComparison& comparison, int language) {
    QStringList lines;
    for (const ChannelDifference& channel : comparison.channels)
        for (const int column : channel.columns)
            lines.append(Line(QString::number(channel.channel), ChannelFieldKeyword(column),
                              ChannelValue(channel.a, column, language),
                              ChannelValue(channel.b, column, language)));
    for (const FeatureDifference& feature : comparison.features)
        lines.append(Line(QStringLiteral("features"), FeatureKeyword(feature.feature),
                          FeatureValue(feature.feature, feature.a, language),
                          FeatureValue(feature.feature, feature.b, language)));
    return lines;
}

TextTable ChannelComparisonTable(const ConfigComparison& comparison, int language,
                                 const QString& nameA, const QString& nameB) {
    constexpr int Fields = GridColumnCount - ColRx;
    TextTable table;
    table.groups = {{QString(), 1}, {nameA, Fields}, {nameB, Fields}};
    table.header.append(LoadText(GridHeaderTextIds[ColChannel], language));
    for (int side = 0; side < 2; ++side)
        for (int column = ColRx; column < GridColumnCount; ++column)
            table.header.append(LoadText(GridHeaderTextIds[column], language));
    for (const ChannelDifference& channel : comparison.channels) {
        const ChannelTexts a = ChannelRecordToTexts(channel.a, language);
        const ChannelTexts b = ChannelRecordToTexts(channel.b, language);
        QStringList row{QString::number(channel.channel)};
        row += QStringList(a.begin() + ColRx, a.end());
        row += QStringList(b.begin() + ColRx, b.end());
        QList<int> marked;
        for (int column = ColRx; column < GridColumnCount; ++column)
            if (channel.columns.contains(ColChannel) || channel.columns.contains(column))
                marked << column << column + Fields;
        std::sort(marked.begin(), marked.end());
        table.rows.append(row);
        table.marked.append(marked);
    }
    return table;
}

TextTable FeatureComparisonTable(const ConfigComparison& comparison, int language,
                                 const QString& nameA, const QString& nameB) {
    TextTable table;
    table.header = {LoadText(TextId::OptionsWindowTitle, language), nameA, nameB};
    for (const FeatureDifference& feature : comparison.features) {
        table.rows.append({FeatureLabel(feature.feature, language),
                           FeatureValue(feature.feature, feature.a, language),
                           FeatureValue(feature.feature, feature.b, language)});
        table.marked.append({1, 2});
    }
    return table;
}

QString ComparisonCsvText(const ConfigComparison& comparison, int language, const QString& nameA,
                          const QString& nameB) {
    return CsvLines(ChannelComparisonTable(comparison, language, nameA, nameB)) + crlf +
           CsvLines(FeatureComparisonTable(comparison, language, nameA, nameB));
}

} // namespace kvm2
