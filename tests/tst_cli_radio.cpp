#include "clirun.h"
#include "cloneexpect.h"
#include "simradio.h"

#include "comm/hexdumptransport.h"
#include "comm/portslots.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "storage/backups.h"
#include "storage/regkeys.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kvm2;
using namespace kvm2::test;

namespace {

ChannelTexts Channel(const QString& rx, const QString& name) {
    ChannelTexts texts;
    const QStringList values = {rx,    rx,    "None", "None", "Low", "Narrow",
                                "Yes", "Off", "Off",  "Off",  "Off", name};
    for (int c = ColRx; c < GridColumnCount; ++c)
        texts[c] = values.at(c - 1);
    return texts;
}

// The pins of the 20 slots as stored.
QStringList StoredPins() {
    QStringList pins;
    for (int n = 1; n <= PortSlotCount; ++n)
        pins << PortPin(n);
    return pins;
}

// The arguments with every placeholder replaced by the value.
QStringList Filled(QStringList args, const QString& placeholder, const QString& value) {
    for (QString& arg : args)
        arg.replace(placeholder, value);
    return args;
}

// The path of the "Backup: PATH" line on standard error; empty when there is none.
QString BackupLine(const QByteArray& err) {
    static const QRegularExpression line(QStringLiteral("^Backup: (.+)$"),
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(err)).captured(1);
}

} // namespace

class TestCliRadio : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void portsListsTheSlots();
    void portPins_data();
    void portPins();
    void readIntoANewImage();
    void readIntoABase();
    void portArgument_data();
    void portArgument();
    void write();
    void writeVerify_data();
    void writeVerify();
    void failedReadWritesNoFile();
    void retries_data();
    void retries();
    void failedWrite();
    void portThatCannotBeOpened_data();
    void portThatCannotBeOpened();
    void nonsenseAtTheAccessCodeChangesNothing_data();
    void nonsenseAtTheAccessCodeChangesNothing();
    void missingBase();
    void trafficLog_data();
    void trafficLog();
    void optionForms_data();
    void optionForms();
    void usageErrors_data();
    void usageErrors();
    void readSavesABackup_data();
    void readSavesABackup();
    void writeBacksUpBeforeSending();
    void backupFailure_data();
    void backupFailure();
    void writeBrokenOff_data();
    void writeBrokenOff();

private:
    CliRun run(const QStringList& args) const;
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString memoryFile(const RadioImage& image) const;
    QString backupFolder() const { return path(QStringLiteral("backups")); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCliRadio::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(),
                          backupFolder()));
}

void TestCliRadio::cleanup() {
    for (int n = 1; n <= PortSlotCount; ++n)
        SetPortPin(n, QString());
    WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), TrafficLogValueName(), QString());
    WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(), QString());
}

CliRun TestCliRadio::run(const QStringList& args) const {
    return test::RunCli(dir_->path(), args, 120000);
}

QString TestCliRadio::memoryFile(const RadioImage& image) const {
    const QString file = path(QStringLiteral("radio.dat"));
    if (!SaveImageFile(file, image))
        qFatal("cannot write the simulator's memory");
    return file;
}

void TestCliRadio::portsListsTheSlots() {
    const QString pinned = path(QStringLiteral("radio"));
    QVERIFY(SetPortPin(4, pinned));
    const CliRun result = run({QStringLiteral("ports")});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines =
        QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + PortSlotCount);
    QVERIFY(lines.at(0).startsWith(QLatin1String("SLOT")));
    const QList<PortSlot> table = PortSlots();
    for (int n = 1; n <= PortSlotCount; ++n) {
        const QStringList fields = lines.at(n).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(fields.value(0), QString::number(n));
        const QString device = table.at(n - 1).device;
        QCOMPARE(fields.value(1), device.isEmpty() ? QStringLiteral("-") : device);
    }
#ifdef Q_OS_WIN
    // Slot 4 is COM4 whatever is stored.
    QVERIFY2(!lines.at(4).contains(QLatin1String("pinned")), qPrintable(lines.at(4)));
#else
    QVERIFY2(lines.at(4).endsWith(QLatin1String("pinned (Port4)")), qPrintable(lines.at(4)));
    QVERIFY(lines.at(4).contains(pinned));
#endif
}

