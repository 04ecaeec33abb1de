#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "radiosettings.h"
#include "simradio.h"

#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "comm/clonedialog.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "settings/optionalfeatures.h"
#include "settings/optionswindow.h"
#include "shell/comparewindow.h"
#include "storage/configcomparison.h"
#include "storage/datafile.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

namespace {

constexpr int Slot = 1;
constexpr int FieldCount = GridColumnCount - ColRx;

ChannelRecord Channel(qint64 rxTenHz, const char* name) {
    ChannelRecord record = NewChannelRecord(rxTenHz);
    record.name = QLatin1String(name);
    return record;
}

// Channels 1-4 programmed, the optional features of a new radio.
RadioImage Edited() {
    RadioImage image;
    InitImage(image);
    EncodeChannel(image, 1, Channel(14500000, "ONE"));
    EncodeChannel(image, 2, Channel(14512500, "TWO"));
    EncodeChannel(image, 3, Channel(14525000, "THREE"));
    EncodeChannel(image, 4, Channel(14537500, "FOUR"));
    return image;
}

// The same with channel 2 on low power, channel 3 cleared, channel 6 added and the beep off.
RadioImage Other() {
    RadioImage image = Edited();
    ChannelRecord two = DecodeChannel(image, 2);
    two.txPower = 0;
    EncodeChannel(image, 2, two);
    EncodeChannel(image, 3, ChannelRecord());
    EncodeChannel(image, 6, Channel(44600625, "PMR1"));
    FeatureSelections features = ReadFeatureSelections(image);
    features[Beep] = 0;
    StoreFeatureSelections(image, features);
    return image;
}

// The channel numbers a list shows, top to bottom.
QStringList ListedChannels(const QAbstractItemModel& model) {
    QStringList channels;
    for (int row = 0; row < model.rowCount(); ++row)
        channels.append(model.index(row, 0).data().toString());
    return channels;
}

// The columns of a row whose cells are marked.
QList<int> MarkedColumns(const QAbstractItemModel& model, int row) {
    QList<int> columns;
    for (int column = 0; column < model.columnCount(); ++column)
        if (model.index(row, column).data(CompareWindow::MarkedRole).toBool())
            columns.append(column);
    return columns;
}

QList<int> Range(int first, int last) {
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values.append(v);
    return values;
}

QList<int> BothSides(int column) {
    return {column, column + FieldCount};
}

// The settings a test with the radio changes, given back when it ends however it ends.
struct RadioSettingsRestorer {
    ~RadioSettingsRestorer() {
        SetPortPin(Slot, QString());
        SetBackupFolder(QString());
    }
};

} // namespace

