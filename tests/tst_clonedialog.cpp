#include "cloneexpect.h"
#include "englishwords.h"
#include "inprocessradio.h"
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "radiosettings.h"
#include "simradio.h"

#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "comm/clonedialog.h"
#include "comm/portslots.h"
#include "comm/serialtransport.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "sim/radiomemory.h"
#include "storage/backups.h"
#include "storage/regkeys.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

using namespace kvm2;
using namespace kvm2::test;

namespace {

constexpr int Slot = 1;

ChannelTexts Channel(const QString& rx, const QString& tx, const QString& name) {
    ChannelTexts t;
    const QStringList words = {
        QStringLiteral("None"), QStringLiteral("None"), QStringLiteral("High"),
        QStringLiteral("Wide"), QStringLiteral("Yes"),  QStringLiteral("Off"),
        QStringLiteral("Off"),  QStringLiteral("Off"),  QStringLiteral("Off")};
    t[ColRx] = rx;
    t[ColTx] = tx;
    for (int c = ColDec; c < ColName; ++c)
        t[c] = words.at(c - ColDec);
    t[ColName] = name;
    return t;
}

QString Mhz(double mhz) {
    return QString::number(mhz, 'f', 5);
}

// Every channel programmed, from `base` MHz upwards, named with a letter and its number.
RadioImage FullImage(double base, char letter) {
    RadioImage image = sim::DemoMemory();
    for (int n = 1; n <= ChannelCount; ++n) {
        const QString rx = Mhz(base + 0.025 * n);
        EncodeChannelTexts(image, n, Channel(rx, rx, QLatin1Char(letter) + QString::number(n)),
                           English);
    }
    return image;
}

QByteArray Record(const RadioImage& image, int n) {
    return QByteArray(reinterpret_cast<const char*>(image.data() + ChannelAddress(n)),
                      ChannelRecordSize);
}

QPushButton* Button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

QProgressBar* Progress(QDialog& dialog) {
    return dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"));
}

QLabel* Percent(QDialog& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("percentLabel"));
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Presses the cancel button once the progress bar reaches a value.
void CancelAtProgress(QDialog& dialog, int value) {
    QPushButton* cancel = Button(dialog, "cancelButton");
    QObject::connect(Progress(dialog), &QProgressBar::valueChanged, cancel, [cancel, value](int v) {
        if (v == value)
            QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
    });
}

} // namespace

class TestCloneDialog : public kvm2::test::MainWindowSuite {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captions_data();
    void captions();
    void fullReadFillsTheGrid();
    void fullWriteReachesTheRadio();
    void faultAsksAndRetryCompletes_data();
    void faultAsksAndRetryCompletes();
    void cancelAtStep40KeepsWhatWasRead();
    void noCompletionAfterFailedWrite_data();
    void noCompletionAfterFailedWrite();
    void portThatCannotBeOpened_data();
    void portThatCannotBeOpened();
    void pendingEditCommittedByRule_data();
    void pendingEditCommittedByRule();
    void windowKeepsRunningDuringRead();
    void completedReadIsBackedUp_data();
    void completedReadIsBackedUp();
    void writeBacksUpWhatItReplaces_data();
    void writeBacksUpWhatItReplaces();
    void backupThatCannotBeSaved_data();
    void backupThatCannotBeSaved();
    void writeBrokenOff_data();
    void writeBrokenOff();
    void verifyAfterWriting_data();
    void verifyAfterWriting();
    void verifyReadOnAPortThatWillNotOpen();
    void verifySettingRemembered();
    void failuresInChinese_data();
    void failuresInChinese();

private:
    ChannelTableModel& Model() { return *window_->channelWindow().model(); }
    // Runs a tool of the main window and hands its clone dialog to drive, then waits until
    // the dialog has closed.
    void RunTool(const QString& tool, const std::function<void(CloneDialog&)>& drive);
    // Starts the transfer and lets it run to its end.
    void RunTransfer(const QString& tool) {
        RunTool(tool, [](CloneDialog& d) {
            QTest::mouseClick(Button(d, "startButton"), Qt::LeftButton);
        });
    }
    bool StartRadio(const QStringList& options);
    QString Path(const QString& name) const { return dir_->filePath(name); }
    QString BackupDir() const { return Path(QStringLiteral("backups")); }
    // Makes the backup folder impossible to create: a file stands where it would go.
    bool BlockBackupFolder();

    std::unique_ptr<QTemporaryDir> dir_;
    SimRadio sim_;
};

void TestCloneDialog::init() {
    QVERIFY(ForgetRadioSettings({"Model", "Language", "VerifyWrite"}));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(SetBackupFolder(BackupDir()));
}

void TestCloneDialog::cleanup() {
    window_.reset();
    sim_.stop();
    SetBackupFolder(QString());
    dir_.reset();
}

bool TestCloneDialog::BlockBackupFolder() {
    QFile plain(Path(QStringLiteral("plain")));
    if (!plain.open(QIODevice::WriteOnly))
        return false;
    plain.close();
    return SetBackupFolder(Path(QStringLiteral("plain/Backups")));
}

bool TestCloneDialog::StartRadio(const QStringList& options) {
    if (!sim_.start(options))
        return false;
    ws_.state.portNumber = Slot;
    return SetPortPin(Slot, sim_.device());
}

void TestCloneDialog::RunTool(const QString& tool, const std::function<void(CloneDialog&)>& drive) {
    ModalDialogDriver driver([&](QDialog* dialog) {
        auto* clone = qobject_cast<CloneDialog*>(dialog);
        QVERIFY(clone);
        drive(*clone);
        QVERIFY(WaitUntilFinished(*clone));
    });
    window_->bars().action(tool)->trigger();
    QCOMPARE(driver.driven(), 1);
}

// ---------------------------------------------------------------------------------------------

