#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"
#include "fakefiledialogs.h"
#include "gridtyping.h"
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "shell/csvcommands.h"
#include "shell/filedialogs.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "storage/channelcsv.h"
#include "storage/chirpcsv.h"
#include "systemerrors.h"

#include "tests/csvrows.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

#include <QtTest>

#include <functional>
#include <map>
#include <memory>

using namespace kvm2;

namespace {

using test::FakeFileDialogs;
using test::MessageBoxAnswerer;
using test::ModalDialogDriver;
using test::RowTexts;
using test::TypeNewChannel;

// Only the questions every file dialog seam must answer.
class PlainDialogs : public FileDialogs {
public:
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return QString();
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&,
                            const QString& filter) override {
        return filter;
    }
};

// Answers the file dialogs that open while it lives with the prepare step, then accepts them.
class FileDialogAnswerer : public QObject {
public:
    explicit FileDialogAnswerer(std::function<void(QFileDialog*)> prepare)
        : prepare_(std::move(prepare)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == answered_)
                return;
            answered_ = dialog;
            ++answered;
            prepare_(dialog);
            static_cast<QDialog*>(dialog)->accept();
        });
        timer_.start(10);
    }

    int answered = 0;

private:
    std::function<void(QFileDialog*)> prepare_;
    QPointer<QFileDialog> answered_;
    QTimer timer_;
};

QString Fixture(const QString& name) {
    return QStringLiteral(KVM2_TEST_DATA_DIR "/chirp/") + name;
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s cannot be read", qPrintable(path));
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString ToneNamed(const char* text, int language) {
    return ToneText(ToneIndex(QLatin1String(text), language), language);
}

// A channel as the grid gives it when its Rx is typed, with a name.
ChannelTexts Channel(const char* rx, const char* name, int language) {
    ChannelTexts texts = NewChannelTexts(QLatin1String(rx), language);
    texts[ColName] = QLatin1String(name);
    return texts;
}

// Channels with every field in use: those CHIRP has columns for, and on channel 50 the four it
// has none for, which the CHIRP export carries in columns of the program's own.
std::map<int, ChannelTexts> ExportedChannels(int language) {
    std::map<int, ChannelTexts> channels;
    channels[1] = Channel("145.50000", "CALL", language);
    ChannelTexts repeater = Channel("145.60000", "RPT", language);
    repeater[ColTx] = QStringLiteral("145.00000");
    repeater[ColEnc] = ToneNamed("88.5", language);
    channels[2] = repeater;
    ChannelTexts narrow = Channel("446.00625", "PMR1", language);
    narrow[ColDec] = narrow[ColEnc] = ToneText(Tone::FirstDcs, language);
    narrow[ColPower] = ChannelWords::power(0, language);
    narrow[ColWide] = ChannelWords::wide(false, language);
    narrow[ColScan] = ChannelWords::yesNo(false, language);
    channels[7] = narrow;
    ChannelTexts last = Channel("439.12500", "", language);
    last[ColDec] = last[ColEnc] = ToneNamed("100.0", language);
    last[ColPower] = ChannelWords::power(1, language);
    channels[128] = last;
    ChannelTexts extras = Channel("150.00000", "EXTRA", language);
    extras[ColBeatShift] = ChannelWords::beatShift(1, language);
    extras[ColBcl] = ChannelWords::onOff(true, language);
    extras[ColVox] = ChannelWords::onOff(true, language);
    extras[ColOption] = ChannelWords::option(1, language);
    channels[50] = extras;
    return channels;
}

// The CHIRP header and one AM row, which the radio cannot hold.
QByteArray AirbandList() {
    return "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
           "DtcsPolarity,Mode,TStep,Skip,Power\r\n"
           "1,AIR,121.500000,,0.000000,,88.5,88.5,023,NN,AM,25.00,,\r\n";
}

// What the import dialog shows.
struct ImportView {
    QString title;
    QString summary;
    QString heading;
    QStringList lines;
    QList<bool> warned; ///< per line: shown with the warning icon
    bool okEnabled = false;
    bool appendEnabled = false;
    bool modal = false;
    QWidget* parent = nullptr;
    int startMinimum = 0;
    int startMaximum = 0;
    int startValue = 0;
};

QCheckBox* AppendBox(QDialog* d) {
    return d->findChild<QCheckBox*>(QStringLiteral("appendCheckBox"));
}
QSpinBox* StartBox(QDialog* d) {
    return d->findChild<QSpinBox*>(QStringLiteral("startChannelBox"));
}
QListWidget* ReportList(QDialog* d) {
    return d->findChild<QListWidget*>(QStringLiteral("reportList"));
}
QPushButton* Button(QDialog* d, QDialogButtonBox::StandardButton which) {
    return d->findChild<QDialogButtonBox*>()->button(which);
}

bool SameImage(const QIcon& icon, const QIcon& other) {
    return icon.pixmap(16).toImage() == other.pixmap(16).toImage();
}

ImportView Look(QDialog* d) {
    ImportView view;
    view.title = d->windowTitle();
    view.summary = d->findChild<QLabel*>(QStringLiteral("summaryLabel"))->text();
    view.heading = d->findChild<QLabel*>(QStringLiteral("reportLabel"))->text();
    const QListWidget* list = ReportList(d);
    const QIcon warning = d->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int i = 0; i < list->count(); ++i) {
        view.lines.append(list->item(i)->text());
        view.warned.append(SameImage(list->item(i)->icon(), warning));
    }
    view.okEnabled = Button(d, QDialogButtonBox::Ok)->isEnabled();
    view.appendEnabled = AppendBox(d)->isEnabled();
    view.modal = d->isModal();
    view.parent = d->parentWidget();
    view.startMinimum = StartBox(d)->minimum();
    view.startMaximum = StartBox(d)->maximum();
    view.startValue = StartBox(d)->value();
    return view;
}

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Checks "Append from channel" and types the channel into the spin box.
void AppendFrom(QDialog* d, int channel) {
    Click(AppendBox(d));
    QSpinBox* start = StartBox(d);
    QTest::keyClick(start, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(start, QString::number(channel));
}

QStringList ReportTexts(const QList<ChirpReportEntry>& report) {
    QStringList texts;
    for (const ChirpReportEntry& entry : report)
        texts.append(entry.text());
    return texts;
}

} // namespace

