#pragma once

#include "comm/clonesession.h"
#include "comm/transport.h"
#include "comm/writeverify.h"
#include "storage/productionlog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

namespace kvm2 {

/// How a radio job ended.
enum class JobResult {
    Running,
    Read,     ///< the whole read completed
    Written,  ///< the whole write completed (not verified)
    Verified, ///< the write completed and the radio read back holds what was sent
    Failed,   ///< a step failed through every retry, a port would not open, or it was cancelled
    Differs   ///< the write completed, but the radio read back holds other data
};

/// "written", "verified", "failed", "differs" ("read" for a read), as production records
/// name results.
QString JobResultName(JobResult result);

class RadioJob;

/// A finished job's line in a production record, its detail in a language; the result stays
/// the English keyword.
ProductionRecord JobRecord(const RadioJob& job, int language);
/// What a batch of finished writes came to: "7 of 8 verified; COM5 failed: no answer to the
/// access code" ("written" for writes without verify).
QString BatchSummary(const QList<RadioJob*>& jobs, int language);

/// One radio's transfer run to its end without asking anyone: a read, or a write followed, when
/// asked, by a verify read. A failed step starts over from the access code as often as the
/// retries allow, then the transfer is ended with "DONE". Many jobs run side by side on one
/// event loop, one per port. The job never blocks and never touches a widget.
class RadioJob : public QObject {
    Q_OBJECT
public:
    enum class Stage { Reading, Writing, Verifying };

    /// Talks over transport (taking ownership) to device, which messages call portName
    /// ("COM3", or the path).
    RadioJob(std::unique_ptr<Transport> transport, const QString& device, const QString& portName,
             QObject* parent = nullptr);
    ~RadioJob() override;

    /// How often a failed step starts the transfer over (default 2); a verify read has its own.
    void setRetries(int retries) { retries_ = retries; }

    /// Sets up a read into target (see CloneSession::prepareRead); target must outlive the job.
    void prepareRead(RadioImage& target);
    /// Sets up a write of a transfer copy, read back and compared afterwards when verify is set.
    void prepareWrite(const RadioImage& transferCopy, const GridFrequencies& grid, bool verify);

    /// Opens the port, so that a missing or busy one is known before anything else is done.
    /// False, with openFailed() and finished() emitted and the job Failed, when it cannot be
    /// opened.
    bool open();
    /// After open(): starts the transfer from the access code.
    void begin();
    /// After open() and before begin(): lets the port go and ends the job Failed with the
    /// given detail; nothing was sent.
    void abandon(const Message& detail);
    /// Ends a running transfer with "DONE"; the job ends Failed ("cancelled") unless it has
    /// ended already.
    void cancel();

    const QString& device() const { return device_; }
    const QString& portName() const { return portName_; }
    Stage stage() const { return stage_; }
    /// Whether a write is read back afterwards.
    bool verifies() const { return verify_; }
    /// Why the port would not open the last time it did not.
    Transport::OpenFailure openFailure() const;
    CloneSession& session() { return session_; }
    const CloneSession& session() const { return session_; }

    JobResult result() const { return result_; }
    /// What the result needs said: the failure ("no answer to the access code"), the
    /// differences ("channels 5, 9"), or why a completed write is not verified. Empty for
    /// Read, Written and Verified.
    const Message& detail() const { return detail_; }
    /// Seconds from begin() to the end (0 when nothing was begun).
    double seconds() const;
    /// When the job ended.
    const QDateTime& endTime() const { return endTime_; }
    /// The step that failed last and its reason, for messages.
    int failedStep() const { return failedStep_; }
    const Message& failure() const { return failure_; }
    /// Whether the cancel after the last failure could not send "DONE" (the port would not
    /// open again).
    bool terminatorLost() const { return terminatorLost_; }
    /// True once a write sent a frame past the access code: the radio may hold new data.
    bool dataSent() const { return dataSent_; }
    /// What fitting the write to the radio's band changed.
    const BandFit& bandFit() const { return bandFit_; }
    /// The data the completed write sent, as fitted to the radio's band.
    const RadioImage& sent() const { return sent_; }
    /// The verify read's comparison, once it completed.
    const VerifyResult& differences() const { return differences_; }

signals:
    void stageChanged(RadioJob::Stage stage);
    void progressChanged(int value, int maximum);
    /// A step failed; a retry (retrying()) or the end of the transfer follows.
    void stepFailed(int step, const kvm2::Message& reason);
    /// The transfer starts over from the access code: retry `retry` of `retries`.
    void retrying(int retry, int retries);
    /// The port could not be opened (at the start, for a retry, or for "DONE").
    void openFailed(const kvm2::Message& message);
    /// The job has ended; result() says how. The port is closed.
    void finished();

private:
    bool openPort();
    void onStepFailed(int step, const Message& reason);
    void onOpenFailed();
    void onCompleted();
    void onCancelled();
    void retryOrGiveUp();
    Message openFailureMessage() const;
    void finish(JobResult result, const Message& detail);

    std::unique_ptr<Transport> transport_;
    CloneSession session_;
    QString device_;
    QString portName_;
    int retries_ = 2;

    Stage stage_ = Stage::Reading;
    bool verify_ = false;
    bool running_ = false;
    bool opening_ = false;
    bool cancelling_ = false;
    bool userCancelled_ = false;
    int retriesLeft_ = 0;
    int failedStep_ = 0;
    Message failure_;
    bool terminatorLost_ = false;
    bool dataSent_ = false;
    BandFit bandFit_;
    RadioImage sent_;
    RadioImage readBack_;
    VerifyResult differences_;

    JobResult result_ = JobResult::Running;
    Message detail_;
    QElapsedTimer clock_;
    qint64 elapsedMs_ = 0;
    QDateTime endTime_;
};

} // namespace kvm2
