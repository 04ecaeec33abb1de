// A dealer's work in one main window, from a CHIRP channel list to the radio and
// back: import, write, an accidental delete undone, read, export for CHIRP. The steps run in
// order on one window and one simulated radio; each checks what the user would see.

#include "cloneexpect.h"
#include "fakefiledialogs.h"
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "radiosettings.h"
#include "simradio.h"

#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "comm/clonedialog.h"
#include "comm/portslots.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "sim/radiomemory.h"
#include "storage/backups.h"
#include "storage/chirpcsv.h"
#include "storage/datafile.h"
#include "storage/regkeys.h"

#include "tests/csvrows.h"
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include <QtTest>

#include <map>
#include <memory>
#include <utility>

using namespace kvm2;
using namespace kvm2::test;

namespace {

constexpr int Slot = 1;

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The programmed channels of an image, as the grid shows them.
std::map<int, ChannelTexts> ImageChannels(const RadioImage& image) {
    std::map<int, ChannelTexts> channels;
    for (int n = 1; n <= ChannelCount; ++n) {
        if (!DecodeChannel(image, n).empty)
            channels[n] = DecodeChannelTexts(image, n, English);
    }
    return channels;
}

// The rows of a CHIRP import, keyed by the channel each went to.
std::map<int, ChannelTexts> ImportedChannels(const ChirpImport& parsed) {
    std::map<int, ChannelTexts> channels;
    for (const ChannelCsvRow& row : parsed.rows) {
        ChannelTexts texts = RowTexts(row);
        texts[ColChannel] = QString::number(row.channel);
        channels[row.channel] = texts;
    }
    return channels;
}

QStringList ReportTexts(const QList<ChirpReportEntry>& report) {
    QStringList texts;
    for (const ChirpReportEntry& entry : report)
        texts.append(entry.text());
    return texts;
}

// The backups a step added to the folder.
QStringList Added(const QStringList& before, const QString& folder) {
    QStringList added = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : before)
        added.removeOne(name);
    return added;
}

bool IsBackupName(const QString& name, const char* kind) {
    return QRegularExpression(
               QStringLiteral("^KV-M2 \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d %1\\.dat$")
                   .arg(QLatin1String(kind)))
        .match(name)
        .hasMatch();
}

} // namespace

class TestDealerSession : public kvm2::test::MainWindowSuite {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The dealer's steps, in order.
    void importChirpList();
    void writeToRadio();
    void undoAccidentalDelete();
    void readBack();
    void exportForChirp();

private:
    ChannelWindow& Channels() const { return window_->channelWindow(); }
    ChannelTableModel& Model() const { return *Channels().model(); }
    QTableView& Grid() const { return *Channels().grid(); }
    QAction* Tool(const char* name) const { return window_->bars().action(QLatin1String(name)); }
    QString Path(const QString& name) const { return dir_->filePath(name); }
    std::map<int, ChannelTexts> GridChannels() const;
    bool StartRadio(const QStringList& options);
    void ClickCell(int channel, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Chooses a clone tool, presses Begin and lets the transfer run to its end; the dialog's
    // result, or -1 when no clone dialog opened or it did not close.
    int RunTransfer(const char* tool);
    // A message box leaves no window active on the offscreen platform; shortcuts need one.
    bool Reactivate();

    std::unique_ptr<QTemporaryDir> dir_;
    SimRadio sim_;
    bool stepFailed_ = false;
    // What the CHIRP list brought, and what the radio held after the write.
    std::map<int, ChannelTexts> imported_;
    RadioImage radio_;
};

void TestDealerSession::initTestCase() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    for (const char* name : {"Model", "Language"})
        QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QLatin1String(name), {}));
    for (int slot = 1; slot <= PortSlotCount; ++slot)
        QVERIFY(SetPortPin(slot, QString()));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(SetBackupFolder(Path(QStringLiteral("backups"))));

    startMainWindow();
    QVERIFY(Reactivate());
    window_->mdiArea().setActiveSubWindow(&Channels());
    QVERIFY(StartRadio(
        {QStringLiteral("--fast"), QStringLiteral("--dump"), Path(QStringLiteral("radio.dat"))}));
}

void TestDealerSession::init() {
    // Each step works on what the ones before it left.
    if (stepFailed_)
        QSKIP("an earlier step failed");
}

void TestDealerSession::cleanup() {
    stepFailed_ = stepFailed_ || QTest::currentTestFailed();
}

