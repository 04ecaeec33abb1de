#include "batch/batcheditwindow.h"
#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/texts.h"
#include "core/tonetable.h"
#include "currenttemporarydir.h"
#include "fakefiledialogs.h"
#include "messageboxhelper.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "storage/datafile.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace kvm2;
using test::CurrentTemporaryDir;
using test::FakeFileDialogs;
using test::MessageBoxAnswerer;

namespace {

void WriteSetting(const QString& name, const QString& text) {
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name, text));
}

// Keys as a user types them: "\b" is Backspace, "\x1b" Escape.
void Type(QWidget* target, const QString& keys) {
    for (QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (c == u'\x1b')
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::keyClick(target, c.toLatin1());
    }
}

QStringList Entries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

} // namespace

class TstBatchForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAtOpening_data();
    void controlsAtOpening();
    void listEntries_data();
    void listEntries();
    void fieldLimits_data();
    void fieldLimits();

    void enableRules_data();
    void enableRules();
    void txDefaultResetsWhatOffsetKeeps();
    void encodeDefaultClearsRandom();
    void allChannelsResetsTheRange();

    void keyFilters_data();
    void keyFilters();
    void fullNameTakesAKeyOverASelection();
    void enteringABoxSelectsItsText_data();
    void enteringABoxSelectsItsText();
    void arrowKeysWrap_data();
    void arrowKeysWrap();

    void rangeValidation_data();
    void rangeValidation();
    void frequencyValidation_data();
    void frequencyValidation();
    void stepValidation_data();
    void stepValidation();
    void intervalValidation_data();
    void intervalValidation();
    void enterMovesFocusOn_data();
    void enterMovesFocusOn();

    void applyWritesTheGridAndKeepsTheWindow();
    void languageSwitchKeepsSelections();

    void toolTogglesTheWindow();
    void everyCloseClearsTheCheck_data();
    void everyCloseClearsTheCheck();
    void windowFitsASmallScreen_data();
    void windowFitsASmallScreen();

    void fillSixteenChannelsSaveAndReopen();

private:
    void Start();
    void Open();
    BatchEditWindow* OpenBatch() const;
    template <class W> W* Control(const QString& name) const;
    QLineEdit* Box(const QString& name) const { return Control<QLineEdit>(name); }
    QComboBox* List(const QString& name) const { return Control<QComboBox>(name); }
    QAbstractButton* Button(const QString& name) const { return Control<QAbstractButton>(name); }
    QAction* Tool() const { return window_->bars().action(QStringLiteral("actionBatchEdit")); }
    ChannelTableModel& Grid() const { return *window_->channelForm().model(); }
    // A click near the left end, where an option or check box has its mark.
    void Click(const QString& name) {
        QAbstractButton* button = Button(name);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                          QPoint(button->height() / 2, button->height() / 2));
    }
    void ClickAll(const QStringList& names);
    // Enters a box as Tab would, empties it and types the keys; the focus stays in the box.
    void Fill(const QString& name, const QString& keys);
    // Moves the focus on from the focused control: "tab", "enter" or a click on the name box.
    void Leave(const QString& how);
    // Moves a list's selection by Down presses, or by Up presses for a negative count.
    void Choose(const QString& list, int moves);

    std::unique_ptr<CurrentTemporaryDir> dir_;
    Workspace ws_;
    FakeFileDialogs* dialogs_ = nullptr;
    std::unique_ptr<MainWindow> window_;
    QPointer<BatchEditWindow> batch_;
};

void TstBatchForm::init() {
    WriteSetting(QStringLiteral("Model"), QString());
    WriteSetting(QStringLiteral("Language"), QString());
    dir_ = std::make_unique<CurrentTemporaryDir>();
    QVERIFY(dir_->isValid());
    Start();
    Open();
}

void TstBatchForm::cleanup() {
    window_.reset();
    dialogs_ = nullptr;
    dir_.reset();
}

void TstBatchForm::Start() {
    auto dialogs = std::make_unique<FakeFileDialogs>();
    dialogs_ = dialogs.get();
    window_.reset();
    ws_ = Workspace();
    window_ = std::make_unique<MainWindow>(ws_, std::move(dialogs));
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TstBatchForm::Open() {
    Tool()->trigger();
    batch_ = OpenBatch();
    QVERIFY(batch_);
}

// A closed window lingers hidden until its deletion is processed; it is not open.
BatchEditWindow* TstBatchForm::OpenBatch() const {
    BatchEditWindow* open = nullptr;
    for (BatchEditWindow* batch : window_->findChildren<BatchEditWindow*>()) {
        if (!batch->isHidden()) {
            if (open)
                qFatal("two batch windows are open");
            open = batch;
        }
    }
    return open;
}

template <class W> W* TstBatchForm::Control(const QString& name) const {
    W* control = batch_ ? batch_->findChild<W*>(name) : nullptr;
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

void TstBatchForm::ClickAll(const QStringList& names) {
    for (const QString& name : names)
        Click(name);
}

void TstBatchForm::Fill(const QString& name, const QString& keys) {
    QLineEdit* box = Box(name);
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Backspace);
    Type(box, keys);
}

void TstBatchForm::Leave(const QString& how) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    if (how == QLatin1String("tab"))
        QTest::keyClick(focused, Qt::Key_Tab);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(focused, Qt::Key_Return);
    else
        QTest::mouseClick(Box(QStringLiteral("TxtBatch7")), Qt::LeftButton);
    QVERIFY(QApplication::focusWidget() != focused);
}