void TestCloneDialog::captions_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("label");
    QTest::newRow("read, English") << 0 << int(English) << "Read data from radio"
                                   << "Read" << 130 << "Completion percentage:  0%";
    // The write also sends the end of channel 128's record: one step more.
    QTest::newRow("write, English")
        << 1 << int(English) << "Write data to radio"
        << "Write" << 116 << QString::fromUtf8("Writing \u2013 Completion percentage:  0%");
    QTest::newRow("read, Chinese") << 0 << int(Chinese) << LoadText(TextId::ReadCaption, Chinese)
                                   << LoadText(TextId::Read, Chinese) << 130
                                   << LoadText(TextId::Percentage, Chinese) + ":  0%";
    QTest::newRow("write, Chinese")
        << 1 << int(Chinese) << LoadText(TextId::WriteCaption, Chinese)
        << LoadText(TextId::Write, Chinese) << 116
        << QString::fromUtf8("写入 \u2013 ") + LoadText(TextId::Percentage, Chinese) + ":  0%";
}

void TestCloneDialog::captions() {
    QFETCH(int, direction);
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, begin);
    QFETCH(int, maximum);
    QFETCH(QString, label);
    startMainWindow();
    ws_.state.cloneDirection = CloneDirection(direction);
    ws_.state.languageIndex = quint8(language);
    CloneDialog dialog(ws_, GridFrequencies(), nullptr, window_.get());
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(Button(dialog, "startButton")->text(), begin);
    QVERIFY(Button(dialog, "startButton")->isEnabled());
    QCOMPARE(Button(dialog, "cancelButton")->text(), LoadText(TextId::Cancel, language));
    QCOMPARE(Percent(dialog)->text(), label);
    auto* verify = dialog.findChild<QCheckBox*>(QStringLiteral("verifyCheckBox"));
    QCOMPARE(verify != nullptr, direction == 1);
    if (verify) {
        QCOMPARE(verify->text(), LoadText(TextId::VerifyAfterWriting, language));
        QVERIFY(verify->isChecked());
        QVERIFY(verify->isEnabled());
    }
    QCOMPARE(Progress(dialog)->minimum(), 0);
    QCOMPARE(Progress(dialog)->maximum(), maximum);
    QCOMPARE(Progress(dialog)->value(), 0);
}

void TestCloneDialog::fullReadFillsTheGrid() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    startMainWindow();
    QVERIFY(StartRadio({QStringLiteral("--fast")}));
    // A byte no read fetches: the four bytes after channels 1-18.
    ws_.image.set(0x0FC, 0x5A);
    ws_.copyImageToShadow();
    const RadioImage before = ws_.image;
    QSignalSpy replaced(window_.get(), &MainWindow::imageReplaced);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QList<int> values;
    QStringList labels;
    RunTool(QStringLiteral("actionReadFromRadio"), [&](CloneDialog& d) {
        connect(Progress(d), &QProgressBar::valueChanged, &d, [&](int v) {
            values.append(v);
            labels.append(Percent(d)->text());
        });
        QTest::mouseClick(Button(d, "startButton"), Qt::LeftButton);
    });

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().text, QStringLiteral("Reading completed!"));
    QCOMPARE(boxes.last().title, QStringLiteral("KV-M2"));
    QCOMPARE(boxes.last().icon, QMessageBox::Information);

    const RadioImage radio = sim::DemoMemory();
    RadioImage expected = before;
    for (const int a : ReadAddresses())
        expected.set(a, radio.at(a));
    QVERIFY2(ws_.image == expected, qPrintable(FirstDifference(ws_.image, expected)));
    QVERIFY(!ws_.imageChanged());
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(Model().texts(n), DecodeChannelTexts(radio, n, English));
    QVERIFY(!Model().isEmpty(sim::DemoChannelCount));
    QVERIFY(Model().isEmpty(sim::DemoChannelCount + 1));
    QCOMPARE(window_->windowTitle(), ws_.buildTitle());
    QCOMPARE(replaced.count(), 1);
    // One step of the bar for each data step, none for the access code; 100% before the end.
    QList<int> steps;
    for (int v = 1; v <= 130; ++v)
        steps.append(v);
    QCOMPARE(values, steps);
    QCOMPARE(labels.at(64), QStringLiteral("Completion percentage:  50%"));
    QCOMPARE(labels.last(), QStringLiteral("Completion percentage:  100%"));
}

void TestCloneDialog::fullWriteReachesTheRadio() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    startMainWindow();
    const QString dump = Path(QStringLiteral("radio.dat"));
    QVERIFY(StartRadio({QStringLiteral("--fast"), QStringLiteral("--dump"), dump}));
    // Random bytes between the records and in the settings rows; channels inside the demo
    // radio's band of 400-470 MHz, one outside it, one transmitting outside it, and channel 128,
    // whose record ends past the channel rows.
    RadioImage image = RandomImage(7);
    for (int n = 1; n <= ChannelCount; ++n)
        for (int k = 0; k < ChannelRecordSize; ++k)
            image.set(ChannelAddress(n) + k, RadioImage::Erased);
    EncodeChannelTexts(image, 1, Channel("446.00625", "446.00625", "PMR1"), English);
    EncodeChannelTexts(image, 19, Channel("439.20000", "431.60000", "RPT"), English);
    EncodeChannelTexts(image, 57, Channel("480.00000", "480.00000", "OUT"), English);
    EncodeChannelTexts(image, 100, Channel("465.00000", "475.00000", "TXOUT"), English);
    EncodeChannelTexts(image, 128, Channel("470.95000", "462.55000", "LAST"), English);
    ws_.image = image;
    window_->channelWindow().refreshFromImage();
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    RunTransfer(QStringLiteral("actionWriteToRadio"));

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    // The channels fitted to the radio's band are named after the completion.
    QCOMPARE(
        boxes.last().text,
        QStringLiteral("Writing completed and verified.\n\n1 channel lies outside the radio's band "
                       "400.0-470.0 MHz and was sent empty: 57\n\n1 channel transmits "
                       "outside the radio's band 400.0-470.0 MHz and was sent to transmit on "
                       "its receive frequency: 100"));
    QCOMPARE(boxes.last().icon, QMessageBox::Information);
    QCOMPARE(boxes.last().title, QStringLiteral("KV-M2"));
    QVERIFY(sim_.stop());

    // The image is what the grid committed; the radio gets it fitted to its band.
    RadioImage copy = ws_.image;
    for (int k = 0; k < ChannelRecordSize; ++k)
        copy.set(ChannelAddress(57) + k, RadioImage::Erased);
    copy.set(ChannelAddress(100) + 3, 0x00);
    copy.set(ChannelAddress(100) + 4, 0x00);
    copy.set(ChannelAddress(100) + 5, copy.at(ChannelAddress(100) + 5) | 0xC0);
    const RadioImage expected = ExpectedWrite(sim::DemoMemory(), copy);
    const RadioImage radio = LoadImageFile(dump);
    QVERIFY2(radio == expected, qPrintable(FirstDifference(radio, expected)));
    QCOMPARE(Record(radio, 128), Record(ws_.image, 128));
}

