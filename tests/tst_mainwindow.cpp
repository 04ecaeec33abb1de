#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/radioimage.h"
#include "core/texts.h"
#include "core/tonetable.h"
#include "currenttemporarydir.h"
#include "defaultlocale.h"
#include "englishwords.h"
#include "fakefiledialogs.h"
#include "gridtyping.h"
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "shell/aboutdialog.h"
#include "shell/channelprinter.h"
#include "shell/filecommands.h"
#include "shell/filedialogs.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "shell/printcommands.h"
#include "shell/tableprinter.h"
#include "storage/datafile.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace kvm2;

namespace {

using test::FakeFileDialogs;
using test::MessageBoxAnswerer;
using test::SeenMessageBox;
using test::TypeNewChannel;
using test::TypePendingRx;

// Answers the dialogs other than message boxes (those are MessageBoxAnswerer's) that open
// while it lives: rejects them, or accepts them after the prepare step when told to.
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(std::function<void(QDialog*)> prepareAndAccept = {})
        : accept_(std::move(prepareAndAccept)) {
        connect(&timer_, &QTimer::timeout, this, &DialogAnswerer::Poll);
        timer_.start(10);
    }

    /// Class name and caption of every dialog answered, oldest first.
    QList<QPair<QString, QString>> seen;

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox*>(dialog) || dialog == answered_)
            return;
        answered_ = dialog;
        seen.append(
            {QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle()});
        if (accept_) {
            accept_(dialog);
            dialog->accept();
        } else {
            dialog->reject();
        }
    }

    std::function<void(QDialog*)> accept_;
    QPointer<QDialog> answered_;
    QTimer timer_;
};

QString ReadSetting(const QString& name) {
    return ReadRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name);
}

// The grid texts of a new simplex channel as the channel window gives it.
ChannelTexts NewChannel(const QString& rx, const QString& name, int language) {
    ChannelTexts t;
    t[ColRx] = rx;
    t[ColTx] = rx;
    t[ColDec] = ToneText(Tone::None, language);
    t[ColEnc] = ToneText(Tone::None, language);
    t[ColPower] = ChannelWords::power(2, language);
    t[ColWide] = ChannelWords::wide(true, language);
    t[ColScan] = ChannelWords::yesNo(true, language);
    t[ColBeatShift] = ChannelWords::beatShift(0, language);
    t[ColBcl] = ChannelWords::onOff(false, language);
    t[ColVox] = ChannelWords::onOff(false, language);
    t[ColOption] = ChannelWords::option(0, language);
    t[ColName] = name;
    return t;
}

// Channels 1-n programmed in an image, 145.000 MHz upwards in 12.5 kHz steps.
RadioImage ImageWithChannels(int n) {
    RadioImage image;
    InitImage(image);
    for (int c = 1; c <= n; ++c)
        EncodeChannelTexts(image, c,
                           NewChannel(FormatFrequency(14500000 + 1250 * (c - 1)), "CH", English),
                           English);
    return image;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

int PdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext(); it.next())
        ++pages;
    return pages;
}

} // namespace

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestMainWindow : public kvm2::test::FirstRunSuite {
    Q_OBJECT

private slots:
    void startsLikeAFreshProgram();
    void bandsAndTools_data();
    void bandsAndTools();
    void captionsInBothLanguages_data();
    void captionsInBothLanguages();
    void shortcuts_data();
    void shortcuts();

    void dispatchClosesEditorAndCommitsByRule_data();
    void dispatchClosesEditorAndCommitsByRule();
    void dispatchOpensItsWindow_data();
    void dispatchOpensItsWindow();
    void cloneDirection_data();
    void cloneDirection();

    void newCommand_data();
    void newCommand();
    void titleMarksUnsavedChanges();
    void saveOpenRoundTrip();
    void saveWritesTheCurrentFile();
    void saveAsCancelledChangesNothing();
    void saveDialogAddsTheSuffix_data();
    void saveDialogAddsTheSuffix();
    void writeErrorIsReported();
    void openRefusesIncorrectFileType_data();
    void openRefusesIncorrectFileType();
    void openFailsSilently_data();
    void openFailsSilently();
    void openAsksAboutChanges_data();
    void openAsksAboutChanges();
    void exitAsksAboutChanges_data();
    void exitAsksAboutChanges();
    void settingsSurviveARestart();
    void firstStartsFollowTheSystemLanguage_data();
    void firstStartsFollowTheSystemLanguage();

    void languageSwitchOverAnOpenGrid();
    void toolkitTextsFollowTheLanguage_data();
    void toolkitTextsFollowTheLanguage();
    void channelWindowToggle();
    void hiddenItemGesture_data();
    void hiddenItemGesture();
    void statusBarSaysWhatACellTakes();
    void statusBarPanels();

    void aboutWindow_data();
    void aboutWindow();
    void dialogsAreWideEnoughForTheirTitles_data();
    void dialogsAreWideEnoughForTheirTitles();

    void printsProgrammedChannels_data();
    void printsProgrammedChannels();
    void printPaginatesWithoutLosingRows();
    void printContinuesWithTheNextTable();
    void printsToPdf();
    void printThatFailsIsReported_data();
    void printThatFailsIsReported();

private:
    QTableView& Grid() { return *window_->channelWindow().grid(); }
    ChannelTableModel& Model() { return *window_->channelWindow().model(); }
    QLineEdit* TextEditor() {
        return window_->channelWindow().findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    }
    QAction* Tool(const char* name) { return window_->bars().action(QLatin1String(name)); }
};

// ---------------------------------------------------------------------------------------------

void TestMainWindow::startsLikeAFreshProgram() {
    MainWindow& w = startMainWindow();
    QCOMPARE(w.windowTitle(), QStringLiteral("KV-M2[100 - 550 MHz]{ FileName: Untitled.dat]"));
    QCOMPARE(ws_.state.dataFilePath, QStringLiteral("Untitled.dat"));
    QCOMPARE(ws_.state.modelIndex, quint8(4));
    QCOMPARE(ws_.state.languageIndex, quint8(0));
    QVERIFY(!ws_.imageChanged());
    RadioImage fresh;
    InitImage(fresh);
    QVERIFY(ws_.image == fresh);

    QVERIFY(w.mdiArea().subWindowList().contains(&w.channelWindow()));
    QVERIFY(w.channelWindow().isVisible());
    QVERIFY(Tool("actionChannelWindow")->isChecked());
    QVERIFY(!Tool("actionTestMode")->isVisible());
    QVERIFY(!Tool("testModeSeparator")->isVisible());
    QVERIFY(Tool("actionEnglish")->isChecked());
    QVERIFY(!Tool("actionChinese")->isChecked());
    QCOMPARE(Model().text(1, ColRx), QString());

    const int screenHeight = w.screen()->geometry().height();
    QCOMPARE(w.height(), screenHeight * 3 / 4);
    QCOMPARE(w.width(), std::min(w.height() * 3 / 2, w.screen()->geometry().width()));
}

