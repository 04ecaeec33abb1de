#pragma once

#include "core/message.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kvm2 {

/// One radio's line in a production record: when it ended, the port and device it was on, how
/// it ended ("written", "verified", "failed", "differs", in every language), how long it took,
/// and why, in the language the record was made in.
struct ProductionRecord {
    QDateTime time;
    QString port;
    QString device;
    QString result;
    double seconds = 0;
    QString detail;
};

/// The CSV line of a record (without its line end): time in ISO 8601 with the UTC offset,
/// seconds to a tenth.
QString ProductionRecordLine(const ProductionRecord& record);

/// Appends the records to the CSV file at path, with the header
/// "time,port,device,result,seconds,detail" when the file is new or empty. The file is replaced
/// as a whole through a safe save, so a failure leaves it as it was. The empty message when
/// written, else why not.
Message AppendProductionRecords(const QString& path, const QList<ProductionRecord>& records);

/// "production-log.csv" in the backup folder: where the window keeps its record.
QString ProductionLogPath();

} // namespace kvm2
