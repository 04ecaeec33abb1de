#include "englishwords.h"
#include "faketransport.h"
#include "simradio.h"

#include "comm/portprobe.h"
#include "comm/portslots.h"
#include "comm/serialtransport.h"
#include "core/texts.h"
#include "storage/regkeys.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kvm2;
using namespace kvm2::test;

namespace {

QList<SerialDevice> Devices(const QStringList& paths) {
    QList<SerialDevice> devices;
    for (const QString& path : paths)
        devices.append({path, QString()});
    return devices;
}

QStringList Paths(const QList<SerialDevice>& devices) {
    QStringList paths;
    for (const SerialDevice& device : devices)
        paths.append(device.path);
    return paths;
}

// Each slot as "device" with a mark for where it comes from: "*" pinned, "" detected, "-" none.
QStringList Describe(const QList<PortSlot>& table) {
    QStringList texts;
    for (const PortSlot& slot : table) {
        switch (slot.source) {
        case PortSlot::Source::Pinned:
            texts.append(QLatin1Char('*') + slot.device);
            break;
        case PortSlot::Source::None:
            texts.append(QStringLiteral("-"));
            break;
        default:
            texts.append(slot.device);
        }
    }
    return texts;
}

QStringList NoneFrom(int slot) {
    return QStringList(PortSlotCount - slot + 1, QStringLiteral("-"));
}

QStringList Pins(std::initializer_list<std::pair<int, QString>> pins) {
    QStringList list(PortSlotCount);
    for (const auto& [slot, path] : pins)
        list[slot - 1] = path;
    return list;
}

// Results of a probe run, in the order they came.
struct ProbeRun {
    QList<int> slots_;
    QList<bool> usable;
    int finished = 0;
};

ProbeRun RunProbe(PortProbe& probe, const std::function<void()>& begin) {
    ProbeRun run;
    QObject context;
    QObject::connect(&probe, &PortProbe::slotProbed, &context, [&run](int slot, bool usable) {
        run.slots_.append(slot);
        run.usable.append(usable);
    });
    QObject::connect(&probe, &PortProbe::finished, &context, [&run] { ++run.finished; });
    begin();
    if (!QTest::qWaitFor([&run] { return run.finished > 0; }, 30000))
        qWarning("the probe did not finish");
    return run;
}

} // namespace

class TestPortSlots : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void orderDevices_data();
    void orderDevices();
    void assignSlots_data();
    void assignSlots();
    void pinsInTheSettingsStore();
    void pinnedSlotsOfThisMachine();
    void resolvePortArgument_data();
    void resolvePortArgument();

    void probeSendsTheProbeMessage();
    void probeOfAPortThatWillNotOpen();
    void probeAllSlots();
    void probeOfABusyPort();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPortSlots::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    for (int n = 1; n <= PortSlotCount; ++n)
        QVERIFY(SetPortPin(n, QString()));
}

void TestPortSlots::cleanup() {
    for (int n = 1; n <= PortSlotCount; ++n)
        SetPortPin(n, QString());
}

void TestPortSlots::orderDevices_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("USB adapters first") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyS1"}
                                        << QStringList{"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyS1"};
    QTest::newRow("ACM counts as USB")
        << QStringList{"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyUSB0"}
        << QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0"};
    QTest::newRow("numbers in numeric order")
        << QStringList{"/dev/ttyUSB10", "/dev/ttyUSB2", "/dev/ttyS10", "/dev/ttyS9"}
        << QStringList{"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyS9", "/dev/ttyS10"};
    QTest::newRow("COM names in numeric order")
        << QStringList{"COM10", "COM2", "COM1"} << QStringList{"COM1", "COM2", "COM10"};
    QTest::newRow("one number written two ways") << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB01"}
                                                 << QStringList{"/dev/ttyUSB01", "/dev/ttyUSB1"};
    QTest::newRow("macOS") << QStringList{"/dev/cu.Bluetooth-Incoming-Port",
                                          "/dev/cu.usbserial-A50285BI"}
                           << QStringList{"/dev/cu.usbserial-A50285BI",
                                          "/dev/cu.Bluetooth-Incoming-Port"};
    QTest::newRow("order of discovery does not matter")
        << QStringList{"/dev/ttyS1", "/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyUSB0"}
        << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyS1"};
}

void TestPortSlots::orderDevices() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, ordered);
    QCOMPARE(Paths(OrderSerialDevices(Devices(present))), ordered);
}