void TestMainWindow::bandsAndTools_data() {
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("tool");
    const QList<QPair<const char*, const char*>> rows = {
        {"Menu Bar", "menuFile"},
        {"Menu Bar", "menuProgram"},
        {"Menu Bar", "menuClone"},
        {"Menu Bar", "menuSetup"},
        {"Menu Bar", "menuWindow"},
        {"Menu Bar", "menuHelp"},
        {"menuFile", "actionNew"},
        {"menuFile", "actionOpen"},
        {"menuFile", "actionSave"},
        {"menuFile", "actionSaveAs"},
        {"menuFile", "actionCompareWithFile"},
        {"menuFile", "actionPrint"},
        {"menuFile", "actionPrintPreview"},
        {"menuFile", "actionExit"},
        {"menuProgram", "actionChannelWindow"},
        {"menuProgram", "actionOptionalFeatures"},
        {"menuProgram", "actionBatchEdit"},
        {"menuClone", "actionReadFromRadio"},
        {"menuClone", "actionWriteToRadio"},
        {"menuClone", "actionWriteToSeveral"},
        {"menuClone", "actionCompareWithRadio"},
        {"menuSetup", "actionTestMode"},
        {"menuSetup", "testModeSeparator"},
        {"menuSetup", "actionModel"},
        {"menuSetup", "actionCommunicationPort"},
        {"menuSetup", "menuLanguage"},
        {"menuLanguage", "actionEnglish"},
        {"menuLanguage", "actionChinese"},
        {"menuWindow", "actionCascade"},
        {"menuWindow", "actionTile"},
        {"menuWindow", "actionNextWindow"},
        {"menuWindow", "actionPreviousWindow"},
        {"menuHelp", "actionAbout"},
        {"mainToolBar", "actionNew"},
        {"mainToolBar", "actionOpen"},
        {"mainToolBar", "actionSave"},
        {"mainToolBar", "actionPrint"},
        {"mainToolBar", "actionReadFromRadio"},
        {"mainToolBar", "actionWriteToRadio"},
        {"mainToolBar", "actionAbout"},
    };
    for (const auto& [band, tool] : rows)
        QTest::addRow("%s/%s", band, tool)
            << QString::fromLatin1(band) << QString::fromLatin1(tool);
}

void TestMainWindow::bandsAndTools() {
    QFETCH(QString, band);
    QFETCH(QString, tool);
    MainWindow& w = startMainWindow();
    QList<QAction*> bandActions;
    if (band == QLatin1String("Menu Bar"))
        bandActions = w.menuBar()->actions();
    else if (band == QLatin1String("mainToolBar"))
        bandActions = w.findChild<QToolBar*>(band)->actions();
    else
        bandActions = w.findChild<QMenu*>(band)->actions();

    // A band is a menu; a tool is one action, the same in its menu and on the toolbar.
    auto* menu = w.findChild<QMenu*>(tool);
    QAction* action = menu ? menu->menuAction() : w.findChild<QAction*>(tool);
    QVERIFY2(action, qPrintable(tool));
    QVERIFY(bandActions.contains(action));
    QCOMPARE(w.findChildren<QAction*>(tool).size(), menu ? 0 : 1);
}

void TestMainWindow::captionsInBothLanguages_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("english") << int(English);
    QTest::newRow("chinese") << int(Chinese);
}

void TestMainWindow::captionsInBothLanguages() {
    QFETCH(int, language);
    MainWindow& w = startMainWindow();
    Tool(language == Chinese ? "actionChinese" : "actionEnglish")->trigger();

    struct Caption {
        const char* name;
        TextId caption;
        TextId tip;
    };
    const Caption tools[] = {
        {"actionNew", TextId::MenuNew, TextId::TipNew},
        {"actionOpen", TextId::MenuOpen, TextId::TipOpen},
        {"actionSave", TextId::MenuSave, TextId::TipSave},
        {"actionSaveAs", TextId::MenuSaveAs, TextId::NoText},
        {"actionCompareWithFile", TextId::MenuCompareWithFile, TextId::NoText},
        {"actionPrint", TextId::MenuPrint, TextId::TipPrint},
        {"actionPrintPreview", TextId::MenuPrintPreview, TextId::NoText},
        {"actionExit", TextId::MenuExit, TextId::NoText},
        {"actionChannelWindow", TextId::MenuChannelInformation, TextId::NoText},
        {"actionOptionalFeatures", TextId::MenuOptionalFeatures, TextId::NoText},
        {"actionBatchEdit", TextId::MenuBatchEdit, TextId::NoText},
        {"actionReadFromRadio", TextId::MenuReadFromRadio, TextId::Read},
        {"actionWriteToRadio", TextId::MenuWriteToRadio, TextId::Write},
        {"actionWriteToSeveral", TextId::MenuWriteToSeveral, TextId::NoText},
        {"actionCompareWithRadio", TextId::MenuCompareWithRadio, TextId::NoText},
        {"actionTestMode", TextId::MenuTestMode, TextId::NoText},
        {"actionModel", TextId::MenuModel, TextId::NoText},
        {"actionCommunicationPort", TextId::MenuCommunicationPort, TextId::NoText},
        {"actionCascade", TextId::MenuCascade, TextId::NoText},
        {"actionTile", TextId::MenuTile, TextId::NoText},
        {"actionNextWindow", TextId::MenuNextWindow, TextId::NoText},
        {"actionPreviousWindow", TextId::MenuPreviousWindow, TextId::NoText},
        {"actionAbout", TextId::MenuAbout, TextId::About},
    };
    for (const Caption& c : tools) {
        QAction* action = Tool(c.name);
        QCOMPARE(action->text(), LoadText(c.caption, language));
        if (c.tip != TextId::NoText)
            QCOMPARE(action->toolTip(), LoadText(c.tip, language));
    }
    const Caption bands[] = {{"menuFile", TextId::MenuFile, TextId::NoText},
                             {"menuProgram", TextId::MenuProgram, TextId::NoText},
                             {"menuClone", TextId::MenuClone, TextId::NoText},
                             {"menuSetup", TextId::MenuSetup, TextId::NoText},
                             {"menuWindow", TextId::MenuWindow, TextId::NoText},
                             {"menuHelp", TextId::MenuHelp, TextId::NoText},
                             {"menuLanguage", TextId::MenuLanguage, TextId::NoText}};
    for (const Caption& c : bands)
        QCOMPARE(w.findChild<QMenu*>(QLatin1String(c.name))->title(),
                 LoadText(c.caption, language));
    QCOMPARE(Tool("actionEnglish")->isChecked(), language == English);
    QCOMPARE(Tool("actionChinese")->isChecked(), language == Chinese);
    // Each language goes by its own name in either language.
    QCOMPARE(Tool("actionEnglish")->text(), QStringLiteral("English"));
    QCOMPARE(Tool("actionChinese")->text(), QStringLiteral("中文"));
}

void TestMainWindow::shortcuts_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("new") << "actionNew" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("open") << "actionOpen" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("save") << "actionSave" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("save as") << "actionSaveAs" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("print") << "actionPrint" << QKeySequence(Qt::CTRL | Qt::Key_P);
    QTest::newRow("exit") << "actionExit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    // The write only opens its dialog, which asks before anything is sent.
    QTest::newRow("read") << "actionReadFromRadio" << QKeySequence(Qt::CTRL | Qt::Key_R);
    QTest::newRow("write") << "actionWriteToRadio" << QKeySequence(Qt::CTRL | Qt::Key_W);
    QTest::newRow("next window") << "actionNextWindow" << QKeySequence(Qt::CTRL | Qt::Key_Tab);
    QTest::newRow("previous window")
        << "actionPreviousWindow" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
}

