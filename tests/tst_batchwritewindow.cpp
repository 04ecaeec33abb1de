// The window that writes one configuration to several radios at once, driven through its
// widgets, with simulated radios on pseudo-terminals pinned to the port slots.

#include "channeltexts.h"
#include "cloneexpect.h"
#include "englishwords.h"
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "radiosettings.h"
#include "simradio.h"

#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "comm/batchwrite.h"
#include "comm/batchwritewindow.h"
#include "comm/hexdumptransport.h"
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
#include "storage/channelcsv.h"
#include "storage/productionlog.h"
#include "storage/regkeys.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace kvm2;
using namespace kvm2::test;

namespace {

// Every channel programmed, from `base` MHz upwards, named with a letter and its number.
RadioImage FullImage(double base, char letter) {
    RadioImage image = sim::DemoMemory();
    for (int n = 1; n <= ChannelCount; ++n)
        EncodeChannelTexts(image, n,
                           NewChannelTexts(QString::number(base + 0.025 * n, 'f', 5),
                                           QLatin1Char(letter) + QString::number(n)),
                           English);
    return image;
}

template <typename Widget> Widget* Find(QWidget& window, const QString& name) {
    auto* widget = window.findChild<Widget*>(name);
    if (!widget)
        qWarning("no widget %s", qPrintable(name));
    return widget;
}

QPushButton* Button(QWidget& window, const char* name) {
    return Find<QPushButton>(window, QLatin1String(name));
}

// Clicks a check box on its indicator: a box stretched by its layout takes no click beyond
// its text.
void Click(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

QCheckBox* PortCheck(QWidget& window, int slot) {
    return Find<QCheckBox>(window, QStringLiteral("portCheck%1").arg(slot));
}

QLabel* RowLabel(QWidget& window, const char* column, int slot) {
    return Find<QLabel>(window, QStringLiteral("%1Label%2").arg(QLatin1String(column)).arg(slot));
}

QProgressBar* RowBar(QWidget& window, int slot) {
    return Find<QProgressBar>(window, QStringLiteral("progressBar%1").arg(slot));
}

QString Summary(QWidget& window) {
    return Find<QLabel>(window, QStringLiteral("summaryLabel"))->text();
}

// What the window showed while a batch ran.
struct Watched {
    bool ended = false;
    qint64 longestStallMs = 0;
    std::map<int, QStringList> steps; ///< every step text a row showed, in order
};

// Runs the event loop until the batch has ended (or the window has closed), for at most two
// minutes, looking at the step labels every millisecond and timing the event loop's stalls,
// from the moment it runs act. (QTest::qWaitFor would sleep between its looks and hold up the
// transfers.)
Watched WatchBatch(QWidget& window, const std::function<void()>& act = {}) {
    Watched watched;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.elapsed();
        watched.longestStallMs = std::max(watched.longestStallMs, now - lastTick);
        lastTick = now;
        for (int slot = 1; slot <= PortSlotCount; ++slot) {
            const QString step = RowLabel(window, "step", slot)->text();
            QStringList& seen = watched.steps[slot];
            if (!step.isEmpty() && (seen.isEmpty() || seen.last() != step))
                seen.append(step);
        }
        if (!window.isVisible() || !Summary(window).isEmpty()) {
            watched.ended = true;
            loop.quit();
        } else if (now > 120000) {
            loop.quit();
        }
    });
    look.start();
    if (act)
        QTimer::singleShot(0, &loop, act);
    loop.exec();
    return watched;
}

struct LogRecord {
    QString time;
    QString port;
    QString device;
    QString result;
    QString detail;
};

// The records of the production log, after its header, which must be the one expected.
QList<LogRecord> ProductionLog() {
    QFile file(ProductionLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const CsvParse parse = ParseCsvRecords(QString::fromUtf8(file.readAll()));
    if (!parse.ok || parse.records.isEmpty() ||
        parse.records.first().fields !=
            QStringList{"time", "port", "device", "result", "seconds", "detail"}) {
        qWarning("the production log has no header");
        return {};
    }
    QList<LogRecord> records;
    for (const CsvRecord& record : parse.records.mid(1)) {
        const QStringList& f = record.fields;
        if (f.size() != 6) {
            qWarning("a production log line has %d fields", int(f.size()));
            return {};
        }
        records.append({f[0], f[1], f[2], f[3], f[5]});
    }
    return records;
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QString StoredSetting(const char* name) {
    return ReadRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QLatin1String(name));
}

// The DONE frame in the simulator's --verbose log, radio k of a run with several.
int SessionEnds(const QString& log, int radio) {
    int ends = 0;
    const QString prefix = QStringLiteral("radio %1 [").arg(radio);
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.startsWith(prefix) && line.endsWith(QLatin1String("44 4f 4e 45 (session ended)")))
            ++ends;
    return ends;
}

} // namespace