void TstBatchForm::Choose(const QString& list, int moves) {
    QComboBox* box = List(list);
    box->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < qAbs(moves); ++i)
        QTest::keyClick(box, moves > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// ---------------------------------------------------------------------------------------------
// Opening

void TstBatchForm::controlsAtOpening_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // caption, box text or list entry shown
    QTest::addColumn<int>("checked");  // -1: no check state
    QTest::addColumn<bool>("enabled");
    struct Row {
        const char* name;
        const char* text;
        int checked;
        bool enabled;
    };
    const Row rows[] = {
        {"lblBatch1(0)", "Area", -1, true},
        {"OptBatch1(0)", "AllChannel", 1, true},
        {"OptBatch1(1)", "FromChannel", 0, true},
        {"TxtBatch0(0)", "1", -1, false},
        {"lblBatch1(1)", "ToChannel", -1, true},
        {"TxtBatch0(1)", "128", -1, false},
        {"lblBatch2(0)", "Rx Freq:", -1, true},
        {"lblBatch2(1)", "InceptFreq(Mhz)", -1, true},
        {"TxtBatch1(1)", "100.00000", -1, true},
        {"lblBatch2(2)", "RXStep(KHz)", -1, true},
        {"TxtBatch2(1)", "0", -1, true},
        {"lblBatchHint(1)", "(5 - 1000)", -1, true},
        {"OptBatch2A(0)", "ASC", 1, true},
        {"OptBatch2A(1)", "DESC", 0, true},
        {"lblBatch3(0)", "Tx Freq:", -1, true},
        {"OptBatch3(0)", "Default", 1, true},
        {"OptBatch3(1)", "Offset Freq(Mhz)", 0, true},
        {"TxtBatch1(2)", "0.00000", -1, false},
        {"OptBatch3A(0)", "Plus", 1, false},
        {"OptBatch3A(1)", "Minus", 0, false},
        {"OptBatch3(2)", "InceptFreq(Mhz)", 0, true},
        {"TxtBatch1(3)", "100.00000", -1, false},
        {"lblBatch3(3)", "TXStep(KHz)", -1, true},
        {"TxtBatch2(2)", "0", -1, false},
        {"lblBatchHint(2)", "(5 - 1000)", -1, true},
        {"OptBatch3B(0)", "ASC", 1, false},
        {"OptBatch3B(1)", "DESC", 0, false},
        {"lblBatch4(0)", "DECODE:", -1, true},
        {"lblBatch4(1)", "Incept", -1, true},
        {"CboBatch(0)", "None", -1, true},
        {"ChkBatch4", "Random", 0, true},
        {"lblBatch4(2)", "Interval", -1, true},
        {"TxtBatch3(1)", "0", -1, true},
        {"OptBatch4A(0)", "ASC", 1, true},
        {"OptBatch4A(1)", "DESC", 0, true},
        {"lblBatch5(0)", "ENCODE:", -1, true},
        {"OptBatch5(0)", "Default", 1, true},
        {"OptBatch5(1)", "Incept", 0, true},
        {"CboBatch(1)", "None", -1, false},
        {"ChkBatch5", "Random", 0, false},
        {"lblBatch5(2)", "Interval", -1, true},
        {"TxtBatch3(2)", "0", -1, false},
        {"OptBatch5A(0)", "ASC", 1, false},
        {"OptBatch5A(1)", "DESC", 0, false},
        {"lblBatch6(2)", "TX Power", -1, true},
        {"CboBatch6(2)", "High", -1, true},
        {"lblBatch6(0)", "W/N", -1, true},
        {"CboBatch6(0)", "Wide", -1, true},
        {"lblBatch6(1)", "Scan Add", -1, true},
        {"CboBatch6(1)", "Yes", -1, true},
        {"lblBatch6(6)", "Beat Shift", -1, true},
        {"CboBatch6(6)", "Off", -1, true},
        {"lblBatch6(3)", "BCL", -1, true},
        {"CboBatch6(3)", "No", -1, true},
        {"lblBatch6(7)", "VOX", -1, true},
        {"CboBatch6(7)", "No", -1, true},
        {"lblBatch6(8)", "OPTION", -1, true},
        {"CboBatch6(8)", "Off", -1, true},
        {"lblBatch7", "Alias:", -1, true},
        {"TxtBatch7", "", -1, true},
        {"Command1(0)", "&Apply", -1, true},
        {"Command1(1)", "&Close", -1, true},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.text)
                                << row.checked << row.enabled;
}

void TstBatchForm::controlsAtOpening() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, checked);
    QFETCH(bool, enabled);
    QCOMPARE(batch_->windowTitle(), QStringLiteral("Batch ChannelEdit"));
    QWidget* control = Control<QWidget>(name);
    QCOMPARE(control->isEnabled(), enabled);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(box->text(), text);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        QCOMPARE(list->currentText(), text);
        QVERIFY(!list->isEditable());
    } else {
        auto* button = qobject_cast<QAbstractButton*>(control);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->isCheckable() ? int(button->isChecked()) : -1, checked);
    }
}

void TstBatchForm::listEntries_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("power") << int(English) << "CboBatch6(2)" << QStringList{"High", "Low"};
    QTest::newRow("w/n") << int(English) << "CboBatch6(0)" << QStringList{"Wide", "Narrow"};
    QTest::newRow("scan add") << int(English) << "CboBatch6(1)" << QStringList{"Yes", "No"};
    QTest::newRow("beat shift") << int(English) << "CboBatch6(6)"
                                << QStringList{"Off", "Beat Shift1", "Beat Shift2"};
    QTest::newRow("bcl") << int(English) << "CboBatch6(3)" << QStringList{"Yes", "No"};
    QTest::newRow("vox") << int(English) << "CboBatch6(7)" << QStringList{"Yes", "No"};
    QTest::newRow("option") << int(English) << "CboBatch6(8)"
                            << QStringList{"Off", "Compand", "Scramble"};
    QTest::newRow("decode tones") << int(English) << "CboBatch(0)" << ToneTable(English);
    QTest::newRow("encode tones") << int(English) << "CboBatch(1)" << ToneTable(English);
    QTest::newRow("chinese power") << int(Chinese) << "CboBatch6(2)"
                                   << QStringList{LoadText(1147, Chinese), LoadText(1148, Chinese)};
    QTest::newRow("chinese beat shift")
        << int(Chinese) << "CboBatch6(6)"
        << QStringList{LoadText(1150, Chinese), LoadText(1131, Chinese) + "1",
                       LoadText(1131, Chinese) + "2"};
    QTest::newRow("chinese tones") << int(Chinese) << "CboBatch(0)" << ToneTable(Chinese);
}

