// One radio's transfer run to its end without questions, and the production record of a batch.

#include "channeltexts.h"
#include "englishwords.h"
#include "inprocessradio.h"

#include "comm/batchwrite.h"
#include "comm/radiojob.h"
#include "comm/serialtransport.h"
#include "core/texts.h"
#include "sim/radiomemory.h"
#include "storage/channelcsv.h"
#include "storage/productionlog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace kvm2;
using namespace kvm2::test;

namespace {

const QByteArray Terminator = QByteArrayLiteral("DONE");

RadioImage Source() {
    RadioImage image;
    InitImage(image);
    EncodeChannelTexts(
        image, 1, NewChannelTexts(QStringLiteral("446.00625"), QStringLiteral("PMR1")), English);
    EncodeChannelTexts(
        image, 5, NewChannelTexts(QStringLiteral("433.50000"), QStringLiteral("CALL")), English);
    return image;
}

sim::RadioSettings WithFault(sim::Fault fault, int frame, bool once) {
    sim::RadioSettings settings;
    settings.fault = fault;
    settings.faultFrame = frame;
    settings.faultOnce = once;
    return settings;
}

// A job on an in-process radio, which it owns; radio() stays valid as long as the job.
struct RadioUnderTest {
    explicit RadioUnderTest(const sim::RadioSettings& settings, const QString& port = "COM4") {
        auto transport = std::make_unique<InProcessRadio>(sim::DemoMemory(), settings);
        radio = transport.get();
        job = std::make_unique<RadioJob>(std::move(transport), QStringLiteral("/dev/radio"), port);
    }
    void prepareWrite(bool verify) {
        const RadioImage source = Source();
        const GridFrequencies grid = ImageFrequencies(source);
        job->prepareWrite(BuildTransferCopy(source, grid.rx), grid, verify);
    }

    InProcessRadio* radio;
    std::unique_ptr<RadioJob> job;
};

bool WaitFinished(RadioJob& job) {
    QSignalSpy finished(&job, &RadioJob::finished);
    return job.result() != JobResult::Running || finished.wait(30000);
}

} // namespace

class TestRadioJob : public QObject {
    Q_OBJECT
private slots:
    void runsToItsEnd_data();
    void runsToItsEnd();
    void readsIntoTheTarget();
    void cancelSendsDoneToEveryRadio();
    void portThatWillNotOpen();
    void summary();
    void productionRecords();
    void detailsInChinese_data();
    void detailsInChinese();
};

void TestRadioJob::runsToItsEnd_data() {
    QTest::addColumn<bool>("verify");
    QTest::addColumn<int>("fault"); // sim::Fault
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("once");
    QTest::addColumn<int>("result"); // JobResult
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("retries");   // how often it started over
    QTest::addColumn<bool>("readBack"); // whether the verify read began
    const int none = int(sim::Fault::None);
    const int noAnswer = int(sim::Fault::NoAnswer);
    QTest::newRow("written") << false << none << 0 << false << int(JobResult::Written) << QString()
                             << 0 << false;
    QTest::newRow("verified") << true << none << 0 << false << int(JobResult::Verified) << QString()
                              << 0 << true;
    QTest::newRow("stored changed") << true << int(sim::Fault::Corrupt) << 5 << false
                                    << int(JobResult::Differs) << "channel 5" << 0 << true;
    QTest::newRow("one failure, then verified")
        << true << noAnswer << 30 << true << int(JobResult::Verified) << QString() << 1 << true;
    QTest::newRow("a failure that outlasts the retries")
        << true << noAnswer << 30 << false << int(JobResult::Failed)
        << "no answer to the write of 0x2D0-0x2DF" << 2 << false;
    // Frame 125 comes only in the read back.
    QTest::newRow("read back fails")
        << true << noAnswer << 125 << false << int(JobResult::Failed)
        << "written, but the read back failed: no answer to the read of channel 125" << 2 << true;
}

void TestRadioJob::runsToItsEnd() {
    QFETCH(bool, verify);
    QFETCH(int, fault);
    QFETCH(int, frame);
    QFETCH(bool, once);
    QFETCH(int, result);
    QFETCH(QString, detail);
    QFETCH(int, retries);
    QFETCH(bool, readBack);
    RadioUnderTest unit(WithFault(sim::Fault(fault), frame, once));
    unit.prepareWrite(verify);
    QSignalSpy retrying(unit.job.get(), &RadioJob::retrying);
    QSignalSpy stages(unit.job.get(), &RadioJob::stageChanged);
    QVERIFY(unit.job->open());
    unit.job->begin();
    QVERIFY(WaitFinished(*unit.job));
    QCOMPARE(int(unit.job->result()), result);
    QCOMPARE(unit.job->detail().text(English), detail);
    QCOMPARE(retrying.size(), retries);
    QCOMPARE(stages.size(), readBack ? 1 : 0);
    QVERIFY(unit.job->seconds() > 0);
    QVERIFY(unit.job->endTime().isValid());
    // Whatever the end, the radio was told the session is over, and the port let go.
    QCOMPARE(unit.radio->written.last(), Terminator);
    QVERIFY(!unit.radio->isOpen());
    QCOMPARE(DecodeChannelTexts(unit.radio->memory(), 1, English)[ColName], QStringLiteral("PMR1"));
}