class TestBatchWriteWindow : public MainWindowSuite {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captions_data();
    void captions();
    void portChoiceRemembered();
    void storedPortChoice_data();
    void storedPortChoice();
    void severalRadiosAtOnce_data();
    void severalRadiosAtOnce();
    void portsThatWillNotOpen_data();
    void portsThatWillNotOpen();
    void cancelEndsEveryTransfer_data();
    void cancelEndsEveryTransfer();
    void writeAgainForTheNextRadios_data();
    void writeAgainForTheNextRadios();
    void backupCannotBeSaved_data();
    void backupCannotBeSaved();
    void trafficLogPerPort();
    void failuresInChinese_data();
    void failuresInChinese();

private:
    ChannelTableModel& Model() { return *window_->channelWindow().model(); }
    QString Path(const QString& name) const { return dir_->filePath(name); }
    QString BackupDir() const { return Path(QStringLiteral("backups")); }
    // Starts a simulator of `count` radios and pins slots firstSlot... to them.
    SimRadio* AttachRadios(int firstSlot, int count, const QStringList& options);
    // Opens the window from the Clone menu and hands it to drive; closes it afterwards when
    // drive left it open.
    void RunWindow(const std::function<void(BatchWriteWindow&)>& drive);
    // Puts an image into the workspace and the grid, as an opened file does.
    void ShowImage(const RadioImage& image) {
        ws_.image = image;
        ws_.copyImageToShadow();
        window_->channelWindow().refreshFromImage();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<std::unique_ptr<SimRadio>> sims_;
};

void TestBatchWriteWindow::init() {
    QVERIFY(ForgetRadioSettings({"Model", "Language", "VerifyWrite", "BatchPorts"}));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(SetBackupFolder(BackupDir()));
}

void TestBatchWriteWindow::cleanup() {
    window_.reset();
    sims_.clear();
    SetBackupFolder(QString());
    dir_.reset();
}

SimRadio* TestBatchWriteWindow::AttachRadios(int firstSlot, int count, const QStringList& options) {
    sims_.push_back(std::make_unique<SimRadio>());
    SimRadio* sim = sims_.back().get();
    if (!sim->start(options, count))
        return nullptr;
    for (int k = 0; k < count; ++k)
        if (!SetPortPin(firstSlot + k, sim->devices().at(k)))
            return nullptr;
    return sim;
}

void TestBatchWriteWindow::RunWindow(const std::function<void(BatchWriteWindow&)>& drive) {
    ModalDialogDriver driver([&](QDialog* dialog) {
        auto* window = qobject_cast<BatchWriteWindow*>(dialog);
        QVERIFY(window);
        drive(*window);
        if (window->isVisible())
            QTest::mouseClick(Button(*window, "closeButton"), Qt::LeftButton);
    });
    trigger("actionWriteToSeveral");
    QCOMPARE(driver.driven(), 1);
}

// ---------------------------------------------------------------------------------------------

void TestBatchWriteWindow::captions_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(English);
    QTest::newRow("Chinese") << int(Chinese);
}

void TestBatchWriteWindow::captions() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(int, language);
    // The last slot, which only a machine with twenty serial devices fills, is remembered but
    // has no device.
    if (!PortSlotDevice(PortSlotCount).isEmpty())
        QSKIP("every port slot of this machine has a device");
    startMainWindow(language);
    QVERIFY(AttachRadios(2, 1, {QStringLiteral("--fast")}));
    const QString device = sims_.back()->device();
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("BatchPorts"),
                          QStringLiteral("2,%1").arg(PortSlotCount)));
    QCOMPARE(window_->bars().action(QStringLiteral("actionWriteToSeveral"))->text(),
             LoadText(TextId::MenuWriteToSeveral, language));
    RunWindow([&](BatchWriteWindow& w) {
        QCOMPARE(w.windowTitle(), LoadText(TextId::BatchWriteCaption, language));
        QCOMPARE(Button(w, "startButton")->text(), LoadText(TextId::Write, language));
        QCOMPARE(Button(w, "cancelButton")->text(), LoadText(TextId::Cancel, language));
        QCOMPARE(Button(w, "closeButton")->text(), LoadText(TextId::Close, language));
        auto* verify = Find<QCheckBox>(w, QStringLiteral("verifyCheckBox"));
        QCOMPARE(verify->text(), LoadText(TextId::VerifyAfterWriting, language));
        QVERIFY(verify->isChecked());
        QCOMPARE(Find<QLabel>(w, QStringLiteral("logLabel"))->text(),
                 LoadText(TextId::ProductionLogNote, language)
                     .arg(QDir::toNativeSeparators(
                         QDir(BackupDir()).filePath(QStringLiteral("production-log.csv")))));
        QVERIFY(Summary(w).isEmpty());
        for (int slot = 1; slot <= PortSlotCount; ++slot) {
            QCOMPARE(PortCheck(w, slot)->text(),
                     LoadText(TextId::Port, language) + QString::number(slot));
            const QString behind = PortSlotDevice(slot);
            QCOMPARE(RowLabel(w, "device", slot)->text(),
                     behind.isEmpty() ? QStringLiteral("-") : behind);
            // Only a slot with a device can be checked.
            QCOMPARE(PortCheck(w, slot)->isEnabled(), !behind.isEmpty());
            QCOMPARE(PortCheck(w, slot)->isChecked(), slot == 2);
            QCOMPARE(RowBar(w, slot)->value(), 0);
            QVERIFY(RowLabel(w, "result", slot)->text().isEmpty());
        }
        QCOMPARE(RowLabel(w, "device", 2)->text(), device);
        Click(PortCheck(w, PortSlotCount));
        QVERIFY(!PortCheck(w, PortSlotCount)->isChecked());
        QVERIFY(Button(w, "startButton")->isEnabled());
        QVERIFY(!Button(w, "cancelButton")->isEnabled());
        QVERIFY(Button(w, "closeButton")->isEnabled());
    });
}