void TestCliRadio::portPins_data() {
    QTest::addColumn<QStringList>("args"); // after "ports"; PATH stands for a device path
    QTest::addColumn<QByteArray>("error"); // the usage error's line; empty when it is done
    QTest::addColumn<int>("slot");         // the slot whose pin changes, 0 for none
    QTest::addColumn<bool>("pinned");      // whether that slot is pinned to PATH afterwards
    // Before each row slot 3 is pinned to another path.
    QTest::newRow("pin") << QStringList{"--pin", "5", "PATH"} << QByteArray() << 5 << true;
    QTest::newRow("--pin=N") << QStringList{"--pin=12", "PATH"} << QByteArray() << 12 << true;
    QTest::newRow("COM name") << QStringList{"--pin", "com20", "PATH"} << QByteArray() << 20
                              << true;
    QTest::newRow("path first") << QStringList{"PATH", "--pin", "1"} << QByteArray() << 1 << true;
    QTest::newRow("path after --")
        << QStringList{"--pin", "4", "--", "PATH"} << QByteArray() << 4 << true;
    QTest::newRow("over another pin")
        << QStringList{"--pin", "3", "PATH"} << QByteArray() << 3 << true;
    QTest::newRow("unpin") << QStringList{"--unpin", "3"} << QByteArray() << 3 << false;
    QTest::newRow("--unpin=COMn") << QStringList{"--unpin=COM3"} << QByteArray() << 3 << false;
    QTest::newRow("unpin a slot without pin")
        << QStringList{"--unpin", "8"} << QByteArray() << 8 << false;
    for (const char* slot : {"0", "21", "COM21", "-1", "one", ""})
        QTest::addRow("pin slot \"%s\"", slot)
            << QStringList{QStringLiteral("--pin=%1").arg(QLatin1String(slot)), "PATH"}
            << QByteArray("--pin takes a slot number 1-20, not \"") + slot + '"' << 0 << false;
    QTest::newRow("unpin slot 21")
        << QStringList{"--unpin", "21"}
        << QByteArray("--unpin takes a slot number 1-20, not \"21\"") << 0 << false;
    QTest::newRow("missing path") << QStringList{"--pin", "5"}
                                  << QByteArray("--pin 5 needs a device path") << 0 << false;
    QTest::newRow("empty path") << QStringList{"--pin", "5", ""}
                                << QByteArray("--pin 5 needs a device path") << 0 << false;
    QTest::newRow("two paths") << QStringList{"--pin", "5", "PATH", "PATH"}
                               << QByteArray("--pin takes one device path, not 2") << 0 << false;
    QTest::newRow("path without --pin")
        << QStringList{"PATH"} << QByteArray("a device path goes with --pin N") << 0 << false;
    QTest::newRow("path with --unpin") << QStringList{"--unpin", "3", "PATH"}
                                       << QByteArray("--unpin takes no device path") << 0 << false;
    QTest::newRow("pin and unpin") << QStringList{"--pin", "5", "PATH", "--unpin", "3"}
                                   << QByteArray("one --pin or --unpin at a time") << 0 << false;
    QTest::newRow("--pin without value")
        << QStringList{"--pin"} << QByteArray("Missing value after '--pin'.") << 0 << false;
}

void TestCliRadio::portPins() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, error);
    QFETCH(int, slot);
    QFETCH(bool, pinned);
    const QString device = path(QStringLiteral("ttyRadio"));
    QVERIFY(SetPortPin(3, path(QStringLiteral("ttyEarlier"))));
    QStringList expected = StoredPins();
    if (slot > 0)
        expected[slot - 1] = pinned ? device : QString();

    const CliRun result =
        run(QStringList{QStringLiteral("ports")} + Filled(args, QStringLiteral("PATH"), device));
    QCOMPARE(result.exitCode, error.isEmpty() ? 0 : 2);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(StoredPins(), expected);
    if (!error.isEmpty()) {
        QVERIFY2(result.err.startsWith("kvm2-cli: " + error + "\n"), result.err.constData());
        QVERIFY2(result.err.contains("\nUsage: kvm2-cli ports "), result.err.constData());
        return;
    }
    QVERIFY2(result.err.isEmpty(), result.err.constData());

    // The listing shows what is stored now; on Windows slot n stays COMn.
#ifdef Q_OS_WIN
    pinned = false;
#endif
    const CliRun listing = run({QStringLiteral("ports")});
    QCOMPARE(listing.exitCode, 0);
    const QStringList lines =
        QString::fromUtf8(listing.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + PortSlotCount);
    const QString line = lines.at(slot);
    QCOMPARE(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1) == device, pinned);
    QCOMPARE(line.endsWith(QStringLiteral("pinned (Port%1)").arg(slot)), pinned);
}