class TestCsvCommands : public kvm2::test::FirstRunSuite {
    Q_OBJECT

private slots:
    void channelTableIsRecognised_data();
    void channelTableIsRecognised();
    void rowsPastTheGridAreLeftOut();

    void importShowsTheReport_data();
    void importShowsTheReport();
    void importOkWritesTheGrid();
    void importCancelLeavesTheGrid();
    void appendRetargetsTheRows_data();
    void appendRetargetsTheRows();
    void replacedChannelsAreCounted_data();
    void replacedChannelsAreCounted();
    void nothingToImport_data();
    void nothingToImport();
    void appendTakesRowsFromPastTheLastChannel();
    void undoRestoresTheGridInOneStep();
    void unreadableFileIsRefused_data();
    void unreadableFileIsRefused();
    void largeFileIsRefused_data();
    void largeFileIsRefused();
    void longReportIsCut_data();
    void longReportIsCut();

    void exportThenImport_data();
    void exportThenImport();
    void chirpListSaysWhatItResets_data();
    void chirpListSaysWhatItResets();
    void exportProposesTheDataFileName_data();
    void exportProposesTheDataFileName();
    void exportFailureIsReported_data();
    void exportFailureIsReported();
    void saveQuestionReportsTheChosenFilter();
    void seamWithoutFilterChoiceOffersTheFirst();

    void dialogFitsItsTexts_data();
    void dialogFitsItsTexts();

private:
    ChannelTableModel& Model() { return *window_->channelWindow().model(); }
    // Runs Import CSV on a file; drive acts on the import dialog as a user would. False when
    // no import dialog opened.
    bool Import(const QString& path, const std::function<void(QDialog*)>& drive);
    // The grid's channels that hold a frequency, with their texts.
    std::map<int, ChannelTexts> GridChannels();
};

bool TestCsvCommands::Import(const QString& path, const std::function<void(QDialog*)>& drive) {
    dialogs_->openAnswer = path;
    ModalDialogDriver driver(drive);
    window_->bars().action(QStringLiteral("actionImportCsv"))->trigger();
    return driver.driven() == 1;
}

std::map<int, ChannelTexts> TestCsvCommands::GridChannels() {
    std::map<int, ChannelTexts> channels;
    for (int n = 1; n <= Model().channelCount(); ++n)
        if (!Model().isEmpty(n))
            channels[n] = Model().texts(n);
    return channels;
}

// ---------------------------------------------------------------------------------------------

void TestCsvCommands::channelTableIsRecognised_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("language");
    const QByteArray english = FormatCsvRecord(ChannelCsvHeader(English)).toUtf8();
    const QByteArray chinese = FormatCsvRecord(ChannelCsvHeader(Chinese)).toUtf8();
    const QByteArray row = "\r\n1,145.50000\r\n";
    QStringList quoted;
    for (const QString& name : ChannelCsvHeader(English))
        quoted.append(u'"' + name + u'"');
    QStringList shortHeader = ChannelCsvHeader(English);
    shortHeader.removeLast();
    QTest::newRow("english") << english + row << int(English);
    QTest::newRow("chinese") << chinese + row << int(Chinese);
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + english + row << int(English);
    QTest::newRow("blank lines first") << "\r\n\n" + chinese + row << int(Chinese);
    QTest::newRow("quoted header") << quoted.join(u',').toUtf8() + row << int(English);
    QTest::newRow("header only") << english << int(English);
    QTest::newRow("a column short") << shortHeader.join(u',').toUtf8() + row << -1;
    QTest::newRow("header on the second line") << "# channels\r\n" + english + row << -1;
    QTest::newRow("chirp list") << ReadBytes(Fixture(QStringLiteral("us-murs.csv"))) << -1;
    QTest::newRow("not utf-8") << "\xff" + english << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestCsvCommands::channelTableIsRecognised() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, language);
    QCOMPARE(ChannelTableLanguage(bytes), language);
}