void TestCloneDialog::faultAsksAndRetryCompletes_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("frame");
    QTest::newRow("read, no answer to the access code") << 0 << "no-answer" << 0;
    QTest::newRow("read, no answer at step 57") << 0 << "no-answer" << 57;
    QTest::newRow("read, wrong ACK at step 1") << 0 << "wrong-ack" << 1;
    QTest::newRow("read, garbage at step 130") << 0 << "garbage" << 130;
    QTest::newRow("write, garbage at the access code") << 1 << "garbage" << 0;
    QTest::newRow("write, short answer to the access code") << 1 << "short" << 0;
    QTest::newRow("write, garbage at step 60") << 1 << "garbage" << 60;
    QTest::newRow("write, wrong ACK at step 114") << 1 << "wrong-ack" << 114;
    QTest::newRow("write, no answer at step 116") << 1 << "no-answer" << 116;
}

void TestCloneDialog::faultAsksAndRetryCompletes() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(int, direction);
    QFETCH(QString, fault);
    QFETCH(int, frame);
    startMainWindow();
    const QString dump = Path(QStringLiteral("radio.dat"));
    const RadioImage radioBefore = FullImage(440.0, 'R');
    const QString memory = Path(QStringLiteral("memory.dat"));
    QVERIFY(SaveImageFile(memory, radioBefore));
    QVERIFY(StartRadio({QStringLiteral("--fast"), QStringLiteral("--image"), memory,
                        QStringLiteral("--dump"), dump, QStringLiteral("--fault"), fault,
                        QStringLiteral("--fault-frame"), QString::number(frame),
                        QStringLiteral("--fault-once")}));
    ws_.image = FullImage(450.0, 'P');
    window_->channelWindow().refreshFromImage();
    MessageBoxAnswerer boxes({QMessageBox::Retry, QMessageBox::Ok});
    RunTransfer(QLatin1String(direction == 0 ? "actionReadFromRadio" : "actionWriteToRadio"));

    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.unexpected(), 0);
    const SeenMessageBox question = boxes.seen().at(0);
    QCOMPARE(question.text, QStringLiteral("Check Connection. Retry or Cancel?"));
    QCOMPARE(question.title, QStringLiteral("Error"));
    QCOMPARE(question.icon, QMessageBox::Critical);
    QCOMPARE(question.buttons, QMessageBox::Retry | QMessageBox::Cancel);
    QCOMPARE(boxes.last().text, QLatin1String(direction == 0 ? "Reading completed!"
                                                             : "Writing completed and verified."));
    QVERIFY(sim_.stop());
    if (direction == 0) {
        for (int n = 1; n <= ChannelCount; ++n)
            QCOMPARE(Record(ws_.image, n), Record(radioBefore, n));
        QVERIFY(!ws_.imageChanged());
    } else {
        const RadioImage expected = ExpectedWrite(radioBefore, ws_.image);
        const RadioImage radio = LoadImageFile(dump);
        QVERIFY2(radio == expected, qPrintable(FirstDifference(radio, expected)));
    }
}

void TestCloneDialog::cancelAtStep40KeepsWhatWasRead() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    startMainWindow();
    const RadioImage radio = FullImage(440.0, 'R');
    const QString memory = Path(QStringLiteral("memory.dat"));
    QVERIFY(SaveImageFile(memory, radio));
    // The simulator ends once a session has ended with "DONE" and the port is let go.
    QVERIFY(StartRadio({QStringLiteral("--fast"), QStringLiteral("--image"), memory,
                        QStringLiteral("--quit-after-sessions"), QStringLiteral("1")}));
    const RadioImage old = FullImage(450.0, 'P');
    ws_.image = old;
    ws_.copyImageToShadow();
    window_->channelWindow().refreshFromImage();
    ws_.state.dataFilePath = QStringLiteral("before.dat");
    QSignalSpy replaced(window_.get(), &MainWindow::imageReplaced);
    MessageBoxAnswerer boxes;
    RunTool(QStringLiteral("actionReadFromRadio"), [](CloneDialog& d) {
        // Channels 1-39 are in when the bar shows 39; step 40 is next.
        CancelAtProgress(d, 39);
        QTest::mouseClick(Button(d, "startButton"), Qt::LeftButton);
    });

    QCOMPARE(boxes.count(), 0);
    for (int n = 1; n <= 39; ++n)
        QCOMPARE(Record(ws_.image, n), Record(radio, n));
    for (int n = 40; n <= ChannelCount; ++n)
        QCOMPARE(Record(ws_.image, n), Record(old, n));
    QVERIFY(!ws_.imageChanged());
    QCOMPARE(Model().text(39, ColName), QStringLiteral("R39"));
    QCOMPARE(Model().text(40, ColName), QStringLiteral("P40"));
    QCOMPARE(window_->windowTitle(), ws_.buildTitle());
    QCOMPARE(replaced.count(), 1);
    QVERIFY2(sim_.waitForExit(5000), "the radio did not get DONE");
    // A cancelled read is no read of the radio: no backup, nothing for a write to keep.
    QVERIFY(FilesIn(BackupDir()).isEmpty());
    QVERIFY(!ws_.lastReadImage);
}

void TestCloneDialog::noCompletionAfterFailedWrite_data() {
    QTest::addColumn<bool>("retryFirst");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Retry, fails again, Cancel") << true;
}

