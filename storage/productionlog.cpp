#include "storage/productionlog.h"

#include "storage/backups.h"
#include "storage/channelcsv.h"
#include "storage/datafile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace kvm2 {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

} // namespace

QString ProductionRecordLine(const ProductionRecord& record) {
    // With its offset, a record stays unambiguous across time zones and clock changes.
    const QDateTime local = record.time.toOffsetFromUtc(record.time.offsetFromUtc());
    return FormatCsvRecord({local.toString(Qt::ISODate), record.port, record.device, record.result,
                            QString::number(record.seconds, 'f', 1), record.detail});
}

Message AppendProductionRecords(const QString& path, const QList<ProductionRecord>& records) {
    QByteArray bytes;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return FileOpenFailure(path, existing.errorString());
        bytes = existing.readAll();
        existing.close();
    }
    QString added;
    if (bytes.isEmpty())
        added = FormatCsvRecord({QStringLiteral("time"), QStringLiteral("port"),
                                 QStringLiteral("device"), QStringLiteral("result"),
                                 QStringLiteral("seconds"), QStringLiteral("detail")}) +
                LineEnd;
    else if (!bytes.endsWith('\n'))
        added = LineEnd;
    for (const ProductionRecord& record : records)
        added += ProductionRecordLine(record) + LineEnd;
    bytes += added.toUtf8();
    const WriteResult written = SaveFileBytes(path, bytes);
    return written.ok ? Message() : Message(written.errorText);
}

QString ProductionLogPath() {
    return QDir(BackupFolder()).filePath(QStringLiteral("production-log.csv"));
}

} // namespace kvm2