void TestCsvCommands::rowsPastTheGridAreLeftOut() {
    const QByteArray bytes = ReadBytes(Fixture(QStringLiteral("us-frs-gmrs.csv")));
    CsvImportOptions options;
    options.channelCount = 16;
    options.startChannel = 10;
    const CsvImportPlan plan = PlanCsvImport(bytes, English, options);
    QVERIFY(plan.ok);
    QCOMPARE(plan.rowCount, 52);
    QCOMPARE(int(plan.rows.size()), 7);
    QCOMPARE(plan.rows.first().channel, 10);
    QCOMPARE(plan.rows.last().channel, 16);
    QCOMPARE(CsvImportSummary(plan, 0, English),
             QStringLiteral("7 of the 52 rows in the file will be imported."));
}

void TestCsvCommands::importShowsTheReport_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("changedLine");
    QTest::addColumn<QString>("skippedLine");
    QTest::newRow("frs-gmrs, english")
        << "us-frs-gmrs.csv" << int(English) << "52 of the 52 rows in the file will be imported."
        << "line 11, location 10, channel 10: changed: name \"FRS 10\" stored as \"FRS10\""
        << "";
    QTest::newRow("frs-gmrs, chinese")
        << "us-frs-gmrs.csv" << int(Chinese) << "文件中 52 行中的 52 行将被导入。"
        << "第 11 行，位置 10，信道 10：已更改：别名“FRS "
           "10”存为“FRS10”"
        << "";
    QTest::newRow("calling, english")
        << "us-calling.csv" << int(English) << "3 of the 4 rows in the file will be imported."
        << "line 3, location 2, channel 2: changed: name \"2m Call\" stored as \"2MCAL\""
        << "line 2, location 1: skipped: 52.525000 MHz is outside 100-550 MHz";
    QTest::newRow("calling, chinese")
        << "us-calling.csv" << int(Chinese) << "文件中 4 行中的 3 行将被导入。"
        << "第 3 行，位置 2，信道 2：已更改：别名“2m Call”存为“2MCAL”"
        << "第 2 行，位置 1：已跳过：52.525000 MHz 不在 100-550 MHz 范围内";
}

void TestCsvCommands::importShowsTheReport() {
    QFETCH(QString, file);
    QFETCH(int, language);
    QFETCH(QString, summary);
    QFETCH(QString, changedLine);
    QFETCH(QString, skippedLine);
    MainWindow& w = startMainWindow(language);
    dialogs_->openAnswer = Fixture(file);
    ImportView view;
    QString className;
    ModalDialogDriver driver([&](QDialog* d) {
        className = d->objectName();
        view = Look(d);
        Click(Button(d, QDialogButtonBox::Cancel));
    });
    // The menu item, as a user chooses it.
    w.bars().action(QStringLiteral("actionImportCsv"))->trigger();

    QCOMPARE(driver.driven(), 1);
    QCOMPARE(dialogs_->openFilter, LoadText(TextId::ChirpFilter, language) + QStringLiteral(";;") +
                                       LoadText(TextId::TableFilter, language) +
                                       QStringLiteral(";;") +
                                       LoadText(TextId::AllFilter, language));
    QCOMPARE(className, QStringLiteral("importReportDialog"));
    QCOMPARE(view.title, LoadText(TextId::ImportCsvTitle, language));
    QVERIFY(view.modal);
    QCOMPARE(view.parent, &w);
    QCOMPARE(view.summary, summary);
    QCOMPARE(view.heading, LoadText(TextId::NotAsItStands, language));
    const ChirpImport parsed = ParseChirpCsvBytes(ReadBytes(Fixture(file)), language);
    QCOMPARE(view.lines, ReportTexts(parsed.report));
    QVERIFY(view.lines.contains(changedLine));
    QCOMPARE(view.warned.at(view.lines.indexOf(changedLine)), false);
    if (!skippedLine.isEmpty())
        QCOMPARE(view.warned.at(view.lines.indexOf(skippedLine)), true);
    QCOMPARE(view.warned.count(true), skippedLine.isEmpty() ? 0 : 1);
    QVERIFY(view.okEnabled);
    QVERIFY(view.appendEnabled);
    QCOMPARE(view.startMinimum, 1);
    QCOMPARE(view.startMaximum, Model().channelCount());
}

