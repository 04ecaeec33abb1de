// kvm2-cli write with several radios at once, against simulated radios.

#include "channeltexts.h"
#include "clirun.h"
#include "simradio.h"

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "storage/backups.h"
#include "storage/channelcsv.h"
#include "storage/regkeys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace kvm2;
using namespace kvm2::test;

namespace {

constexpr int NoRadio = -1;
const QStringList ReportHeader = {"time", "port", "device", "result", "seconds", "detail"};

// The fields of a result line: PORT DEVICE RESULT SECONDS DETAIL (the detail may hold blanks).
QStringList ResultFields(const QString& line) {
    QStringList fields = line.split(QLatin1Char(' '));
    while (fields.size() > 5)
        fields[4] += QLatin1Char(' ') + fields.takeAt(5);
    return fields;
}

bool SameRecord(const RadioImage& a, const RadioImage& b, int channel) {
    for (int k = 0; k < ChannelRecordSize; ++k)
        if (a.at(ChannelAddress(channel) + k) != b.at(ChannelAddress(channel) + k))
            return false;
    return true;
}

} // namespace

class TestCliBatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void severalRadios_data();
    void severalRadios();
    void reportAcrossBatches();
    void trafficLogPerPort();
    void refusedBeforeAnythingIsSent_data();
    void refusedBeforeAnythingIsSent();

private:
    // Starts count simulated radios, fault options for some; false when one does not start.
    bool startRadios(int count, bool paced, const QMap<int, QStringList>& faults);
    QStringList portArguments() const;
    CliRun run(const QStringList& args) const { return RunCli(dir_->path(), args, 240000); }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QStringList backups() const {
        return QDir(path(QStringLiteral("backups"))).entryList(QDir::Files);
    }
    // A data file with a few channels; returns its path.
    QString writeSource();

    std::unique_ptr<QTemporaryDir> dir_;
    RadioImage source_;
    std::vector<std::unique_ptr<SimRadio>> radios_;
};

void TestCliBatch::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(),
                          path(QStringLiteral("backups"))));
}

void TestCliBatch::cleanup() {
    radios_.clear();
    WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(), QString());
}

bool TestCliBatch::startRadios(int count, bool paced, const QMap<int, QStringList>& faults) {
    radios_.clear();
    for (int k = 0; k < count; ++k) {
        QStringList options = {QStringLiteral("--dump"),
                               path(QStringLiteral("radio%1.dat").arg(k + 1))};
        if (!paced)
            options << QStringLiteral("--fast");
        options += faults.value(k);
        radios_.push_back(std::make_unique<SimRadio>());
        if (!radios_.back()->start(options))
            return false;
    }
    return true;
}

QStringList TestCliBatch::portArguments() const {
    QStringList args;
    for (const auto& radio : radios_)
        args << QStringLiteral("--port") << radio->device();
    return args;
}

QString TestCliBatch::writeSource() {
    RadioImage& source = source_;
    InitImage(source);
    EncodeChannelTexts(
        source, 1, NewChannelTexts(QStringLiteral("446.00625"), QStringLiteral("PMR1")), English);
    EncodeChannelTexts(
        source, 5, NewChannelTexts(QStringLiteral("433.50000"), QStringLiteral("CALL")), English);
    const QString file = path(QStringLiteral("in.dat"));
    if (!SaveImageFile(file, source))
        qFatal("cannot write the source file");
    return file;
}

void TestCliBatch::severalRadios_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("paced");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<int>("failing"); // the radio that stops answering at every try
    QTest::addColumn<int>("corrupt"); // the radio that stores channel 5 changed
    QTest::addColumn<int>("exitCode");
    QTest::newRow("8 at the line rate, one failing, one corrupting")
        << 8 << true << true << 2 << 5 << 3;
    QTest::newRow("8 verified") << 8 << false << true << NoRadio << NoRadio << 0;
    QTest::newRow("8 without verify, one failing, one corrupting")
        << 8 << false << false << 2 << 5 << 3;
    QTest::newRow("3, one corrupting") << 3 << false << true << NoRadio << 0 << 4;
}