void TestBatchWriteWindow::portChoiceRemembered() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    startMainWindow();
    QVERIFY(AttachRadios(2, 2, {QStringLiteral("--fast")}));
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("VerifyWrite"),
                          QStringLiteral("0")));
    QCOMPARE(StoredSetting("BatchPorts"), QString());
    RunWindow([&](BatchWriteWindow& w) {
        QVERIFY(!PortCheck(w, 2)->isChecked());
        QVERIFY(!PortCheck(w, 3)->isChecked());
        // Nothing to write to yet.
        QVERIFY(!Button(w, "startButton")->isEnabled());
        Click(PortCheck(w, 3));
        QCOMPARE(StoredSetting("BatchPorts"), QStringLiteral("3"));
        Click(PortCheck(w, 2));
        QCOMPARE(StoredSetting("BatchPorts"), QStringLiteral("2,3"));
        QVERIFY(Button(w, "startButton")->isEnabled());
        Click(PortCheck(w, 3));
        QCOMPARE(StoredSetting("BatchPorts"), QStringLiteral("2"));
        // The check box of the single write, and its setting.
        auto* verify = Find<QCheckBox>(w, QStringLiteral("verifyCheckBox"));
        QVERIFY(!verify->isChecked());
        Click(verify);
        QCOMPARE(StoredSetting("VerifyWrite"), QStringLiteral("1"));
    });
    RunWindow([&](BatchWriteWindow& w) {
        QVERIFY(PortCheck(w, 2)->isChecked());
        QVERIFY(!PortCheck(w, 3)->isChecked());
        QVERIFY(Find<QCheckBox>(w, QStringLiteral("verifyCheckBox"))->isChecked());
        Click(PortCheck(w, 2));
        QVERIFY(!Button(w, "startButton")->isEnabled());
    });
    QCOMPARE(StoredSetting("BatchPorts"), QString());
    QCOMPARE(BatchPortsSetting(), QList<int>());
}

void TestBatchWriteWindow::storedPortChoice_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("portSlots");
    QTest::newRow("unset") << QString() << QList<int>();
    QTest::newRow("three slots") << "3,5,7" << QList<int>{3, 5, 7};
    QTest::newRow("spaces, repeats, any order") << " 7, 3 ,7,1" << QList<int>{1, 3, 7};
    QTest::newRow("no such slots") << "0,21,-2,COM4,4" << QList<int>{4};
}

void TestBatchWriteWindow::storedPortChoice() {
    QFETCH(QString, stored);
    QFETCH(QList<int>, portSlots);
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("BatchPorts"),
                          stored));
    QCOMPARE(BatchPortsSetting(), portSlots);
    StoreBatchPortsSetting(portSlots);
    QCOMPARE(BatchPortsSetting(), portSlots);
}

void TestBatchWriteWindow::severalRadiosAtOnce_data() {
    QTest::addColumn<bool>("paced"); // the simulators at the pace of 2400 baud, else --fast
    QTest::addColumn<bool>("verify");
    QTest::newRow("verified") << false << true;
    QTest::newRow("verified at the wire's pace") << true << true;
    QTest::newRow("without verify") << false << false;
}