void TestCsvCommands::importOkWritesTheGrid() {
    MainWindow& w = startMainWindow();
    const RadioImage before = ws_.image;
    QVERIFY(Import(Fixture(QStringLiteral("us-frs-gmrs.csv")),
                   [](QDialog* d) { Click(Button(d, QDialogButtonBox::Ok)); }));

    const ChirpImport parsed =
        ParseChirpCsvBytes(ReadBytes(Fixture(QStringLiteral("us-frs-gmrs.csv"))), English);
    std::map<int, ChannelTexts> expected;
    for (const ChannelCsvRow& row : parsed.rows) {
        ChannelTexts texts = RowTexts(row);
        texts[ColChannel] = QString::number(row.channel);
        expected[row.channel] = texts;
    }
    QCOMPARE(GridChannels(), expected);
    // Spot checks: FRS 2 W is Mid and narrow, GMRS 5 W High and wide, a repeater's Tx.
    QCOMPARE(Model().text(1, ColName), QStringLiteral("FRS 1"));
    QCOMPARE(Model().text(1, ColPower), ChannelWords::power(1, English));
    QCOMPARE(Model().text(1, ColWide), ChannelWords::wide(false, English));
    QCOMPARE(Model().text(23, ColRx), QStringLiteral("462.56250"));
    QCOMPARE(Model().text(23, ColName), QStringLiteral("GMRS1"));
    QCOMPARE(Model().text(23, ColPower), ChannelWords::power(2, English));
    QCOMPARE(Model().text(45, ColTx), QStringLiteral("467.55000"));
    QVERIFY(Model().isEmpty(53));
    // The view shows the grid's texts.
    QTableView& grid = *w.channelWindow().grid();
    QCOMPARE(grid.model()->index(44, ColTx).data().toString(), QStringLiteral("467.55000"));

    // The image follows at the grid's commit, as for typed channels.
    QVERIFY(ws_.image == before);
    QVERIFY(!ws_.imageChanged());
    w.channelWindow().commitGrid();
    QVERIFY(ws_.imageChanged());
    QCOMPARE(DecodeChannelTexts(ws_.image, 45, English), expected[45]);
}

void TestCsvCommands::importCancelLeavesTheGrid() {
    startMainWindow();
    Model().setTexts(1, Channel("145.50000", "KEEP", English));
    const std::map<int, ChannelTexts> before = GridChannels();
    QVERIFY(Import(Fixture(QStringLiteral("us-frs-gmrs.csv")),
                   [](QDialog* d) { Click(Button(d, QDialogButtonBox::Cancel)); }));
    QCOMPARE(GridChannels(), before);
    QCOMPARE(Model().undoStack()->count(), 0);
}

void TestCsvCommands::appendRetargetsTheRows_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("lastChannel");
    QTest::newRow("all fit") << 40 << "52 of the 52 rows in the file will be imported." << 0 << 91;
    QTest::newRow("past the last channel")
        << 100 << "29 of the 52 rows in the file will be imported." << 23 << 128;
}

void TestCsvCommands::appendRetargetsTheRows() {
    QFETCH(int, start);
    QFETCH(QString, summary);
    QFETCH(int, skipped);
    QFETCH(int, lastChannel);
    startMainWindow();
    ImportView located;
    ImportView appended;
    QVERIFY(Import(Fixture(QStringLiteral("us-frs-gmrs.csv")), [&](QDialog* d) {
        located = Look(d);
        AppendFrom(d, start);
        appended = Look(d);
        Click(Button(d, QDialogButtonBox::Ok));
    }));

    QCOMPARE(located.summary, QStringLiteral("52 of the 52 rows in the file will be imported."));
    QCOMPARE(located.startValue, 1);
    QCOMPARE(appended.startValue, start);
    QCOMPARE(appended.summary, summary);
    QCOMPARE(int(appended.warned.count(true)), skipped);
    const ChirpImport parsed =
        ParseChirpCsvBytes(ReadBytes(Fixture(QStringLiteral("us-frs-gmrs.csv"))), English, start);
    QCOMPARE(appended.lines, ReportTexts(parsed.report));

    const std::map<int, ChannelTexts> grid = GridChannels();
    QCOMPARE(grid.begin()->first, start);
    QCOMPARE(grid.rbegin()->first, lastChannel);
    QCOMPARE(int(grid.size()), lastChannel - start + 1);
    QCOMPARE(Model().text(start, ColName), QStringLiteral("FRS 1"));
    QCOMPARE(Model().text(start, ColRx), QStringLiteral("462.56250"));
}

void TestCsvCommands::replacedChannelsAreCounted_data() {
    QTest::addColumn<QList<int>>("other");
    QTest::addColumn<QList<int>>("same");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("appendStart");
    const QString all = QStringLiteral("52 of the 52 rows in the file will be imported.");
    QTest::newRow("empty grid") << QList<int>{} << QList<int>{} << all << 1;
    QTest::newRow("five programmed")
        << QList<int>{1, 2, 3, 4, 5} << QList<int>{}
        << all + QStringLiteral("\nProgrammed channels to be replaced: 5.") << 6;
    QTest::newRow("outside the file's channels") << QList<int>{60, 61} << QList<int>{} << all << 62;
    // A channel that already holds what the file brings loses nothing.
    QTest::newRow("already the file's texts")
        << QList<int>{9} << QList<int>{1, 2, 3}
        << all + QStringLiteral("\nProgrammed channels to be replaced: 1.") << 10;
    QTest::newRow("last channel programmed") << QList<int>{128} << QList<int>{} << all << 128;
}

void TestCsvCommands::replacedChannelsAreCounted() {
    QFETCH(QList<int>, other);
    QFETCH(QList<int>, same);
    QFETCH(QString, summary);
    QFETCH(int, appendStart);
    startMainWindow();
    const ChirpImport parsed =
        ParseChirpCsvBytes(ReadBytes(Fixture(QStringLiteral("us-frs-gmrs.csv"))), English);
    for (int channel : other)
        Model().setTexts(channel, Channel("145.50000", "OLD", English));
    for (int channel : same)
        Model().setTexts(channel, RowTexts(parsed.rows.at(channel - 1)));
    ImportView view;
    QVERIFY(Import(Fixture(QStringLiteral("us-frs-gmrs.csv")), [&](QDialog* d) {
        view = Look(d);
        Click(Button(d, QDialogButtonBox::Cancel));
    }));
    QCOMPARE(view.summary, summary);
    QCOMPARE(view.startValue, appendStart);
}