void TstBatchForm::listEntries() {
    QFETCH(int, language);
    QFETCH(QString, list);
    QFETCH(QStringList, entries);
    if (language != English) {
        // A window opened in the other language.
        Tool()->trigger();
        window_->bars().action(QStringLiteral("actionChinese"))->trigger();
        Open();
    }
    QCOMPARE(Entries(List(list)), entries);
}

void TstBatchForm::fieldLimits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("first channel") << "TxtBatch0(0)" << 3;
    QTest::newRow("last channel") << "TxtBatch0(1)" << 3;
    QTest::newRow("rx start") << "TxtBatch1(1)" << 9;
    QTest::newRow("offset") << "TxtBatch1(2)" << 9;
    QTest::newRow("tx start") << "TxtBatch1(3)" << 9;
    QTest::newRow("rx step") << "TxtBatch2(1)" << 6;
    QTest::newRow("tx step") << "TxtBatch2(2)" << 6;
    QTest::newRow("decode interval") << "TxtBatch3(1)" << 2;
    QTest::newRow("encode interval") << "TxtBatch3(2)" << 2;
    QTest::newRow("name") << "TxtBatch7" << 5;
}

void TstBatchForm::fieldLimits() {
    QFETCH(QString, box);
    QFETCH(int, maxLength);
    QCOMPARE(Box(box)->maxLength(), maxLength);
}

// ---------------------------------------------------------------------------------------------
// Enable rules

void TstBatchForm::enableRules_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("from ... to") << QStringList{"OptBatch1(1)"}
                                 << QStringList{"TxtBatch0(0)", "TxtBatch0(1)"} << QStringList{};
    QTest::newRow("all channels again")
        << QStringList{"OptBatch1(1)", "OptBatch1(0)"} << QStringList{}
        << QStringList{"TxtBatch0(0)", "TxtBatch0(1)"};
    QTest::newRow("tx offset") << QStringList{"OptBatch3(1)"}
                               << QStringList{"TxtBatch1(2)", "OptBatch3A(0)", "OptBatch3A(1)"}
                               << QStringList{"TxtBatch1(3)", "TxtBatch2(2)", "OptBatch3B(0)",
                                              "OptBatch3B(1)"};
    QTest::newRow("tx own start") << QStringList{"OptBatch3(2)"}
                                  << QStringList{"TxtBatch1(3)", "TxtBatch2(2)", "OptBatch3B(0)",
                                                 "OptBatch3B(1)"}
                                  << QStringList{"TxtBatch1(2)", "OptBatch3A(0)", "OptBatch3A(1)"};
    QTest::newRow("tx default after own start")
        << QStringList{"OptBatch3(2)", "OptBatch3(0)"} << QStringList{}
        << QStringList{"TxtBatch1(2)", "OptBatch3A(0)", "OptBatch3A(1)", "TxtBatch1(3)",
                       "TxtBatch2(2)", "OptBatch3B(0)", "OptBatch3B(1)"};
    QTest::newRow("decode random")
        << QStringList{"ChkBatch4"} << QStringList{"ChkBatch4"}
        << QStringList{"CboBatch(0)", "TxtBatch3(1)", "OptBatch4A(0)", "OptBatch4A(1)"};
    QTest::newRow("decode random cleared")
        << QStringList{"ChkBatch4", "ChkBatch4"}
        << QStringList{"CboBatch(0)", "TxtBatch3(1)", "OptBatch4A(0)", "OptBatch4A(1)"}
        << QStringList{};
    QTest::newRow("encode own start")
        << QStringList{"OptBatch5(1)"}
        << QStringList{"CboBatch(1)", "TxtBatch3(2)", "ChkBatch5", "OptBatch5A(0)", "OptBatch5A(1)"}
        << QStringList{};
    QTest::newRow("encode random")
        << QStringList{"OptBatch5(1)", "ChkBatch5"} << QStringList{"ChkBatch5"}
        << QStringList{"CboBatch(1)", "TxtBatch3(2)", "OptBatch5A(0)", "OptBatch5A(1)"};
    QTest::newRow("encode default after random")
        << QStringList{"OptBatch5(1)", "ChkBatch5", "OptBatch5(0)"} << QStringList{}
        << QStringList{"CboBatch(1)", "TxtBatch3(2)", "ChkBatch5", "OptBatch5A(0)",
                       "OptBatch5A(1)"};
}

void TstBatchForm::enableRules() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    ClickAll(clicks);
    for (const QString& name : enabled)
        QVERIFY2(Control<QWidget>(name)->isEnabled(), qPrintable(name));
    for (const QString& name : disabled)
        QVERIFY2(!Control<QWidget>(name)->isEnabled(), qPrintable(name));
}

void TstBatchForm::txDefaultResetsWhatOffsetKeeps() {
    Click(QStringLiteral("OptBatch3(2)"));
    Fill(QStringLiteral("TxtBatch1(3)"), QStringLiteral("150"));
    Fill(QStringLiteral("TxtBatch2(2)"), QStringLiteral("25"));
    Click(QStringLiteral("OptBatch3B(1)"));
    Click(QStringLiteral("OptBatch3(1)"));
    Fill(QStringLiteral("TxtBatch1(2)"), QStringLiteral("5"));
    Click(QStringLiteral("OptBatch3A(1)"));
    // Offset only disables the own-start fields; their values stay.
    QCOMPARE(Box(QStringLiteral("TxtBatch1(3)"))->text(), QStringLiteral("150.00000"));
    QCOMPARE(Box(QStringLiteral("TxtBatch2(2)"))->text(), QStringLiteral("25"));
    QVERIFY(Button(QStringLiteral("OptBatch3B(1)"))->isChecked());

    Click(QStringLiteral("OptBatch3(0)"));
    QCOMPARE(Box(QStringLiteral("TxtBatch1(2)"))->text(), QStringLiteral("0.00000"));
    QCOMPARE(Box(QStringLiteral("TxtBatch1(3)"))->text(), QStringLiteral("100.00000"));
    QCOMPARE(Box(QStringLiteral("TxtBatch2(2)"))->text(), QStringLiteral("0"));
    QVERIFY(Button(QStringLiteral("OptBatch3A(0)"))->isChecked());
    QVERIFY(Button(QStringLiteral("OptBatch3B(0)"))->isChecked());
}

