#pragma once

#include "comm/clonesession.h"
#include "comm/radiojob.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kvm2 {

/// "BatchPorts", the settings value (under ProgramKeyPath()) that holds the port slots last
/// checked for writing several radios at once: "3,5,7".
QString BatchPortsValueName();
/// The port slots BatchPorts holds, ascending, each 1-20 and once; none when it is not set.
QList<int> BatchPortsSetting();
/// Remembers the port slots checked for the next batch.
void StoreBatchPortsSetting(const QList<int>& portSlots);

/// How a finished job ended, for its row: "Verified", "Written", "Failed: no answer to the
/// access code", "Differs: channel 5".
QString JobOutcomeText(const RadioJob& job, int language);
/// What else a finished write needs said: the channels fitted to the radio's band, and for a
/// write that broke off after data went out, that the radio may hold a mix of old and new
/// channels, with the backup at backupPath (empty when none was saved).
QStringList JobOutcomeNotes(const RadioJob& job, const QString& backupPath, int language);

/// One configuration written to the radios behind several port slots at once: a RadioJob for
/// each slot, all side by side on one event loop, each with its own retries, and a verify read
/// after each write when asked. Every port is opened before anything is sent, so that the
/// "before write" backup can be saved, or the batch given up, first. Batch after batch goes
/// out from the same transfer copy. It never blocks and never touches a widget.
class BatchWrite : public QObject {
    Q_OBJECT
public:
    /// Writes transferCopy (see BuildTransferCopy), fitted to each radio's band from the grid's
    /// frequency texts.
    BatchWrite(const RadioImage& transferCopy, const GridFrequencies& grid,
               QObject* parent = nullptr);

    /// A new batch on the devices of these port slots, a job for each in slot order, named "COMn";
    /// the last batch's jobs are let go. Nothing is opened yet.
    void prepare(const QList<int>& portSlots, bool verify);
    /// Opens every job's port. True when any opened; one that did not is a job ended Failed
    /// with the reason.
    bool openPorts();
    /// Begins every job whose port is open; finished() follows once all have ended (at once
    /// when none could be begun).
    void begin();
    /// After openPorts(), instead of begin(): lets every port go and drops the batch; nothing
    /// was sent.
    void abandon();
    /// Ends every running transfer with "DONE"; finished() follows once all have ended.
    void cancel();

    /// True from begin() until finished().
    bool running() const { return running_; }
    /// The jobs of the current batch, in slot order.
    const QList<RadioJob*>& jobs() const { return jobs_; }
    /// "7 of 8 verified; COM5 failed: ...", once the batch has ended.
    QString summary(int language) const { return BatchSummary(jobs_, language); }
    /// Appends a record of every job, its detail in a language, to ProductionLogPath(), making
    /// the backup folder when it is missing. The empty message when written, else why not.
    Message appendToProductionLog(int language) const;

signals:
    /// Every job of the batch begun last has ended.
    void finished();

private:
    void dropJobs();
    void endWhenAllFinishedLater();
    void endWhenAllFinished();

    const RadioImage transferCopy_;
    const GridFrequencies grid_;
    QList<RadioJob*> jobs_;
    bool running_ = false;
};

} // namespace kvm2