void TestCsvCommands::nothingToImport_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("appendable");
    QTest::newRow("only an AM row") << AirbandList() << 1 << true;
    QTest::newRow("channel table without rows")
        << (FormatCsvRecord(ChannelCsvHeader(English)) + QStringLiteral("\r\n")).toUtf8() << 0
        << false;
}

void TestCsvCommands::nothingToImport() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QFETCH(bool, appendable);
    startMainWindow();
    WriteFile(Path(QStringLiteral("list.csv")), bytes);
    ImportView view;
    bool stillOpen = false;
    QVERIFY(Import(Path(QStringLiteral("list.csv")), [&](QDialog* d) {
        view = Look(d);
        Click(Button(d, QDialogButtonBox::Ok));
        stillOpen = d->isVisible();
        Click(Button(d, QDialogButtonBox::Cancel));
    }));
    QCOMPARE(view.summary, LoadText(TextId::NothingToImport, English));
    QCOMPARE(int(view.lines.size()), lines);
    QCOMPARE(int(view.warned.count(true)), lines);
    QCOMPARE(view.heading, LoadText(lines ? TextId::NotAsItStands : TextId::EveryRowFits, English));
    QVERIFY(!view.okEnabled);
    QCOMPARE(view.appendEnabled, appendable);
    QVERIFY(stillOpen);
    QVERIFY(GridChannels().empty());
}

void TestCsvCommands::appendTakesRowsFromPastTheLastChannel() {
    startMainWindow();
    WriteFile(Path(QStringLiteral("far.csv")),
              "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
              "DtcsPolarity,Mode,TStep,Skip,Power\r\n"
              "200,FAR,446.006250,,0.000000,,88.5,88.5,023,NN,NFM,6.25,,\r\n");
    ImportView located;
    ImportView appended;
    QVERIFY(Import(Path(QStringLiteral("far.csv")), [&](QDialog* d) {
        located = Look(d);
        AppendFrom(d, 5);
        appended = Look(d);
        Click(Button(d, QDialogButtonBox::Ok));
    }));
    QVERIFY(!located.okEnabled);
    QCOMPARE(located.warned, QList<bool>{true});
    QVERIFY(appended.okEnabled);
    QCOMPARE(appended.summary, QStringLiteral("1 of the 1 rows in the file will be imported."));
    QCOMPARE(appended.heading, LoadText(TextId::EveryRowFits, English));
    QVERIFY(appended.lines.isEmpty());
    QCOMPARE(GridChannels().size(), std::size_t(1));
    QCOMPARE(Model().text(5, ColName), QStringLiteral("FAR"));
}

void TestCsvCommands::undoRestoresTheGridInOneStep() {
    MainWindow& w = startMainWindow();
    QVERIFY(TypeNewChannel(window_->channelWindow(), 30, QStringLiteral("145.5")));
    QCOMPARE(Model().undoStack()->count(), 1);
    const std::map<int, ChannelTexts> before = GridChannels();
    QVERIFY(Import(Fixture(QStringLiteral("us-frs-gmrs.csv")), [](QDialog* d) {
        AppendFrom(d, 20);
        Click(Button(d, QDialogButtonBox::Ok));
    }));
    QCOMPARE(Model().text(30, ColName), QStringLiteral("FRS11"));
    QCOMPARE(Model().text(19, ColRx), QString());
    QCOMPARE(Model().undoStack()->count(), 2);
    QAction* undo = w.bars().action(QStringLiteral("actionUndo"));
    QVERIFY(undo->isEnabled());
    QVERIFY(undo->text().contains(LoadText(TextId::ImportStep, English)));
    const std::map<int, ChannelTexts> imported = GridChannels();

    w.bars().action(QStringLiteral("actionUndo"))->trigger();
    QCOMPARE(GridChannels(), before);
    QCOMPARE(Model().undoStack()->index(), 1);
    w.bars().action(QStringLiteral("actionRedo"))->trigger();
    QCOMPARE(GridChannels(), imported);
}

void TestCsvCommands::unreadableFileIsRefused_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // null: the system's own words for opening the file
    QTest::newRow("missing file") << int(English) << "missing.csv" << QByteArray() << QString();
    QTest::newRow("folder") << int(English) << "folder.csv" << QByteArray() << QString();
    // The system speaks English here: in Chinese the program says it in its own words.
    QTest::newRow("missing file, chinese")
        << int(Chinese) << "missing.csv" << QByteArray() << QString::fromUtf8("文件不存在");
    QTest::newRow("folder, chinese") << int(Chinese) << "folder.csv" << QByteArray()
                                     << QString::fromUtf8("这是文件夹，不是文件");
    QTest::newRow("not text") << int(English) << "radio.dat"
                              << QByteArray("KV\xff\xfe\x00\x01\r\n\x80\x81", 10)
                              << "line 1: the line is not UTF-8 text";
    QTest::newRow("text without a header, chinese")
        << int(Chinese) << "notes.csv" << QByteArray("hello, world\r\nmore text\r\n")
        << ParseChirpCsvBytes("hello, world\r\nmore text\r\n", Chinese).error.text(Chinese);
    const QByteArray badTable =
        (FormatCsvRecord(ChannelCsvHeader(English)) + QStringLiteral("\r\n1,999.00000\r\n"))
            .toUtf8();
    QTest::newRow("CHIRP list without channels")
        << int(English) << "empty.csv" << QByteArray("Location,Frequency\r\n")
        << "line 1: the file holds no channels";
    QTest::newRow("channel table with a bad row")
        << int(English) << "table.csv" << badTable
        << ParseChannelCsvBytes(badTable, English).error.text(English);
}