class TestCompareWindow : public FirstRunSuite {
    Q_OBJECT
private slots:
    void fileWithKnownDifferences();
    void sameFileSaysSo();
    void fileThatIsNoDataFile();
    void copyToGridAndUndo();
    void followsTheGrid();
    void followsTheOptionalFeatures();
    void chineseTexts();
    void savesTheListAsCsv();
    void printsBothLists();
    void radioLeavesTheWorkspaceAlone();
    void cancelledRadioReadOpensNothing();

private:
    ChannelTableModel& Model() const { return *window_->channelWindow().model(); }
    // Opens the edited configuration from a file, then compares it with a file of the other.
    CompareWindow* CompareWithFile(const RadioImage& edited, const RadioImage& other);
    CompareWindow* ActiveCompareWindow() const {
        return qobject_cast<CompareWindow*>(window_->mdiArea().activeSubWindow());
    }
    void ClickRow(QTableView& view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QTableView& View(CompareWindow& compare, const char* name) {
        return *compare.findChild<QTableView*>(QLatin1String(name));
    }
    static QPushButton& Button(CompareWindow& compare, const char* name) {
        return *compare.findChild<QPushButton*>(QLatin1String(name));
    }
    static QString Label(CompareWindow& compare, const char* name) {
        return compare.findChild<QLabel*>(QLatin1String(name))->text();
    }
};

CompareWindow* TestCompareWindow::CompareWithFile(const RadioImage& edited,
                                                  const RadioImage& other) {
    if (!WriteDataFile(Path(QStringLiteral("edited.dat")), edited).ok ||
        !WriteDataFile(Path(QStringLiteral("other.dat")), other).ok)
        return nullptr;
    dialogs_->openAnswer = Path(QStringLiteral("edited.dat"));
    trigger("actionOpen");
    dialogs_->openAnswer = Path(QStringLiteral("other.dat"));
    trigger("actionCompareWithFile");
    return ActiveCompareWindow();
}

void TestCompareWindow::ClickRow(QTableView& view, int row, Qt::KeyboardModifiers modifiers) {
    const QModelIndex index = view.model()->index(row, 0);
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
}

// The channels that differ, side by side, each differing cell marked on both sides and no
// other; then the one optional feature.
void TestCompareWindow::fileWithKnownDifferences() {
    startMainWindow();
    MessageBoxAnswerer boxes;
    CompareWindow* compare = CompareWithFile(Edited(), Other());
    QVERIFY(compare);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(compare->windowTitle(), QStringLiteral("Compare With other.dat"));
    QCOMPARE(Label(*compare, "summaryLabel"),
             QStringLiteral("Channels that differ: 3. Optional features that differ: 1."));
    QCOMPARE(Label(*compare, "editedSideLabel"), QStringLiteral("Being edited: edited.dat"));
    QCOMPARE(Label(*compare, "otherSideLabel"), QStringLiteral("other.dat"));

    QTableView& edited = View(*compare, "editedChannelsView");
    QTableView& other = View(*compare, "otherChannelsView");
    const QAbstractItemModel& channels = *edited.model();
    QCOMPARE(other.model(), &channels);
    QCOMPARE(ListedChannels(channels), QStringList({"2", "3", "6"}));
    QCOMPARE(MarkedColumns(channels, 0), BothSides(ColPower));
    QCOMPARE(MarkedColumns(channels, 1), Range(1, 2 * FieldCount));
    QCOMPARE(MarkedColumns(channels, 2), Range(1, 2 * FieldCount));
    QCOMPARE(channels.index(0, ColPower).data().toString(), QStringLiteral("High"));
    QCOMPARE(channels.index(0, ColPower + FieldCount).data().toString(), QStringLiteral("Low"));
    QCOMPARE(channels.index(1, ColName).data().toString(), QStringLiteral("THREE"));
    QCOMPARE(channels.index(1, ColRx + FieldCount).data().toString(), QString());
    QCOMPARE(channels.index(2, ColRx + FieldCount).data().toString(), QStringLiteral("446.00625"));
    // Each side shows its own fields beside the channel number.
    for (int column = 1; column <= 2 * FieldCount; ++column) {
        QCOMPARE(edited.isColumnHidden(column), column > FieldCount);
        QCOMPARE(other.isColumnHidden(column), column <= FieldCount);
    }
    QCOMPARE(channels.headerData(ColTx + FieldCount, Qt::Horizontal).toString(),
             QStringLiteral("Tx Freq"));

    const QAbstractItemModel& features = *View(*compare, "featuresView").model();
    QCOMPARE(features.rowCount(), 1);
    QCOMPARE(features.index(0, 0).data().toString(), QStringLiteral("Beep"));
    QCOMPARE(features.index(0, 1).data().toString(), QStringLiteral("On"));
    QCOMPARE(features.index(0, 2).data().toString(), QStringLiteral("Off"));
    QCOMPARE(MarkedColumns(features, 0), QList<int>({1, 2}));

    // Nothing was written: the file stays the program's data, unchanged.
    QVERIFY(ws_.image == Edited());
    QVERIFY(!ws_.imageChanged());
}

void TestCompareWindow::sameFileSaysSo() {
    startMainWindow();
    CompareWindow* compare = CompareWithFile(Edited(), Edited());
    QVERIFY(compare);
    QCOMPARE(Label(*compare, "summaryLabel"),
             QStringLiteral("The two configurations are the same."));
    QCOMPARE(View(*compare, "editedChannelsView").model()->rowCount(), 0);
    QCOMPARE(View(*compare, "featuresView").model()->rowCount(), 0);
    QVERIFY(!Button(*compare, "copyToGridButton").isEnabled());
}

void TestCompareWindow::fileThatIsNoDataFile() {
    startMainWindow();
    QFile notes(Path(QStringLiteral("notes.dat")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    QVERIFY(notes.write("146.520 calling") > 0);
    notes.close();
    dialogs_->openAnswer = notes.fileName();
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    trigger("actionCompareWithFile");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Incorrect File Type."));
    QCOMPARE(dialogs_->openTitle, QStringLiteral("Compare With File"));
    QVERIFY(!ActiveCompareWindow());
}

// Copy to Grid takes the other side's channels 2 and 6 as one step; Undo gives the grid's back.
void TestCompareWindow::copyToGridAndUndo() {
    startMainWindow();
    CompareWindow* compare = CompareWithFile(Edited(), Other());
    QVERIFY(compare);
    const ChannelTexts two = Model().texts(2);
    const ChannelTexts six = Model().texts(6);
    QTableView& other = View(*compare, "otherChannelsView");
    QPushButton& copy = Button(*compare, "copyToGridButton");
    QVERIFY(!copy.isEnabled());
    ClickRow(other, 0);
    ClickRow(other, 2, Qt::ControlModifier);
    // One selection for both sides.
    QCOMPARE(View(*compare, "editedChannelsView").selectionModel()->selectedRows().size(), 2);
    QVERIFY(copy.isEnabled());
    QTest::mouseClick(&copy, Qt::LeftButton);

    QCOMPARE(Model().texts(2)[ColPower], QStringLiteral("Low"));
    QCOMPARE(Model().texts(2)[ColName], QStringLiteral("TWO"));
    QCOMPARE(Model().texts(6)[ColRx], QStringLiteral("446.00625"));
    QCOMPARE(Model().texts(6)[ColName], QStringLiteral("PMR1"));
    QCOMPARE(Model().texts(3)[ColRx], QStringLiteral("145.25000"));
    QCOMPARE(ListedChannels(*other.model()), QStringList{"3"});
    QCOMPARE(Model().undoStack()->count(), 1);
    QAction* undo = window_->bars().action(QStringLiteral("actionUndo"));
    QCOMPARE(undo->text(), QStringLiteral("&Undo Copy Channels 2-6 from the Comparison"));

    undo->trigger();
    QCOMPARE(Model().texts(2), two);
    QCOMPARE(Model().texts(6), six);
    QTRY_COMPARE(ListedChannels(*other.model()), QStringList({"2", "3", "6"}));
    // The image follows the grid only at its next commit.
    QVERIFY(ws_.image == Edited());
}

// A channel typed into the grid to match the other side drops out of the list.
void TestCompareWindow::followsTheGrid() {
    startMainWindow();
    CompareWindow* compare = CompareWithFile(Edited(), Other());
    QVERIFY(compare);
    Model().setTexts(3, ChannelTexts());
    QTRY_COMPARE(ListedChannels(*View(*compare, "editedChannelsView").model()),
                 QStringList({"2", "6"}));
}

// The beep set in the Optional Features window as the other side has it: back in the compare
// window, the feature no longer differs.
void TestCompareWindow::followsTheOptionalFeatures() {
    startMainWindow();
    CompareWindow* compare = CompareWithFile(Edited(), Other());
    QVERIFY(compare);
    trigger("actionOptionalFeatures");
    auto* options = window_->findChild<OptionsWindow*>(QStringLiteral("optionsWindow"));
    QVERIFY(options);
    options->findChild<QComboBox*>(QStringLiteral("featureList%1").arg(Beep))->setCurrentIndex(0);
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    window_->mdiArea().setActiveSubWindow(compare);
    QCOMPARE(View(*compare, "featuresView").model()->rowCount(), 0);
    QCOMPARE(ListedChannels(*View(*compare, "editedChannelsView").model()),
             QStringList({"2", "3", "6"}));
}

void TestCompareWindow::chineseTexts() {
    startMainWindow(Chinese);
    CompareWindow* compare = CompareWithFile(Edited(), Other());
    QVERIFY(compare);
    QCOMPARE(compare->windowTitle(), QString::fromUtf8("与 other.dat 比较"));
    QCOMPARE(Label(*compare, "summaryLabel"),
             QString::fromUtf8("不同的信道：3 个。不同的可选功能：1 项。"));
    QCOMPARE(Label(*compare, "editedSideLabel"), QString::fromUtf8("正在编辑：edited.dat"));
    QCOMPARE(Button(*compare, "copyToGridButton").text(), LoadText(TextId::CopyToGrid, Chinese));
    QCOMPARE(Button(*compare, "printButton").text(), QString::fromUtf8("打印(&P)…"));
    QCOMPARE(Button(*compare, "saveCsvButton").text(), QString::fromUtf8("另存为 CSV(&S)…"));
    QCOMPARE(Button(*compare, "closeButton").text(), QString::fromUtf8("退出(&C)"));
    const QAbstractItemModel& channels = *View(*compare, "editedChannelsView").model();
    QCOMPARE(channels.headerData(ColPower, Qt::Horizontal).toString(),
             QString::fromUtf8("发射功率"));
    QCOMPARE(channels.index(0, ColPower).data().toString(), QString::fromUtf8("高"));
    QCOMPARE(channels.index(0, ColPower + FieldCount).data().toString(), QString::fromUtf8("低"));
    const QAbstractItemModel& features = *View(*compare, "featuresView").model();
    QCOMPARE(features.headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("可选功能"));
    QCOMPARE(features.index(0, 0).data().toString(), QString::fromUtf8("哔音"));
    QCOMPARE(features.index(0, 2).data().toString(), QString::fromUtf8("关"));

    // Back in English, the open window follows.
    trigger("actionEnglish");
    QCOMPARE(compare->windowTitle(), QStringLiteral("Compare With other.dat"));
    QCOMPARE(channels.index(0, ColPower).data().toString(), QStringLiteral("High"));
    QCOMPARE(Button(*compare, "closeButton").text(), QStringLiteral("&Close"));
}

void TestCompareWindow::savesTheListAsCsv() {
    startMainWindow();
    CompareWindow* compare = CompareWithFile(Edited(), Other());
    QVERIFY(compare);
    const QString csv = Path(QStringLiteral("differences.csv"));
    dialogs_->saveAnswer = csv;
    MessageBoxAnswerer boxes;
    QTest::mouseClick(&Button(*compare, "saveCsvButton"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(dialogs_->saveTitle, QStringLiteral("Save Comparison as CSV"));
    QCOMPARE(dialogs_->saveFilter, QStringLiteral("CSV files (*.csv)"));
    QVERIFY2(dialogs_->proposed.endsWith(QStringLiteral("edited comparison.csv")),
             qPrintable(dialogs_->proposed));

    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QCOMPARE(text, ComparisonCsvText(CompareConfigurations(Edited(), Other()), English,
                                     QStringLiteral("Being edited: edited.dat"),
                                     QStringLiteral("other.dat")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("2,145.12500,145.12500,None,None,High,")),
             qPrintable(lines.at(2)));
    QVERIFY(lines.contains(QStringLiteral("Beep,On,Off")));
}

// Print asks where to print, then prints there.
void TestCompareWindow::printsBothLists() {
#ifdef Q_OS_WIN
    QSKIP("the print dialog of Windows is the system's own, which a test cannot answer");
#endif
    startMainWindow();
    CompareWindow* compare = CompareWithFile(Edited(), Other());
    QVERIFY(compare);
    const QString pdf = Path(QStringLiteral("compare.pdf"));
    QString dialogClass;
    ModalDialogDriver driver([&](QDialog* dialog) {
        dialogClass = QString::fromLatin1(dialog->metaObject()->className());
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print)
            return;
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        print->done(QDialog::Accepted);
    });
    MessageBoxAnswerer boxes;
    QTest::mouseClick(&Button(*compare, "printButton"), Qt::LeftButton);
    QCOMPARE(driver.driven(), 1);
    QCOMPARE(dialogClass, QStringLiteral("QPrintDialog"));
    QCOMPARE(boxes.count(), 0);
    QVERIFY(QFileInfo(pdf).size() > 0);
}

// Compare With Radio reads the radio at its own pace into a scratch image: the window lists
// the radio's differences, and the image, its shadow, the last read, the grid and the backups
// are as they were.
void TestCompareWindow::radioLeavesTheWorkspaceAlone() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    const RadioSettingsRestorer restorer;
    startMainWindow();
    QVERIFY(SetBackupFolder(Path(QStringLiteral("backups"))));
    QVERIFY(WriteDataFile(Path(QStringLiteral("radio.dat")), Other()).ok);
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--image"), Path(QStringLiteral("radio.dat"))}));
    QVERIFY(SetPortPin(Slot, sim.device()));
    ws_.state.portNumber = Slot;
    dialogs_->openAnswer = Path(QStringLiteral("edited.dat"));
    QVERIFY(WriteDataFile(dialogs_->openAnswer, Edited()).ok);
    trigger("actionOpen");
    const RadioImage image = ws_.image;
    const RadioImage shadow = ws_.shadow;
    QList<ChannelTexts> grid;
    for (int n = 1; n <= ChannelCount; ++n)
        grid.append(Model().texts(n));

    QString title;
    int result = -1;
    ModalDialogDriver driver([&](QDialog* dialog) {
        auto* clone = qobject_cast<CloneDialog*>(dialog);
        if (!clone)
            return;
        title = clone->windowTitle();
        QTest::mouseClick(clone->findChild<QPushButton*>(QStringLiteral("startButton")),
                          Qt::LeftButton);
        if (WaitUntilFinished(*clone))
            result = clone->result();
    });
    MessageBoxAnswerer boxes;
    trigger("actionCompareWithRadio");

    QCOMPARE(driver.driven(), 1);
    QCOMPARE(title, QStringLiteral("Read the radio to compare"));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(boxes.count(), 0);
    CompareWindow* compare = ActiveCompareWindow();
    QVERIFY(compare);
    QCOMPARE(compare->windowTitle(), QStringLiteral("Compare With Radio on COM1"));
    QCOMPARE(ListedChannels(*View(*compare, "editedChannelsView").model()),
             QStringList({"2", "3", "6"}));
    QCOMPARE(View(*compare, "featuresView").model()->rowCount(), 1);

    QVERIFY(ws_.image == image);
    QVERIFY(ws_.shadow == shadow);
    QVERIFY(!ws_.lastReadImage);
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(Model().texts(n), grid.at(n - 1));
    QVERIFY(QDir(Path(QStringLiteral("backups"))).entryList(QDir::Files).isEmpty());
}

void TestCompareWindow::cancelledRadioReadOpensNothing() {
    startMainWindow();
    const RadioImage image = ws_.image;
    ModalDialogDriver driver([](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                          Qt::LeftButton);
    });
    trigger("actionCompareWithRadio");
    QCOMPARE(driver.driven(), 1);
    QVERIFY(!ActiveCompareWindow());
    QVERIFY(ws_.image == image);
}

QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