void TestCloneDialog::noCompletionAfterFailedWrite() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, retryFirst);
    startMainWindow();
    // The radio refuses block 49 in every session; it ends once a session has ended with
    // "DONE" and the port is let go.
    QVERIFY(StartRadio({QStringLiteral("--fast"), QStringLiteral("--fault"),
                        QStringLiteral("wrong-ack"), QStringLiteral("--fault-frame"),
                        QStringLiteral("50"), QStringLiteral("--quit-after-sessions"),
                        QStringLiteral("1")}));
    ws_.image = FullImage(450.0, 'P');
    window_->channelWindow().refreshFromImage();
    const std::unique_ptr<MessageBoxAnswerer> boxes(
        retryFirst
            ? new MessageBoxAnswerer({QMessageBox::Retry, QMessageBox::Cancel, QMessageBox::Ok})
            : new MessageBoxAnswerer({QMessageBox::Cancel, QMessageBox::Ok}));
    RunTransfer(QStringLiteral("actionWriteToRadio"));

    QCOMPARE(boxes->count(), retryFirst ? 3 : 2);
    QCOMPARE(boxes->unexpected(), 0);
    for (const SeenMessageBox& box : boxes->seen().mid(0, boxes->count() - 1))
        QCOMPARE(box.text, QStringLiteral("Check Connection. Retry or Cancel?"));
    // Blocks 1-48 went out: the radio holds part of the new data.
    QVERIFY(boxes->last().text.startsWith(QLatin1String("The write did not finish")));
    QTest::qWait(200);
    QCOMPARE(boxes->count(), retryFirst ? 3 : 2);
    QVERIFY2(sim_.waitForExit(5000), "the radio did not get DONE");
}

void TestCloneDialog::portThatCannotBeOpened_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("language");
    QTest::newRow("read, no such device") << "missing"
                                          << "actionReadFromRadio" << 0;
    QTest::newRow("read, held by another program") << "busy"
                                                   << "actionReadFromRadio" << 0;
    QTest::newRow("read, slot without a device") << "empty"
                                                 << "actionReadFromRadio" << 0;
    QTest::newRow("write, no such device") << "missing"
                                           << "actionWriteToRadio" << 0;
    QTest::newRow("write, held by another program") << "busy"
                                                    << "actionWriteToRadio" << 0;
    QTest::newRow("write, held by another program, Chinese") << "busy"
                                                             << "actionWriteToRadio" << 1;
}

void TestCloneDialog::portThatCannotBeOpened() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QString, port);
    QFETCH(QString, tool);
    QFETCH(int, language);
    startMainWindow();
    ws_.state.languageIndex = quint8(language);
    int slot = Slot;
    QString device = Path(QStringLiteral("ttyNoSuchPort"));
    QSerialPort holder;
    if (port == QLatin1String("busy")) {
        QVERIFY(sim_.start({QStringLiteral("--fast")}));
        device = sim_.device();
        holder.setPortName(device);
        QVERIFY(holder.open(QIODevice::ReadWrite));
    }
    if (port == QLatin1String("empty")) {
        // The last slot, which only a machine with twenty serial devices fills.
        slot = PortSlotCount;
        if (!PortSlotDevice(slot).isEmpty())
            QSKIP("every port slot of this machine has a device");
        device = QStringLiteral("COM%1").arg(slot);
    } else {
        QVERIFY(SetPortPin(slot, device));
    }
    ws_.state.portNumber = quint8(slot);
    SerialTransport probe;
    QVERIFY(!probe.open(device, RadioLine));
    // The serial layer calls a busy port a permission error; the user is told who holds it.
    const QString expected =
        port == QLatin1String("busy")
            ? LoadText(TextId::PortInUse, language).arg(QStringLiteral("COM%1").arg(slot))
            : probe.errorString();
    QVERIFY(!expected.isEmpty());

    MessageBoxAnswerer boxes({QMessageBox::Ok});
    RunTool(tool, [&](CloneDialog& d) {
        QTest::mouseClick(Button(d, "startButton"), Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        // Nothing started: the user may try again or leave.
        QVERIFY(d.isVisible());
        QVERIFY(Button(d, "startButton")->isEnabled());
        QTest::mouseClick(Button(d, "cancelButton"), Qt::LeftButton);
    });
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().text, expected);
    QCOMPARE(boxes.last().title, QStringLiteral("KV-M2"));
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    // A write that could not start leaves no "before write" backup behind.
    QCOMPARE(FilesIn(BackupDir()), QStringList());
}

void TestCloneDialog::pendingEditCommittedByRule_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("commits");
    QTest::newRow("actionReadFromRadio") << "actionReadFromRadio" << false;
    QTest::newRow("actionWriteToRadio") << "actionWriteToRadio" << true;
}

void TestCloneDialog::pendingEditCommittedByRule() {
    QFETCH(QString, tool);
    QFETCH(bool, commits);
    startMainWindow();
    QTableView& grid = *window_->channelWindow().grid();
    grid.setFocus();
    grid.setCurrentIndex(Model().cell(1, ColRx));
    QTest::keyClick(&grid, '1');
    auto* editor = window_->channelWindow().findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    QVERIFY(editor && editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("46.5"));

    bool changedWhileOpen = !commits;
    RunTool(tool, [&](CloneDialog& d) {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        changedWhileOpen = ws_.imageChanged();
        QTest::mouseClick(Button(d, "cancelButton"), Qt::LeftButton);
    });
    QCOMPARE(changedWhileOpen, commits);
    QCOMPARE(ws_.imageChanged(), commits);
    QCOMPARE(DecodeChannel(ws_.image, 1).empty, !commits);
    // The edit itself stays in the grid either way.
    QCOMPARE(Model().text(1, ColRx), QStringLiteral("146.50000"));
}