void TstBatchForm::encodeDefaultClearsRandom() {
    Click(QStringLiteral("OptBatch5(1)"));
    Choose(QStringLiteral("CboBatch(1)"), 4);
    Fill(QStringLiteral("TxtBatch3(2)"), QStringLiteral("3"));
    Click(QStringLiteral("OptBatch5A(1)"));
    Click(QStringLiteral("ChkBatch5"));
    QVERIFY(Button(QStringLiteral("ChkBatch5"))->isChecked());

    Click(QStringLiteral("OptBatch5(0)"));
    QVERIFY(!Button(QStringLiteral("ChkBatch5"))->isChecked());
    QCOMPARE(List(QStringLiteral("CboBatch(1)"))->currentIndex(), 0);
    QCOMPARE(Box(QStringLiteral("TxtBatch3(2)"))->text(), QStringLiteral("0"));
    QVERIFY(Button(QStringLiteral("OptBatch5A(0)"))->isChecked());
    for (const char* name :
         {"CboBatch(1)", "TxtBatch3(2)", "ChkBatch5", "OptBatch5A(0)", "OptBatch5A(1)"})
        QVERIFY2(!Control<QWidget>(QLatin1String(name))->isEnabled(), name);
}

void TstBatchForm::allChannelsResetsTheRange() {
    Click(QStringLiteral("OptBatch1(1)"));
    Fill(QStringLiteral("TxtBatch0(0)"), QStringLiteral("5"));
    Fill(QStringLiteral("TxtBatch0(1)"), QStringLiteral("9"));
    Leave(QStringLiteral("tab"));
    Click(QStringLiteral("OptBatch1(0)"));
    QCOMPARE(Box(QStringLiteral("TxtBatch0(0)"))->text(), QStringLiteral("1"));
    QCOMPARE(Box(QStringLiteral("TxtBatch0(1)"))->text(), QStringLiteral("128"));
    // The range follows the boxes: every channel is written.
    Click(QStringLiteral("Command1(0)"));
    QCOMPARE(Grid().text(1, ColRx), QStringLiteral("100.00000"));
    QCOMPARE(Grid().text(128, ColRx), QStringLiteral("100.00000"));
}

// ---------------------------------------------------------------------------------------------
// Keys

void TstBatchForm::keyFilters_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    const QStringList from = {"OptBatch1(1)"};
    QTest::newRow("range: 200 gives 128") << from << "TxtBatch0(1)"
                                          << "200"
                                          << "128";
    QTest::newRow("range: 007 gives 7") << from << "TxtBatch0(1)"
                                        << "007"
                                        << "7";
    QTest::newRow("range: only digits") << from << "TxtBatch0(0)"
                                        << "1a.-2"
                                        << "12";
    QTest::newRow("range: three digits") << from << "TxtBatch0(0)"
                                         << "1234"
                                         << "123";
    QTest::newRow("range: backspace") << from << "TxtBatch0(0)"
                                      << "12\b"
                                      << "1";
    QTest::newRow("range: escape discarded") << from << "TxtBatch0(0)"
                                             << "1\x1b"
                                                "2"
                                             << "12";
    QTest::newRow("frequency: digits and point") << QStringList{} << "TxtBatch1(1)"
                                                 << "145.5x-, 2"
                                                 << "145.52";
    QTest::newRow("frequency: nine characters") << QStringList{} << "TxtBatch1(1)"
                                                << "145.1234567"
                                                << "145.12345";
    QTest::newRow("offset: digits and point") << QStringList{"OptBatch3(1)"} << "TxtBatch1(2)"
                                              << "5.a5"
                                              << "5.5";
    QTest::newRow("step: 1500 gives 1000") << QStringList{} << "TxtBatch2(1)"
                                           << "1500"
                                           << "1000";
    QTest::newRow("step: below the hint accepted") << QStringList{} << "TxtBatch2(1)"
                                                   << "3"
                                                   << "3";
    QTest::newRow("step: point accepted") << QStringList{} << "TxtBatch2(1)"
                                          << "12.5"
                                          << "12.5";
    QTest::newRow("step: letters discarded") << QStringList{} << "TxtBatch2(1)"
                                             << "1e2"
                                             << "12";
    QTest::newRow("interval: 25 gives 20") << QStringList{} << "TxtBatch3(1)"
                                           << "25"
                                           << "20";
    QTest::newRow("interval: only digits") << QStringList{} << "TxtBatch3(1)"
                                           << "1.5"
                                           << "15";
    QTest::newRow("name: ab-1x9 gives AB-1X") << QStringList{} << "TxtBatch7"
                                              << "ab-1x9"
                                              << "AB-1X";
    QTest::newRow("name: signs") << QStringList{} << "TxtBatch7"
                                 << "%+/=["
                                 << "%+/=[";
    QTest::newRow("name: bracket and space") << QStringList{} << "TxtBatch7"
                                             << "] a"
                                             << "] A";
    QTest::newRow("name: other characters discarded") << QStringList{} << "TxtBatch7"
                                                      << "*_.,:B"
                                                      << "B";
}

void TstBatchForm::keyFilters() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    ClickAll(clicks);
    Fill(box, keys);
    QCOMPARE(Box(box)->text(), text);
}

void TstBatchForm::fullNameTakesAKeyOverASelection() {
    Fill(QStringLiteral("TxtBatch7"), QStringLiteral("abcde"));
    QLineEdit* name = Box(QStringLiteral("TxtBatch7"));
    Type(name, QStringLiteral("f"));
    QCOMPARE(name->text(), QStringLiteral("ABCDE"));
    QTest::keyClick(name, Qt::Key_Left, Qt::ShiftModifier);
    Type(name, QStringLiteral("z"));
    QCOMPARE(name->text(), QStringLiteral("ABCDZ"));
}

void TstBatchForm::enteringABoxSelectsItsText_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("rx start") << "OptBatch1(0)"
                              << "TxtBatch1(1)"
                              << "4"
                              << "4";
    QTest::newRow("rx step") << "TxtBatch1(1)"
                             << "TxtBatch2(1)"
                             << "9"
                             << "9";
    QTest::newRow("interval") << "CboBatch(0)"
                              << "TxtBatch3(1)"
                              << "7"
                              << "7";
}