void TestPortSlots::assignSlots_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("pins");
    QTest::addColumn<QStringList>("table");
    const QString sim = QStringLiteral("/tmp/kvm2-radio");
    QTest::newRow("no devices, no pins") << QStringList() << Pins({}) << NoneFrom(1);
    QTest::newRow("devices fill from slot 1")
        << QStringList{"/dev/ttyUSB0", "/dev/ttyS0"} << Pins({})
        << QStringList{"/dev/ttyUSB0", "/dev/ttyS0"} + NoneFrom(3);
    QTest::newRow("a pin on slot 1 moves the devices on")
        << QStringList{"/dev/ttyUSB0"} << Pins({{1, sim}})
        << QStringList{"*" + sim, "/dev/ttyUSB0"} + NoneFrom(3);
    QTest::newRow("a pin past the devices")
        << QStringList{"/dev/ttyUSB0"} << Pins({{12, sim}})
        << QStringList{"/dev/ttyUSB0"} + NoneFrom(2).mid(0, 10) + QStringList{"*" + sim} +
               NoneFrom(13);
    QTest::newRow("a pinned device is not offered twice")
        << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"} << Pins({{3, "/dev/ttyUSB0"}})
        << QStringList{"/dev/ttyUSB1", "-", "*/dev/ttyUSB0"} + NoneFrom(4);
    QStringList twentyTwo;
    for (int i = 0; i < 22; ++i)
        twentyTwo.append(QStringLiteral("/dev/ttyS%1").arg(i));
    QTest::newRow("more devices than slots") << twentyTwo << Pins({}) << twentyTwo.mid(0, 20);
}

void TestPortSlots::assignSlots() {
    QFETCH(QStringList, devices);
    QFETCH(QStringList, pins);
    QFETCH(QStringList, table);
    const QList<PortSlot> slots_ = AssignPortSlots(Devices(devices), pins);
    QCOMPARE(slots_.size(), PortSlotCount);
    for (int n = 1; n <= PortSlotCount; ++n)
        QCOMPARE(slots_.at(n - 1).number, n);
    QCOMPARE(Describe(slots_), table);
}

void TestPortSlots::pinsInTheSettingsStore() {
    QCOMPARE(PortPinValueName(1), QStringLiteral("Port1"));
    QCOMPARE(PortPinValueName(20), QStringLiteral("Port20"));
    QVERIFY(SetPortPin(7, QStringLiteral("/tmp/kvm2-radio")));
    QCOMPARE(ReadRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("Port7")),
             QStringLiteral("/tmp/kvm2-radio"));
    QCOMPARE(PortPin(7), QStringLiteral("/tmp/kvm2-radio"));
    QVERIFY(SetPortPin(7, QString()));
    QVERIFY(PortPin(7).isEmpty());
    QVERIFY(!SetPortPin(0, QStringLiteral("/dev/x")));
    QVERIFY(!SetPortPin(21, QStringLiteral("/dev/x")));
}

void TestPortSlots::pinnedSlotsOfThisMachine() {
#ifdef Q_OS_WIN
    QCOMPARE(PortSlotDevice(12), QStringLiteral("COM12"));
#else
    const QString pinned = dir_->filePath(QStringLiteral("radio"));
    QVERIFY(SetPortPin(12, pinned));
    const QList<PortSlot> table = PortSlots();
    QCOMPARE(table.size(), PortSlotCount);
    QCOMPARE(table.at(11).device, pinned);
    QCOMPARE(table.at(11).source, PortSlot::Source::Pinned);
    QCOMPARE(PortSlotDevice(12), pinned);
    for (const PortSlot& slot : table)
        if (slot.number != 12)
            QVERIFY(slot.device != pinned);
    QVERIFY(PortSlotDevice(0).isEmpty());
    QVERIFY(PortSlotDevice(21).isEmpty());
#endif
}

void TestPortSlots::resolvePortArgument_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("device"); // "@" stands for the pinned path
    QTest::addColumn<QString>("error");
    QTest::newRow("slot number") << "5"
                                 << "@"
                                 << "";
    QTest::newRow("COM name") << "COM5"
                              << "@"
                              << "";
    QTest::newRow("com in lower case") << "com5"
                                       << "@"
                                       << "";
    QTest::newRow("device path") << "/dev/pts/7"
                                 << "/dev/pts/7"
                                 << "";
    QTest::newRow("slot 0") << "0"
                            << ""
                            << "there is no port slot 0; slots are 1-20";
    QTest::newRow("slot 21") << "COM21"
                             << ""
                             << "there is no port slot 21; slots are 1-20";
    QTest::newRow("COM without number")
        << "COMX"
        << ""
        << "\"COMX\" is not a port: COM is followed by a slot number 1-20";
