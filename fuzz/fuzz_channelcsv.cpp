// libFuzzer target: arbitrary bytes as a channel table, read in English and in Chinese, and as
// plain CSV text.
// Built with KVM2_FUZZ_SEED_WRITER it is instead a small program that writes seed channel
// tables into a directory.

#include "storage/channelcsv.h"

#include "core/channeltext.h"
#include "core/radioimage.h"
#include "core/texts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef KVM2_FUZZ_SEED_WRITER

#include "fuzz/seedwriter.h"

#include "core/tonetable.h"
#include "fuzz/seedimage.h"

#include <QDir>
#include <QFile>

int main(int argc, char** argv) {
    const std::optional<QDir> corpus = kvm2::fuzz::CorpusFolder(argc, argv);
    if (!corpus)
        return 2;
    const QDir& dir = *corpus;

    kvm2::RadioImage fresh;
    kvm2::InitImage(fresh);
    const kvm2::RadioImage programmed = kvm2::fuzz::SeedImage();
    // A few rows in another order, one of them empty, one with every field set as typed (short
    // frequencies, a lower-case name), LF line ends.
    kvm2::ChannelRecord everything = kvm2::NewChannelRecord(14500000);
    everything.txFreq = 14560000;
    everything.decTone = kvm2::SquelchTone::ctcss(670);
    everything.encTone = kvm2::SquelchTone::dcs(017, false);
    everything.txPower = 0;
    everything.wide = everything.scanAdd = false;
    everything.beatShift = 1;
    everything.bclOn = true;
    everything.option = 2;
    kvm2::ChannelTexts typed = kvm2::ChannelRecordToTexts(everything, kvm2::English);
    typed[kvm2::ColChannel] = QStringLiteral("1");
    typed[kvm2::ColRx] = QStringLiteral("145.0");
    typed[kvm2::ColTx] = QStringLiteral("145.6");
    typed[kvm2::ColName] = QStringLiteral("x-1");
    const QStringList rows[] = {
        kvm2::ChannelCsvHeader(kvm2::English),
        {"9", "433.5", "", "", "", "", "", "", "", "", "", "", "AB"},
        {"3", "", "", "", "", "", "", "", "", "", "", "", ""},
        QStringList(typed.begin(), typed.end()),
    };
    QString table;
    for (const QStringList& row : rows)
        table += kvm2::FormatCsvRecord(row) + u'\n';

    const struct {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"fresh.csv", kvm2::ChannelCsvText(fresh, kvm2::English).toUtf8()},
        {"programmed.csv", kvm2::ChannelCsvText(programmed, kvm2::English).toUtf8()},
        {"programmed-chinese.csv",
         "\xEF\xBB\xBF" + kvm2::ChannelCsvText(programmed, kvm2::Chinese).toUtf8()},
        {"rows.csv", table.toUtf8()},
    };
    for (const auto& seed : seeds) {
        QFile file(dir.filePath(QString::fromLatin1(seed.name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "%s: %s\n", seed.name, qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}

#else

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_channelcsv: %s\n", what);
    std::abort();
}

void CheckError(const kvm2::CsvError& error) {
    if (error.line < 1 || error.column < 0 || error.reason == kvm2::TextId::NoText)
        Fail("a refusal does not say where or why");
}

// Whatever the record parser accepts, written out again, reads back as the same fields.
void CheckRecords(const QString& text) {
    const kvm2::CsvParse csv = kvm2::ParseCsvRecords(text);
    if (!csv.ok) {
        if (!csv.records.isEmpty())
            Fail("refused CSV text still has records");
        CheckError(csv.error);
        return;
    }
    QString written;
    QList<QStringList> expected;
    int line = 0;
    for (const kvm2::CsvRecord& record : csv.records) {
        if (record.line <= line || record.fields.isEmpty())
            Fail("records are not in line order, or one has no field");
        line = record.line;
        // A record of one empty field is written as an empty line, which holds no record.
        if (record.fields != QStringList(QString()))
            expected.append(record.fields);
        written += kvm2::FormatCsvRecord(record.fields) + QLatin1String("\r\n");
    }
    const kvm2::CsvParse reread = kvm2::ParseCsvRecords(written);
    if (!reread.ok)
        Fail("written records are refused");
    QList<QStringList> fields;
    for (const kvm2::CsvRecord& record : reread.records)
        fields.append(record.fields);
    if (fields != expected)
        Fail("written records read back as other fields");
}

// An accepted table, applied and exported, reads back as the same table.
void CheckTable(const QByteArray& bytes, int language) {
    const kvm2::ChannelCsvParse table = kvm2::ParseChannelCsvBytes(bytes, language);
    if (!table.ok) {
        if (!table.rows.isEmpty())
            Fail("a refused table still has rows");
        CheckError(table.error);
        return;
    }
    if (table.rows.size() > kvm2::ChannelCount)
        Fail("more rows than channels");
    for (const kvm2::ChannelCsvRow& row : table.rows)
        if (row.channel < 1 || row.channel > kvm2::ChannelCount)
            Fail("a row for a channel the radio does not have");

    kvm2::RadioImage applied;
    kvm2::InitImage(applied);
    const kvm2::RadioImage fresh = applied;
    kvm2::ApplyChannelRows(applied, table.rows);
    const QString exported = kvm2::ChannelCsvText(applied, language);
    const kvm2::ChannelCsvParse reread = kvm2::ParseChannelCsv(exported, language);
    if (!reread.ok || reread.rows.size() != kvm2::ChannelCount)
        Fail("the exported table is refused");
    kvm2::RadioImage reapplied = fresh;
    kvm2::ApplyChannelRows(reapplied, reread.rows);
    if (kvm2::ChannelCsvText(reapplied, language) != exported)
        Fail("the exported table reads back as another");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    QString text;
    kvm2::CsvError error;
    if (kvm2::DecodeCsvBytes(input, text, error))
        CheckRecords(text);
    else
        CheckError(error);

    for (int language : {kvm2::English, kvm2::Chinese})
        CheckTable(input, language);
    return 0;
}

#endif