void TestCsvCommands::unreadableFileIsRefused() {
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    startMainWindow(language);
    if (name == QLatin1String("folder.csv"))
        QVERIFY(QDir(dir_->path()).mkdir(name));
    else if (!bytes.isEmpty())
        WriteFile(Path(name), bytes);
    if (reason.isNull())
        reason = test::OpenErrorText(Path(name));
    QVERIFY(!reason.isEmpty());
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QVERIFY(!Import(Path(name), [](QDialog*) {}));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QCOMPARE(boxes.last().text, LoadText(TextId::CannotImport, language).arg(reason));
    QVERIFY(GridChannels().empty());
}

void TestCsvCommands::largeFileIsRefused_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("head"); // the list before a comment line that pads it
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("refused");
    const QByteArray chirp = "Location,Frequency\r\n1,146.52\r\n#";
    const QByteArray table = (FormatCsvRecord(ChannelCsvHeader(English)) +
                              QStringLiteral("\r\n1,146.52000,,,,,,,,,,,\r\n"))
                                 .toUtf8();
    const qsizetype limit = 4 * 1024 * 1024;
    QTest::newRow("CHIRP list of 4 MiB") << int(English) << chirp << limit << false;
    QTest::newRow("CHIRP list of 4 MiB and a byte") << int(English) << chirp << limit + 1 << true;
    QTest::newRow("CHIRP list of 50 MB, Chinese")
        << int(Chinese) << chirp << qsizetype(50000000) << true;
    QTest::newRow("channel table of 4 MiB and a byte")
        << int(English) << table << limit + 1 << true;
}

void TestCsvCommands::largeFileIsRefused() {
    QFETCH(int, language);
    QFETCH(QByteArray, head);
    QFETCH(qsizetype, size);
    QFETCH(bool, refused);
    startMainWindow(language);
    // Blank lines pad a channel table, a comment a CHIRP list.
    QByteArray bytes = head;
    bytes.append(size - head.size(), head.endsWith('#') ? 'x' : '\n');
    WriteFile(Path(QStringLiteral("big.csv")), bytes);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    ImportView view;
    const bool opened = Import(Path(QStringLiteral("big.csv")), [&](QDialog* d) {
        view = Look(d);
        Click(Button(d, QDialogButtonBox::Ok));
    });
    QCOMPARE(opened, !refused);
    QCOMPARE(Model().undoStack()->count(), refused ? 0 : 1);
    if (!refused) {
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(Model().text(1, ColRx), QStringLiteral("146.52000"));
        return;
    }
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QCOMPARE(boxes.last().text, LoadText(TextId::CannotImport, language)
                                    .arg(LoadText(TextId::CsvTooLarge, language).arg(4)));
    QVERIFY(GridChannels().empty());
}

void TestCsvCommands::longReportIsCut_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("airRows");
    QTest::addColumn<QString>("last"); // the list's last line
    QTest::newRow("200 lines: all of them") << int(English) << 200 << QString();
    QTest::newRow("201 lines") << int(English) << 201 << "and 1 more";
    QTest::newRow("250 lines, Chinese") << int(Chinese) << 250 << "另有 50 条";
}

void TestCsvCommands::longReportIsCut() {
    QFETCH(int, language);
    QFETCH(int, airRows);
    QFETCH(QString, last);
    startMainWindow(language);
    QByteArray list = "Location,Frequency,Mode\r\n1,146.52,FM\r\n";
    for (int row = 2; row <= airRows + 1; ++row)
        list += QByteArray::number(row) + ",121.5,AM\r\n";
    WriteFile(Path(QStringLiteral("air.csv")), list);
    ImportView view;
    QVERIFY(Import(Path(QStringLiteral("air.csv")), [&](QDialog* d) {
        view = Look(d);
        Click(Button(d, QDialogButtonBox::Cancel));
    }));
    const ChirpImport parsed = ParseChirpCsvBytes(list, language);
    QCOMPARE(parsed.reportCount(), airRows);
    QStringList expected = ReportTexts(parsed.report).mid(0, 200);
    if (!last.isEmpty())
        expected << last;
    QCOMPARE(view.lines, expected);
    // The count is no report entry of its own: it has no warning icon.
    QCOMPARE(int(view.warned.count(true)), 200);
    QCOMPARE(view.summary, LoadText(TextId::WillBeImported, language).arg(1).arg(airRows + 1));
}