void TestMainWindow::shortcuts() {
    QFETCH(QString, tool);
    QFETCH(QKeySequence, keys);
    startMainWindow();
    QCOMPARE(window_->bars().action(tool)->shortcut(), keys);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

void TestMainWindow::dispatchClosesEditorAndCommitsByRule_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("commits");
    // Tools that open no window of their own, so nothing else takes the focus or commits; the
    // radio dialogs are closed at once, and the channel window does not commit for the read
    // and the test mode when they take the activation.
    QTest::newRow("actionSave") << "actionSave" << true;
    QTest::newRow("actionSaveAs") << "actionSaveAs" << true;
    QTest::newRow("actionReadFromRadio") << "actionReadFromRadio" << false;
    QTest::newRow("actionWriteToRadio") << "actionWriteToRadio" << true;
    QTest::newRow("actionWriteToSeveral") << "actionWriteToSeveral" << true;
    QTest::newRow("actionChinese") << "actionChinese" << true;
    QTest::newRow("actionEnglish") << "actionEnglish" << true;
    QTest::newRow("actionCommunicationPort") << "actionCommunicationPort" << true;
    // The batch window takes the activation, and the channel window commits when it loses it.
    QTest::newRow("actionBatchEdit") << "actionBatchEdit" << true;
    // The optional-features window takes the activation, and the channel window commits when
    // it loses it.
    QTest::newRow("actionOptionalFeatures") << "actionOptionalFeatures" << true;
    QTest::newRow("actionTestMode") << "actionTestMode" << false;
    // Arranging the windows and going between them leave the image as it is.
    QTest::newRow("actionCascade") << "actionCascade" << false;
    QTest::newRow("actionTile") << "actionTile" << false;
    QTest::newRow("actionNextWindow") << "actionNextWindow" << false;
    QTest::newRow("actionPreviousWindow") << "actionPreviousWindow" << false;
    // A comparison looks at the grid as it stands: the file question is cancelled, the read's
    // dialog closed.
    QTest::newRow("actionCompareWithFile") << "actionCompareWithFile" << false;
    QTest::newRow("actionCompareWithRadio") << "actionCompareWithRadio" << false;
}

void TestMainWindow::dispatchClosesEditorAndCommitsByRule() {
    QFETCH(QString, tool);
    QFETCH(bool, commits);
    startMainWindow();
    QVERIFY(TypePendingRx(window_->channelWindow(), 1, QStringLiteral("146.5")));
    QVERIFY(!ws_.imageChanged());

    DialogAnswerer dialogs;
    window_->bars().action(tool)->trigger();

    QVERIFY(!TextEditor()->isVisible());
    QCOMPARE(Model().text(1, ColRx), QStringLiteral("146.50000"));
    QCOMPARE(ws_.imageChanged(), commits);
    const ChannelRecord stored = DecodeChannel(ws_.image, 1);
    QCOMPARE(stored.empty, !commits);
    if (commits)
        QCOMPARE(stored.rxFreq, 14650000);
}

void TestMainWindow::dispatchOpensItsWindow_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("actionNew") << "actionNew"
                               << "QMessageBox"
                               << "Alert!";
    // The pending edit makes the image differ from its shadow, so Open asks first.
    QTest::newRow("actionOpen") << "actionOpen"
                                << "QMessageBox"
                                << "KV-M2";
    QTest::newRow("actionPrint") << "actionPrint"
                                 << "QPrintDialog" << QString();
    QTest::newRow("actionPrintPreview") << "actionPrintPreview"
                                        << "QPrintPreviewDialog" << QString();
    QTest::newRow("actionModel") << "actionModel"
                                 << "kvm2::ModelDialog"
                                 << "Model Information";
    QTest::newRow("actionAbout") << "actionAbout"
                                 << "kvm2::AboutDialog"
                                 << "About KV-M2";
    QTest::newRow("actionWriteToSeveral") << "actionWriteToSeveral"
                                          << "kvm2::BatchWriteWindow"
                                          << "Write to Several Radios";
    QTest::newRow("actionExit") << "actionExit"
                                << "QMessageBox"
                                << "KV-M2";
}

void TestMainWindow::dispatchOpensItsWindow() {
    QFETCH(QString, tool);
    QFETCH(QString, window);
    QFETCH(QString, title);
#ifdef Q_OS_WIN
    if (window == QLatin1String("QPrintDialog")) {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("the print dialog of Windows is the system's own, which a test cannot answer");
        // Without a printer the program says so instead.
        window = QStringLiteral("QMessageBox");
        title = QStringLiteral("KV-M2");
    }
#endif
    startMainWindow();
    QVERIFY(TypePendingRx(window_->channelWindow(), 1, QStringLiteral("146.5")));
    MessageBoxAnswerer boxes({QMessageBox::Cancel});
    DialogAnswerer dialogs;
    window_->bars().action(tool)->trigger();

    if (window == QLatin1String("QMessageBox")) {
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, title);
        QVERIFY(dialogs.seen.isEmpty());
    } else {
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen.first().first, window);
        if (!title.isEmpty())
            QCOMPARE(dialogs.seen.first().second, title);
    }
    QVERIFY(!TextEditor()->isVisible());
    QCOMPARE(Model().text(1, ColRx), QStringLiteral("146.50000"));
    // Every window here was cancelled: the program is still there.
    QVERIFY(window_->isVisible());
}

void TestMainWindow::cloneDirection_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("direction");
    QTest::newRow("read") << "actionReadFromRadio" << 1 << 0;
    QTest::newRow("write") << "actionWriteToRadio" << 0 << 1;
}

void TestMainWindow::cloneDirection() {
    QFETCH(QString, tool);
    QFETCH(int, before);
    QFETCH(int, direction);
    startMainWindow();
    ws_.state.cloneDirection = CloneDirection(before);
    DialogAnswerer dialogs;
    window_->bars().action(tool)->trigger();
    QCOMPARE(int(ws_.state.cloneDirection), direction);
}

// ---------------------------------------------------------------------------------------------
// File commands

void TestMainWindow::newCommand_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("cancel") << QMessageBox::Cancel << false;
    QTest::newRow("ok") << QMessageBox::Ok << true;
}

void TestMainWindow::newCommand() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, cleared);
    MainWindow& w = startMainWindow();
    const QString file = Path(QStringLiteral("three.dat"));
    QVERIFY(kvm2::WriteDataFile(file, ImageWithChannels(3)).ok);
    dialogs_->openAnswer = file;
    w.bars().action(QStringLiteral("actionOpen"))->trigger();
    QCOMPARE(Model().text(3, ColRx), QStringLiteral("145.02500"));
    const QString title = w.windowTitle();
    const RadioImage opened = ws_.image;

    MessageBoxAnswerer boxes({answer});
    w.bars().action(QStringLiteral("actionNew"))->trigger();

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    const SeenMessageBox& box = boxes.last();
    QCOMPARE(box.title, QStringLiteral("Alert!"));
    QCOMPARE(box.text, QStringLiteral("All data will be cleared."));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.defaultButton, QMessageBox::Cancel);

    RadioImage fresh;
    InitImage(fresh);
    QVERIFY(ws_.image == (cleared ? fresh : opened));
    QCOMPARE(Model().text(3, ColRx), cleared ? QString() : QStringLiteral("145.02500"));
    // The shadow copy stays: the image now differs from the file.
    QVERIFY(ws_.shadow == opened);
    QCOMPARE(ws_.imageChanged(), cleared);
    if (!cleared) {
        QCOMPARE(ws_.state.dataFilePath, QDir::toNativeSeparators(file));
        QCOMPARE(w.windowTitle(), title);
        return;
    }
    // The new data belong to no file: Save asks for a name instead of writing over the file.
    QCOMPARE(ws_.state.dataFilePath, UntitledFileName());
    QVERIFY(w.windowTitle().contains(UntitledFileName()));
    dialogs_->saveAnswer.clear();
    w.bars().action(QStringLiteral("actionSave"))->trigger();
    QCOMPARE(dialogs_->saveCalls, 1);
    QVERIFY(kvm2::LoadDataFile(file).image == opened);
    // Emptying the grid was one step: Undo brings the channels back.
    QCOMPARE(w.bars().action(QStringLiteral("actionUndo"))->text(),
             LoadText(TextId::UndoStep, English).arg(LoadText(TextId::TipNew, English)));
    w.bars().action(QStringLiteral("actionUndo"))->trigger();
    QCOMPARE(Model().text(3, ColRx), QStringLiteral("145.02500"));
}