void TestCliRadio::readIntoANewImage() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    const RadioImage radio = RandomImage(101);
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast"), QStringLiteral("--image"), memoryFile(radio)}));
    const CliRun result = run({QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
                               QStringLiteral("-o"), QStringLiteral("out.dat")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.isEmpty());
    // Standard error is no terminal here: plain progress lines, a tenth at a time.
    QVERIFY2(result.err.startsWith("reading: 0%\nreading: 10%\n"), result.err.constData());
    QVERIFY2(result.err.contains("reading: 100%\n"), result.err.constData());
    RadioImage fresh;
    InitImage(fresh);
    QVERIFY(LoadImageFile(path(QStringLiteral("out.dat"))) == ExpectedRead(fresh, radio));
}

void TestCliRadio::readIntoABase() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    const RadioImage radio = RandomImage(102);
    const RadioImage base = RandomImage(103);
    QVERIFY(SaveImageFile(path(QStringLiteral("base.dat")), base));
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast"), QStringLiteral("--image"), memoryFile(radio)}));
    const CliRun result = run({QStringLiteral("read"), QStringLiteral("--port=") + sim.device(),
                               QStringLiteral("--base"), QStringLiteral("base.dat"),
                               QStringLiteral("--output"), QStringLiteral("out.dat")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(LoadImageFile(path(QStringLiteral("out.dat"))) == ExpectedRead(base, radio));
}

void TestCliRadio::portArgument_data() {
    QTest::addColumn<QString>("port");
    QTest::newRow("slot number") << "9";
    QTest::newRow("COM name") << "COM9";
}

void TestCliRadio::portArgument() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QString, port);
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast")}));
    QVERIFY(SetPortPin(9, sim.device()));
    const CliRun result = run({QStringLiteral("read"), QStringLiteral("--port"), port,
                               QStringLiteral("-o"), QStringLiteral("out.dat")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(QFile::exists(path(QStringLiteral("out.dat"))));
}

void TestCliRadio::write() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    const RadioImage radio = RandomImage(111);
    RadioImage source;
    InitImage(source);
    EncodeChannelTexts(source, 5, Channel(QStringLiteral("446.00625"), QStringLiteral("PMR1")),
                       English);
    EncodeChannelTexts(source, 6, Channel(QStringLiteral("471.00000"), QStringLiteral("HIGH")),
                       English);
    EncodeChannelTexts(source, 128, Channel(QStringLiteral("433.50000"), QStringLiteral("LAST")),
                       English);
    QVERIFY(SaveImageFile(path(QStringLiteral("in.dat")), source));
    const QString dump = path(QStringLiteral("dump.dat"));
    SimRadio sim;
    QVERIFY(
        sim.start({QStringLiteral("--fast"), QStringLiteral("--band-lower"), QStringLiteral("400"),
                   QStringLiteral("--band-upper"), QStringLiteral("470"), QStringLiteral("--image"),
                   memoryFile(radio), QStringLiteral("--dump"), dump}));
    const CliRun result = run({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                               QStringLiteral("in.dat")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains("writing: 100%\n"), result.err.constData());
    QVERIFY2(result.err.endsWith("Writing completed.\n1 channel lies outside the radio's band "
                                 "400.0-470.0 MHz and was sent empty: 6\n"),
             result.err.constData());
    QVERIFY(sim.stop());
    const RadioImage written = LoadImageFile(dump);
    QCOMPARE(DecodeChannelTexts(written, 5, English)[ColName], QStringLiteral("PMR1"));
    QVERIFY(DecodeChannel(written, 6).empty);
    for (int k = 0; k < ChannelRecordSize; ++k)
        QCOMPARE(written.at(ChannelAddress(128) + k), source.at(ChannelAddress(128) + k));
    QCOMPARE(written.at(0xED3), std::uint8_t(0x09));
    QCOMPARE(written.at(0xED4), std::uint8_t(0x0A));
    QCOMPARE(written.at(0xED5), std::uint8_t(0x1B));
    // Rows the write does not cover keep the radio's bytes.
    for (int a = 0xEA0; a <= 0xECF; ++a)
        QCOMPARE(written.at(a), radio.at(a));
}

void TestCliRadio::writeVerify_data() {
    QTest::addColumn<QStringList>("fault"); // the simulator's fault options
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("result"); // the lines before those of the band fit
    // Channel 6 is sent empty and channel 7 to transmit on its receive frequency: what the
    // radio is compared with is what was sent.
    QTest::newRow("verified") << QStringList() << 0
                              << QByteArray("Writing completed and verified.\n");
    QTest::newRow("corrupt store in channel 5")
        << QStringList{"--fault", "corrupt", "--fault-frame", "5"} << 4
        << QByteArray("Writing completed.\nkvm2-cli: Verification found differences: channel 5\n");
    QTest::newRow("corrupt store in the settings row")
        << QStringList{"--fault", "corrupt", "--fault-frame", "115"} << 4
        << QByteArray("Writing completed.\nkvm2-cli: Verification found differences: optional "
                      "features\n");
    // Frame 125 comes only in a read: the write itself completes.
    QTest::newRow("read back fails")
        << QStringList{"--fault", "no-answer", "--fault-frame", "125"} << 3
        << QByteArray("kvm2-cli: verifying failed at step 125: no "
                      "answer to the read of channel 125; the "
                      "transfer was ended with DONE\nkvm2-cli: The "
                      "write completed but could not be verified: the "
                      "radio could not be read back.\n");
}

void TestCliRadio::writeVerify() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, fault);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, result);
    RadioImage source;
    InitImage(source);
    EncodeChannelTexts(source, 5, Channel(QStringLiteral("446.00625"), QStringLiteral("PMR1")),
                       English);
    EncodeChannelTexts(source, 6, Channel(QStringLiteral("471.00000"), QStringLiteral("HIGH")),
                       English);
    ChannelTexts transmitsAbove = Channel(QStringLiteral("465.00000"), QStringLiteral("TXOUT"));
    transmitsAbove[ColTx] = QStringLiteral("475.00000");
    EncodeChannelTexts(source, 7, transmitsAbove, English);
    QVERIFY(SaveImageFile(path(QStringLiteral("in.dat")), source));
    SimRadio sim;
    QVERIFY(sim.start(QStringList{QStringLiteral("--fast"), QStringLiteral("--band-lower"),
                                  QStringLiteral("400"), QStringLiteral("--band-upper"),
                                  QStringLiteral("470"), QStringLiteral("--image"),
                                  memoryFile(RandomImage(112))} +
                      fault));
    const CliRun run = this->run({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                                  QStringLiteral("--verify"), QStringLiteral("in.dat")});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains("writing: 100%\nverifying: 0%\n"), run.err.constData());
    const QByteArray fitted =
        "1 channel lies outside the radio's band 400.0-470.0 MHz and was sent empty: 6\n"
        "1 channel transmits outside the radio's band 400.0-470.0 MHz and was sent to transmit "
        "on its receive frequency: 7\n";
    QVERIFY2(run.err.endsWith(result + fitted), run.err.constData());
    QVERIFY(!run.err.contains("mix of old and new"));
}