// ---------------------------------------------------------------------------------------------

void TestCsvCommands::exportThenImport_data() {
    QTest::addColumn<int>("exportLanguage");
    QTest::addColumn<int>("importLanguage");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("typed");
    QTest::newRow("chirp") << int(English) << int(English) << 0 << "list.csv";
    QTest::newRow("chirp, chinese") << int(Chinese) << int(Chinese) << 0 << "list.csv";
    QTest::newRow("chirp, name without extension") << int(English) << int(English) << 0 << "list";
    QTest::newRow("table") << int(English) << int(English) << 1 << "list.csv";
    QTest::newRow("table, chinese") << int(Chinese) << int(Chinese) << 1 << "list.csv";
    QTest::newRow("chinese table into english") << int(Chinese) << int(English) << 1 << "list";
    QTest::newRow("english table into chinese") << int(English) << int(Chinese) << 1 << "list.csv";
}

void TestCsvCommands::exportThenImport() {
    QFETCH(int, exportLanguage);
    QFETCH(int, importLanguage);
    QFETCH(int, filterIndex);
    QFETCH(QString, typed);
    const bool table = filterIndex == 1;
    startMainWindow(exportLanguage);
    for (const auto& [channel, texts] : ExportedChannels(exportLanguage))
        Model().setTexts(channel, texts);
    dialogs_->saveAnswer = Path(typed);
    dialogs_->chosenFilterIndex = filterIndex;
    MessageBoxAnswerer boxes;
    window_->bars().action(QStringLiteral("actionExportCsv"))->trigger();
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(dialogs_->proposed, QDir::toNativeSeparators(Path(QStringLiteral("Untitled.csv"))));
    QCOMPARE(dialogs_->saveFilter, LoadText(TextId::ChirpFilter, exportLanguage) +
                                       QStringLiteral(";;") +
                                       LoadText(TextId::TableFilter, exportLanguage));
    // The grid was committed first: the file holds its channels.
    QCOMPARE(DecodeChannelTexts(ws_.image, 2, exportLanguage)[ColTx], QStringLiteral("145.00000"));
    const QString written = Path(QStringLiteral("list.csv"));
    const QByteArray bytes = ReadBytes(written);
    QCOMPARE(
        bytes,
        (table ? ChannelCsvText(ws_.image, exportLanguage) : ChirpCsvText(ws_.image)).toUtf8());
    const QStringList header = table ? ChannelCsvHeader(exportLanguage) : ChirpCsvHeader();
    QVERIFY(bytes.startsWith(FormatCsvRecord(header).toUtf8() + "\r\n"));

    startMainWindow(importLanguage);
    ImportView view;
    QVERIFY(Import(written, [&](QDialog* d) {
        view = Look(d);
        Click(Button(d, QDialogButtonBox::Ok));
    }));
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(view.heading, LoadText(TextId::EveryRowFits, importLanguage));
    QVERIFY(view.lines.isEmpty());
    QCOMPARE(view.appendEnabled, !table);
    std::map<int, ChannelTexts> expected = ExportedChannels(importLanguage);
    for (auto& [channel, texts] : expected)
        texts[ColChannel] = QString::number(channel);
    QCOMPARE(GridChannels(), expected);
}

// A list of CHIRP's own cannot say BCL, VOX, Beat Shift or Option: over a programmed channel
// that uses them, the report names what goes back to the new channel's value.
void TestCsvCommands::chirpListSaysWhatItResets_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("line");
    QTest::newRow("English") << int(English)
                             << "line 2, location 50, channel 50: changed: BCL, VOX, Beat "
                                "Shift, OPTION set to the new-channel value: the list has no "
                                "column for it";
    QTest::newRow("Chinese") << int(Chinese)
                             << QString::fromUtf8(
                                    "第 2 行，位置 50，信道 50：已更改：繁忙锁定、声控、拍频偏移、"
                                    "可选已设为新信道的值：列表中没有对应的列");
}

void TestCsvCommands::chirpListSaysWhatItResets() {
    QFETCH(int, language);
    QFETCH(QString, line);
    startMainWindow(language);
    const ChannelTexts before = ExportedChannels(language)[50];
    Model().setTexts(50, before);
    WriteFile(Path(QStringLiteral("list.csv")),
              "Location,Name,Frequency\r\n50,EXTRA,150.000000\r\n");
    ImportView view;
    QVERIFY(Import(Path(QStringLiteral("list.csv")), [&](QDialog* d) {
        view = Look(d);
        Click(Button(d, QDialogButtonBox::Cancel));
    }));
    QCOMPARE(view.heading, LoadText(TextId::NotAsItStands, language));
    QCOMPARE(view.lines, QStringList{line});
    QCOMPARE(Model().texts(50)[ColBcl], before[ColBcl]);
}

void TestCsvCommands::exportProposesTheDataFileName_data() {
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("untitled") << "Untitled.dat"
                              << "Untitled.csv";
    QTest::newRow("dots in the name") << "radio.v2.dat"
                                      << "radio.v2.csv";
    QTest::newRow("in a folder") << QDir::rootPath() + "home/radio/fleet.dat"
                                 << QDir::rootPath() + "home/radio/fleet.csv";
}