#ifndef Q_OS_WIN
    QTest::newRow("slot without device") << "20"
                                         << ""
                                         << "port slot 20 has no device (see kvm2-cli ports)";
#endif
}

void TestPortSlots::resolvePortArgument() {
    QFETCH(QString, argument);
    QFETCH(QString, device);
    QFETCH(QString, error);
    const QString pinned = dir_->filePath(QStringLiteral("radio"));
#ifdef Q_OS_WIN
    if (device == QLatin1String("@"))
        device = QStringLiteral("COM5");
#else
    QVERIFY(SetPortPin(5, pinned));
    if (device == QLatin1String("@"))
        device = pinned;
#endif
    Message actualError;
    QCOMPARE(ResolvePortArgument(argument, &actualError), device);
    QCOMPARE(actualError.text(English), error);
    // In Chinese only the port as typed and the command named stay in Latin letters.
    if (!error.isEmpty())
        KVM2_VERIFY_NO_ENGLISH(
            actualError.text(Chinese),
            (QStringList{argument, QStringLiteral("kvm2-cli ports"), QStringLiteral("COM")}));
}

void TestPortSlots::probeSendsTheProbeMessage() {
    const QString pinned = dir_->filePath(QStringLiteral("radio"));
    QVERIFY(SetPortPin(3, pinned));
    auto* transport = new FakeTransport;
    PortProbe probe(transport);
    const ProbeRun run = RunProbe(probe, [&probe] { probe.probe(3); });
    QCOMPARE(run.slots_, QList<int>{3});
    QCOMPARE(run.usable, QList<bool>{true});
    QCOMPARE(run.finished, 1);
#ifdef Q_OS_WIN
    // Slot 3 is COM3 whatever is stored.
    QCOMPARE(transport->opened, QStringList{QStringLiteral("COM3")});
#else
    QCOMPARE(transport->opened, QStringList{pinned});
#endif
    QCOMPARE(transport->lastSettings.text(), QStringLiteral("19200 8N1"));
    QCOMPARE(transport->written, QList<QByteArray>{QByteArray("ATI1\r")});
    QVERIFY(!transport->isOpen());
    QCOMPARE(transport->closes, 1);
    QVERIFY(!probe.isRunning());
}

void TestPortSlots::probeOfAPortThatWillNotOpen() {
    QVERIFY(SetPortPin(4, dir_->filePath(QStringLiteral("no-such-device"))));
    PortProbe probe;
    const ProbeRun run = RunProbe(probe, [&probe] { probe.probe(4); });
    QCOMPARE(run.slots_, QList<int>{4});
    QCOMPARE(run.usable, QList<bool>{false});
}

void TestPortSlots::probeAllSlots() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio first;
    SimRadio second;
    QVERIFY(first.start({QStringLiteral("--fast")}));
    QVERIFY(second.start({QStringLiteral("--fast")}));
    // Two simulated radios among pins that lead nowhere, beside whatever this machine has.
    QVERIFY(SetPortPin(2, first.device()));
    QVERIFY(SetPortPin(12, second.device()));
    QVERIFY(SetPortPin(13, dir_->filePath(QStringLiteral("no-such-device"))));
    PortProbe probe;
    const ProbeRun run = RunProbe(probe, [&probe] { probe.probeAll(); });
    QList<int> expected;
    for (int n = 1; n <= PortSlotCount; ++n)
        expected.append(n);
    QCOMPARE(run.slots_, expected);
    QCOMPARE(run.finished, 1);
    QVERIFY(run.usable.at(1));
    QVERIFY(run.usable.at(11));
    QVERIFY(!run.usable.at(12));
    const QList<PortSlot> table = PortSlots();
    for (int n = 1; n <= PortSlotCount; ++n)
        if (table.at(n - 1).device.isEmpty())
            QVERIFY2(!run.usable.at(n - 1), qPrintable(QString::number(n)));
}

void TestPortSlots::probeOfABusyPort() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast")}));
    QVERIFY(SetPortPin(6, sim.device()));
    SerialTransport holder;
    QVERIFY(holder.open(sim.device(), RadioLine));
    PortProbe probe;
    ProbeRun run = RunProbe(probe, [&probe] { probe.probe(6); });
    QCOMPARE(run.usable, QList<bool>{false});
    holder.close();
    run = RunProbe(probe, [&probe] { probe.probe(6); });
    QCOMPARE(run.usable, QList<bool>{true});
}

QTEST_GUILESS_MAIN(TestPortSlots)
#include "tst_portslots.moc"