void TestBatchWriteWindow::severalRadiosAtOnce() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, paced);
    QFETCH(bool, verify);
    startMainWindow();
    const RadioImage radioBefore = FullImage(440.0, 'R');
    const QString memory = Path(QStringLiteral("memory.dat"));
    QVERIFY(SaveImageFile(memory, radioBefore));
    QStringList common = {QStringLiteral("--image"), memory};
    if (!paced)
        common.prepend(QStringLiteral("--fast"));
    // Six good radios on COM1-COM6; COM7 stops answering at step 30 in every session, so its
    // retries run out; COM8 stores a byte of step 5 (channel 5) changed.
    SimRadio* good = AttachRadios(
        1, 6, common + QStringList{QStringLiteral("--dump"), Path(QStringLiteral("good.dat"))});
    QVERIFY(good);
    QVERIFY(
        AttachRadios(7, 1,
                     common + QStringList{QStringLiteral("--fault"), QStringLiteral("no-answer"),
                                          QStringLiteral("--fault-frame"), QStringLiteral("30")}));
    QVERIFY(
        AttachRadios(8, 1,
                     common + QStringList{QStringLiteral("--fault"), QStringLiteral("corrupt"),
                                          QStringLiteral("--fault-frame"), QStringLiteral("5")}));
    // Channel 128 lies above the radios' band of 400-470 MHz and is sent empty.
    ShowImage(FullImage(467.8, 'P'));
    const RadioImage image = ws_.image;
    const QString title = window_->windowTitle();
    std::array<ChannelTexts, ChannelCount> grid;
    for (int n = 1; n <= ChannelCount; ++n)
        grid[n - 1] = Model().texts(n);
    QSignalSpy replaced(window_.get(), &MainWindow::imageReplaced);
    MessageBoxAnswerer boxes;
    Watched watched;
    std::map<int, QString> results;
    std::map<int, QString> notes;
    QString summary;
    RunWindow([&](BatchWriteWindow& w) {
        if (!verify)
            Click(Find<QCheckBox>(w, QStringLiteral("verifyCheckBox")));
        for (int slot = 1; slot <= 8; ++slot)
            Click(PortCheck(w, slot));
        // Start itself is timed too.
        watched = WatchBatch(w, [&] {
            QTest::mouseClick(Button(w, "startButton"), Qt::LeftButton);
            // Every transfer runs at once; nothing can be changed meanwhile.
            QVERIFY(!Button(w, "startButton")->isEnabled());
            QVERIFY(!Button(w, "closeButton")->isEnabled());
            QVERIFY(Button(w, "cancelButton")->isEnabled());
            QVERIFY(!PortCheck(w, 1)->isEnabled());
            QVERIFY(!Find<QCheckBox>(w, QStringLiteral("verifyCheckBox"))->isEnabled());
        });
        for (int slot = 1; slot <= 8; ++slot) {
            results[slot] = RowLabel(w, "result", slot)->text();
            notes[slot] = RowLabel(w, "result", slot)->toolTip();
        }
        summary = Summary(w);
        QCOMPARE(Button(w, "startButton")->text(), LoadText(TextId::WriteAgain, English));
        QVERIFY(Button(w, "startButton")->isEnabled());
        QVERIFY(!Button(w, "cancelButton")->isEnabled());
    });
    QVERIFY(watched.ended);
    QCOMPARE(boxes.count(), 0);
    qInfo("longest event-loop stall %lld ms", watched.longestStallMs);
    QVERIFY2(watched.longestStallMs <= 100, qPrintable(QString::number(watched.longestStallMs)));

    const QString done = verify ? QStringLiteral("Verified") : QStringLiteral("Written");
    const QString bandNote = LoadText(TextId::OneSentEmpty, English)
                                 .arg(QStringLiteral("1"), QStringLiteral("400.0"),
                                      QStringLiteral("470.0"), QStringLiteral("128"));
    const QString noAnswer =
        QStringLiteral("no answer to ") + CloneStepName(CloneDirection::Write, 30).text(English);
    const QStringList backups = FilesIn(BackupDir());
    QCOMPARE(backups.filter(QStringLiteral("before write")).size(), 1);
    const QString backup =
        QDir(BackupDir()).filePath(backups.filter(QStringLiteral("before write")).first());
    // Nothing was read: the backup holds the data about to be written.
    QVERIFY(LoadImageFile(backup) == image);
    for (int slot = 1; slot <= 6; ++slot) {
        QCOMPARE(results[slot], done);
        QCOMPARE(notes[slot], bandNote);
        QCOMPARE(watched.steps[slot].first(), QStringLiteral("Writing"));
        QCOMPARE(watched.steps[slot].contains(QStringLiteral("Verifying")), verify);
    }
    QCOMPARE(results[7], QStringLiteral("Failed: ") + noAnswer);
    // Steps 1-29 went out before the radio fell silent.
    QCOMPARE(notes[7],
             LoadText(TextId::MixedChannels, English).arg(QDir::toNativeSeparators(backup)));
    for (int retry = 1; retry <= 2; ++retry)
        QVERIFY2(
            watched.steps[7].contains(
                QStringLiteral("Writing, retry %1 of 2 (step 30: %2)").arg(retry).arg(noAnswer)),
            qPrintable(watched.steps[7].join(QStringLiteral(" | "))));
    QCOMPARE(results[8], verify ? QStringLiteral("Differs: channel 5") : done);
    QCOMPARE(notes[8], bandNote);
    QCOMPARE(summary, verify ? QStringLiteral("6 of 8 verified; COM7 failed: %1; COM8 differs: "
                                              "channel 5")
                                   .arg(noAnswer)
                             : QStringLiteral("7 of 8 written; COM7 failed: %1").arg(noAnswer));

    // A line for every radio in the production log.
    const QList<LogRecord> log = ProductionLog();
    QCOMPARE(log.size(), 8);
    for (int k = 0; k < 8; ++k) {
        const int slot = k + 1;
        QCOMPARE(log[k].port, QStringLiteral("COM%1").arg(slot));
        QCOMPARE(log[k].device, PortSlotDevice(slot));
        QVERIFY2(QDateTime::fromString(log[k].time, Qt::ISODate).isValid(),
                 qPrintable(log[k].time));
    }
    QCOMPARE(log[0].result, verify ? QStringLiteral("verified") : QStringLiteral("written"));
    QCOMPARE(log[0].detail, QString());
    QCOMPARE(log[6].result, QStringLiteral("failed"));
    QCOMPARE(log[6].detail, noAnswer);
    QCOMPARE(log[7].result, verify ? QStringLiteral("differs") : QStringLiteral("written"));
    QCOMPARE(log[7].detail, verify ? QStringLiteral("channel 5") : QString());

    // The good radios hold what was sent, fitted to their band.
    QVERIFY(good->stop());
    RadioImage copy = image;
    for (int k = 0; k < ChannelRecordSize; ++k)
        copy.set(ChannelAddress(128) + k, RadioImage::Erased);
    const RadioImage expected = ExpectedWrite(radioBefore, copy);
    for (int k = 1; k <= 6; ++k) {
        const RadioImage radio = LoadImageFile(Path(QStringLiteral("good%1.dat").arg(k)));
        QVERIFY2(radio == expected, qPrintable(FirstDifference(radio, expected)));
    }
    // Reading the radios back leaves the program's data alone.
    QVERIFY2(ws_.image == image, qPrintable(FirstDifference(ws_.image, image)));
    QVERIFY(!ws_.imageChanged());
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(Model().texts(n), grid[n - 1]);
    QCOMPARE(window_->windowTitle(), title);
    QCOMPARE(replaced.count(), 0);
    QVERIFY(!ws_.lastReadImage);
}