void TestCliBatch::severalRadios() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(int, count);
    QFETCH(bool, paced);
    QFETCH(bool, verify);
    QFETCH(int, failing);
    QFETCH(int, corrupt);
    QFETCH(int, exitCode);
    QMap<int, QStringList> faults;
    // Frame 30 of every session: the write never gets past it, through both retries.
    faults[failing] = {QStringLiteral("--fault"), QStringLiteral("no-answer"),
                       QStringLiteral("--fault-frame"), QStringLiteral("30")};
    // Frame 5 of a write carries the row of channels 5-8 (0x040-0x04F).
    faults[corrupt] = {QStringLiteral("--fault"), QStringLiteral("corrupt"),
                       QStringLiteral("--fault-frame"), QStringLiteral("5")};
    QVERIFY(startRadios(count, paced, faults));
    QStringList args = QStringList{QStringLiteral("write")} + portArguments();
    if (verify)
        args << QStringLiteral("--verify");
    const CliRun result = run(args << writeSource());
    QVERIFY2(result.exitCode == exitCode, result.err.constData());

    // One backup for the whole batch.
    QCOMPARE(backups().size(), 1);
    const QStringList lines =
        QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), count);
    int good = 0;
    QStringList problems;
    for (int k = 0; k < count; ++k) {
        const QString device = radios_[k]->device();
        const QStringList fields = ResultFields(lines.at(k));
        QCOMPARE(fields.value(0), device);
        QCOMPARE(fields.value(1), device);
        QVERIFY2(fields.value(3).toDouble() > 0, qPrintable(lines.at(k)));
        if (k == failing) {
            QCOMPARE(fields.value(2), QStringLiteral("failed"));
            QVERIFY2(fields.value(4).startsWith(QLatin1String("no answer to the write")),
                     qPrintable(lines.at(k)));
            problems << QStringLiteral("%1 failed: %2").arg(device, fields.value(4));
        } else if (k == corrupt && verify) {
            QCOMPARE(fields.value(2), QStringLiteral("differs"));
            QCOMPARE(fields.value(4), QStringLiteral("channel 5"));
            problems << QStringLiteral("%1 differs: channel 5").arg(device);
        } else {
            QCOMPARE(fields.value(2),
                     verify ? QStringLiteral("verified") : QStringLiteral("written"));
            QCOMPARE(fields.size(), 4);
            ++good;
        }
    }
    const QString summary =
        QStringLiteral("%1 of %2 %3")
            .arg(good)
            .arg(count)
            .arg(verify ? QStringLiteral("verified") : QStringLiteral("written"));
    QVERIFY2(result.err.endsWith((QStringList{summary} + problems)
                                     .join(QStringLiteral("; "))
                                     .append(QLatin1Char('\n'))
                                     .toUtf8()),
             result.err.constData());

    // What the radios hold, as they tell them: the failing radio took the frames before 30.
    for (int k = 0; k < count; ++k) {
        QVERIFY(radios_[k]->stop());
        const RadioImage memory = LoadImageFile(path(QStringLiteral("radio%1.dat").arg(k + 1)));
        QCOMPARE(DecodeChannelTexts(memory, 1, English)[ColName], QStringLiteral("PMR1"));
        QCOMPARE(SameRecord(memory, source_, 5), k != corrupt);
    }
}