void TestDealerSession::cleanupTestCase() {
    window_.reset();
    sim_.stop();
    SetPortPin(Slot, QString());
    SetBackupFolder(QString());
    dir_.reset();
}

std::map<int, ChannelTexts> TestDealerSession::GridChannels() const {
    std::map<int, ChannelTexts> channels;
    for (int n = 1; n <= Model().channelCount(); ++n)
        if (!Model().isEmpty(n))
            channels[n] = Model().texts(n);
    return channels;
}

bool TestDealerSession::StartRadio(const QStringList& options) {
    if (!sim_.start(options))
        return false;
    ws_.state.portNumber = Slot;
    return SetPortPin(Slot, sim_.device());
}

void TestDealerSession::ClickCell(int channel, int column, Qt::KeyboardModifiers modifiers) {
    const QModelIndex index = Model().cell(channel, column);
    Grid().scrollTo(index);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers,
                      Grid().visualRect(index).center());
}

int TestDealerSession::RunTransfer(const char* tool) {
    int result = -1;
    ModalDialogDriver driver([&result](QDialog* dialog) {
        auto* clone = qobject_cast<CloneDialog*>(dialog);
        if (!clone)
            return;
        QTest::mouseClick(clone->findChild<QPushButton*>(QStringLiteral("startButton")),
                          Qt::LeftButton);
        if (WaitUntilFinished(*clone))
            result = clone->result();
    });
    Tool(tool)->trigger();
    return driver.driven() == 1 ? result : -1;
}

bool TestDealerSession::Reactivate() {
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
}

// ---------------------------------------------------------------------------------------------

// File > Import CSV with the list the dealer keeps for CHIRP: the report names what did not
// come across as it stands, and OK fills the grid.
void TestDealerSession::importChirpList() {
    const QString list = QStringLiteral(KVM2_TEST_DATA_DIR "/chirp/us-frs-gmrs.csv");
    const ChirpImport parsed = ParseChirpCsvBytes(ReadBytes(list), English);
    QVERIFY(parsed.ok);
    QVERIFY(!parsed.report.isEmpty());
    dialogs_->openAnswer = list;
    QString dialogName;
    QStringList report;
    ModalDialogDriver driver([&](QDialog* d) {
        dialogName = d->objectName();
        const QListWidget* lines = d->findChild<QListWidget*>(QStringLiteral("reportList"));
        for (int i = 0; lines && i < lines->count(); ++i)
            report.append(lines->item(i)->text());
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    MessageBoxAnswerer boxes;
    Tool("actionImportCsv")->trigger();

    QCOMPARE(driver.driven(), 1);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(dialogName, QStringLiteral("importReportDialog"));
    QCOMPARE(report, ReportTexts(parsed.report));
    imported_ = ImportedChannels(parsed);
    QCOMPARE(int(imported_.size()), 52);
    QCOMPARE(GridChannels(), imported_);
    QCOMPARE(Model().text(45, ColTx), QStringLiteral("467.55000"));
}

// Write to Radio: the radio then holds the imported channels, and the data it held before
// cannot be lost: with nothing read yet, the backup is the data about to be written.
void TestDealerSession::writeToRadio() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    const QString folder = BackupFolder();
    QCOMPARE(folder, Path(QStringLiteral("backups")));
    const QStringList before = QDir(folder).entryList(QDir::Files);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QCOMPARE(RunTransfer("actionWriteToRadio"), int(QDialog::Accepted));

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    // The radio was read back and holds what was sent.
    QCOMPARE(boxes.last().text, QStringLiteral("Writing completed and verified."));
    // The write committed the grid first.
    QCOMPARE(ImageChannels(ws_.image), imported_);

    const QStringList added = Added(before, folder);
    QCOMPARE(added.size(), 1);
    QVERIFY2(IsBackupName(added.first(), "before write"), qPrintable(added.first()));
    const LoadResult backup = LoadDataFile(QDir(folder).filePath(added.first()));
    QCOMPARE(backup.status, LoadStatus::Ok);
    QVERIFY(backup.image == ws_.image);

    // The radio is switched off, which saves its memory, and on again with that memory.
    const QString dump = Path(QStringLiteral("radio.dat"));
    QVERIFY(sim_.stop());
    radio_ = LoadImageFile(dump);
    const RadioImage expected = ExpectedWrite(sim::DemoMemory(), ws_.image);
    QVERIFY2(radio_ == expected, qPrintable(FirstDifference(radio_, expected)));
    QCOMPARE(ImageChannels(radio_), imported_);
    QVERIFY(StartRadio({QStringLiteral("--fast"), QStringLiteral("--image"), dump}));
}

// A click and a Shift+click select channels 5-9 and CH Del empties them all; Ctrl+Z, which
// the Undo tool named the delete for, brings them back.
void TestDealerSession::undoAccidentalDelete() {
    QVERIFY(Reactivate());
    MessageBoxAnswerer boxes({QMessageBox::Yes});
    ClickCell(5, ColName);
    ClickCell(9, ColRx, Qt::ShiftModifier);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(5, 9));
    int programmed = 0;
    for (int n = 5; n <= 9; ++n)
        programmed += Model().isEmpty(n) ? 0 : 1;
    QVERIFY(programmed > 0);
    QTest::mouseClick(Channels().findChild<QPushButton*>(QStringLiteral("deleteButton")),
                      Qt::LeftButton);

    // Programmed channels go only once the question is answered.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().text,
             QStringLiteral("Delete channels 5-9? %1 of them are programmed.").arg(programmed));
    QVERIFY(Reactivate());
    std::map<int, ChannelTexts> left = imported_;
    for (int n = 5; n <= 9; ++n) {
        QVERIFY(Model().isEmpty(n));
        left.erase(n);
    }
    QCOMPARE(GridChannels(), left);
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("&Undo Delete Channels 5-9"));
    QVERIFY(Tool("actionUndo")->isEnabled());

    QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(GridChannels(), imported_);
    QCOMPARE(Tool("actionRedo")->text(), QStringLiteral("&Redo Delete Channels 5-9"));
    // The import before it is the next step back.
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("&Undo CSV Import"));
}