void TestCloneDialog::windowKeepsRunningDuringRead() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    startMainWindow();
    // At the wire's own pace, as a radio answers.
    QVERIFY(StartRadio({}));
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    connect(&probe, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
    });
    int reached = 0;
    MessageBoxAnswerer boxes;
    RunTool(QStringLiteral("actionReadFromRadio"), [&](CloneDialog& d) {
        connect(Progress(d), &QProgressBar::valueChanged, &d, [&](int v) { reached = v; });
        CancelAtProgress(d, 20);
        clock.start();
        probe.start();
        QTest::mouseClick(Button(d, "startButton"), Qt::LeftButton);
    });
    probe.stop();
    qInfo("paced read of %d steps and a cancel: %lld ms, longest event-loop stall %lld ms", reached,
          clock.elapsed(), longestStall);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(reached, 20);
    QVERIFY2(longestStall <= 100, qPrintable(QString::number(longestStall)));
}

void TestCloneDialog::completedReadIsBackedUp_data() {
    QTest::addColumn<bool>("fromSetting");
    QTest::newRow("BackupFolder setting") << true;
    QTest::newRow("default folder") << false;
}

void TestCloneDialog::completedReadIsBackedUp() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, fromSetting);
    const QString folder =
        fromSetting ? BackupDir()
                    : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/KV-M2/Backups");
    if (!fromSetting)
        QVERIFY(SetBackupFolder(QString()));
    const QStringList before = FilesIn(folder);
    startMainWindow();
    const QString memory = Path(QStringLiteral("memory.dat"));
    QVERIFY(SaveImageFile(memory, FullImage(440.0, 'R')));
    QVERIFY(StartRadio({QStringLiteral("--fast"), QStringLiteral("--image"), memory}));
    const qint64 started = QDateTime::currentSecsSinceEpoch();
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    RunTransfer(QStringLiteral("actionReadFromRadio"));
    const qint64 ended = QDateTime::currentSecsSinceEpoch();

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Reading completed!"));
    QStringList added = FilesIn(folder);
    for (const QString& name : before)
        added.removeOne(name);
    QCOMPARE(added.size(), 1);
    const QString backup = QDir(folder).filePath(added.first());
    const QRegularExpressionMatch name =
        QRegularExpression(
            QStringLiteral("^KV-M2 (\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d) read\\.dat$"))
            .match(added.first());
    QVERIFY2(name.hasMatch(), qPrintable(added.first()));
    const qint64 stamp =
        QDateTime::fromString(name.captured(1), QStringLiteral("yyyy-MM-dd HH-mm-ss"))
            .toSecsSinceEpoch();
    QVERIFY(stamp >= started && stamp <= ended);
    QVERIFY(LoadImageFile(backup) == ws_.image);
    QVERIFY(ws_.lastReadImage && *ws_.lastReadImage == ws_.image);
    if (!fromSetting)
        QVERIFY(QFile::remove(backup));
}

void TestCloneDialog::writeBacksUpWhatItReplaces_data() {
    QTest::addColumn<bool>("readFirst");
    QTest::newRow("after a read") << true;
    QTest::newRow("without a read") << false;
}

void TestCloneDialog::writeBacksUpWhatItReplaces() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, readFirst);
    startMainWindow();
    const QString memory = Path(QStringLiteral("memory.dat"));
    QVERIFY(SaveImageFile(memory, FullImage(440.0, 'R')));
    QVERIFY(StartRadio({QStringLiteral("--fast"), QStringLiteral("--image"), memory}));
    if (readFirst) {
        MessageBoxAnswerer boxes({QMessageBox::Ok});
        RunTransfer(QStringLiteral("actionReadFromRadio"));
        QCOMPARE(boxes.count(), 1);
    }
    const RadioImage read = ws_.image;
    // The user's edits since: the image is no longer what the radio holds.
    ws_.image = FullImage(450.0, 'P');
    window_->channelWindow().refreshFromImage();
    const QStringList before = FilesIn(BackupDir());
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    RunTransfer(QStringLiteral("actionWriteToRadio"));

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Writing completed and verified."));
    QStringList added = FilesIn(BackupDir());
    for (const QString& name : before)
        added.removeOne(name);
    QCOMPARE(added.size(), 1);
    QVERIFY2(added.first().endsWith(QLatin1String(" before write.dat")), qPrintable(added.first()));
    const RadioImage backup = LoadImageFile(QDir(BackupDir()).filePath(added.first()));
    QVERIFY(ws_.image != read);
    QVERIFY(backup == (readFirst ? read : ws_.image));
}

void TestCloneDialog::backupThatCannotBeSaved_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("answer");
    QTest::newRow("read") << 0 << int(QMessageBox::Ok);
    QTest::newRow("write, No") << 1 << int(QMessageBox::No);
    QTest::newRow("write, Yes") << 1 << int(QMessageBox::Yes);
}

void TestCloneDialog::backupThatCannotBeSaved() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(int, direction);
    QFETCH(int, answer);
    const bool read = direction == 0;
    startMainWindow();
    QVERIFY(BlockBackupFolder());
    const QString reason =
        QStringLiteral("the folder %1 cannot be created")
            .arg(QDir::toNativeSeparators(Path(QStringLiteral("plain/Backups"))));
    const RadioImage radio = FullImage(440.0, 'R');
    const QString memory = Path(QStringLiteral("memory.dat"));
    QVERIFY(SaveImageFile(memory, radio));
    const QString dump = Path(QStringLiteral("radio.dat"));
    QVERIFY(StartRadio({QStringLiteral("--fast"), QStringLiteral("--image"), memory,
                        QStringLiteral("--dump"), dump}));
    const RadioImage before = FullImage(450.0, 'P');
    ws_.image = before;
    window_->channelWindow().refreshFromImage();
    MessageBoxAnswerer boxes({QMessageBox::StandardButton(answer), QMessageBox::Ok});
    RunTool(QLatin1String(read ? "actionReadFromRadio" : "actionWriteToRadio"),
            [&](CloneDialog& d) {
                QTest::mouseClick(Button(d, "startButton"), Qt::LeftButton);
                if (answer != QMessageBox::No)
                    return;
                // Nothing went out: the dialog waits as before Begin.
                QCOMPARE(boxes.count(), 1);
                QVERIFY(d.isVisible());
                QVERIFY(Button(d, "startButton")->isEnabled());
                QCOMPARE(Progress(d)->value(), 0);
                QTest::mouseClick(Button(d, "cancelButton"), Qt::LeftButton);
            });

    QCOMPARE(boxes.unexpected(), 0);
    const SeenMessageBox first = boxes.seen().value(0);
    QCOMPARE(first.title, QStringLiteral("KV-M2"));
    QVERIFY(sim_.stop());
    if (read) {
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(first.text,
                 QStringLiteral("The backup of the data read could not be saved: ") + reason);
        QCOMPARE(first.icon, QMessageBox::Warning);
        // The read counts all the same.
        QCOMPARE(boxes.last().text, QStringLiteral("Reading completed!"));
        QVERIFY(ws_.image == ExpectedRead(before, radio));
        QVERIFY(ws_.lastReadImage && *ws_.lastReadImage == ws_.image);
        return;
    }
    QCOMPARE(first.text, QStringLiteral("The backup could not be saved: ") + reason +
                             QStringLiteral("\nWrite to the radio anyway?"));
    QCOMPARE(first.icon, QMessageBox::Question);
    QCOMPARE(first.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(first.defaultButton, QMessageBox::No);
    const RadioImage written = LoadImageFile(dump);
    if (answer == QMessageBox::No) {
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(written == radio, qPrintable(FirstDifference(written, radio)));
    } else {
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().text, QStringLiteral("Writing completed and verified."));
        const RadioImage expected = ExpectedWrite(radio, ws_.image);
        QVERIFY2(written == expected, qPrintable(FirstDifference(written, expected)));
    }
}