void TestCliBatch::reportAcrossBatches() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QVERIFY(startRadios(
        2, false,
        {{1,
          {QStringLiteral("--fault"), QStringLiteral("corrupt"), QStringLiteral("--fault-frame"),
           QStringLiteral("5"), QStringLiteral("--fault-once")}}}));
    const QString report = path(QStringLiteral("production.csv"));
    const QStringList args =
        QStringList{QStringLiteral("write")} + portArguments() +
        QStringList{QStringLiteral("--verify"), QStringLiteral("--report"), report, writeSource()};
    QCOMPARE(run(args).exitCode, 4);
    // The next batch: the corruption came once, so both radios are verified now.
    QCOMPARE(run(args).exitCode, 0);

    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const CsvParse parsed = ParseCsvRecords(QString::fromUtf8(file.readAll()));
    QVERIFY(parsed.error.reason == TextId::NoText);
    QCOMPARE(parsed.records.size(), 5);
    QCOMPARE(parsed.records.at(0).fields, ReportHeader);
    const QStringList expected = {"verified", "differs", "verified", "verified"};
    for (int k = 0; k < 4; ++k) {
        const QStringList& fields = parsed.records.at(k + 1).fields;
        QCOMPARE(fields.size(), ReportHeader.size());
        const QDateTime time = QDateTime::fromString(fields.at(0), Qt::ISODate);
        QVERIFY2(time.isValid() && qAbs(time.secsTo(QDateTime::currentDateTime())) < 600,
                 qPrintable(fields.at(0)));
        QCOMPARE(fields.at(1), radios_[k % 2]->device());
        QCOMPARE(fields.at(2), radios_[k % 2]->device());
        QCOMPARE(fields.at(3), expected.at(k));
        QVERIFY(fields.at(4).toDouble() > 0);
        QCOMPARE(fields.at(5), k == 1 ? QStringLiteral("channel 5") : QString());
    }
}

void TestCliBatch::trafficLogPerPort() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QVERIFY(startRadios(2, false, {}));
    const QString log = path(QStringLiteral("traffic.log"));
    const CliRun result = run(QStringList{QStringLiteral("write")} + portArguments() +
                              QStringList{QStringLiteral("--log"), log, writeSource()});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!QFile::exists(log));
    for (const auto& radio : radios_) {
        const QString name = QFileInfo(radio->device()).fileName();
        QFile portLog(path(QStringLiteral("traffic-%1.log").arg(name)));
        QVERIFY2(portLog.open(QIODevice::ReadOnly), qPrintable(portLog.fileName()));
        const QByteArray text = portLog.readAll();
        QVERIFY(text.contains("open " + radio->device().toUtf8()));
        QCOMPARE(text.count("open "), 1);
    }
}

void TestCliBatch::refusedBeforeAnythingIsSent_data() {
    QTest::addColumn<QStringList>("options"); // RADIO1 and RADIO2 stand for the devices
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("a port named twice")
        << QStringList{"--port", "RADIO1", "--port", "RADIO2", "--port", "RADIO1"} << 2
        << "kvm2-cli: --port RADIO1 names RADIO1 a second time\n";
    QTest::newRow("a report in a folder that does not exist")
        << QStringList{"--port", "RADIO1", "--port", "RADIO2", "--report", "missing/log.csv"} << 1
        << "kvm2-cli: missing/log.csv: its folder does not exist\n";
}

void TestCliBatch::refusedBeforeAnythingIsSent() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QVERIFY(startRadios(2, false, {}));
    for (int k = 0; k < 2; ++k) {
        const QString placeholder = QStringLiteral("RADIO%1").arg(k + 1);
        for (QString& option : options)
            option.replace(placeholder, radios_[k]->device());
        message.replace(placeholder, radios_[k]->device());
    }
    const CliRun result =
        run(QStringList{QStringLiteral("write")} + options + QStringList{writeSource()});
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.startsWith(message.toUtf8()), result.err.constData());
    QVERIFY(result.out.isEmpty());
    QCOMPARE(backups(), QStringList());
    for (int k = 0; k < 2; ++k) {
        QVERIFY(radios_[k]->stop());
        const RadioImage memory = LoadImageFile(path(QStringLiteral("radio%1.dat").arg(k + 1)));
        QVERIFY(DecodeChannelTexts(memory, 1, English)[ColName] != QLatin1String("PMR1"));
    }
}

QTEST_GUILESS_MAIN(TestCliBatch)
#include "tst_cli_batch.moc"