// Read from Radio: the grid shows what the radio holds, the written channels, and the read is
// backed up.
void TestDealerSession::readBack() {
    const QString folder = BackupFolder();
    const QStringList before = QDir(folder).entryList(QDir::Files);
    const RadioImage previous = ws_.image;
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QCOMPARE(RunTransfer("actionReadFromRadio"), int(QDialog::Accepted));

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().text, QStringLiteral("Reading completed!"));
    const RadioImage expected = ExpectedRead(previous, radio_);
    QVERIFY2(ws_.image == expected, qPrintable(FirstDifference(ws_.image, expected)));
    QCOMPARE(GridChannels(), imported_);

    const QStringList added = Added(before, folder);
    QCOMPARE(added.size(), 1);
    QVERIFY2(IsBackupName(added.first(), "read"), qPrintable(added.first()));
    const LoadResult backup = LoadDataFile(QDir(folder).filePath(added.first()));
    QCOMPARE(backup.status, LoadStatus::Ok);
    QVERIFY(backup.image == ws_.image);
}

// File > Export CSV as a CHIRP list: CHIRP's own 21 columns, and the rows give the grid's
// channels back.
void TestDealerSession::exportForChirp() {
    const QString path = Path(QStringLiteral("for-chirp.csv"));
    dialogs_->saveAnswer = path;
    dialogs_->chosenFilter = LoadText(TextId::ChirpFilter, English);
    MessageBoxAnswerer boxes;
    Tool("actionExportCsv")->trigger();

    QCOMPARE(boxes.count(), 0);
    QVERIFY2(dialogs_->saveFilter.split(QStringLiteral(";;")).contains(dialogs_->chosenFilter),
             qPrintable(dialogs_->saveFilter));
    const QByteArray bytes = ReadBytes(path);
    const QStringList header = QString::fromUtf8(bytes.left(bytes.indexOf("\r\n"))).split(u',');
    QCOMPARE(header,
             QStringList({"Location",   "Name",      "Frequency", "Duplex",    "Offset",
                          "Tone",       "rToneFreq", "cToneFreq", "DtcsCode",  "DtcsPolarity",
                          "RxDtcsCode", "CrossMode", "Mode",      "TStep",     "Skip",
                          "Power",      "Comment",   "URCALL",    "RPT1CALL",  "RPT2CALL",
                          "DVCODE",     "BCL",       "VOX",       "BeatShift", "Option"}));
    const ChirpImport again = ParseChirpCsvBytes(bytes, English);
    QVERIFY(again.ok);
    QCOMPARE(ReportTexts(again.report), QStringList());
    QCOMPARE(again.rowCount, int(imported_.size()));
    QCOMPARE(ImportedChannels(again), GridChannels());
}

QTEST_MAIN(TestDealerSession)
#include "tst_dealersession.moc"