void TestBatchWriteWindow::portsThatWillNotOpen_data() {
    QTest::addColumn<bool>("withRadio"); // a good radio on COM1 besides the missing port
    QTest::newRow("one of two") << true;
    QTest::newRow("the only one") << false;
}

void TestBatchWriteWindow::portsThatWillNotOpen() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, withRadio);
    startMainWindow();
    if (withRadio)
        QVERIFY(AttachRadios(1, 1, {QStringLiteral("--fast")}));
    const QString missing = Path(QStringLiteral("ttyNoSuchPort"));
    QVERIFY(SetPortPin(2, missing));
    SerialTransport probe;
    QVERIFY(!probe.open(missing, RadioLine));
    const QString reason = probe.errorString();
    QVERIFY(!reason.isEmpty());
    ShowImage(FullImage(450.0, 'P'));
    MessageBoxAnswerer boxes;
    QString summary;
    QString missingResult;
    RunWindow([&](BatchWriteWindow& w) {
        if (withRadio)
            Click(PortCheck(w, 1));
        // A pinned slot has a device, present or not.
        QVERIFY(PortCheck(w, 2)->isEnabled());
        Click(PortCheck(w, 2));
        QTest::mouseClick(Button(w, "startButton"), Qt::LeftButton);
        QVERIFY(WatchBatch(w).ended);
        summary = Summary(w);
        missingResult = RowLabel(w, "result", 2)->text();
        if (withRadio)
            QCOMPARE(RowLabel(w, "result", 1)->text(), QStringLiteral("Verified"));
    });
    // Port messages come in the row, not in a box of their own.
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(missingResult, QStringLiteral("Failed: ") + reason);
    QCOMPARE(summary, withRadio ? QStringLiteral("1 of 2 verified; COM2 failed: ") + reason
                                : QStringLiteral("0 of 1 verified; COM2 failed: ") + reason);
    // No port opened, nothing was sent: no backup of data nothing replaced.
    QCOMPARE(FilesIn(BackupDir()).filter(QStringLiteral("before write")).size(), withRadio ? 1 : 0);
    const QList<LogRecord> log = ProductionLog();
    QCOMPARE(log.size(), withRadio ? 2 : 1);
    QCOMPARE(log.last().port, QStringLiteral("COM2"));
    QCOMPARE(log.last().device, missing);
    QCOMPARE(log.last().result, QStringLiteral("failed"));
    QCOMPARE(log.last().detail, reason);
}