void TestCliRadio::failedReadWritesNoFile() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio sim;
    QVERIFY(
        sim.start({QStringLiteral("--fast"), QStringLiteral("--fault"), QStringLiteral("no-answer"),
                   QStringLiteral("--fault-frame"), QStringLiteral("57"),
                   QStringLiteral("--quit-after-sessions"), QStringLiteral("1")}));
    const CliRun result = run({QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
                               QStringLiteral("-o"), QStringLiteral("out.dat")});
    QCOMPARE(result.exitCode, 3);
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
    // The first try and two retries, then DONE ends the transfer.
    QCOMPARE(result.err.count("kvm2-cli: step 57 failed: no answer to the read of channel 57\n"),
             3);
    QCOMPARE(result.err.count("starting over from the access code"), 2);
    QVERIFY2(result.err.contains("kvm2-cli: reading failed at step 57: no answer to the read of "
                                 "channel 57; the transfer was ended with DONE\n"),
             result.err.constData());
    // The simulator quits after a session that ended with DONE.
    QVERIFY(sim.waitForExit());
}

void TestCliRadio::retries_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("failures");
    QTest::newRow("a retry completes") << QStringList() << 0 << 1;
    QTest::newRow("no retries") << QStringList{"--retries", "0"} << 3 << 1;
    QTest::newRow("--retries=1") << QStringList{"--retries=1"} << 0 << 1;
}