void TestCloneDialog::writeBrokenOff_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("backupSaved");
    QTest::addColumn<int>("warning");
    QTest::newRow("wrong ACK at step 50, Cancel") << "wrong-ack" << 50 << -1 << true << 1552;
    QTest::newRow("no answer at step 1, Cancel") << "no-answer" << 1 << -1 << true << 1552;
    QTest::newRow("cancelled by the user at step 30") << QString() << 0 << 30 << true << 1552;
    QTest::newRow("connection lost at step 50, Cancel") << "hang-up" << 50 << -1 << true << 1552;
    QTest::newRow("without a backup") << "wrong-ack" << 50 << -1 << false << 1553;
    // The access code is all that went out: the radio's data is untouched.
    QTest::newRow("no answer to the access code, Cancel") << "no-answer" << 0 << -1 << true << 0;
}

void TestCloneDialog::writeBrokenOff() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QString, fault);
    QFETCH(int, frame);
    QFETCH(int, cancelAt);
    QFETCH(bool, backupSaved);
    QFETCH(int, warning);
    startMainWindow();
    if (!backupSaved)
        QVERIFY(BlockBackupFolder());
    QStringList options = {QStringLiteral("--fast"), QStringLiteral("--quit-after-sessions"),
                           QStringLiteral("1")};
    if (!fault.isEmpty())
        options += {QStringLiteral("--fault"), fault, QStringLiteral("--fault-frame"),
                    QString::number(frame)};
    QVERIFY(StartRadio(options));
    ws_.image = FullImage(450.0, 'P');
    window_->channelWindow().refreshFromImage();
    std::unique_ptr<MessageBoxAnswerer> boxes;
    if (!backupSaved)
        boxes.reset(
            new MessageBoxAnswerer({QMessageBox::Yes, QMessageBox::Cancel, QMessageBox::Ok}));
    else if (cancelAt >= 0)
        boxes.reset(new MessageBoxAnswerer({QMessageBox::Ok}));
    else if (fault == QLatin1String("hang-up"))
        // The port is gone, so "DONE" cannot go out either: that is reported first.
        boxes.reset(
            new MessageBoxAnswerer({QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Ok}));
    else
        boxes.reset(new MessageBoxAnswerer({QMessageBox::Cancel, QMessageBox::Ok}));
    RunTool(QStringLiteral("actionWriteToRadio"), [&](CloneDialog& d) {
        if (cancelAt >= 0)
            CancelAtProgress(d, cancelAt);
        QTest::mouseClick(Button(d, "startButton"), Qt::LeftButton);
    });
    QVERIFY2(sim_.waitForExit(5000), "the radio did not get DONE");

    const QList<SeenMessageBox>& seen = boxes->seen();
    const auto warned = std::find_if(seen.cbegin(), seen.cend(), [](const SeenMessageBox& box) {
        return box.text.startsWith(QLatin1String("The write did not finish"));
    });
    if (warning == 0) {
        QCOMPARE(boxes->count(), 1);
        QVERIFY(warned == seen.cend());
        return;
    }
    QCOMPARE(boxes->unexpected(), 0);
    QVERIFY(warned == seen.cend() - 1);
    QCOMPARE(warned->icon, QMessageBox::Warning);
    const QStringList backups = FilesIn(BackupDir());
    QCOMPARE(backups.size(), backupSaved ? 1 : 0);
    const QString expected =
        backupSaved
            ? LoadText(TextId::MixedChannels, English)
                  .arg(QDir::toNativeSeparators(QDir(BackupDir()).filePath(backups.value(0))))
            : LoadText(TextId::MixedChannelsNoBackup, English);
    QCOMPARE(warned->text, expected);
}