void TestRadioJob::readsIntoTheTarget() {
    RadioUnderTest unit{sim::RadioSettings()};
    RadioImage target;
    InitImage(target);
    unit.job->prepareRead(target);
    QVERIFY(unit.job->open());
    unit.job->begin();
    QVERIFY(WaitFinished(*unit.job));
    QCOMPARE(unit.job->result(), JobResult::Read);
    QCOMPARE(DecodeChannelTexts(target, 1, English),
             DecodeChannelTexts(sim::DemoMemory(), 1, English));
}

void TestRadioJob::cancelSendsDoneToEveryRadio() {
    std::vector<std::unique_ptr<RadioUnderTest>> units;
    for (int k = 0; k < 3; ++k) {
        units.push_back(std::make_unique<RadioUnderTest>(sim::RadioSettings(),
                                                         QStringLiteral("COM%1").arg(k + 1)));
        units.back()->prepareWrite(true);
        QVERIFY(units.back()->job->open());
    }
    for (auto& unit : units)
        unit->job->begin();
    QTRY_VERIFY(std::all_of(units.cbegin(), units.cend(), [](const auto& unit) {
        return unit->job->session().progressValue() >= 20;
    }));
    for (auto& unit : units)
        unit->job->cancel();
    for (auto& unit : units) {
        QVERIFY(WaitFinished(*unit->job));
        QCOMPARE(unit->job->result(), JobResult::Failed);
        QCOMPARE(unit->job->detail().text(English), QStringLiteral("cancelled"));
        QCOMPARE(unit->radio->written.last(), Terminator);
        QVERIFY(!unit->radio->isOpen());
        QVERIFY(unit->job->dataSent());
    }
    QCOMPARE(BatchSummary({units[0]->job.get(), units[1]->job.get(), units[2]->job.get()}, English),
             QStringLiteral("0 of 3 verified; COM1 failed: cancelled; COM2 failed: cancelled; "
                            "COM3 failed: cancelled"));
}

void TestRadioJob::portThatWillNotOpen() {
    RadioUnderTest unit{sim::RadioSettings()};
    unit.radio->openSucceeds = false;
    unit.radio->failure = Transport::OpenFailure::InUse;
    unit.prepareWrite(true);
    QSignalSpy finished(unit.job.get(), &RadioJob::finished);
    QVERIFY(!unit.job->open());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(unit.job->result(), JobResult::Failed);
    QCOMPARE(unit.job->detail().text(English), QStringLiteral("COM4 is in use by another program"));
    QVERIFY(unit.radio->written.isEmpty());
    QCOMPARE(unit.job->seconds(), 0.0);
}

void TestRadioJob::summary() {
    RadioUnderTest good{sim::RadioSettings(), QStringLiteral("COM1")};
    RadioUnderTest changed{WithFault(sim::Fault::Corrupt, 5, false), QStringLiteral("COM2")};
    RadioUnderTest busy{sim::RadioSettings(), QStringLiteral("COM3")};
    busy.radio->openSucceeds = false;
    busy.radio->failure = Transport::OpenFailure::InUse;
    for (RadioUnderTest* unit : {&good, &changed, &busy}) {
        unit->prepareWrite(true);
        if (unit->job->open())
            unit->job->begin();
    }
    QVERIFY(WaitFinished(*good.job));
    QVERIFY(WaitFinished(*changed.job));
    const QList<RadioJob*> jobs = {good.job.get(), changed.job.get(), busy.job.get()};
    QCOMPARE(BatchSummary(jobs, English),
             QStringLiteral("1 of 3 verified; COM2 differs: channel 5; COM3 failed: COM3 is in "
                            "use by another program"));
    const ProductionRecord record = JobRecord(*changed.job, English);
    QCOMPARE(record.port, QStringLiteral("COM2"));
    QCOMPARE(record.device, QStringLiteral("/dev/radio"));
    QCOMPARE(record.result, QStringLiteral("differs"));
    QCOMPARE(record.detail, QStringLiteral("channel 5"));
}