// The title marks what Save would change in the file, uncommitted grid edits included.
void TestMainWindow::titleMarksUnsavedChanges() {
    MainWindow& w = startMainWindow();
    QVERIFY(!w.windowTitle().endsWith(QLatin1String(" *")));
    QVERIFY(TypeNewChannel(window_->channelWindow(), 1, QStringLiteral("145.50000")));
    QVERIFY(w.windowTitle().endsWith(QLatin1String(" *")));
    dialogs_->saveAnswer = Path(QStringLiteral("radio.dat"));
    w.bars().action(QStringLiteral("actionSave"))->trigger();
    QVERIFY2(!w.windowTitle().endsWith(QLatin1String(" *")), qPrintable(w.windowTitle()));
    w.bars().action(QStringLiteral("actionUndo"))->trigger();
    QVERIFY(w.windowTitle().endsWith(QLatin1String(" *")));
    w.bars().action(QStringLiteral("actionRedo"))->trigger();
    QVERIFY(!w.windowTitle().endsWith(QLatin1String(" *")));
}

void TestMainWindow::saveOpenRoundTrip() {
    MainWindow& w = startMainWindow();
    QVERIFY(TypeNewChannel(window_->channelWindow(), 1, QStringLiteral("145.0031")));
    Model().setTexts(2, NewChannel(QStringLiteral("433.12500"), QStringLiteral("AB1"), English));
    ChannelTexts third = NewChannel(QStringLiteral("146.52000"), QString(), English);
    third[ColDec] = third[ColEnc] = ToneText(Tone::FirstCtcss, English);
    third[ColPower] = ChannelWords::power(0, English);
    Model().setTexts(3, third);
    QList<ChannelTexts> typed;
    for (int c = 1; c <= 3; ++c)
        typed.append(Model().texts(c));
    QCOMPARE(typed[0][ColTx], QStringLiteral("145.00500"));

    const QString file = Path(QStringLiteral("radio.dat"));
    dialogs_->saveAnswer = file;
    w.bars().action(QStringLiteral("actionSave"))->trigger();
    QCOMPARE(dialogs_->saveCalls, 1);
    QCOMPARE(dialogs_->proposed, QDir::toNativeSeparators(Path(QStringLiteral("Untitled.dat"))));
    QCOMPARE(dialogs_->saveFilter, QStringLiteral("FPU Data Files (*.dat)"));
    QVERIFY(QFile::exists(file));
    QVERIFY(!ws_.imageChanged());
    const QString title =
        QStringLiteral("KV-M2[100 - 550 MHz]{ FileName: %1]").arg(QDir::toNativeSeparators(file));
    QCOMPARE(w.windowTitle(), title);

    {
        MessageBoxAnswerer boxes({QMessageBox::Ok});
        w.bars().action(QStringLiteral("actionNew"))->trigger();
        QCOMPARE(boxes.count(), 1);
    }
    QCOMPARE(Model().text(1, ColRx), QString());

    dialogs_->openAnswer = file;
    {
        // New made a change against the file, so Open asks first.
        MessageBoxAnswerer boxes({QMessageBox::No});
        w.bars().action(QStringLiteral("actionOpen"))->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.unexpected(), 0);
    }
    QCOMPARE(dialogs_->openFilter, QStringLiteral("FPU Data Files (*.dat)"));
    for (int c = 1; c <= 3; ++c)
        for (int col = 0; col < GridColumnCount; ++col)
            QCOMPARE(Model().text(c, col), typed[c - 1][col]);
    QCOMPARE(Model().text(4, ColRx), QString());
    QVERIFY(!ws_.imageChanged());
    QCOMPARE(ws_.state.dataFilePath, QDir::toNativeSeparators(file));
    QCOMPARE(w.windowTitle(), title);
}

void TestMainWindow::saveWritesTheCurrentFile() {
    MainWindow& w = startMainWindow();
    const QString file = Path(QStringLiteral("current.dat"));
    QVERIFY(kvm2::WriteDataFile(file, ImageWithChannels(1)).ok);
    dialogs_->openAnswer = file;
    w.bars().action(QStringLiteral("actionOpen"))->trigger();

    Model().setTexts(2, NewChannel(QStringLiteral("440.00000"), QString(), English));
    w.bars().action(QStringLiteral("actionSave"))->trigger();

    QCOMPARE(dialogs_->saveCalls, 0);
    QVERIFY(!ws_.imageChanged());
    const LoadResult saved = LoadDataFile(file);
    QCOMPARE(saved.status, LoadStatus::Ok);
    QVERIFY(saved.image == ws_.image);
    QVERIFY(!DecodeChannel(saved.image, 2).empty);
}

void TestMainWindow::saveAsCancelledChangesNothing() {
    MainWindow& w = startMainWindow();
    Model().setTexts(1, NewChannel(QStringLiteral("440.00000"), QString(), English));
    const QString title = w.windowTitle();
    MessageBoxAnswerer boxes;
    w.bars().action(QStringLiteral("actionSaveAs"))->trigger();
    QCOMPARE(dialogs_->saveCalls, 1);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(ws_.imageChanged());
    QCOMPARE(ws_.state.dataFilePath, QStringLiteral("Untitled.dat"));
    QCOMPARE(w.windowTitle(), title);
    QVERIFY(QDir(dir_->path()).isEmpty());
}

// The real save dialog, answered by typing a name.
void TestMainWindow::saveDialogAddsTheSuffix_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("overwriteAsked");
    QTest::newRow("no extension") << "plain"
                                  << "plain.dat" << false;
    QTest::newRow("own extension") << "plain.bin"
                                   << "plain.bin" << false;
    // The question is about the name with its suffix, the file that will be replaced.
    QTest::newRow("existing file with the suffix") << "taken"
                                                   << "taken.dat" << true;
}

void TestMainWindow::saveDialogAddsTheSuffix() {
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(bool, overwriteAsked);
    WriteFile(Path(QStringLiteral("taken.dat")), QByteArray("x"));
    QStringList filters;
    DialogAnswerer typeName([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        filters = files->nameFilters();
        files->setDirectory(dir_->path());
        // selectFile() leaves the name box alone while it has the focus; type into it.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
    });
    MessageBoxAnswerer boxes({QMessageBox::Yes});
    StandardFileDialogs dialogs;
    const QString answer = dialogs.getSaveFileName(
        nullptr, QString(), QStringLiteral("Untitled.dat"), FileCommands::dataFileFilter());
    QCOMPARE(typeName.seen.size(), 1);
    QCOMPARE(typeName.seen.first().first, QStringLiteral("QFileDialog"));
    QCOMPARE(filters, QStringList{FileCommands::dataFileFilter()});
    QCOMPARE(QFileInfo(answer).absoluteFilePath(), QFileInfo(Path(chosen)).absoluteFilePath());
    QCOMPARE(boxes.count(), overwriteAsked ? 1 : 0);
}