void TestCliRadio::retries() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(int, failures);
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast"), QStringLiteral("--fault"),
                       QStringLiteral("wrong-ack"), QStringLiteral("--fault-frame"),
                       QStringLiteral("10"), QStringLiteral("--fault-once")}));
    const CliRun result =
        run(QStringList{QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
                        QStringLiteral("-o"), QStringLiteral("out.dat")} +
            options);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(
        result.err.count("failed: no acknowledgement in the answer to the read of channel 10\n"),
        failures);
    QCOMPARE(QFile::exists(path(QStringLiteral("out.dat"))), exitCode == 0);
}

void TestCliRadio::failedWrite() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    RadioImage source;
    InitImage(source);
    QVERIFY(SaveImageFile(path(QStringLiteral("in.dat")), source));
    SimRadio sim;
    QVERIFY(
        sim.start({QStringLiteral("--fast"), QStringLiteral("--fault"), QStringLiteral("garbage"),
                   QStringLiteral("--fault-frame"), QStringLiteral("114")}));
    const CliRun result =
        run({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
             QStringLiteral("--retries"), QStringLiteral("1"), QStringLiteral("in.dat")});
    QCOMPARE(result.exitCode, 3);
    QCOMPARE(result.err.count("step 114 failed: no acknowledgement in the answer to the write of "
                              "the end of channel 128 (0xE10-0xE1B)\n"),
             2);
    QVERIFY(!result.err.contains("Writing completed"));
}

void TestCliRadio::portThatCannotBeOpened_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("busy");
    QTest::newRow("read, no such device") << "read" << false;
    QTest::newRow("write, no such device") << "write" << false;
    QTest::newRow("read, held by another program") << "read" << true;
    QTest::newRow("write, held by another program") << "write" << true;
}

void TestCliRadio::portThatCannotBeOpened() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QString, command);
    QFETCH(bool, busy);
    SimRadio sim;
    QSerialPort holder;
    QString device = path(QStringLiteral("no-such-port"));
    if (busy) {
        QVERIFY(sim.start({QStringLiteral("--fast")}));
        device = sim.device();
        holder.setPortName(device);
        QVERIFY(holder.open(QIODevice::ReadWrite));
    }
    QSerialPort reference(device);
    QVERIFY(!reference.open(QIODevice::ReadWrite));
    RadioImage image;
    InitImage(image);
    QVERIFY(SaveImageFile(path(QStringLiteral("in.dat")), image));
    const QStringList operands = command == QLatin1String("read")
                                     ? QStringList{QStringLiteral("-o"), QStringLiteral("out.dat")}
                                     : QStringList{QStringLiteral("in.dat")};
    const CliRun result = run(QStringList{command, QStringLiteral("--port"), device} + operands);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(QString::fromUtf8(result.err),
             busy ? QStringLiteral("kvm2-cli: %1 is in use by another program\n").arg(device)
                  : QStringLiteral("kvm2-cli: %1: %2\n").arg(device, reference.errorString()));
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
    // A mistyped port leaves no "before write" backup behind.
    QCOMPARE(QDir(backupFolder()).entryList(QDir::Files), QStringList());
}

void TestCliRadio::nonsenseAtTheAccessCodeChangesNothing_data() {
    QTest::addColumn<QStringList>("radio");
    QTest::addColumn<QString>("reason");
    const QString band = QStringLiteral("the answer to the access code gives no band a radio can "
                                        "have (%1 MHz)");
    // Garbage gives other limits at every try: only the start of the reason is known.
    QTest::newRow("garbage") << QStringList{QStringLiteral("--fault"), QStringLiteral("garbage")}
                             << band.section(QLatin1Char('%'), 0, 0);
    QTest::newRow("short answer") << QStringList{QStringLiteral("--fault"), QStringLiteral("short")}
                                  << QStringLiteral(
                                         "incomplete answer to the access code (9 of 18 bytes)");
    QTest::newRow("lower limit below 100 MHz")
        << QStringList{QStringLiteral("--band-lower"), QStringLiteral("99.9"),
                       QStringLiteral("--band-upper"), QStringLiteral("174")}
        << band.arg(QStringLiteral("99.9-174.0"));
    QTest::newRow("upper limit above 550 MHz")
        << QStringList{QStringLiteral("--band-lower"), QStringLiteral("400"),
                       QStringLiteral("--band-upper"), QStringLiteral("550.1")}
        << band.arg(QStringLiteral("400.0-550.1"));
    QTest::newRow("limits the wrong way round")
        << QStringList{QStringLiteral("--band-lower"), QStringLiteral("470"),
                       QStringLiteral("--band-upper"), QStringLiteral("400")}
        << band.arg(QStringLiteral("470.0-400.0"));
    QTest::newRow("a band of nothing")
        << QStringList{QStringLiteral("--band-lower"), QStringLiteral("440"),
                       QStringLiteral("--band-upper"), QStringLiteral("440")}
        << band.arg(QStringLiteral("440.0-440.0"));
}