void TestCloneDialog::verifyAfterWriting_data() {
    QTest::addColumn<bool>("paced");        // the simulator at the pace of 2400 baud, else --fast
    QTest::addColumn<QStringList>("radio"); // the simulator's other options
    QTest::addColumn<bool>("verify");       // the check box
    QTest::addColumn<int>("language");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<int>("icon"); // of the last box
    QTest::addColumn<QString>("text");
    using Buttons = QList<QMessageBox::StandardButton>;
    const auto differences = [](int language, const QString& list) {
        return LoadText(TextId::VerifyFoundDifferences, language).arg(list) + QLatin1Char('\n') +
               LoadText(TextId::RadioNotAsGrid, language);
    };
    QTest::newRow("verified") << false << QStringList() << true << int(English)
                              << Buttons{QMessageBox::Ok} << int(QMessageBox::Information)
                              << "Writing completed and verified.";
    // The read follows the write's "DONE" as closely as the radio's own pace allows.
    QTest::newRow("verified at the wire's pace")
        << true << QStringList() << true << int(English) << Buttons{QMessageBox::Ok}
        << int(QMessageBox::Information) << "Writing completed and verified.";
    QTest::newRow("verified, Chinese")
        << false << QStringList() << true << int(Chinese) << Buttons{QMessageBox::Ok}
        << int(QMessageBox::Information) << QString::fromUtf8("写入完成并已校验。");
    QTest::newRow("corrupt store in channel 5")
        << false << QStringList{"--fault", "corrupt", "--fault-frame", "5"} << true << int(English)
        << Buttons{QMessageBox::Ok} << int(QMessageBox::Warning)
        << differences(English, QStringLiteral("channel 5"));
    QTest::newRow("corrupt store in the settings row, Chinese")
        << false << QStringList{"--fault", "corrupt", "--fault-frame", "115"} << true
        << int(Chinese) << Buttons{QMessageBox::Ok} << int(QMessageBox::Warning)
        << differences(Chinese, LoadText(TextId::DifferingSettings, Chinese));
    // The radio ends after one session: a read after the write would fail.
    QTest::newRow("not verified") << false
                                  << QStringList{"--quit-after-sessions", "1", "--fault", "corrupt",
                                                 "--fault-frame",         "5"}
                                  << false << int(English) << Buttons{QMessageBox::Ok}
                                  << int(QMessageBox::Information) << "Writing completed!";
    // Frame 125 comes only in a read: the write itself completes.
    QTest::newRow("read back fails, Retry completes")
        << false << QStringList{"--fault", "no-answer", "--fault-frame", "125", "--fault-once"}
        << true << int(English) << Buttons{QMessageBox::Retry, QMessageBox::Ok}
        << int(QMessageBox::Information) << "Writing completed and verified.";
    QTest::newRow("read back fails, Cancel")
        << false << QStringList{"--fault", "no-answer", "--fault-frame", "125"} << true
        << int(English) << Buttons{QMessageBox::Cancel, QMessageBox::Ok}
        << int(QMessageBox::Warning) << LoadText(TextId::WriteNotVerified, English);
}

void TestCloneDialog::verifyAfterWriting() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, paced);
    QFETCH(QStringList, radio);
    QFETCH(bool, verify);
    QFETCH(int, language);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(int, icon);
    QFETCH(QString, text);
    startMainWindow(language);
    const QString memory = Path(QStringLiteral("memory.dat"));
    QVERIFY(SaveImageFile(memory, FullImage(440.0, 'R')));
    if (!paced)
        radio.prepend(QStringLiteral("--fast"));
    QVERIFY(StartRadio(QStringList{QStringLiteral("--image"), memory} + radio));
    // Channel 128 lies above the radio's band of 400-470 MHz and is sent empty: the radio is
    // compared with what was sent, and the band fit is named after the outcome.
    ws_.image = FullImage(467.8, 'P');
    window_->channelWindow().refreshFromImage();
    const RadioImage image = ws_.image;
    const bool changed = ws_.imageChanged();
    const QString title = window_->windowTitle();
    std::array<ChannelTexts, ChannelCount> grid;
    for (int n = 1; n <= ChannelCount; ++n)
        grid[n - 1] = Model().texts(n);
    QSignalSpy replaced(window_.get(), &MainWindow::imageReplaced);
    QStringList labels;
    MessageBoxAnswerer boxes(answers);
    RunTool(QStringLiteral("actionWriteToRadio"), [&](CloneDialog& d) {
        auto* box = d.findChild<QCheckBox*>(QStringLiteral("verifyCheckBox"));
        QVERIFY(box && box->isChecked());
        box->setChecked(verify);
        connect(Progress(d), &QProgressBar::valueChanged, &d,
                [&] { labels.append(Percent(d)->text()); });
        QTest::mouseClick(Button(d, "startButton"), Qt::LeftButton);
        QVERIFY(!box->isEnabled());
    });

    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.count(), int(answers.size()));
    if (answers.size() > 1)
        QCOMPARE(boxes.seen().first().text, LoadText(TextId::RetryOrCancel, language));
    QCOMPARE(int(boxes.last().icon), icon);
    QCOMPARE(boxes.last().text, text + QStringLiteral("\n\n") +
                                    LoadText(TextId::OneSentEmpty, language)
                                        .arg(QStringLiteral("1"), QStringLiteral("400.0"),
                                             QStringLiteral("470.0"), QStringLiteral("128")));
    // The label says which part runs; only a verified write has a second part.
    const QString writing = LoadText(TextId::Writing, language) + QStringLiteral(" \u2013 ");
    const QString verifying = LoadText(TextId::Verifying, language) + QStringLiteral(" \u2013 ");
    QVERIFY(!labels.isEmpty());
    QVERIFY2(labels.first().startsWith(writing), qPrintable(labels.first()));
    QCOMPARE(std::any_of(labels.cbegin(), labels.cend(),
                         [&](const QString& label) { return label.startsWith(verifying); }),
             verify);
    // Reading the radio back leaves the program's data alone.
    QVERIFY2(ws_.image == image, qPrintable(FirstDifference(ws_.image, image)));
    QCOMPARE(ws_.imageChanged(), changed);
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(Model().texts(n), grid[n - 1]);
    QCOMPARE(window_->windowTitle(), title);
    QCOMPARE(replaced.count(), 0);
    QVERIFY(!ws_.lastReadImage);
}

void TestCloneDialog::verifyReadOnAPortThatWillNotOpen() {
    startMainWindow();
    ws_.state.cloneDirection = CloneDirection::Write;
    ws_.image = FullImage(450.0, 'P');
    window_->channelWindow().refreshFromImage();
    const RadioImage image = ws_.image;
    auto* radio = new InProcessRadio(sim::DemoMemory(), sim::RadioSettings());
    CloneDialog dialog(ws_, ImageFrequencies(ws_.image), radio, window_.get());
    // The port goes away the moment the write has completed: the bar starts over for the read.
    connect(Progress(dialog), &QProgressBar::valueChanged, &dialog, [&](int value) {
        if (value == 0)
            radio->openSucceeds = false;
    });
    MessageBoxAnswerer boxes({QMessageBox::Ok, QMessageBox::Ok});
    dialog.show();
    QTest::mouseClick(Button(dialog, "startButton"), Qt::LeftButton);
    QVERIFY(WaitUntilFinished(dialog));

    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.seen().first().text, radio->openError);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QCOMPARE(boxes.last().text, LoadText(TextId::WriteNotVerified, English));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The write itself went through.
    QCOMPARE(Record(radio->memory(), 1), Record(image, 1));
    QVERIFY2(ws_.image == image, qPrintable(FirstDifference(ws_.image, image)));
}