// Entered by Enter from the control before, the box's text is replaced by the first key.
void TstBatchForm::enteringABoxSelectsItsText() {
    QFETCH(QString, from);
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QWidget* before = Control<QWidget>(from);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Box(box));
    QVERIFY(Box(box)->hasSelectedText());
    Type(Box(box), keys);
    QCOMPARE(Box(box)->text(), text);
}

void TstBatchForm::arrowKeysWrap_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Qt::Key>("arrow");
    QTest::addColumn<QString>("text");
    QTest::newRow("range: up from 1 gives 128") << "TxtBatch0(0)"
                                                << "1" << Qt::Key_Up << "128";
    QTest::newRow("range: down from 128 gives 1") << "TxtBatch0(1)"
                                                  << "128" << Qt::Key_Down << "1";
    QTest::newRow("range: up counts down") << "TxtBatch0(0)"
                                           << "5" << Qt::Key_Up << "4";
    QTest::newRow("range: down counts up") << "TxtBatch0(0)"
                                           << "5" << Qt::Key_Down << "6";
    QTest::newRow("range: empty counts from 0") << "TxtBatch0(1)"
                                                << "" << Qt::Key_Up << "128";
    QTest::newRow("interval: up from 0 gives 20") << "TxtBatch3(1)"
                                                  << "0" << Qt::Key_Up << "20";
    QTest::newRow("interval: down from 20 gives 0") << "TxtBatch3(2)"
                                                    << "20" << Qt::Key_Down << "0";
    QTest::newRow("interval: up counts down") << "TxtBatch3(1)"
                                              << "7" << Qt::Key_Up << "6";
    QTest::newRow("interval: leading zero dropped") << "TxtBatch3(1)"
                                                    << "07" << Qt::Key_Down << "8";
    QTest::newRow("interval: empty counts from 0") << "TxtBatch3(1)"
                                                   << "" << Qt::Key_Down << "1";
}

void TstBatchForm::arrowKeysWrap() {
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(Qt::Key, arrow);
    QFETCH(QString, text);
    ClickAll({QStringLiteral("OptBatch1(1)"), QStringLiteral("OptBatch5(1)")});
    Fill(box, keys);
    QTest::keyClick(Box(box), arrow);
    QCOMPARE(Box(box)->text(), text);
}

// ---------------------------------------------------------------------------------------------
// Validation

void TstBatchForm::rangeValidation_data() {
    QTest::addColumn<int>("left");      // the box left last: 0 first, 1 last
    QTest::addColumn<QString>("other"); // typed into the other box before
    QTest::addColumn<QString>("typed"); // typed into the box left last
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("first 50 over last 20 moves last") << 0 << "20"
                                                      << "50"
                                                      << "tab" << 50 << 50;
    QTest::newRow("last 10 under first 20 moves first") << 1 << "20"
                                                        << "10"
                                                        << "tab" << 10 << 10;
    QTest::newRow("emptied first becomes 1") << 0 << "20"
                                             << ""
                                             << "tab" << 1 << 20;
    QTest::newRow("emptied last becomes 1, first follows") << 1 << "5"
                                                           << ""
                                                           << "enter" << 1 << 1;
    QTest::newRow("zero becomes 1") << 0 << "9"
                                    << "0"
                                    << "click" << 1 << 9;
    QTest::newRow("in order, by enter") << 1 << "3"
                                        << "9"
                                        << "enter" << 3 << 9;
    QTest::newRow("one channel") << 1 << "128"
                                 << "128"
                                 << "click" << 128 << 128;
}

void TstBatchForm::rangeValidation() {
    QFETCH(int, left);
    QFETCH(QString, other);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(int, first);
    QFETCH(int, last);
    const QString boxes[] = {QStringLiteral("TxtBatch0(0)"), QStringLiteral("TxtBatch0(1)")};
    Click(QStringLiteral("OptBatch1(1)"));
    Fill(boxes[1 - left], other);
    Leave(QStringLiteral("tab"));
    Fill(boxes[left], typed);
    Leave(how);
    QCOMPARE(Box(boxes[0])->text(), QString::number(first));
    QCOMPARE(Box(boxes[1])->text(), QString::number(last));

    Click(QStringLiteral("Command1(0)"));
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(Grid().text(n, ColRx).isEmpty(), n < first || n > last);
}

void TstBatchForm::frequencyValidation_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column"); // the grid's current column
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warned");
    const QStringList none;
    const QStringList own = {"OptBatch3(2)"};
    const QStringList offset = {"OptBatch3(1)"};
    QTest::newRow("rx 600: upper limit") << none << "TxtBatch1(1)"
                                         << "600" << int(ColRx) << "550.00000" << true;
    QTest::newRow("rx 99: lower limit") << none << "TxtBatch1(1)"
                                        << "99" << int(ColRx) << "100.00000" << true;
    QTest::newRow("rx empty: lower limit") << none << "TxtBatch1(1)"
                                           << "" << int(ColRx) << "100.00000" << true;
    QTest::newRow("rx 550 is inside") << none << "TxtBatch1(1)"
                                      << "550" << int(ColRx) << "550.00000" << false;
    QTest::newRow("rx 100 is inside") << none << "TxtBatch1(1)"
                                      << "100" << int(ColRx) << "100.00000" << false;
    QTest::newRow("rx snaps to 5 kHz") << none << "TxtBatch1(1)"
                                       << "145.0031" << int(ColRx) << "145.00500" << false;
    QTest::newRow("rx snaps to 6.25 kHz") << none << "TxtBatch1(1)"
                                          << "145.0065" << int(ColRx) << "145.00625" << false;
    QTest::newRow("rx outside the frequency columns stays")
        << none << "TxtBatch1(1)"
        << "145.0031" << int(ColName) << "145.0031" << false;
    QTest::newRow("tx start 600") << own << "TxtBatch1(3)"
                                  << "600" << int(ColRx) << "550.00000" << true;
    QTest::newRow("tx start snaps") << own << "TxtBatch1(3)"
                                    << "446.0065" << int(ColRx) << "446.00625" << false;
    QTest::newRow("offset at the limit") << offset << "TxtBatch1(2)"
                                         << "450" << int(ColRx) << "449.99500" << true;
    QTest::newRow("offset above the limit") << offset << "TxtBatch1(2)"
                                            << "500" << int(ColRx) << "449.99500" << true;
    QTest::newRow("offset below the limit") << offset << "TxtBatch1(2)"
                                            << "449.9" << int(ColRx) << "449.90000" << false;
    QTest::newRow("offset snaps") << offset << "TxtBatch1(2)"
                                  << "0.0031" << int(ColRx) << "0.00500" << false;
}

