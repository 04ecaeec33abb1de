/*
 * Runs the port dialog against pinned slots and checks which slots it offers, which one it
 * selects, and what reaches the application state and the port panel. PinSlots has to come before
 * the dialog opens, since the dialog shows and probes the devices that the slots stand for at that
 * time. RunPortTool then triggers the main window's action and lets a callback act inside the
 * modal dialog. Simulated radios play the usable devices, and cleanup clears the pins because they
 * live in a settings store that outlasts a single test.
 */
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "simradio.h"

#include "comm/portdialog.h"
#include "comm/portslots.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "storage/regkeys.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kvm2;
using namespace kvm2::test;

namespace {

// The index counts from 0 while slots count from 1, so index 11 is slot 12. The lookup goes by
// object name and gives null if the dialog has no such child.
QRadioButton* Option(QDialog& dialog, int index) {
    return dialog.findChild<QRadioButton*>(QStringLiteral("portOption%1").arg(index));
}

QLabel* DeviceLabel(QDialog& dialog, int index) {
    return dialog.findChild<QLabel*>(QStringLiteral("deviceLabel%1").arg(index));
}

QPushButton* Button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

// The slots whose button is enabled, 1-20.
QList<int> OfferedSlots(QDialog& dialog) {
    QList<int> offered;
    for (int i = 0; i < PortSlotCount; ++i)
        if (Option(dialog, i)->isEnabled())
            offered.append(i + 1);
    return offered;
}

// The slots whose button is selected, 1-20.
QList<int> SelectedSlots(QDialog& dialog) {
    // Looks at the check mark alone, not at whether the button is enabled: a stored slot stays
    // selected even when the probe finds it unusable.
    QList<int> selected;
    for (int i = 0; i < PortSlotCount; ++i)
        if (Option(dialog, i)->isChecked())
            selected.append(i + 1);
    return selected;
}

// Clicks an option button on its round indicator.
void ClickOption(QDialog& dialog, int index) {
    // A radio button reacts only within its indicator and text, so a click at the centre, the
    // default of mouseClick, can miss when the widget is wider than its caption. Six pixels from
    // the left edge lands on the indicator.
    QRadioButton* option = Option(dialog, index);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Keeps the event loop running while it waits, so the probe can go on. Gives false after 20
// seconds, well above the four seconds that twenty holds of 200 ms take.
bool WaitForProbe(PortDialog& dialog) {
    return QTest::qWaitFor([&] { return dialog.probeFinished(); }, 20000);
}

} // namespace

class TestPortDialog : public kvm2::test::MainWindowSuite {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captions_data();
    void captions();
    void noPortsAtAll();
    void busyPortIsNotOffered();
    void choosingSlot12_data();
    void choosingSlot12();
    void cancelChangesNothing();
    void okWhileTheProbeRuns();

private:
    // Pins every slot to a path where there is no device, so that no port of this machine
    // takes part; then the given slots to the given devices.
    void PinSlots(const QList<QPair<int, QString>>& devices);
    // Runs the port tool and hands its dialog to drive.
    void RunPortTool(const std::function<void(PortDialog&)>& drive);
    QString PortPanel() const {
        return window_->findChild<QLabel*>(QStringLiteral("portLabel"))->text();
    }

    // Supplies paths at which nothing exists; no test creates a file in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPortDialog::init() {
    // Overwrites the stored model and language with empty values, so that neither carries over
    // from an earlier run.
    for (const char* name : {"Model", "Language"})
        QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QLatin1String(name), {}));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestPortDialog::cleanup() {
    // The window goes first, so it is gone before the pins and the directory they point into.
    window_.reset();
    for (int slot = 1; slot <= PortSlotCount; ++slot)
        QVERIFY(SetPortPin(slot, QString()));
    dir_.reset();
}

void TestPortDialog::PinSlots(const QList<QPair<int, QString>>& devices) {
    // A slot without a pin could be filled with a detected device, so all of them are pinned
    // before the exceptions are written over them. With {3, a} and {4, b}, slots 1, 2 and 5-20
    // keep their ttyNone paths.
    for (int slot = 1; slot <= PortSlotCount; ++slot)
        QVERIFY(SetPortPin(slot, dir_->filePath(QStringLiteral("ttyNone%1").arg(slot))));
    for (const auto& [slot, device] : devices)
        QVERIFY(SetPortPin(slot, device));
}