void TestMainWindow::writeErrorIsReported() {
    MainWindow& w = startMainWindow();
    Model().setTexts(1, NewChannel(QStringLiteral("440.00000"), QString(), English));
    const QString title = w.windowTitle();
    dialogs_->saveAnswer = Path(QStringLiteral("no-such-folder/radio.dat"));
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    w.bars().action(QStringLiteral("actionSaveAs"))->trigger();

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    const SeenMessageBox& box = boxes.last();
    QCOMPARE(box.title, QStringLiteral("KV-M2"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.text, kvm2::WriteDataFile(dialogs_->saveAnswer, ws_.image).errorText);
    QVERIFY(!box.text.isEmpty());
    // Neither the shadow copy nor the caption nor the file name follow a failed write: a later
    // Save asks again instead of going to the folder that is not there.
    QVERIFY(ws_.imageChanged());
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(ws_.state.dataFilePath, UntitledFileName());
}

void TestMainWindow::openRefusesIncorrectFileType_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("bytes");
    QByteArray wrongSignature = BuildPlainForm(ImageWithChannels(1));
    wrongSignature[0] = 'X';
    wrongSignature.append('\0'); // no compression pass
    QTest::newRow("english, not compressed data") << int(English) << QByteArray("hello world");
    QTest::newRow("chinese, not compressed data") << int(Chinese) << QByteArray("hello world");
    QTest::newRow("english, wrong signature") << int(English) << wrongSignature;
}

void TestMainWindow::openRefusesIncorrectFileType() {
    QFETCH(int, language);
    QFETCH(QByteArray, bytes);
    MainWindow& w = startMainWindow();
    w.bars()
        .action(QLatin1String(language == Chinese ? "actionChinese" : "actionEnglish"))
        ->trigger();
    const QString bad = Path(QStringLiteral("bad.dat"));
    WriteFile(bad, bytes);
    dialogs_->openAnswer = bad;
    const RadioImage before = ws_.image;
    const QString title = w.windowTitle();

    MessageBoxAnswerer boxes({QMessageBox::Ok});
    w.bars().action(QStringLiteral("actionOpen"))->trigger();

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    const SeenMessageBox& box = boxes.last();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, LoadText(TextId::IncorrectFileType, language));
    QVERIFY(ws_.image == before);
    QVERIFY(!ws_.imageChanged());
    QCOMPARE(ws_.state.dataFilePath, QStringLiteral("Untitled.dat"));
    QCOMPARE(w.windowTitle(), title);
}

void TestMainWindow::openFailsSilently_data() {
    QTest::addColumn<QString>("chosen");
    QTest::newRow("dialog cancelled") << QString();
    QTest::newRow("empty file") << "empty.dat";
    QTest::newRow("file vanished") << "missing.dat";
    QTest::newRow("a folder") << "folder.dat";
}

void TestMainWindow::openFailsSilently() {
    QFETCH(QString, chosen);
    MainWindow& w = startMainWindow();
    WriteFile(Path(QStringLiteral("empty.dat")), QByteArray());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.dat")));
    Model().setTexts(5, NewChannel(QStringLiteral("440.00000"), QString(), English));
    dialogs_->openAnswer = chosen.isEmpty() ? QString() : Path(chosen);
    const QString title = w.windowTitle();

    // The committed channel is a change: Open asks first, and No goes on.
    MessageBoxAnswerer boxes({QMessageBox::No});
    w.bars().action(QStringLiteral("actionOpen"))->trigger();
    const RadioImage after = ws_.image;

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(dialogs_->openCalls, 1);
    QCOMPARE(Model().text(5, ColRx), QStringLiteral("440.00000"));
    QVERIFY(!DecodeChannel(after, 5).empty);
    QVERIFY(ws_.imageChanged());
    QCOMPARE(ws_.state.dataFilePath, QStringLiteral("Untitled.dat"));
    QCOMPARE(w.windowTitle(), title);
}

// The answers to "File has been modified, save it now?" before opening another file.
void TestMainWindow::openAsksAboutChanges_data() {
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("saveAs");  // the Save As answer; empty cancels
    QTest::addColumn<bool>("saveDialog"); // Save As was asked
    QTest::addColumn<bool>("saved");      // the changed image reached a file
    QTest::addColumn<bool>("opened");     // the other file was opened

    QTest::newRow("yes, untitled: save as, then open")
        << false << QMessageBox::Yes << "mine.dat" << true << true << true;
    QTest::newRow("yes, untitled, save as cancelled: no open")
        << false << QMessageBox::Yes << "" << true << false << false;
    QTest::newRow("yes, untitled, write fails: no open")
        << false << QMessageBox::Yes << "no-such-folder/mine.dat" << true << false << false;
    QTest::newRow("yes, titled: written in place, then open")
        << true << QMessageBox::Yes << "" << false << true << true;
    QTest::newRow("no: open without saving")
        << false << QMessageBox::No << "" << false << false << true;
    QTest::newRow("cancel: nothing")
        << false << QMessageBox::Cancel << "" << false << false << false;
}

void TestMainWindow::openAsksAboutChanges() {
    QFETCH(bool, titled);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, saveDialog);
    QFETCH(bool, saved);
    QFETCH(bool, opened);
    MainWindow& w = startMainWindow();
    const QString other = Path(QStringLiteral("other.dat"));
    QVERIFY(kvm2::WriteDataFile(other, ImageWithChannels(7)).ok);
    const QString mine = titled ? Path(QStringLiteral("mine.dat")) : QString();
    if (titled) {
        QVERIFY(kvm2::WriteDataFile(mine, ImageWithChannels(1)).ok);
        dialogs_->openAnswer = mine;
        w.bars().action(QStringLiteral("actionOpen"))->trigger();
        dialogs_->openCalls = 0;
    }
    Model().setTexts(2, NewChannel(QStringLiteral("440.00000"), QString(), English));
    const QString saveTarget = saveAs.isEmpty() ? QString() : Path(saveAs);
    dialogs_->saveAnswer = saveTarget;
    dialogs_->openAnswer = other;

    // A failed write adds its warning after the question.
    const bool writeFails = saveAs.startsWith(QLatin1String("no-such-folder"));
    MessageBoxAnswerer boxes({answer, QMessageBox::Ok});
    w.bars().action(QStringLiteral("actionOpen"))->trigger();

    QCOMPARE(boxes.count(), writeFails ? 2 : 1);
    QCOMPARE(boxes.unexpected(), 0);
    const SeenMessageBox& question = boxes.seen().first();
    QCOMPARE(question.title, QStringLiteral("KV-M2"));
    QCOMPARE(question.text, QStringLiteral("File has been modified, save it now?"));
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(dialogs_->saveCalls, saveDialog ? 1 : 0);
    QCOMPARE(dialogs_->openCalls, opened ? 1 : 0);
    // The untitled name never lands in the working folder.
    QVERIFY(!QFile::exists(Path(QStringLiteral("Untitled.dat"))));

    const QString written = titled ? mine : saveTarget;
    if (saved) {
        const LoadResult file = LoadDataFile(written);
        QCOMPARE(file.status, LoadStatus::Ok);
        QVERIFY(!DecodeChannel(file.image, 2).empty);
    }
    if (opened) {
        QCOMPARE(Model().text(7, ColRx), QStringLiteral("145.07500"));
        QCOMPARE(ws_.state.dataFilePath, QDir::toNativeSeparators(other));
        QVERIFY(!ws_.imageChanged());
    } else {
        QCOMPARE(Model().text(2, ColRx), QStringLiteral("440.00000"));
        QCOMPARE(Model().text(7, ColRx), QString());
    }
}

// Closing the program with the menu or the close box, with and without changes.
// What is unsaved at exit: nothing, grid texts not yet in the image, or a cell editor still open.
enum ExitChange { NoChange, ChangedGrid, OpenEdit };