void TstBatchForm::frequencyValidation() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, warned);
    ClickAll(clicks);
    ws_.state.currentCol = quint8(column);
    Fill(box, typed);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    Leave(QStringLiteral("tab"));
    QCOMPARE(Box(box)->text(), text);
    QCOMPARE(boxes.count(), warned ? 1 : 0);
    QCOMPARE(boxes.unexpected(), 0);
    if (warned) {
        const test::SeenMessageBox& seen = boxes.last();
        QCOMPARE(seen.title, QStringLiteral("KV-M2"));
        QCOMPARE(seen.text, QStringLiteral("Frequency is out of range."));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

void TstBatchForm::stepValidation_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("rowRx"); // Rx of the grid's current row
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << "12.5" << int(ColRx) << ""
                          << "12.5";
    QTest::newRow("6.25") << "6.25" << int(ColRx) << ""
                          << "6.25";
    QTest::newRow("7 is nearer 6.25") << "7" << int(ColRx) << ""
                                      << "6.25";
    QTest::newRow("3 becomes 5") << "3" << int(ColRx) << ""
                                 << "5";
    QTest::newRow("2.5 ties to 5") << "2.5" << int(ColRx) << ""
                                   << "5";
    QTest::newRow("1 becomes 0") << "1" << int(ColRx) << ""
                                 << "0";
    QTest::newRow("empty becomes 0") << "" << int(ColRx) << ""
                                     << "0";
    QTest::newRow("1000") << "1000" << int(ColRx) << ""
                          << "1000";
    QTest::newRow("tx column, 6.25 kHz row") << "5" << int(ColTx) << "446.00625"
                                             << "6.25";
    QTest::newRow("tx column, 5 kHz row") << "6.25" << int(ColTx) << "446.00000"
                                          << "5";
    QTest::newRow("name column keeps 3") << "3" << int(ColName) << ""
                                         << "3";
    QTest::newRow("name column keeps 12.34") << "12.34" << int(ColName) << ""
                                             << "12.34";
}

void TstBatchForm::stepValidation() {
    QFETCH(QString, typed);
    QFETCH(int, column);
    QFETCH(QString, rowRx);
    QFETCH(QString, text);
    Grid().setText(5, ColRx, rowRx);
    ws_.state.currentRow = 5;
    ws_.state.currentCol = quint8(column);
    Fill(QStringLiteral("TxtBatch2(1)"), typed);
    MessageBoxAnswerer boxes;
    Leave(QStringLiteral("tab"));
    QCOMPARE(Box(QStringLiteral("TxtBatch2(1)"))->text(), text);
    QCOMPARE(boxes.count(), 0);
}

void TstBatchForm::intervalValidation_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("leading zero") << "05"
                                  << "5";
    QTest::newRow("20") << "20"
                        << "20";
    QTest::newRow("7") << "7"
                       << "7";
}

void TstBatchForm::intervalValidation() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Fill(QStringLiteral("TxtBatch3(1)"), typed);
    Leave(QStringLiteral("enter"));
    QCOMPARE(Box(QStringLiteral("TxtBatch3(1)"))->text(), text);
}

void TstBatchForm::enterMovesFocusOn_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("first channel") << QStringList{"OptBatch1(1)"} << "TxtBatch0(0)"
                                   << "TxtBatch0(1)";
    QTest::newRow("rx start") << QStringList{} << "TxtBatch1(1)"
                              << "TxtBatch2(1)";
    QTest::newRow("rx step") << QStringList{} << "TxtBatch2(1)"
                             << "OptBatch2A(0)";
    QTest::newRow("option") << QStringList{} << "OptBatch2A(0)"
                            << "OptBatch3(0)";
    QTest::newRow("option to list") << QStringList{} << "OptBatch3(0)"
                                    << "CboBatch(0)";
    QTest::newRow("list") << QStringList{} << "CboBatch(0)"
                          << "TxtBatch3(1)";
    QTest::newRow("check box") << QStringList{} << "ChkBatch4"
                               << "OptBatch4A(0)";
    QTest::newRow("option list") << QStringList{} << "CboBatch6(8)"
                                 << "TxtBatch7";
    QTest::newRow("name") << QStringList{} << "TxtBatch7"
                          << "Command1(0)";
}

// Enter moves on like Tab and changes nothing in the control it leaves.
void TstBatchForm::enterMovesFocusOn() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, from);
    QFETCH(QString, to);
    ClickAll(clicks);
    QWidget* source = Control<QWidget>(from);
    source->setFocus(Qt::OtherFocusReason);
    const auto* list = qobject_cast<QComboBox*>(source);
    const auto* button = qobject_cast<QAbstractButton*>(source);
    const int index = list ? list->currentIndex() : -1;
    const bool checked = button && button->isChecked();
    QTest::keyClick(source, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>(to));
    if (list)
        QCOMPARE(list->currentIndex(), index);
    if (button)
        QCOMPARE(button->isChecked(), checked);
    // Nothing was applied.
    QCOMPARE(Grid().text(1, ColRx), QString());
}

// ---------------------------------------------------------------------------------------------
// Apply and language