void TestCliRadio::nonsenseAtTheAccessCodeChangesNothing() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, radio);
    QFETCH(QString, reason);
    const RadioImage memory = RandomImage(141);
    const QString dump = path(QStringLiteral("dump.dat"));
    SimRadio sim;
    QStringList options = {QStringLiteral("--fast"), QStringLiteral("--image"), memoryFile(memory),
                           QStringLiteral("--dump"), dump};
    if (radio.contains(QStringLiteral("--fault")))
        options += {QStringLiteral("--fault-frame"), QStringLiteral("0")};
    QVERIFY(sim.start(options + radio));
    RadioImage source;
    InitImage(source);
    EncodeChannelTexts(source, 1, Channel(QStringLiteral("446.00625"), QStringLiteral("PMR1")),
                       English);
    QVERIFY(SaveImageFile(path(QStringLiteral("in.dat")), source));
    const CliRun result = run({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                               QStringLiteral("in.dat")});
    QCOMPARE(result.exitCode, 3);
    // The first try and both retries fail at the access code.
    const QString err = QString::fromUtf8(result.err);
    QCOMPARE(err.count(QStringLiteral("kvm2-cli: step 0 failed: ")), 3);
    const QString firstFailure = err.section(QStringLiteral("kvm2-cli: step 0 failed: "), 1, 1);
    QVERIFY2(firstFailure.startsWith(reason), qPrintable(err));
    QVERIFY(!err.contains(QLatin1String("Writing completed")));
    QVERIFY(!err.contains(QLatin1String("mix of old and new")));
    QVERIFY(sim.stop());
    const RadioImage after = LoadImageFile(dump);
    QVERIFY2(FirstDifference(after, memory).isEmpty(), qPrintable(FirstDifference(after, memory)));
}

void TestCliRadio::missingBase() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast")}));
    const CliRun result = run({QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
                               QStringLiteral("--base"), QStringLiteral("missing.dat"),
                               QStringLiteral("-o"), QStringLiteral("out.dat")});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.err.startsWith("kvm2-cli: missing.dat: "));
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
}

void TestCliRadio::trafficLog_data() {
    QTest::addColumn<bool>("fromSettings");
    QTest::newRow("--log") << false;
    QTest::newRow("TrafficLog setting") << true;
}

void TestCliRadio::trafficLog() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, fromSettings);
    const QString log = path(QStringLiteral("traffic.log"));
    QStringList args = {QStringLiteral("read"), QStringLiteral("--port"), QString(),
                        QStringLiteral("-o"), QStringLiteral("out.dat")};
    if (fromSettings)
        QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), TrafficLogValueName(), log));
    else
        args += {QStringLiteral("--log"), log};
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast")}));
    args[2] = sim.device();
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, 0);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("open %1 2400 8N2\n").arg(sim.device())));
    QVERIFY(text.contains(QLatin1String("> 4B 41 56 4F 54 55 ")));
    QVERIFY(text.contains(QLatin1String("> 52 0E AE 0E ")));
    QVERIFY(text.contains(QLatin1String("> 44 4F 4E 45 ")));
    QVERIFY(text.contains(QLatin1String("\n< 06 ")) || text.contains(QLatin1String(" < 06 ")));
    QVERIFY(text.trimmed().endsWith(QLatin1String("close")));
}