void TestBatchWriteWindow::trafficLogPerPort() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    startMainWindow();
    QVERIFY(AttachRadios(1, 2, {QStringLiteral("--fast")}));
    const QString log = Path(QStringLiteral("traffic.log"));
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), TrafficLogValueName(), log));
    ShowImage(FullImage(450.0, 'T'));
    RunWindow([&](BatchWriteWindow& w) {
        Click(PortCheck(w, 1));
        Click(PortCheck(w, 2));
        QTest::mouseClick(Button(w, "startButton"), Qt::LeftButton);
        QVERIFY(WatchBatch(w).ended);
    });
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), TrafficLogValueName(), {}));
    // Each port's traffic in a log of its own, not interleaved in one.
    QVERIFY(!QFile::exists(log));
    for (int slot = 1; slot <= 2; ++slot) {
        QFile portLog(Path(QStringLiteral("traffic-COM%1.log").arg(slot)));
        QVERIFY2(portLog.open(QIODevice::ReadOnly), qPrintable(portLog.fileName()));
        const QByteArray text = portLog.readAll();
        QVERIFY(text.contains("open " + sims_.back()->devices().at(slot - 1).toUtf8()));
        QVERIFY(!text.contains("open " + sims_.back()->devices().at(2 - slot).toUtf8()));
    }
}

void TestBatchWriteWindow::cancelEndsEveryTransfer_data() {
    QTest::addColumn<bool>("closeWindow"); // closed with Escape, else the Cancel button
    QTest::newRow("Cancel") << false;
    QTest::newRow("closing the window") << true;
}

void TestBatchWriteWindow::cancelEndsEveryTransfer() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, closeWindow);
    startMainWindow();
    constexpr int Radios = 3;
    SimRadio* sim =
        AttachRadios(1, Radios, {QStringLiteral("--fast"), QStringLiteral("--verbose")});
    QVERIFY(sim);
    ShowImage(FullImage(450.0, 'P'));
    const RadioImage image = ws_.image;
    std::array<ChannelTexts, ChannelCount> grid;
    for (int n = 1; n <= ChannelCount; ++n)
        grid[n - 1] = Model().texts(n);
    MessageBoxAnswerer boxes;
    QStringList stepsRightAfter;
    bool endingRightAfter = false;
    QStringList results;
    QString summary;
    int result = -1;
    RunWindow([&](BatchWriteWindow& w) {
        for (int slot = 1; slot <= Radios; ++slot)
            Click(PortCheck(w, slot));
        // Step 20 of COM1 is in: every radio is in the middle of its write.
        connect(RowBar(w, 1), &QProgressBar::valueChanged, &w, [&](int value) {
            if (value != 20)
                return;
            QTimer::singleShot(0, &w, [&] {
                if (closeWindow)
                    QTest::keyClick(&w, Qt::Key_Escape);
                else
                    QTest::mouseClick(Button(w, "cancelButton"), Qt::LeftButton);
                // Back at once: the transfers end on their own, the window goes on.
                for (int slot = 1; slot <= Radios; ++slot)
                    stepsRightAfter.append(RowLabel(w, "step", slot)->text());
                endingRightAfter = w.isVisible() && !Button(w, "cancelButton")->isEnabled() &&
                                   !Button(w, "closeButton")->isEnabled();
            });
        });
        connect(&w, &QDialog::finished, &w, [&](int r) { result = r; });
        QTest::mouseClick(Button(w, "startButton"), Qt::LeftButton);
        QVERIFY(WatchBatch(w).ended);
        for (int slot = 1; slot <= Radios; ++slot)
            results.append(RowLabel(w, "result", slot)->text());
        summary = Summary(w);
        // The window closes once the radios have let go, when it was closed during the batch.
        QCOMPARE(w.isVisible(), !closeWindow);
    });
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(stepsRightAfter, QStringList(Radios, LoadText(TextId::EndingTransfer, English)));
    QVERIFY(endingRightAfter);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(results, QStringList(Radios, QStringLiteral("Failed: cancelled")));
    QCOMPARE(summary, QStringLiteral("0 of 3 verified; COM1 failed: cancelled; COM2 failed: "
                                     "cancelled; COM3 failed: cancelled"));
    // Every radio got DONE, once.
    QVERIFY(sim->stop());
    const QString simLog = sim->log();
    for (int radio = 1; radio <= Radios; ++radio)
        QCOMPARE(SessionEnds(simLog, radio), 1);
    const QList<LogRecord> log = ProductionLog();
    QCOMPARE(log.size(), Radios);
    for (const LogRecord& record : log) {
        QCOMPARE(record.result, QStringLiteral("failed"));
        QCOMPARE(record.detail, QStringLiteral("cancelled"));
    }
    QVERIFY2(ws_.image == image, qPrintable(FirstDifference(ws_.image, image)));
    QVERIFY(!ws_.imageChanged());
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(Model().texts(n), grid[n - 1]);
}

void TestBatchWriteWindow::writeAgainForTheNextRadios_data() {
    QTest::addColumn<bool>("readFirst"); // a radio was read in this run before
    QTest::newRow("nothing read") << false;
    QTest::newRow("after a read") << true;
}