void TestMainWindow::exitAsksAboutChanges_data() {
    QTest::addColumn<bool>("viaMenu");
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("exits");

    QTest::newRow("menu, no changes: exits without asking")
        << true << int(NoChange) << false << QMessageBox::NoButton << "" << false << false << true;
    QTest::newRow("close box, no changes: exits without asking")
        << false << int(NoChange) << false << QMessageBox::NoButton << "" << false << false << true;
    QTest::newRow("menu, pending edit is committed and asked about")
        << true << int(OpenEdit) << false << QMessageBox::No << "" << true << false << true;
    QTest::newRow("close box, pending edit is committed and asked about")
        << false << int(OpenEdit) << false << QMessageBox::No << "" << true << false << true;
    QTest::newRow("yes, untitled: save as, exits")
        << true << int(ChangedGrid) << false << QMessageBox::Yes << "mine.dat" << true << true
        << true;
    QTest::newRow("yes, untitled, save as cancelled: stays")
        << true << int(ChangedGrid) << false << QMessageBox::Yes << "" << true << false << false;
    QTest::newRow("yes, write fails: stays")
        << false << int(ChangedGrid) << false << QMessageBox::Yes << "no-such-folder/x.dat" << true
        << false << false;
    QTest::newRow("yes, titled: written in place, exits")
        << true << int(ChangedGrid) << true << QMessageBox::Yes << "" << true << true << true;
    QTest::newRow("no: exits without saving")
        << true << int(ChangedGrid) << false << QMessageBox::No << "" << true << false << true;
    QTest::newRow("cancel: stays") << false << int(ChangedGrid) << false << QMessageBox::Cancel
                                   << "" << true << false << false;
}

void TestMainWindow::exitAsksAboutChanges() {
    QFETCH(bool, viaMenu);
    QFETCH(int, change);
    QFETCH(bool, titled);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    QFETCH(bool, exits);
    MainWindow& w = startMainWindow();
    const QString mine = Path(QStringLiteral("mine.dat"));
    if (titled) {
        QVERIFY(kvm2::WriteDataFile(mine, ImageWithChannels(1)).ok);
        dialogs_->openAnswer = mine;
        w.bars().action(QStringLiteral("actionOpen"))->trigger();
    }
    if (change == ChangedGrid)
        Model().setTexts(2, NewChannel(QStringLiteral("440.00000"), QString(), English));
    if (change == OpenEdit)
        QVERIFY(TypePendingRx(window_->channelWindow(), 2, QStringLiteral("440")));
    dialogs_->saveAnswer = saveAs.isEmpty() ? QString() : Path(saveAs);

    const bool writeFails = saveAs.startsWith(QLatin1String("no-such-folder"));
    MessageBoxAnswerer boxes({answer, QMessageBox::Ok});
    if (viaMenu)
        Tool("actionExit")->trigger();
    else
        w.close();

    QCOMPARE(boxes.count(), asked ? (writeFails ? 2 : 1) : 0);
    QCOMPARE(boxes.unexpected(), 0);
    if (asked) {
        const SeenMessageBox& question = boxes.seen().first();
        QCOMPARE(question.title, QStringLiteral("KV-M2"));
        QCOMPARE(question.text, QStringLiteral("File has been modified, save it now?"));
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    QCOMPARE(!w.isVisible(), exits);
    // The settings are stored on every real exit, and only then; the language only once the
    // user has chosen one, which this run has not.
    QCOMPARE(ReadSetting(QStringLiteral("Model")), exits ? QStringLiteral("255") : QString());
    QCOMPARE(ReadSetting(QStringLiteral("Language")), QString());
    if (saved) {
        const LoadResult file = LoadDataFile(titled ? mine : Path(saveAs));
        QCOMPARE(file.status, LoadStatus::Ok);
        QCOMPARE(DecodeChannel(file.image, 2).rxFreq, 44000000);
    }
    QVERIFY(!QFile::exists(Path(QStringLiteral("Untitled.dat"))));
}

void TestMainWindow::settingsSurviveARestart() {
    {
        MainWindow& w = startMainWindow();
        QCOMPARE(ws_.state.modelIndex, quint8(4));
        w.bars().action(QStringLiteral("actionChinese"))->trigger();
        // The fresh image's model byte is 0xFF.
        QCOMPARE(ws_.image.at(ImageAddress::ModelByte), quint8(0xFF));
        QVERIFY(w.close());
    }
    QCOMPARE(ReadSetting(QStringLiteral("Model")), QStringLiteral("255"));
    QCOMPARE(ReadSetting(QStringLiteral("language")), QStringLiteral("1"));

    MainWindow& next = startMainWindow();
    QCOMPARE(ws_.state.modelIndex, quint8(15));
    QCOMPARE(ws_.state.languageIndex, quint8(Chinese));
    QVERIFY(Tool("actionChinese")->isChecked());
    QVERIFY(!Tool("actionEnglish")->isChecked());
    QCOMPARE(Tool("actionNew")->text(), LoadText(TextId::MenuNew, Chinese));
    QCOMPARE(Model().headerData(ColRx, Qt::Horizontal).toString(),
             LoadText(TextId::RxFreq, Chinese));
    QVERIFY(next.close());
}

void TestMainWindow::firstStartsFollowTheSystemLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("chosen");
    QTest::newRow("zh_CN") << "zh_CN" << int(Chinese) << int(English);
    QTest::newRow("zh_TW") << "zh_TW" << int(Chinese) << int(English);
    QTest::newRow("en_US") << "en_US" << int(English) << int(Chinese);
    QTest::newRow("de_DE, which the program has not") << "de_DE" << int(English) << int(Chinese);
}

void TestMainWindow::firstStartsFollowTheSystemLanguage() {
    QFETCH(QString, locale);
    QFETCH(int, language);
    QFETCH(int, chosen);
    const test::DefaultLocale defaultLocale(locale);
    const char* chosenAction = chosen == Chinese ? "actionChinese" : "actionEnglish";

    // Exits without a choice store no language, so every start follows the system's.
    for (int start = 0; start < 2; ++start) {
        MainWindow& w = startMainWindow();
        QCOMPARE(int(ws_.state.languageIndex), language);
        QVERIFY(Tool(language == Chinese ? "actionChinese" : "actionEnglish")->isChecked());
        QCOMPARE(Tool("actionNew")->text(), LoadText(TextId::MenuNew, language));
        QCOMPARE(Model().headerData(ColRx, Qt::Horizontal).toString(),
                 LoadText(TextId::RxFreq, language));
        QVERIFY(w.close());
        QCOMPARE(ReadSetting(QStringLiteral("Language")), QString());
    }

    // The user's choice is stored and wins over the system's from then on.
    MainWindow& w = startMainWindow();
    trigger(chosenAction);
    QVERIFY(w.close());
    QCOMPARE(ReadSetting(QStringLiteral("Language")), QString::number(chosen));
    MainWindow& next = startMainWindow();
    QCOMPARE(int(ws_.state.languageIndex), chosen);
    QVERIFY(Tool(chosenAction)->isChecked());
    QCOMPARE(Tool("actionNew")->text(), LoadText(TextId::MenuNew, chosen));
    QVERIFY(next.close());
}

// ---------------------------------------------------------------------------------------------
// Language, windows, status bar