void TestRadioJob::productionRecords() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    const QDateTime when(QDate(2026, 12, 21), QTime(14, 3, 7), Qt::OffsetFromUTC, 3600);
    const ProductionRecord first{when, "COM1", "/dev/ttyUSB0", "differs", 23.46, "channels 5, 9"};
    const ProductionRecord second{when, "COM2", "/dev/ttyUSB1", "verified", 23.5, QString()};
    QCOMPARE(ProductionRecordLine(first), QStringLiteral("2026-12-21T14:03:07+01:00,COM1,"
                                                         "/dev/ttyUSB0,differs,23.5,"
                                                         "\"channels 5, 9\""));
    QCOMPARE(AppendProductionRecords(path, {first}).text(English), QString());
    QCOMPARE(AppendProductionRecords(path, {second}).text(English), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const CsvParse parsed = ParseCsvRecords(QString::fromUtf8(bytes));
    QCOMPARE(parsed.records.size(), 3);
    QCOMPARE(parsed.records.at(0).fields,
             QStringList({"time", "port", "device", "result", "seconds", "detail"}));
    QCOMPARE(parsed.records.at(1).fields.at(5), QStringLiteral("channels 5, 9"));
    QCOMPARE(parsed.records.at(2).fields.at(1), QStringLiteral("COM2"));

    // A record someone ended without a line end still gets the next one on a line of its own.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.chopped(2));
    file.close();
    QCOMPARE(AppendProductionRecords(path, {second}).text(English), QString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(ParseCsvRecords(QString::fromUtf8(file.readAll())).records.size(), 4);
    file.close();

    // A record that cannot be written says why and leaves nothing half done.
    const QString inMissingFolder = dir.filePath(QStringLiteral("missing/log.csv"));
    QVERIFY(!AppendProductionRecords(inMissingFolder, {first}).isEmpty());
    QVERIFY(!QFile::exists(inMissingFolder));
}

void TestRadioJob::detailsInChinese_data() {
    QTest::addColumn<QString>("end"); // how the job is brought to its end
    QTest::addColumn<int>("fault");   // sim::Fault
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("result"); // JobResult
    const int none = int(sim::Fault::None);
    const int failed = int(JobResult::Failed);
    QTest::newRow("a failure that outlasts the retries")
        << "run" << int(sim::Fault::NoAnswer) << 30 << failed;
    QTest::newRow("the read back fails") << "run" << int(sim::Fault::NoAnswer) << 125 << failed;
    QTest::newRow("the radio holds other data")
        << "run" << int(sim::Fault::Corrupt) << 5 << int(JobResult::Differs);
    QTest::newRow("cancelled during the write") << "cancel" << none << 0 << failed;
    QTest::newRow("the port is held by another program") << "busy" << none << 0 << failed;
    QTest::newRow("there is no such port") << "missing" << none << 0 << failed;
    QTest::newRow("the backup could not be saved") << "no backup" << none << 0 << failed;
}

void TestRadioJob::detailsInChinese() {
    QFETCH(QString, end);
    QFETCH(int, fault);
    QFETCH(int, frame);
    QFETCH(int, result);
    const QString device = QStringLiteral("/dev/radio");
    const QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("ttyNoSuchPort"));
    RadioUnderTest unit(WithFault(sim::Fault(fault), frame, false));
    if (end == QLatin1String("missing"))
        unit.job = std::make_unique<RadioJob>(std::make_unique<SerialTransport>(), missing,
                                              QStringLiteral("COM4"));
    if (end == QLatin1String("busy")) {
        unit.radio->openSucceeds = false;
        unit.radio->failure = Transport::OpenFailure::InUse;
    }
    unit.prepareWrite(true);
    if (unit.job->open()) {
        if (end == QLatin1String("no backup"))
            unit.job->abandon(Message(TextId::BackupNotSaved));
        else
            unit.job->begin();
        if (end == QLatin1String("cancel")) {
            QTRY_VERIFY(unit.job->session().progressValue() >= 20);
            unit.job->cancel();
        }
    }
    QVERIFY(WaitFinished(*unit.job));
    QCOMPARE(int(unit.job->result()), result);

    const QString backup = QStringLiteral("/backups/before write.dat");
    // The note names the backup as the system writes paths.
    const QStringList allowed = {QStringLiteral("COM4"), device, missing, backup,
                                 QDir::toNativeSeparators(backup)};
    for (const QString& text :
         {unit.job->detail().text(Chinese), JobOutcomeText(*unit.job, Chinese),
          JobRecord(*unit.job, Chinese).detail, BatchSummary({unit.job.get()}, Chinese)})
        KVM2_VERIFY_NO_ENGLISH(text, allowed);
    // A write that broke off after data went out says so, with the backup.
    for (const QString& note : JobOutcomeNotes(*unit.job, backup, Chinese))
        KVM2_VERIFY_NO_ENGLISH(note, allowed);
    QVERIFY(!EnglishWords(unit.job->detail().text(English), allowed).isEmpty());
    // The record's result is the keyword every language shares.
    QCOMPARE(JobRecord(*unit.job, Chinese).result, JobResultName(unit.job->result()));
}

QTEST_GUILESS_MAIN(TestRadioJob)
#include "tst_radiojob.moc"