void TestBatchWriteWindow::writeAgainForTheNextRadios() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(bool, readFirst);
    startMainWindow();
    const RadioImage firstRadios = FullImage(440.0, 'R');
    const RadioImage nextRadios = FullImage(445.0, 'N');
    QVERIFY(SaveImageFile(Path(QStringLiteral("first.dat")), firstRadios));
    QVERIFY(SaveImageFile(Path(QStringLiteral("next.dat")), nextRadios));
    SimRadio* first = AttachRadios(1, 2,
                                   {QStringLiteral("--fast"), QStringLiteral("--image"),
                                    Path(QStringLiteral("first.dat")), QStringLiteral("--dump"),
                                    Path(QStringLiteral("first-out.dat"))});
    QVERIFY(first);
    const QStringList firstDevices = first->devices();
    ShowImage(FullImage(450.0, 'P'));
    if (readFirst)
        ws_.lastReadImage = FullImage(430.0, 'L');
    const RadioImage replaced = readFirst ? *ws_.lastReadImage : ws_.image;
    MessageBoxAnswerer boxes;
    QStringList nextDevices;
    QStringList summaries;
    RunWindow([&](BatchWriteWindow& w) {
        Click(PortCheck(w, 1));
        Click(PortCheck(w, 2));
        QTest::mouseClick(Button(w, "startButton"), Qt::LeftButton);
        QVERIFY(WatchBatch(w).ended);
        summaries.append(Summary(w));
        // The next two radios on the same cables.
        QVERIFY(first->stop());
        SimRadio* next = AttachRadios(1, 2,
                                      {QStringLiteral("--fast"), QStringLiteral("--image"),
                                       Path(QStringLiteral("next.dat")), QStringLiteral("--dump"),
                                       Path(QStringLiteral("next-out.dat"))});
        QVERIFY(next);
        nextDevices = next->devices();
        QCOMPARE(Button(w, "startButton")->text(), QStringLiteral("Write Again"));
        QTest::mouseClick(Button(w, "startButton"), Qt::LeftButton);
        QVERIFY(Summary(w).isEmpty());
        QVERIFY(RowLabel(w, "result", 1)->text().isEmpty());
        QVERIFY(WatchBatch(w).ended);
        summaries.append(Summary(w));
        for (int slot = 1; slot <= 2; ++slot) {
            QCOMPARE(RowLabel(w, "device", slot)->text(), nextDevices.at(slot - 1));
            QCOMPARE(RowLabel(w, "result", slot)->text(), QStringLiteral("Verified"));
        }
        QVERIFY(next->stop());
    });
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(summaries, QStringList(2, QStringLiteral("2 of 2 verified")));
    // Each batch appends its lines.
    const QList<LogRecord> log = ProductionLog();
    QCOMPARE(log.size(), 4);
    const QStringList devices = firstDevices + nextDevices;
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(log[k].port, QStringLiteral("COM%1").arg(k % 2 + 1));
        QCOMPARE(log[k].device, devices.at(k));
        QCOMPARE(log[k].result, QStringLiteral("verified"));
    }
    // One backup for the window: the next radios' data is known no better than the first's.
    const QStringList backups = FilesIn(BackupDir()).filter(QStringLiteral("before write"));
    QCOMPARE(backups.size(), 1);
    QVERIFY(LoadImageFile(QDir(BackupDir()).filePath(backups.first())) == replaced);
    for (const char* name :
         {"first-out1.dat", "first-out2.dat", "next-out1.dat", "next-out2.dat"}) {
        const RadioImage radio = LoadImageFile(Path(QLatin1String(name)));
        const RadioImage expected = ExpectedWrite(
            QByteArray(name).startsWith("first") ? firstRadios : nextRadios, ws_.image);
        QVERIFY2(radio == expected, qPrintable(FirstDifference(radio, expected)));
    }
}

void TestBatchWriteWindow::backupCannotBeSaved_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("write anyway") << int(QMessageBox::Yes);
    QTest::newRow("do not write") << int(QMessageBox::No);
}