void TestMainWindow::languageSwitchOverAnOpenGrid() {
    MainWindow& w = startMainWindow();
    int relabels = 0;
    connect(&w, &MainWindow::languageChanged, this, [&] { ++relabels; });
    QVERIFY(TypeNewChannel(window_->channelWindow(), 1, QStringLiteral("145")));
    QVERIFY(TypePendingRx(window_->channelWindow(), 2, QStringLiteral("146")));

    Tool("actionChinese")->trigger();

    QCOMPARE(relabels, 1);
    QCOMPARE(ws_.state.languageIndex, quint8(Chinese));
    QVERIFY(Tool("actionChinese")->isChecked());
    QVERIFY(!Tool("actionEnglish")->isChecked());
    // Both channels, the pending one too, were committed before the words changed language.
    for (int c = 1; c <= 2; ++c) {
        const ChannelTexts expected = NewChannel(
            c == 1 ? QStringLiteral("145.00000") : QStringLiteral("146.00000"), QString(), Chinese);
        for (int col = ColRx; col < GridColumnCount; ++col)
            QCOMPARE(Model().text(c, col), expected[col]);
    }
    for (int col = 0; col < GridColumnCount; ++col)
        QCOMPARE(Model().headerData(col, Qt::Horizontal).toString(),
                 LoadText(GridHeaderTextIds[col], Chinese));
    QCOMPARE(w.channelWindow().windowTitle(), LoadText(TextId::ChannelWindowTitle, Chinese));
    QCOMPARE(Tool("actionOpen")->text(), LoadText(TextId::MenuOpen, Chinese));

    Tool("actionEnglish")->trigger();
    QCOMPARE(relabels, 2);
    QCOMPARE(Model().text(1, ColPower), QStringLiteral("High"));
    QCOMPARE(Model().headerData(ColRx, Qt::Horizontal).toString(), QStringLiteral("Rx Freq"));
    QVERIFY(Tool("actionEnglish")->isChecked());
    QVERIFY(!Tool("actionChinese")->isChecked());
}

void TestMainWindow::toolkitTextsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("english") << int(English) << "OK"
                             << "Cancel"
                             << "Yes"
                             << "No";
    QTest::newRow("chinese") << int(Chinese) << QStringLiteral("确定") << QStringLiteral("取消")
                             << QStringLiteral("是") << QStringLiteral("否");
}

void TestMainWindow::toolkitTextsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    // Switched there from the other language, so the switch is what brings the texts.
    startMainWindow(language == Chinese ? English : Chinese);
    Tool(language == Chinese ? "actionChinese" : "actionEnglish")->trigger();
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };

    MessageBoxAnswerer answer({QMessageBox::Cancel, QMessageBox::Cancel});
    Tool("actionNew")->trigger();
    QVERIFY(TypeNewChannel(window_->channelWindow(), 1, QStringLiteral("145")));
    Tool("actionOpen")->trigger();
    QCOMPARE(answer.count(), 2);
    QCOMPARE(answer.unexpected(), 0);
    const SeenMessageBox& alert = answer.seen().at(0);
    QCOMPARE(plain(alert.buttonTexts.value(QMessageBox::Ok)), ok);
    QCOMPARE(plain(alert.buttonTexts.value(QMessageBox::Cancel)), cancel);
    const SeenMessageBox& changes = answer.seen().at(1);
    QVERIFY(plain(changes.buttonTexts.value(QMessageBox::Yes)).startsWith(yes));
    QVERIFY(plain(changes.buttonTexts.value(QMessageBox::No)).startsWith(no));
    QCOMPARE(plain(changes.buttonTexts.value(QMessageBox::Cancel)), cancel);

    // The toolkit's own dialogs speak the language too.
    QFileDialog files(window_.get());
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto* buttons = files.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(plain(buttons->button(QDialogButtonBox::Cancel)->text()), cancel);
}

void TestMainWindow::channelWindowToggle() {
    MainWindow& w = startMainWindow();
    ChannelWindow& form = w.channelWindow();
    Model().setTexts(4, NewChannel(QStringLiteral("440.00000"), QString(), English));
    Grid().setCurrentIndex(Model().cell(4, ColTx));

    Tool("actionChannelWindow")->trigger();
    QVERIFY(form.isHidden());
    QVERIFY(!Tool("actionChannelWindow")->isChecked());

    Tool("actionChannelWindow")->trigger();
    QVERIFY(form.isVisible());
    QVERIFY(Tool("actionChannelWindow")->isChecked());
    QCOMPARE(Model().text(4, ColRx), QStringLiteral("440.00000"));
    QCOMPARE(Grid().currentIndex(), Model().cell(4, ColTx));

    // Closing the window only hides it, and the menu follows.
    form.close();
    QVERIFY(form.isHidden());
    QVERIFY(!Tool("actionChannelWindow")->isChecked());
    QVERIFY(w.mdiArea().subWindowList().contains(&form));
    Tool("actionChannelWindow")->trigger();
    QVERIFY(form.isVisible());
    QVERIFY(Tool("actionChannelWindow")->isChecked());
}

void TestMainWindow::hiddenItemGesture_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("ctrl+alt left")
        << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("ctrl+alt+shift left")
        << Qt::LeftButton
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
        << false;
    QTest::newRow("ctrl left") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << false;
    QTest::newRow("alt left") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    QTest::newRow("plain left") << Qt::LeftButton << Qt::KeyboardModifiers() << false;
    QTest::newRow("ctrl+alt right")
        << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << false;
}

void TestMainWindow::hiddenItemGesture() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, toggles);
    MainWindow& w = startMainWindow();
    QStatusBar* bar = w.statusBar();
    QCOMPARE(bar->objectName(), QStringLiteral("statusBar"));

    QTest::mousePress(bar, button, modifiers);
    QTest::mouseRelease(bar, button, modifiers);
    QCOMPARE(Tool("actionTestMode")->isVisible(), toggles);
    QCOMPARE(Tool("testModeSeparator")->isVisible(), toggles);

    // A second press turns them back.
    QTest::mousePress(bar, button, modifiers);
    QTest::mouseRelease(bar, button, modifiers);
    QVERIFY(!Tool("actionTestMode")->isVisible());
    QVERIFY(!Tool("testModeSeparator")->isVisible());
}

// The status bar says what the current cell takes, in the window's language.
void TestMainWindow::statusBarSaysWhatACellTakes() {
    MainWindow& w = startMainWindow(Chinese);
    QTableView& grid = *w.channelWindow().grid();
    grid.setCurrentIndex(Model().cell(3, ColTx));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("100.00000-550.00000 MHz"));
    grid.setCurrentIndex(Model().cell(3, ColWide));
    QCOMPARE(w.statusBar()->currentMessage(), QString::fromUtf8("宽带、窄带"));
}

void TestMainWindow::statusBarPanels() {
    MainWindow& w = startMainWindow();
    const QDate before = QDate::currentDate();
    const QString date = w.findChild<QLabel*>(QStringLiteral("dateLabel"))->text();
    const QDate after = QDate::currentDate();
    QVERIFY(date == QLocale().toString(before, QLocale::ShortFormat) ||
            date == QLocale().toString(after, QLocale::ShortFormat));
    QVERIFY(!w.findChild<QLabel*>(QStringLiteral("timeLabel"))->text().isEmpty());
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("portLabel"))->text(), QStringLiteral("COM1"));
    ws_.state.portNumber = 12;
    w.bars().action(QStringLiteral("actionChinese"))->trigger();
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("portLabel"))->text(), QStringLiteral("COM12"));
}

// ---------------------------------------------------------------------------------------------
// About

void TestMainWindow::aboutWindow_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::newRow("english") << int(English) << "About KV-M2"
                             << "  KV-M2 software\r\n"
                                "   Version 1.07\r\n"
                                "\r\n"
                                "   Released 2010-12-22\r\n"
                                "   Copyright (C) 2010\r\n"
                                "   All rights reserved."
                             << "&OK";
    QTest::newRow("chinese") << int(Chinese) << QStringLiteral("关于 KV-M2")
                             << QStringLiteral("  KV-M2 软件\r\n"
                                               "   版本1.07\r\n"
                                               "\r\n"
                                               "   发布于 2010-12-22\r\n"
                                               "   版权所有 (C) 2010\r\n"
                                               "   保留所有权利。")
                             << QStringLiteral("确定(&O)");
}