void TestCliRadio::optionForms_data() {
    QTest::addColumn<QStringList>("args"); // after "read"; PORT stands for the simulator's device
    QTest::addColumn<QByteArray>("error"); // the usage error's line; empty when the read completes
    QTest::newRow("--port PORT -o OUT.dat")
        << QStringList{"--port", "PORT", "-o", "out.dat"} << QByteArray();
    QTest::newRow("--port=PORT --output=OUT.dat")
        << QStringList{"--port=PORT", "--output=out.dat"} << QByteArray();
    QTest::newRow("-o=OUT.dat, --retries=N first")
        << QStringList{"--retries=0", "-o=out.dat", "--port", "PORT"} << QByteArray();
    QTest::newRow("the last --port counts")
        << QStringList{"--port", "no-such-port", "-o", "out.dat", "--port=PORT"} << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--port", "PORT", "--fast", "-o", "out.dat"}
                                    << QByteArray("unknown option \"--fast\"");
    QTest::newRow("unknown option with a value")
        << QStringList{"--port=PORT", "--speed=9600", "-o", "out.dat"}
        << QByteArray("unknown option \"--speed=9600\"");
    QTest::newRow("unknown option of one letter")
        << QStringList{"-v", "--port", "PORT", "-o", "out.dat"}
        << QByteArray("unknown option \"-v\"");
    QTest::newRow("--port without value")
        << QStringList{"-o", "out.dat", "--port"} << QByteArray("Missing value after '--port'.");
    QTest::newRow("-o without value")
        << QStringList{"--port", "PORT", "-o"} << QByteArray("Missing value after '-o'.");
    QTest::newRow("an option of another command")
        << QStringList{"--port", "PORT", "-o", "out.dat", "--strict=yes"}
        << QByteArray("unknown option \"--strict=yes\"");
    QTest::newRow("-- ends the options")
        << QStringList{"--port", "PORT", "-o", "out.dat", "--", "--fast"}
        << QByteArray("read takes 0 file names, not 1");
}

void TestCliRadio::optionForms() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, args);
    QFETCH(QByteArray, error);
    const RadioImage radio = RandomImage(131);
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast"), QStringLiteral("--image"), memoryFile(radio)}));
    const CliRun result = run(QStringList{QStringLiteral("read")} +
                              Filled(args, QStringLiteral("PORT"), sim.device()));
    if (!error.isEmpty()) {
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.startsWith("kvm2-cli: " + error + "\n"), result.err.constData());
        QVERIFY2(result.err.contains("\nUsage: kvm2-cli read --port PORT"), result.err.constData());
        QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
        return;
    }
    QCOMPARE(result.exitCode, 0);
    RadioImage fresh;
    InitImage(fresh);
    QVERIFY(LoadImageFile(path(QStringLiteral("out.dat"))) == ExpectedRead(fresh, radio));
}

void TestCliRadio::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("read without --port")
        << QStringList{"read", "-o", "out.dat"} << QByteArray("--port is required");
    QTest::newRow("read without -o")
        << QStringList{"read", "--port", "1"} << QByteArray("-o OUT.dat is required");
    QTest::newRow("negative retries")
        << QStringList{"write", "--port", "1", "--retries", "-1", "in.dat"}
        << QByteArray("--retries takes a count from 0, not \"-1\"");
    QTest::newRow("unknown option") << QStringList{"write", "--port", "1", "--fast", "in.dat"}
                                    << QByteArray("unknown option \"--fast\"");
    QTest::newRow("--base for a write")
        << QStringList{"write", "--port", "1", "--base", "b.dat", "in.dat"}
        << QByteArray("unknown option \"--base\"");
    QTest::newRow("write without file")
        << QStringList{"write", "--port", "1"} << QByteArray("write takes 1 file names, not 0");
    QTest::newRow("read with a file") << QStringList{"read", "--port", "1", "-o", "o.dat", "x.dat"}
                                      << QByteArray("read takes 0 file names, not 1");
}

void TestCliRadio::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.startsWith("kvm2-cli: " + message + "\n"), result.err.constData());
    QVERIFY2(result.err.contains("Usage: kvm2-cli " + args.first().toUtf8() + " --port PORT"),
             result.err.constData());
}

void TestCliRadio::readSavesABackup_data() {
    QTest::addColumn<bool>("fromSetting");
    QTest::newRow("BackupFolder setting") << true;
    // The window's folder: this process runs under another application name than kvm2-cli.
    QTest::newRow("default folder") << false;
}

void TestCliRadio::readSavesABackup() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, fromSetting);
    const QString folder =
        fromSetting ? backupFolder()
                    : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/KV-M2/Backups");
    if (!fromSetting)
        QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(),
                              QString()));
    SimRadio sim;
    QVERIFY(sim.start(
        {QStringLiteral("--fast"), QStringLiteral("--image"), memoryFile(RandomImage(121))}));
    const CliRun result = run({QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
                               QStringLiteral("-o"), QStringLiteral("out.dat")});
    QCOMPARE(result.exitCode, 0);
    const QString backup = QDir::fromNativeSeparators(BackupLine(result.err));
    QVERIFY2(!backup.isEmpty(), result.err.constData());
    QCOMPARE(QFileInfo(backup).absolutePath(), folder);
    QVERIFY2(QFileInfo(backup).fileName().endsWith(QLatin1String(" read.dat")), qPrintable(backup));
    QVERIFY(LoadImageFile(backup) == LoadImageFile(path(QStringLiteral("out.dat"))));
    if (!fromSetting)
        QVERIFY(QFile::remove(backup));
}