void TestBatchWriteWindow::backupCannotBeSaved() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(int, answer);
    startMainWindow();
    // A file stands where the backup folder would go: neither the backup nor the production
    // log can be saved.
    QFile plain(Path(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(SetBackupFolder(Path(QStringLiteral("plain/Backups"))));
    const RadioImage radioBefore = FullImage(440.0, 'R');
    QVERIFY(SaveImageFile(Path(QStringLiteral("memory.dat")), radioBefore));
    SimRadio* sim = AttachRadios(1, 1,
                                 {QStringLiteral("--fast"), QStringLiteral("--image"),
                                  Path(QStringLiteral("memory.dat")), QStringLiteral("--dump"),
                                  Path(QStringLiteral("out.dat"))});
    QVERIFY(sim);
    ShowImage(FullImage(450.0, 'P'));
    MessageBoxAnswerer boxes({QMessageBox::StandardButton(answer), QMessageBox::Ok});
    RunWindow([&](BatchWriteWindow& w) {
        Click(PortCheck(w, 1));
        QTest::mouseClick(Button(w, "startButton"), Qt::LeftButton);
        if (answer == QMessageBox::No) {
            // Nothing went out: the window waits as before Start.
            QCOMPARE(boxes.count(), 1);
            QVERIFY(Button(w, "startButton")->isEnabled());
            QCOMPARE(Button(w, "startButton")->text(), QStringLiteral("Write"));
            QVERIFY(RowLabel(w, "result", 1)->text().isEmpty());
            QVERIFY(RowLabel(w, "step", 1)->text().isEmpty());
            QVERIFY(Summary(w).isEmpty());
            return;
        }
        QVERIFY(WatchBatch(w).ended);
        QCOMPARE(Summary(w), QStringLiteral("1 of 1 verified"));
        QCOMPARE(RowLabel(w, "result", 1)->text(), QStringLiteral("Verified"));
    });
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.count(), answer == QMessageBox::Yes ? 2 : 1);
    const SeenMessageBox question = boxes.seen().first();
    QCOMPARE(question.icon, QMessageBox::Question);
    QVERIFY2(question.text.startsWith(QLatin1String("The backup could not be saved: ")),
             qPrintable(question.text));
    QVERIFY(question.text.endsWith(QLatin1String("\nWrite to the radio anyway?")));
    QCOMPARE(question.defaultButton, QMessageBox::No);
    QVERIFY(sim->stop());
    const RadioImage radio = LoadImageFile(Path(QStringLiteral("out.dat")));
    if (answer == QMessageBox::No) {
        QVERIFY2(radio == radioBefore, qPrintable(FirstDifference(radio, radioBefore)));
        return;
    }
    const RadioImage expected = ExpectedWrite(radioBefore, ws_.image);
    QVERIFY2(radio == expected, qPrintable(FirstDifference(radio, expected)));
    // The record that cannot be kept is a warning at the end.
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    const QString prefix = QStringLiteral("The production log %1 could not be written: ")
                               .arg(QDir::toNativeSeparators(ProductionLogPath()));
    QVERIFY2(boxes.last().text.startsWith(prefix), qPrintable(boxes.last().text));
    QVERIFY(boxes.last().text.size() > prefix.size());
}

void TestBatchWriteWindow::failuresInChinese_data() {
    QTest::addColumn<QStringList>("fault"); // the simulator's options; none: no device
    QTest::addColumn<QString>("result");    // the production log's keyword
    QTest::newRow("a radio that stops answering")
        << QStringList{"--fault", "no-answer", "--fault-frame", "30"} << "failed";
    QTest::newRow("a radio that stores other data")
        << QStringList{"--fault", "corrupt", "--fault-frame", "5"} << "differs";
    QTest::newRow("a port without its device") << QStringList() << "failed";
}

void TestBatchWriteWindow::failuresInChinese() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, fault);
    QFETCH(QString, result);
    startMainWindow(Chinese);
    QString device = Path(QStringLiteral("ttyNoSuchPort"));
    if (fault.isEmpty()) {
        QVERIFY(SetPortPin(1, device));
    } else {
        SimRadio* sim = AttachRadios(1, 1, QStringList{QStringLiteral("--fast")} + fault);
        QVERIFY(sim);
        device = sim->device();
    }
    ShowImage(FullImage(450.0, 'P'));
    MessageBoxAnswerer boxes;
    Watched watched;
    QStringList shown;
    RunWindow([&](BatchWriteWindow& w) {
        Click(PortCheck(w, 1));
        watched =
            WatchBatch(w, [&] { QTest::mouseClick(Button(w, "startButton"), Qt::LeftButton); });
        shown << RowLabel(w, "result", 1)->text() << Summary(w);
        if (!RowLabel(w, "result", 1)->toolTip().isEmpty())
            shown << RowLabel(w, "result", 1)->toolTip();
    });
    QVERIFY(watched.ended);
    QCOMPARE(boxes.count(), 0);
    const QList<LogRecord> log = ProductionLog();
    QCOMPARE(log.size(), 1);
    // The result is the keyword every record has; the detail is in the window's language.
    QCOMPARE(log.first().result, result);
    shown << log.first().detail << watched.steps[1];
    QStringList allowed = {QStringLiteral("COM1"), device};
    for (const QString& backup : FilesIn(BackupDir()))
        allowed.prepend(QDir::toNativeSeparators(QDir(BackupDir()).filePath(backup)));
    for (const QString& text : std::as_const(shown))
        KVM2_VERIFY_NO_ENGLISH(text, allowed);
}

QTEST_MAIN(TestBatchWriteWindow)
#include "tst_batchwritewindow.moc"
