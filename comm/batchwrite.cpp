#include "comm/batchwrite.h"

#include "comm/portslots.h"
#include "comm/radiotransport.h"
#include "core/texts.h"
#include "storage/backups.h"
#include "storage/productionlog.h"
#include "storage/regkeys.h"

#include <QDir>
#include <QTimer>

#include <algorithm>

namespace kvm2 {

QString BatchPortsValueName() {
    return QStringLiteral("BatchPorts");
}

QList<int> BatchPortsSetting() {
    QList<int> portSlots;
    const QString text = ReadProgramSetting(BatchPortsValueName());
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int slot = part.trimmed().toInt(&ok);
        if (ok && slot >= 1 && slot <= PortSlotCount && !portSlots.contains(slot))
            portSlots.append(slot);
    }
    std::sort(portSlots.begin(), portSlots.end());
    return portSlots;
}

void StoreBatchPortsSetting(const QList<int>& portSlots) {
    QStringList parts;
    for (const int slot : portSlots)
        parts.append(QString::number(slot));
    // A settings store that cannot be written keeps the old choice; nothing to tell the user.
    WriteProgramSetting(BatchPortsValueName(), parts.join(QLatin1Char(',')));
}

QString JobOutcomeText(const RadioJob& job, int language) {
    switch (job.result()) {
    case JobResult::Running:
    case JobResult::Read:
        break;
    case JobResult::Written:
        return LoadText(TextId::OutcomeWritten, language);
    case JobResult::Verified:
        return LoadText(TextId::OutcomeVerified, language);
    case JobResult::Failed:
        return Message(TextId::OutcomeFailed, {job.detail()}).text(language);
    case JobResult::Differs:
        return Message(TextId::OutcomeDiffers, {job.detail()}).text(language);
    }
    return QString();
}

QStringList JobOutcomeNotes(const RadioJob& job, const QString& backupPath, int language) {
    QStringList notes = BandFitMessages(job.bandFit(), language);
    if (job.result() == JobResult::Failed && job.stage() == RadioJob::Stage::Writing &&
        job.dataSent())
        notes.append(backupPath.isEmpty() ? LoadText(TextId::MixedChannelsNoBackup, language)
                                          : LoadText(TextId::MixedChannels, language)
                                                .arg(QDir::toNativeSeparators(backupPath)));
    return notes;
}

BatchWrite::BatchWrite(const RadioImage& transferCopy, const GridFrequencies& grid, QObject* parent)
    : QObject(parent), transferCopy_(transferCopy), grid_(grid) {}

void BatchWrite::prepare(const QList<int>& portSlots, bool verify) {
    dropJobs();
    const QList<PortSlot> table = PortSlots();
    for (const int slot : portSlots) {
        const QString portName = QStringLiteral("COM%1").arg(slot);
        // Several ports at once would mix their traffic in one log.
        auto* job = new RadioJob(std::unique_ptr<Transport>(NewRadioTransport(portName)),
                                 RadioPortDevice(table, slot), portName, this);
        job->prepareWrite(transferCopy_, grid_, verify);
        connect(job, &RadioJob::finished, this, &BatchWrite::endWhenAllFinishedLater);
        jobs_.append(job);
    }
}

bool BatchWrite::openPorts() {
    bool anyOpen = false;
    for (RadioJob* job : std::as_const(jobs_))
        anyOpen = job->open() || anyOpen;
    return anyOpen;
}

void BatchWrite::begin() {
    running_ = true;
    for (RadioJob* job : std::as_const(jobs_))
        job->begin();
    endWhenAllFinishedLater();
}

void BatchWrite::abandon() {
    for (RadioJob* job : std::as_const(jobs_))
        job->abandon(Message(TextId::JobCancelled));
    dropJobs();
}

void BatchWrite::cancel() {
    for (RadioJob* job : std::as_const(jobs_))
        job->cancel();
}

Message BatchWrite::appendToProductionLog(int language) const {
    const Message folderError = MakeBackupFolder(BackupFolder());
    if (!folderError.isEmpty())
        return folderError;
    QList<ProductionRecord> records;
    for (const RadioJob* job : jobs_)
        records.append(JobRecord(*job, language));
    return AppendProductionRecords(ProductionLogPath(), records);
}

void BatchWrite::dropJobs() {
    // Later: the window may still be taking the last signals of the jobs being let go.
    for (RadioJob* job : std::as_const(jobs_))
        job->deleteLater();
    jobs_.clear();
}

void BatchWrite::endWhenAllFinishedLater() {
    if (!running_)
        return;
    // From the event loop rather than from inside the last job's signal, so that whoever ends
    // the batch may ask the user or start the next one.
    QTimer::singleShot(0, this, &BatchWrite::endWhenAllFinished);
}

void BatchWrite::endWhenAllFinished() {
    if (!running_ || std::any_of(jobs_.cbegin(), jobs_.cend(), [](const RadioJob* job) {
            return job->result() == JobResult::Running;
        }))
        return;
    running_ = false;
    emit finished();
}

} // namespace kvm2
