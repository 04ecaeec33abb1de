// libFuzzer target: arbitrary bytes as a CHIRP channel list, imported at its locations in
// English and from channel 120 on in Chinese.
// Built with KVM2_FUZZ_SEED_WRITER it is instead a small program that writes the CHIRP export
// of a programmed image into a directory.

#include "storage/chirpcsv.h"

#include "core/channelcodec.h"
#include "core/radioimage.h"
#include "core/texts.h"
#include "storage/channelcsv.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef KVM2_FUZZ_SEED_WRITER

#include "fuzz/seedwriter.h"

#include "fuzz/seedimage.h"

#include <QDir>
#include <QFile>

int main(int argc, char** argv) {
    const std::optional<QDir> corpus = kvm2::fuzz::CorpusFolder(argc, argv);
    if (!corpus)
        return 2;
    const QDir& dir = *corpus;
    QFile file(dir.filePath(QStringLiteral("programmed.csv")));
    const QByteArray bytes = kvm2::ChirpCsvText(kvm2::fuzz::SeedImage()).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "programmed.csv: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}

#else

namespace {

using Severity = kvm2::ChirpReportEntry::Severity;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_chirpcsv: %s\n", what);
    std::abort();
}

QString TableText(const QList<kvm2::ChannelCsvRow>& rows, int language) {
    QString text = kvm2::FormatCsvRecord(kvm2::ChannelCsvHeader(language)) + u'\n';
    for (const kvm2::ChannelCsvRow& row : rows) {
        kvm2::ChannelTexts texts = kvm2::ChannelRecordToTexts(row.record, language);
        texts[kvm2::ColChannel] = QString::number(row.channel);
        text += kvm2::FormatCsvRecord(QStringList(texts.begin(), texts.end())) + u'\n';
    }
    return text;
}

void CheckImport(const QByteArray& bytes, int language, int startChannel) {
    const kvm2::ChirpImport import = kvm2::ParseChirpCsvBytes(bytes, language, startChannel);
    if (!import.ok) {
        if (!import.rows.isEmpty() || !import.report.isEmpty())
            Fail("a file that cannot be read still has rows");
        if (import.error.line < 1 || import.error.reason == kvm2::TextId::NoText)
            Fail("a refusal does not say where or why");
        return;
    }

    QList<bool> taken(kvm2::ChannelCount + 1, false);
    int expectedChannel = startChannel;
    for (const kvm2::ChannelCsvRow& row : import.rows) {
        if (row.channel < 1 || row.channel > kvm2::ChannelCount || taken[row.channel])
            Fail("a row for no channel, or for a channel an earlier row took");
        taken[row.channel] = true;
        if (startChannel > 0 && row.channel != expectedChannel++)
            Fail("rows from a start channel are not in consecutive channels");
    }
    int skipped = 0;
    int line = 0;
    for (const kvm2::ChirpReportEntry& entry : import.report) {
        if (entry.line < line || entry.text().isEmpty())
            Fail("report entries out of file order, or one without text");
        line = entry.line;
        if (entry.severity() == Severity::Skipped) {
            ++skipped;
            if (entry.channel != 0)
                Fail("a skipped row has a channel");
        } else if (entry.channel < 1 || entry.channel > kvm2::ChannelCount ||
                   !taken[entry.channel]) {
            Fail("a changed row has no imported channel");
        }
    }
    if (import.unlistedSkips < 0 ||
        (import.unlistedSkips > 0 && import.report.size() < kvm2::ShownReportEntries))
        Fail("skipped rows left out of a report that had room for them");
    if (import.rows.size() + skipped + import.unlistedSkips != import.rowCount)
        Fail("a row is neither imported nor skipped");

    // The rows are what the grid would commit: a channel table of them reads unchanged.
    const kvm2::ChannelCsvParse table =
        kvm2::ParseChannelCsv(TableText(import.rows, language), language);
    if (!table.ok || table.rows.size() != import.rows.size())
        Fail("imported rows are not a channel table");
    for (qsizetype r = 0; r < table.rows.size(); ++r)
        if (table.rows[r].channel != import.rows[r].channel ||
            table.rows[r].record != import.rows[r].record)
            Fail("imported rows are not as the grid leaves them");

    // Their CHIRP export imports without a skipped row, to the same channels; a list of no
    // channels is refused as such.
    if (import.rows.isEmpty())
        return;
    kvm2::RadioImage imported;
    kvm2::ApplyChannelRows(imported, import.rows);
    const kvm2::ChirpImport reimport = kvm2::ParseChirpCsv(kvm2::ChirpCsvText(imported), language);
    if (!reimport.ok || reimport.hasSkipped() || reimport.rows.size() != import.rows.size())
        Fail("the CHIRP export of imported rows does not import again");
    kvm2::RadioImage reimported;
    kvm2::ApplyChannelRows(reimported, reimport.rows);
    if (kvm2::ChannelCsvText(reimported, language) != kvm2::ChannelCsvText(imported, language))
        Fail("the CHIRP export of imported rows imports as other channels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckImport(input, kvm2::English, 0);
    CheckImport(input, kvm2::Chinese, 120);
    return 0;
}

#endif