void TstBatchForm::applyWritesTheGridAndKeepsTheWindow() {
    Click(QStringLiteral("OptBatch1(1)"));
    Fill(QStringLiteral("TxtBatch0(0)"), QStringLiteral("3"));
    Fill(QStringLiteral("TxtBatch0(1)"), QStringLiteral("5"));
    Fill(QStringLiteral("TxtBatch1(1)"), QStringLiteral("433"));
    Fill(QStringLiteral("TxtBatch2(1)"), QStringLiteral("25"));
    Click(QStringLiteral("OptBatch2A(1)"));
    Click(QStringLiteral("ChkBatch4"));
    Choose(QStringLiteral("CboBatch6(3)"), -1);
    Fill(QStringLiteral("TxtBatch7"), QStringLiteral("rpt"));
    const RadioImage image = ws_.image;

    Click(QStringLiteral("Command1(0)"));

    QCOMPARE(Grid().text(3, ColRx), QStringLiteral("433.00000"));
    QCOMPARE(Grid().text(4, ColRx), QStringLiteral("432.97500"));
    QCOMPARE(Grid().text(5, ColTx), QStringLiteral("432.95000"));
    QCOMPARE(Grid().text(4, ColBcl), QStringLiteral("On"));
    QCOMPARE(Grid().text(5, ColName), QStringLiteral("RPT"));
    QCOMPARE(Grid().text(2, ColRx), QString());
    QCOMPARE(Grid().text(6, ColRx), QString());
    // Random decode, encode Default: the same draw on both sides.
    for (int n = 3; n <= 5; ++n)
        QCOMPARE(Grid().text(n, ColEnc), Grid().text(n, ColDec));
    // The grid holds the result; the image follows at the next commit.
    QVERIFY(ws_.image == image);
    QVERIFY(batch_ && batch_->isVisible());
    QCOMPARE(Box(QStringLiteral("TxtBatch1(1)"))->text(), QStringLiteral("433.00000"));

    // The generator moves on: a second press draws other tones.
    const QStringList drawn = {Grid().text(3, ColDec), Grid().text(4, ColDec),
                               Grid().text(5, ColDec)};
    Click(QStringLiteral("Command1(0)"));
    QVERIFY(QStringList({Grid().text(3, ColDec), Grid().text(4, ColDec), Grid().text(5, ColDec)}) !=
            drawn);

    window_->channelForm().commitGrid();
    const ChannelRecord stored = DecodeChannel(ws_.image, 4, English).record;
    QCOMPARE(stored.rxFreq, 43297500u);
    QVERIFY(stored.bclOn);
    QCOMPARE(stored.name, QStringLiteral("RPT"));
}

void TstBatchForm::languageSwitchKeepsSelections() {
    Choose(QStringLiteral("CboBatch6(6)"), 2);
    Choose(QStringLiteral("CboBatch6(3)"), -1);
    Choose(QStringLiteral("CboBatch6(0)"), 1);
    Click(QStringLiteral("OptBatch5(1)"));
    Choose(QStringLiteral("CboBatch(1)"), 3);

    window_->bars().action(QStringLiteral("actionChinese"))->trigger();

    QCOMPARE(batch_->windowTitle(), LoadText(1346, Chinese));
    QCOMPARE(Control<QLabel>(QStringLiteral("lblBatch2(1)"))->text(),
             LoadText(1356, Chinese) + LoadText(1355, Chinese) + "(Mhz)");
    QCOMPARE(Button(QStringLiteral("OptBatch1(0)"))->text(),
             LoadText(1244, Chinese) + LoadText(1352, Chinese));
    QCOMPARE(Button(QStringLiteral("ChkBatch4"))->text(), LoadText(1367, Chinese));
    QCOMPARE(Button(QStringLiteral("Command1(0)"))->text(), LoadText(1347, Chinese));
    QCOMPARE(Control<QLabel>(QStringLiteral("lblBatch7"))->text(), LoadText(1398, Chinese) + ":");
    QCOMPARE(List(QStringLiteral("CboBatch6(6)"))->currentIndex(), 2);
    QCOMPARE(List(QStringLiteral("CboBatch6(6)"))->currentText(),
             ChannelWords::beatShift(2, Chinese));
    QCOMPARE(List(QStringLiteral("CboBatch6(3)"))->currentText(),
             ChannelWords::yesNo(true, Chinese));
    QCOMPARE(List(QStringLiteral("CboBatch6(0)"))->currentText(),
             ChannelWords::wide(false, Chinese));
    QCOMPARE(List(QStringLiteral("CboBatch(0)"))->itemText(0), LoadText(1137, Chinese));
    QCOMPARE(List(QStringLiteral("CboBatch(1)"))->currentIndex(), 3);

    // The grid gets the words of the new language, and the tone texts of the copy taken when
    // the window opened, whose "None" reads as no tone in any language.
    Click(QStringLiteral("Command1(0)"));
    QCOMPARE(Grid().text(1, ColBcl), ChannelWords::onOff(true, Chinese));
    QCOMPARE(Grid().text(1, ColWide), ChannelWords::wide(false, Chinese));
    QCOMPARE(Grid().text(1, ColDec), QStringLiteral("None"));
    QCOMPARE(Grid().text(1, ColEnc), QStringLiteral("71.9"));
    window_->channelForm().commitGrid();
    const ChannelRecord stored = DecodeChannel(ws_.image, 1, Chinese).record;
    QVERIFY(stored.bclOn);
    QVERIFY(!stored.wide);
    QCOMPARE(stored.beatShift, 2);
    QCOMPARE(stored.decTone, 0);
    QCOMPARE(stored.encTone, 3);
}

// ---------------------------------------------------------------------------------------------
// The window in the frame

void TstBatchForm::toolTogglesTheWindow() {
    QVERIFY(Tool()->isCheckable());
    QVERIFY(Tool()->isChecked());
    QCOMPARE(window_->mdiArea().activeSubWindow(), batch_.data());
    QVERIFY(window_->mdiArea().subWindowList().contains(batch_.data()));

    Tool()->trigger();
    QVERIFY(!Tool()->isChecked());
    QVERIFY(!OpenBatch());
    QTRY_VERIFY(batch_.isNull());

    // Dispatched by name, as a shortcut or another caller would, the tool toggles the same way.
    window_->bars().action(QStringLiteral("actionBatchEdit"))->trigger();
    QVERIFY(Tool()->isChecked());
    batch_ = OpenBatch();
    QVERIFY(batch_);
    window_->bars().action(QStringLiteral("actionBatchEdit"))->trigger();
    QVERIFY(!Tool()->isChecked());
    QVERIFY(!OpenBatch());
}