void TestPortDialog::RunPortTool(const std::function<void(PortDialog&)>& drive) {
    // The driver must exist before the action is triggered, because trigger() does not return
    // until the modal dialog has closed. The callback runs in between and ends by clicking OK or
    // Cancel.
    ModalDialogDriver driver([&](QDialog* dialog) {
        auto* ports = qobject_cast<PortDialog*>(dialog);
        // A failed check in here leaves only the lambda. QtTest records the failure, but the test
        // function carries on after the dialog.
        QVERIFY(ports);
        drive(*ports);
    });
    window_->bars().action(QStringLiteral("actionCommunicationPort"))->trigger();
    // Without this count, a dialog that never opened would go unnoticed, along with the checks in
    // drive that never ran.
    QCOMPARE(driver.driven(), 1);
}

// ---------------------------------------------------------------------------------------------

void TestPortDialog::captions_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    // The caption in front of the slot number: "COM" gives COM1 to COM20.
    QTest::addColumn<QString>("port");
    QTest::newRow("English") << int(English) << "Communication Port"
                             << "COM";
    QTest::newRow("Chinese") << int(Chinese) << LoadText(TextId::PortDialogTitle, Chinese)
                             << QString::fromUtf8("端口");
}

void TestPortDialog::captions() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, port);
    PinSlots({});
    // The dialog is built directly on a state of its own, without a main window, so the language
    // comes from this state alone.
    AppState state;
    state.languageIndex = quint8(language);
    PortDialog dialog(state);
    dialog.show();
    // The positions compared below are settled only once the layout has been applied to the shown
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), caption);
    for (int i = 0; i < PortSlotCount; ++i) {
        QCOMPARE(Option(dialog, i)->text(), port + QString::number(i + 1));
        // Each button shows the device its slot stands for: on Windows its COM port.
#ifdef Q_OS_WIN
        const QString device = QStringLiteral("COM%1").arg(i + 1);
#else
        const QString device = dir_->filePath(QStringLiteral("ttyNone%1").arg(i + 1));
#endif
        QCOMPARE(DeviceLabel(dialog, i)->text(), device);
        QVERIFY(Option(dialog, i)->toolTip().contains(device));
    }
    // Four to a line, in slot order.
    QCOMPARE(Option(dialog, 1)->y(), Option(dialog, 0)->y());
    QCOMPARE(Option(dialog, 3)->y(), Option(dialog, 0)->y());
    // Index 4, slot 5, opens the second line: lower than slot 4 and exactly under slot 1.
    QVERIFY(Option(dialog, 4)->y() > Option(dialog, 3)->y());
    QCOMPARE(Option(dialog, 4)->x(), Option(dialog, 0)->x());
    QCOMPARE(Button(dialog, "okButton")->text(), LoadText(TextId::Ok, language));
    QCOMPARE(Button(dialog, "cancelButton")->text(), LoadText(TextId::Cancel, language));
}

void TestPortDialog::noPortsAtAll() {
    PinSlots({});
    startMainWindow();
    // Changing the state does not refresh the panel, which still reads COM1 on the next line. The
    // COM7 at the end therefore shows that OK updates it.
    ws_.state.portNumber = 7;
    QCOMPARE(PortPanel(), QStringLiteral("COM1"));
    RunPortTool([&](PortDialog& d) {
        QVERIFY(WaitForProbe(d));
        QCOMPARE(OfferedSlots(d), QList<int>());
        // Slot 7 is disabled like the rest but stays selected, so OK keeps the stored number
        // instead of dropping it.
        QCOMPARE(SelectedSlots(d), QList<int>({7}));
        QTest::mouseClick(Button(d, "okButton"), Qt::LeftButton);
    });
    QCOMPARE(int(ws_.state.portNumber), 7);
    QCOMPARE(PortPanel(), QStringLiteral("COM7"));
}

void TestPortDialog::busyPortIsNotOffered() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio busy;
    SimRadio free;
    QVERIFY(busy.start({QStringLiteral("--fast")}));
    QVERIFY(free.start({QStringLiteral("--fast")}));
    QSerialPort holder;
    holder.setPortName(busy.device());
    // QSerialPort opens a device for exclusive use, so the probe cannot open slot 3 while this
    // holder has it. Slot 4 is the control: a free device of the same kind.
    QVERIFY(holder.open(QIODevice::ReadWrite));
    PinSlots({{3, busy.device()}, {4, free.device()}});
    startMainWindow();
    RunPortTool([&](PortDialog& d) {
        QVERIFY(WaitForProbe(d));
        QCOMPARE(OfferedSlots(d), QList<int>({4}));
        ClickOption(d, 3);
        QTest::mouseClick(Button(d, "okButton"), Qt::LeftButton);
    });
    QCOMPARE(int(ws_.state.portNumber), 4);
    QCOMPARE(PortPanel(), QStringLiteral("COM4"));
    QVERIFY(holder.isOpen());
}