void TestCloneDialog::verifySettingRemembered() {
    startMainWindow();
    ws_.state.cloneDirection = CloneDirection::Write;
    const auto stored = [] {
        return ReadRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("VerifyWrite"));
    };
    const auto checkBox = [](CloneDialog& dialog) {
        return dialog.findChild<QCheckBox*>(QStringLiteral("verifyCheckBox"));
    };
    QCOMPARE(stored(), QString());
    {
        CloneDialog dialog(ws_, GridFrequencies(), nullptr, window_.get());
        QVERIFY(checkBox(dialog)->isChecked());
        QTest::mouseClick(checkBox(dialog), Qt::LeftButton);
        QVERIFY(!checkBox(dialog)->isChecked());
        QCOMPARE(stored(), QStringLiteral("0"));
    }
    {
        CloneDialog dialog(ws_, GridFrequencies(), nullptr, window_.get());
        QVERIFY(!checkBox(dialog)->isChecked());
        QTest::mouseClick(checkBox(dialog), Qt::LeftButton);
        QCOMPARE(stored(), QStringLiteral("1"));
    }
    CloneDialog dialog(ws_, GridFrequencies(), nullptr, window_.get());
    QVERIFY(checkBox(dialog)->isChecked());
}

void TestCloneDialog::failuresInChinese_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<int>("frame"); // the radio's fault frame
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    using Answers = QList<QMessageBox::StandardButton>;
    const Answers cancel = {QMessageBox::Cancel};
    QTest::newRow("read, no answer at step 57") << 0 << "no-answer" << 57 << cancel;
    QTest::newRow("read, no acknowledgement at step 130") << 0 << "wrong-ack" << 130 << cancel;
    // Data went out before the failure: the warning about mixed channels follows.
    QTest::newRow("write, no acknowledgement at step 114")
        << 1 << "wrong-ack" << 114 << Answers{QMessageBox::Cancel, QMessageBox::Ok};
    QTest::newRow("write, no band in the access-code answer") << 1 << "garbage" << 0 << cancel;
    QTest::newRow("read, no such port")
        << 0 << "missing" << 0 << QList<QMessageBox::StandardButton>{QMessageBox::Ok};
    QTest::newRow("write, the backup cannot be saved")
        << 1 << "backup" << 0 << QList<QMessageBox::StandardButton>{QMessageBox::No};
}

void TestCloneDialog::failuresInChinese() {
    QFETCH(int, direction);
    QFETCH(QString, trouble);
    QFETCH(int, frame);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    startMainWindow();
    ws_.state.cloneDirection = CloneDirection(direction);
    ws_.state.languageIndex = Chinese;
    ws_.state.portNumber = Slot;
    const QString missing = Path(QStringLiteral("ttyNoSuchPort"));
    // The program's name, the port and the folders and files named.
    QStringList allowed = {QStringLiteral("KV-M2"), QStringLiteral("COM%1").arg(Slot)};
    ws_.image = FullImage(450.0, 'P');
    window_->channelWindow().refreshFromImage();
    Transport* transport = nullptr;
    if (trouble == QLatin1String("missing")) {
#ifdef Q_OS_WIN
        QSKIP("a slot on Windows is its COM port, which cannot be pinned to a missing device");
#endif
        QVERIFY(SetPortPin(Slot, missing));
    } else {
        if (trouble == QLatin1String("backup")) {
            QVERIFY(BlockBackupFolder());
            allowed.append(QDir::toNativeSeparators(Path(QStringLiteral("plain/Backups"))));
        }
        sim::RadioSettings settings;
        settings.fault = trouble == QLatin1String("no-answer")   ? sim::Fault::NoAnswer
                         : trouble == QLatin1String("wrong-ack") ? sim::Fault::WrongAck
                         : trouble == QLatin1String("garbage")   ? sim::Fault::Garbage
                                                                 : sim::Fault::None;
        settings.faultFrame = frame;
        transport = new InProcessRadio(sim::DemoMemory(), settings);
    }
    CloneDialog dialog(ws_, ImageFrequencies(ws_.image), transport, window_.get());
    MessageBoxAnswerer boxes(answers);
    dialog.show();
    QTest::mouseClick(Button(dialog, "startButton"), Qt::LeftButton);
    // A transfer that never began leaves the dialog open.
    QTRY_VERIFY(boxes.count() == answers.size());
    if (dialog.isVisible())
        QTest::mouseClick(Button(dialog, "cancelButton"), Qt::LeftButton);
    QVERIFY(WaitUntilFinished(dialog));

    QCOMPARE(boxes.count(), answers.size());
    QCOMPARE(boxes.unexpected(), 0);
    for (const QString& backup : FilesIn(BackupDir()))
        allowed.prepend(QDir::toNativeSeparators(QDir(BackupDir()).filePath(backup)));
    for (const SeenMessageBox& box : boxes.seen()) {
        KVM2_VERIFY_NO_ENGLISH(box.title, allowed);
        KVM2_VERIFY_NO_ENGLISH(box.text, allowed);
        if (!box.informativeText.isEmpty())
            KVM2_VERIFY_NO_ENGLISH(box.informativeText, (allowed + QStringList{"DONE", "MHz"}));
    }
    // A failed step is named under the question.
    if (answers.first() == QMessageBox::Cancel)
        QVERIFY(!boxes.seen().first().informativeText.isEmpty());
}

QTEST_MAIN(TestCloneDialog)
#include "tst_clonedialog.moc"