void TstBatchForm::everyCloseClearsTheCheck_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << "button";
    QTest::newRow("close box") << "box";
    QTest::newRow("tool") << "tool";
}

void TstBatchForm::everyCloseClearsTheCheck() {
    QFETCH(QString, how);
    Fill(QStringLiteral("TxtBatch1(1)"), QStringLiteral("600"));
    // Pressing the button leaves the box first, so its rule runs; the other ways do not.
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    if (how == QLatin1String("button"))
        Click(QStringLiteral("Command1(1)"));
    else if (how == QLatin1String("box"))
        batch_->close();
    else
        Tool()->trigger();
    QCOMPARE(boxes.count(), how == QLatin1String("button") ? 1 : 0);
    QVERIFY(!Tool()->isChecked());
    QTRY_VERIFY(batch_.isNull());

    // Open again: a new window with the opening values.
    Open();
    QVERIFY(Tool()->isChecked());
    QCOMPARE(Box(QStringLiteral("TxtBatch1(1)"))->text(), QStringLiteral("100.00000"));
}

void TstBatchForm::windowFitsASmallScreen_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("english") << int(English);
    QTest::newRow("chinese") << int(Chinese);
}

// On a 1366 x 768 screen the frame starts 576 high and 864 wide; its menu, toolbar and status
// bar leave the child windows about 860 x 460.
void TstBatchForm::windowFitsASmallScreen() {
    QFETCH(int, language);
    if (language == Chinese)
        window_->bars().action(QStringLiteral("actionChinese"))->trigger();
    const QSize room(860, 460);
    QVERIFY2(batch_->width() <= room.width() && batch_->height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(batch_->width()).arg(batch_->height())));
    // Nothing is cut off: the contents have the size they ask for, inside the frame.
    QWidget* contents = batch_->widget();
    QCOMPARE(contents->size(), contents->sizeHint());
    QVERIFY(batch_->rect().contains(contents->geometry()));
    for (QWidget* child : contents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(contents->rect().contains(child->geometry()), qPrintable(child->objectName()));
}

// ---------------------------------------------------------------------------------------------
// The whole way: a frequency plan with tones for channels 1-16, saved and opened again.

void TstBatchForm::fillSixteenChannelsSaveAndReopen() {
    Click(QStringLiteral("OptBatch1(1)"));
    Fill(QStringLiteral("TxtBatch0(0)"), QStringLiteral("1"));
    Fill(QStringLiteral("TxtBatch0(1)"), QStringLiteral("16"));
    Fill(QStringLiteral("TxtBatch1(1)"), QStringLiteral("145"));
    Fill(QStringLiteral("TxtBatch2(1)"), QStringLiteral("12.5"));
    Click(QStringLiteral("OptBatch3(1)"));
    Fill(QStringLiteral("TxtBatch1(2)"), QStringLiteral("0.6"));
    Click(QStringLiteral("OptBatch3A(1)"));
    Choose(QStringLiteral("CboBatch(0)"), 1);
    Fill(QStringLiteral("TxtBatch3(1)"), QStringLiteral("1"));
    Click(QStringLiteral("OptBatch5(1)"));
    Choose(QStringLiteral("CboBatch(1)"), 3);
    Fill(QStringLiteral("TxtBatch3(2)"), QStringLiteral("2"));
    Click(QStringLiteral("OptBatch5A(1)"));
    Choose(QStringLiteral("CboBatch6(2)"), 1);
    Fill(QStringLiteral("TxtBatch7"), QStringLiteral("rep"));
    Click(QStringLiteral("Command1(0)"));

    // Encode: 3, 1, then down past None to 260, 258, ...
    QList<int> encode = {3, 1};
    while (encode.size() < 16)
        encode << 260 - 2 * (int(encode.size()) - 2);
    QList<ChannelTexts> applied;
    for (int n = 1; n <= 16; ++n) {
        const ChannelTexts& t = Grid().texts(n);
        QCOMPARE(t[ColRx], FormatFrequency(14500000 + 1250 * (n - 1)));
        QCOMPARE(t[ColTx], FormatFrequency(14440000 + 1250 * (n - 1)));
        QCOMPARE(t[ColDec], ToneText(n, English));
        QCOMPARE(t[ColEnc], ToneText(encode[n - 1], English));
        QCOMPARE(t[ColPower], QStringLiteral("Low"));
        QCOMPARE(t[ColName], QStringLiteral("REP"));
        applied << t;
    }
    QCOMPARE(Grid().text(17, ColRx), QString());

    const QString file = dir_->filePath(QStringLiteral("plan.dat"));
    dialogs_->saveAnswer = file;
    window_->bars().action(QStringLiteral("actionSave"))->trigger();
    QVERIFY(!ws_.imageChanged());
    const LoadResult saved = LoadDataFile(file);
    QCOMPARE(saved.status, LoadStatus::Ok);
    QCOMPARE(DecodeChannel(saved.image, 16, English).record.rxFreq, 14518750u);
    QCOMPARE(DecodeChannel(saved.image, 16, English).record.txFreq, 14458750u);

    {
        MessageBoxAnswerer boxes({QMessageBox::Ok});
        window_->bars().action(QStringLiteral("actionNew"))->trigger();
        QCOMPARE(boxes.count(), 1);
    }
    QCOMPARE(Grid().text(1, ColRx), QString());
    dialogs_->openAnswer = file;
    {
        MessageBoxAnswerer boxes({QMessageBox::No});
        window_->bars().action(QStringLiteral("actionOpen"))->trigger();
        QCOMPARE(boxes.unexpected(), 0);
    }
    for (int n = 1; n <= 16; ++n)
        for (int c = 0; c < GridColumnCount; ++c)
            QCOMPARE(Grid().text(n, c), applied[n - 1][std::size_t(c)]);
    QCOMPARE(Grid().text(17, ColRx), QString());
}

QTEST_MAIN(TstBatchForm)
#include "tst_batchform.moc"