void TestCliRadio::writeBacksUpBeforeSending() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    RadioImage source = RandomImage(122);
    QVERIFY(SaveImageFile(path(QStringLiteral("in.dat")), source));
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast")}));
    const CliRun result = run({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                               QStringLiteral("in.dat")});
    QCOMPARE(result.exitCode, 0);
    const QString backup = BackupLine(result.err);
    QVERIFY2(result.err.startsWith("Backup: " + backup.toUtf8() + "\nwriting: 0%\n"),
             result.err.constData());
    QCOMPARE(QFileInfo(backup).absolutePath(), backupFolder());
    QVERIFY(QFileInfo(backup).fileName().endsWith(QLatin1String(" before write.dat")));
    // Without a read the data file's own image is what there is to keep.
    QVERIFY(LoadImageFile(backup) == source);
}

void TestCliRadio::backupFailure_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("read") << "read" << 0;
    QTest::newRow("write") << "write" << 1;
}

void TestCliRadio::backupFailure() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    // A file where the folder would go: no one, not even root, can make the folder.
    QFile plain(path(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString folder = path(QStringLiteral("plain/Backups"));
    QVERIFY(
        WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(), folder));
    const RadioImage radio = RandomImage(123);
    RadioImage source;
    InitImage(source);
    EncodeChannelTexts(source, 1, Channel(QStringLiteral("446.00625"), QStringLiteral("PMR1")),
                       English);
    QVERIFY(SaveImageFile(path(QStringLiteral("in.dat")), source));
    const QString dump = path(QStringLiteral("dump.dat"));
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast"), QStringLiteral("--image"), memoryFile(radio),
                       QStringLiteral("--dump"), dump}));
    const QStringList args =
        command == QLatin1String("read")
            ? QStringList{QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
                          QStringLiteral("-o"), QStringLiteral("out.dat")}
            : QStringList{QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                          QStringLiteral("in.dat")};
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, exitCode);
    const QByteArray message = QStringLiteral("kvm2-cli: the backup could not be saved: the folder "
                                              "%1 cannot be created\n")
                                   .arg(QDir::toNativeSeparators(folder))
                                   .toUtf8();
    QVERIFY2(result.err.contains(message), result.err.constData());
    QVERIFY(BackupLine(result.err).isEmpty());
    QVERIFY(sim.stop());
    if (command == QLatin1String("read")) {
        // The read itself went well.
        QVERIFY(QFile::exists(path(QStringLiteral("out.dat"))));
    } else {
        QCOMPARE(result.err, message);
        QVERIFY(LoadImageFile(dump) == radio);
    }
}

void TestCliRadio::writeBrokenOff_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("warns");
    QTest::newRow("garbage at step 60") << "garbage" << 60 << true;
    QTest::newRow("no answer at step 1") << "no-answer" << 1 << true;
    QTest::newRow("no answer to the access code") << "no-answer" << 0 << false;
}

void TestCliRadio::writeBrokenOff() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QString, fault);
    QFETCH(int, frame);
    QFETCH(bool, warns);
    RadioImage source;
    InitImage(source);
    QVERIFY(SaveImageFile(path(QStringLiteral("in.dat")), source));
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast"), QStringLiteral("--fault"), fault,
                       QStringLiteral("--fault-frame"), QString::number(frame)}));
    const CliRun result =
        run({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
             QStringLiteral("--retries"), QStringLiteral("0"), QStringLiteral("in.dat")});
    QVERIFY2(result.exitCode == 3, result.err.constData());
    const QString backup = BackupLine(result.err);
    QVERIFY(QFile::exists(backup));
    const QByteArray warning =
        QStringLiteral("kvm2-cli: The write did not finish: the radio may now hold a mix of old "
                       "and new channels.\nThe last backup is:\n%1\n")
            .arg(backup)
            .toUtf8();
    QCOMPARE(result.err.contains("mix of old and new channels"), warns);
    if (warns)
        QVERIFY2(result.err.endsWith(warning), result.err.constData());
}

QTEST_GUILESS_MAIN(TestCliRadio)
#include "tst_cli_radio.moc"