void TestCsvCommands::exportProposesTheDataFileName() {
    QFETCH(QString, dataFile);
    QFETCH(QString, proposed);
    startMainWindow();
    ws_.state.dataFilePath = dataFile;
    MessageBoxAnswerer boxes;
    // An empty answer is a cancelled question: nothing is written.
    window_->bars().action(QStringLiteral("actionExportCsv"))->trigger();
    // A name without a folder goes into the folder of the last CSV file.
    QCOMPARE(dialogs_->proposed,
             QDir::toNativeSeparators(QDir::isAbsolutePath(proposed) ? proposed : Path(proposed)));
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
}

void TestCsvCommands::exportFailureIsReported_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("filterIndex");
    QTest::newRow("chirp, english") << int(English) << 0;
    QTest::newRow("table, chinese") << int(Chinese) << 1;
}

void TestCsvCommands::exportFailureIsReported() {
    QFETCH(int, language);
    QFETCH(int, filterIndex);
    startMainWindow(language);
    Model().setTexts(1, Channel("145.50000", "CALL", language));
    const QString path = Path(QStringLiteral("no-such-folder/list.csv"));
    dialogs_->saveAnswer = path;
    dialogs_->chosenFilterIndex = filterIndex;
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    window_->bars().action(QStringLiteral("actionExportCsv"))->trigger();

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    const QString prefix = LoadText(TextId::CannotWrite, language).arg(QString());
    QVERIFY(boxes.last().text.startsWith(prefix));
    QVERIFY(boxes.last().text.size() > prefix.size());
    QVERIFY(!QFileInfo::exists(path));
}

void TestCsvCommands::saveQuestionReportsTheChosenFilter() {
    const QString filters = CsvExportFilters(English);
    const QString table = LoadText(TextId::TableFilter, English);
    QStringList offered;
    QString proposedName;
    FileDialogAnswerer answer([&](QFileDialog* files) {
        offered = files->nameFilters();
        proposedName = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        files->setDirectory(dir_->path());
        files->selectNameFilter(table);
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("channels"));
    });
    StandardFileDialogs dialogs;
    QString chosen;
    const QString path = dialogs.getSaveFileNameAndFilter(
        nullptr, QString(), QStringLiteral("radio.csv"), filters, chosen);
    QCOMPARE(answer.answered, 1);
    QCOMPARE(offered, filters.split(QStringLiteral(";;")));
    QCOMPARE(proposedName, QStringLiteral("radio.csv"));
    QCOMPARE(chosen, table);
    // The dialog adds the extension of the CSV filters itself.
    QCOMPARE(QFileInfo(path).absoluteFilePath(),
             QFileInfo(Path(QStringLiteral("channels.csv"))).absoluteFilePath());
}

void TestCsvCommands::seamWithoutFilterChoiceOffersTheFirst() {
    PlainDialogs dialogs;
    QString chosen;
    const QString answer = dialogs.getSaveFileNameAndFilter(
        nullptr, QString(), QStringLiteral("radio.csv"), CsvExportFilters(Chinese), chosen);
    QCOMPARE(answer, CsvExportFilters(Chinese));
    QCOMPARE(chosen, LoadText(TextId::ChirpFilter, Chinese));
}

// ---------------------------------------------------------------------------------------------

void TestCsvCommands::dialogFitsItsTexts_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("english") << int(English);
    QTest::newRow("chinese") << int(Chinese);
}

void TestCsvCommands::dialogFitsItsTexts() {
    QFETCH(int, language);
    startMainWindow(language);
    Model().setTexts(26, Channel("145.50000", "OLD", language));
    QPixmap shot;
    QSize size;
    QStringList clipped;
    bool inScreen = false;
    int visibleRows = 0;
    QVERIFY(Import(Fixture(QStringLiteral("generic.csv")), [&](QDialog* d) {
        shot = d->grab();
        size = d->size();
        inScreen = d->screen()->availableGeometry().contains(d->frameGeometry());
        for (QWidget* widget : d->findChildren<QWidget*>()) {
            const bool showsText = qobject_cast<QAbstractButton*>(widget) ||
                                   qobject_cast<QLabel*>(widget) || qobject_cast<QSpinBox*>(widget);
            if (!showsText || !widget->isVisible())
                continue;
            const QRect inDialog(widget->mapTo(d, QPoint(0, 0)), widget->size());
            if (widget->width() < widget->sizeHint().width() ||
                widget->height() < widget->minimumSizeHint().height() ||
                !d->rect().contains(inDialog))
                clipped.append(widget->objectName() + u' ' + widget->metaObject()->className());
        }
        const QListWidget* list = ReportList(d);
        visibleRows = list->viewport()->height() / list->sizeHintForRow(0);
        Click(Button(d, QDialogButtonBox::Cancel));
    }));
    QCOMPARE(shot.deviceIndependentSize().toSize(), size);
    QVERIFY(inScreen);
    QCOMPARE(clipped, QStringList());
    QVERIFY2(visibleRows >= 10, qPrintable(QString::number(visibleRows)));
}

QTEST_MAIN(TestCsvCommands)
#include "tst_csvcommands.moc"