void TestPortDialog::choosingSlot12_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("completed");
    QTest::newRow("then a read") << "actionReadFromRadio"
                                 << "Reading completed!";
    QTest::newRow("then a write") << "actionWriteToRadio"
                                  << "Writing completed and verified.";
}

void TestPortDialog::choosingSlot12() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QString, tool);
    QFETCH(QString, completed);
    SimRadio radio;
    QVERIFY(radio.start({QStringLiteral("--fast")}));
    PinSlots({{12, radio.device()}});
    startMainWindow();
    RunPortTool([&](PortDialog& d) {
        // Waits for slot 12 only, not for the whole probe: a slot can be chosen as soon as its own
        // result is in.
        QVERIFY(QTest::qWaitFor([&] { return Option(d, 11)->isEnabled(); }, 10000));
        ClickOption(d, 11);
        QCOMPARE(SelectedSlots(d), QList<int>({12}));
        QTest::mouseClick(Button(d, "okButton"), Qt::LeftButton);
    });
    QCOMPARE(int(ws_.state.portNumber), 12);
    QCOMPARE(PortPanel(), QStringLiteral("COM12"));

    // The clone dialog now talks to slot 12.
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    // After the click on start this stays in a loop of its own until the dialog reports that it
    // has finished, so the transfer can run. The timer ends the wait after 30 seconds if that
    // never happens.
    ModalDialogDriver driver([](QDialog* d) {
        QTest::mouseClick(Button(*d, "startButton"), Qt::LeftButton);
        QEventLoop loop;
        QObject::connect(d, &QDialog::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    });
    window_->bars().action(tool)->trigger();
    // Exactly one box, with the text of success: an error or an additional question would change
    // the count or the text.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, completed);
}

void TestPortDialog::cancelChangesNothing() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio radio;
    QVERIFY(radio.start({QStringLiteral("--fast")}));
    PinSlots({{5, radio.device()}});
    startMainWindow();
    ws_.state.portNumber = 2;
    // Brings the panel to COM2 before the dialog opens. Otherwise it would still show the slot
    // from startup, and the last check could not hold after a cancel.
    window_->retranslateBars();
    RunPortTool([&](PortDialog& d) {
        // Connected before the first click, so it would also catch a signal sent by merely
        // selecting a slot.
        QSignalSpy chosen(&d, &PortDialog::portChosen);
        QVERIFY(QTest::qWaitFor([&] { return Option(d, 4)->isEnabled(); }, 10000));
        ClickOption(d, 4);
        QCOMPARE(SelectedSlots(d), QList<int>({5}));
        QTest::mouseClick(Button(d, "cancelButton"), Qt::LeftButton);
        QCOMPARE(chosen.count(), 0);
    });
    QCOMPARE(int(ws_.state.portNumber), 2);
    QCOMPARE(PortPanel(), QStringLiteral("COM2"));
}

void TestPortDialog::okWhileTheProbeRuns() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio radio;
    QVERIFY(radio.start({QStringLiteral("--fast")}));
    // One device in every slot: twenty holds of 200 ms, four seconds of probing.
    QList<QPair<int, QString>> everySlot;
    for (int slot = 1; slot <= PortSlotCount; ++slot)
        everySlot.append({slot, radio.device()});
    PinSlots(everySlot);
    startMainWindow();
    ws_.state.portNumber = 3;
    RunPortTool([&](PortDialog& d) {
        // At 200 ms a slot, slot 1 has its result after about 0.2 s and slot 11 only after about
        // 2.2 s. The checks up to the click on OK have to run within those two seconds.
        QVERIFY(QTest::qWaitFor([&] { return Option(d, 0)->isEnabled(); }, 10000));
        QVERIFY(!d.probeFinished());
        // Slots still to be probed cannot be chosen yet; the selection stands as it is.
        QVERIFY(!Option(d, 10)->isEnabled());
        QCOMPARE(SelectedSlots(d), QList<int>({3}));
        QTest::mouseClick(Button(d, "okButton"), Qt::LeftButton);
    });
    QCOMPARE(int(ws_.state.portNumber), 3);
    QCOMPARE(PortPanel(), QStringLiteral("COM3"));
    // The probe has let go of the device.
    QSerialPort port;
    port.setPortName(radio.device());
    // Opened without waiting, so the probe must have released the device by the time the dialog
    // has closed.
    QVERIFY(port.open(QIODevice::ReadWrite));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestPortDialog)
#include "tst_portdialog.moc"
