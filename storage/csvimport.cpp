#include "storage/csvimport.h"

#include <algorithm>

namespace kvm2 {

namespace {

bool IsLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// The grid header holds no line end, so a header is the whole first line that has any text.
QStringList FirstLineFields(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && IsLineEnd(text[start]))
        ++start;
    qsizetype end = start;
    while (end < text.size() && !IsLineEnd(text[end]))
        ++end;
    const CsvParse line = ParseCsvRecords(text.mid(start, end - start));
    return line.ok && !line.records.isEmpty() ? line.records.first().fields : QStringList();
}

} // namespace

int ChannelTableLanguage(const QByteArray& bytes) {
    QString text;
    CsvError error;
    if (!DecodeCsvBytes(bytes, text, error))
        return -1;
    const QStringList first = FirstLineFields(text);
    for (int language : {English, Chinese})
        if (first == ChannelCsvHeader(language))
            return language;
    return -1;
}

CsvImportPlan PlanCsvImport(const QByteArray& bytes, int language,
                            const CsvImportOptions& options) {
    CsvImportPlan plan;
    const int headerLanguage = ChannelTableLanguage(bytes);
    QStringList missingOwnColumns;
    plan.channelTable = options.format == CsvFormat::ChannelTable ||
                        (options.format == CsvFormat::Detect && headerLanguage >= 0);
    if (plan.channelTable) {
        plan.tableLanguage = headerLanguage >= 0 ? headerLanguage : language;
        const ChannelCsvParse table = ParseChannelCsvBytes(bytes, plan.tableLanguage);
        if (!table.ok) {
            plan.error = table.error;
            return plan;
        }
        plan.rowCount = int(table.rows.size());
        plan.rows = table.rows;
    } else {
        const ChirpImport list = ParseChirpCsvBytes(bytes, language, options.startChannel);
        if (!list.ok) {
            plan.error = list.error;
            return plan;
        }
        plan.rowCount = list.rowCount;
        plan.rows = list.rows;
        plan.report = list.report;
        missingOwnColumns = list.missingOwnColumns;
        plan.unlistedSkips = list.unlistedSkips;
    }
    plan.rows.removeIf(
        [&options](const ChannelCsvRow& row) { return row.channel > options.channelCount; });
    if (options.programmed) {
        plan.report +=
            ResetFieldEntries(plan.rows, missingOwnColumns, options.programmed, language);
        std::stable_sort(
            plan.report.begin(), plan.report.end(),
            [](const ChirpReportEntry& a, const ChirpReportEntry& b) { return a.line < b.line; });
    }
    plan.ok = true;
    return plan;
}

} // namespace kvm2