void TestMainWindow::aboutWindow() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QCOMPARE(AboutText(language), text);

    AboutDialog about(language);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.windowTitle(), caption);
    auto* label = about.findChild<QLabel*>(QStringLiteral("aboutLabel"));
    QVERIFY(label);
    QCOMPARE(label->text().split(QLatin1Char('\n')), text.split(QStringLiteral("\r\n")));
    auto* close = about.findChild<QPushButton*>(QStringLiteral("closeButton"));
    QVERIFY(close);
    QCOMPARE(close->text(), button);
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(about.minimumSize(), about.maximumSize());

    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void TestMainWindow::dialogsAreWideEnoughForTheirTitles_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tool");
    for (const char* tool :
         {"actionAbout", "actionModel", "actionCommunicationPort", "actionReadFromRadio",
          "actionWriteToRadio", "actionTestMode", "actionImportCsv"}) {
        QTest::addRow("%s, english", tool) << int(English) << QString::fromLatin1(tool);
        QTest::addRow("%s, chinese", tool) << int(Chinese) << QString::fromLatin1(tool);
    }
}

void TestMainWindow::dialogsAreWideEnoughForTheirTitles() {
    QFETCH(int, language);
    QFETCH(QString, tool);
    startMainWindow(language);
    const QString csv = Path(QStringLiteral("channels.csv"));
    WriteFile(csv, "Location,Name,Frequency\n1,A,145.000000\n");
    dialogs_->openAnswer = csv;

    QString title;
    int width = 0;
    test::ModalDialogDriver driver([&](QDialog* dialog) {
        title = dialog->windowTitle();
        width = dialog->frameGeometry().width();
    });
    window_->bars().action(tool)->trigger();
    QCOMPARE(driver.driven(), 1);

    // The title in a bold title-bar font larger than the program's, as desktops draw it, and
    // room for an icon and a few buttons beside it.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    const int buttons = 4 * window_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY(!title.isEmpty());
    QVERIFY2(width >= QFontMetrics(font).horizontalAdvance(title) + buttons,
             qPrintable(QStringLiteral("%1: %2 px").arg(title).arg(width)));
}

// ---------------------------------------------------------------------------------------------
// Printing

void TestMainWindow::printsProgrammedChannels_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("english") << int(English);
    QTest::newRow("chinese") << int(Chinese);
}

void TestMainWindow::printsProgrammedChannels() {
    QFETCH(int, language);
    RadioImage image;
    InitImage(image);
    EncodeChannelTexts(
        image, 2, NewChannel(QStringLiteral("145.50000"), QStringLiteral("A"), English), English);
    EncodeChannelTexts(image, 9, NewChannel(QStringLiteral("433.00000"), QString(), English),
                       English);
    const ChannelPrinter printer(image, language, QStringLiteral("KV-M2 x.dat"), QDate(2024, 5, 1));

    QStringList header;
    for (const TextId id : GridHeaderTextIds)
        header.append(LoadText(id, language));
    QCOMPARE(printer.header(), header);
    QCOMPARE(printer.rows().size(), 2);
    const QStringList second = printer.rows().at(1);
    QCOMPARE(second.size(), int(GridColumnCount));
    QCOMPARE(second.first(), QStringLiteral("9"));
    QCOMPARE(second.at(ColRx), QStringLiteral("433.00000"));
    QCOMPARE(second.at(ColPower), ChannelWords::power(2, language));
    QCOMPARE(printer.rows().at(0).at(ColName), QStringLiteral("A"));
}

void TestMainWindow::printPaginatesWithoutLosingRows() {
    const auto pages = [&](int channels) {
        const QString pdf = dir_->filePath(QStringLiteral("n%1.pdf").arg(channels));
        QPdfWriter writer(pdf);
        const bool printed =
            ChannelPrinter(ImageWithChannels(channels), English, QStringLiteral("t"), QDate())
                .print(writer);
        return printed ? PdfPageCount(pdf) : -1;
    };
    QCOMPARE(pages(0), 1);
    QCOMPARE(pages(1), 1);
    // As many channels as fill exactly one page.
    int perPage = 1;
    while (perPage < ChannelCount && pages(perPage + 1) == 1)
        ++perPage;
    QVERIFY2(perPage < ChannelCount, "128 channels should not fit on one page");
    QCOMPARE(pages(perPage + 1), 2);
    QCOMPARE(pages(ChannelCount), (ChannelCount + perPage - 1) / perPage);
}

// A table goes on below the one before it, a line apart, while its head and first row fit;
// column groups are one more line of its head.
void TestMainWindow::printContinuesWithTheNextTable() {
    const auto table = [](int rows, bool groups) {
        TextTable t;
        if (groups)
            t.groups = {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}};
        t.header = QStringList{"CH.", "Rx Freq", "Tx Freq"};
        for (int r = 0; r < rows; ++r)
            t.rows.append({QString::number(r + 1), "145.00000", "145.60000"});
        return t;
    };
    const auto pages = [&](const QList<TextTable>& tables) {
        const QString pdf = dir_->filePath(QStringLiteral("tables.pdf"));
        QPdfWriter writer(pdf);
        const bool printed = TablePrinter(QStringLiteral("t"), QDate(), tables).print(writer);
        return printed ? PdfPageCount(pdf) : -1;
    };
    // As many rows as fill one page under the head.
    int perPage = 1;
    while (perPage < 500 && pages({table(perPage + 1, false)}) == 1)
        ++perPage;
    QVERIFY(perPage < 500);
    QCOMPARE(pages({table(perPage, false), table(0, false)}), 2);
    // Below the first table: the line between, the head and a row.
    QCOMPARE(pages({table(perPage - 3, false), table(1, false)}), 1);
    QCOMPARE(pages({table(perPage - 2, false), table(1, false)}), 2);
    QCOMPARE(pages({table(perPage - 4, false), table(1, true)}), 1);
    QCOMPARE(pages({table(perPage - 3, false), table(1, true)}), 2);
    // A table longer than a page goes on over the next, its head again on top.
    QCOMPARE(pages({table(1, false), table(2 * perPage, false)}), 3);
}

void TestMainWindow::printsToPdf() {
    const QString pdf = dir_->filePath(QStringLiteral("channels.pdf"));
    QPdfWriter writer(pdf);
    writer.setPageOrientation(QPageLayout::Landscape);
    QVERIFY(ChannelPrinter(ImageWithChannels(ChannelCount), Chinese, QStringLiteral("KV-M2"),
                           QDate::currentDate())
                .print(writer));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(PdfPageCount(pdf) > 1);
}

void TestMainWindow::printThatFailsIsReported_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("english") << int(English);
    QTest::newRow("chinese") << int(Chinese);
}

void TestMainWindow::printThatFailsIsReported() {
    QFETCH(int, language);
    MainWindow& w = startMainWindow(language);
    // A PDF file in a folder that does not exist cannot be painted on.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_->filePath(QStringLiteral("missing/channels.pdf")));
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    PrintOrReport(ChannelPrinter(ImageWithChannels(3), language, QStringLiteral("KV-M2"), QDate()),
                  printer, language, &w);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    if (language == English)
        QCOMPARE(boxes.last().text, QStringLiteral("The channels could not be printed."));
    else
        KVM2_VERIFY_NO_ENGLISH(boxes.last().text, {});
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
