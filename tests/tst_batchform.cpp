#include "batch/batcheditwindow.h"
#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"
#include "currenttemporarydir.h"
#include "fakefiledialogs.h"
#include "mainwindowsuite.h"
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
#include <QRegularExpression>
#include <QSet>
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

class TstBatchForm : public kvm2::test::MainWindowSuite {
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
    void nameBoxTakesTheNameCharacters_data();
    void nameBoxTakesTheNameCharacters();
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
    void everyWidgetHasItsOwnName();

    void fillSixteenChannelsSaveAndReopen();

private:
    void openBatchWindow();
    BatchEditWindow* shownBatchWindow() const;
    template <class W> W* findControl(const QString& name) const;
    QLineEdit* findBox(const QString& name) const { return findControl<QLineEdit>(name); }
    QComboBox* findList(const QString& name) const { return findControl<QComboBox>(name); }
    QAbstractButton* findButton(const QString& name) const {
        return findControl<QAbstractButton>(name);
    }
    QAction* batchTool() const { return window_->bars().action(QStringLiteral("actionBatchEdit")); }
    ChannelTableModel& grid() const { return *window_->channelWindow().model(); }
    // A click near the left end, where an option or check box has its mark.
    void click(const QString& name) {
        QAbstractButton* button = findButton(name);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                          QPoint(button->height() / 2, button->height() / 2));
    }
    void clickAll(const QStringList& names);
    // Enters a box as Tab would, empties it and types the keys; the focus stays in the box.
    void fill(const QString& name, const QString& keys);
    // Moves the focus on from the focused control: "tab", "enter" or a click on the name box.
    void leave(const QString& how);
    // Moves a list's selection by Down presses, or by Up presses for a negative count.
    void choose(const QString& list, int moves);

    std::unique_ptr<CurrentTemporaryDir> dir_;
    QPointer<BatchEditWindow> batch_;
};

void TstBatchForm::init() {
    WriteSetting(QStringLiteral("Model"), QString());
    WriteSetting(QStringLiteral("Language"), QString());
    dir_ = std::make_unique<CurrentTemporaryDir>();
    QVERIFY(dir_->isValid());
    startMainWindow();
    openBatchWindow();
}

void TstBatchForm::cleanup() {
    window_.reset();
    dialogs_ = nullptr;
    dir_.reset();
}

void TstBatchForm::openBatchWindow() {
    batchTool()->trigger();
    batch_ = shownBatchWindow();
    QVERIFY(batch_);
}

// A closed window lingers hidden until its deletion is processed; it is not open.
BatchEditWindow* TstBatchForm::shownBatchWindow() const {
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

template <class W> W* TstBatchForm::findControl(const QString& name) const {
    W* control = batch_ ? batch_->findChild<W*>(name) : nullptr;
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

void TstBatchForm::clickAll(const QStringList& names) {
    for (const QString& name : names)
        click(name);
}

void TstBatchForm::fill(const QString& name, const QString& keys) {
    QLineEdit* box = findBox(name);
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Backspace);
    Type(box, keys);
}

void TstBatchForm::leave(const QString& how) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    if (how == QLatin1String("tab"))
        QTest::keyClick(focused, Qt::Key_Tab);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(focused, Qt::Key_Return);
    else
        QTest::mouseClick(findBox(QStringLiteral("nameBox")), Qt::LeftButton);
    QVERIFY(QApplication::focusWidget() != focused);
}

void TstBatchForm::choose(const QString& list, int moves) {
    QComboBox* box = findList(list);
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
        {"rangeLabel", "Area", -1, true},
        {"rangeAllOption", "AllChannel", 1, true},
        {"rangeFromOption", "FromChannel", 0, true},
        {"fromChannelBox", "1", -1, false},
        {"toChannelLabel", "ToChannel", -1, true},
        {"toChannelBox", "128", -1, false},
        {"rxLabel", "Rx Freq:", -1, true},
        {"rxStartLabel", "InceptFreq(Mhz)", -1, true},
        {"rxStartBox", "100.00000", -1, true},
        {"rxStepLabel", "RXStep(KHz)", -1, true},
        {"rxStepBox", "0", -1, true},
        {"rxStepHint", "(5 - 1000)", -1, true},
        {"rxAscendingOption", "ASC", 1, true},
        {"rxDescendingOption", "DESC", 0, true},
        {"txLabel", "Tx Freq:", -1, true},
        {"txDefaultOption", "Default", 1, true},
        {"txOffsetOption", "Offset Freq(Mhz)", 0, true},
        {"offsetBox", "0.00000", -1, false},
        {"offsetPlusOption", "Plus", 1, false},
        {"offsetMinusOption", "Minus", 0, false},
        {"txStartOption", "InceptFreq(Mhz)", 0, true},
        {"txStartBox", "100.00000", -1, false},
        {"txStepLabel", "TXStep(KHz)", -1, true},
        {"txStepBox", "0", -1, false},
        {"txStepHint", "(5 - 1000)", -1, true},
        {"txAscendingOption", "ASC", 1, false},
        {"txDescendingOption", "DESC", 0, false},
        {"decodeLabel", "DECODE:", -1, true},
        {"decodeStartLabel", "Incept", -1, true},
        {"decodeStartList", "None", -1, true},
        {"decodeRandomCheck", "Random", 0, true},
        {"decodeIntervalLabel", "Interval", -1, true},
        {"decodeIntervalBox", "0", -1, true},
        {"decodeAscendingOption", "ASC", 1, true},
        {"decodeDescendingOption", "DESC", 0, true},
        {"encodeLabel", "ENCODE:", -1, true},
        {"encodeDefaultOption", "Default", 1, true},
        {"encodeStartOption", "Incept", 0, true},
        {"encodeStartList", "None", -1, false},
        {"encodeRandomCheck", "Random", 0, false},
        {"encodeIntervalLabel", "Interval", -1, true},
        {"encodeIntervalBox", "0", -1, false},
        {"encodeAscendingOption", "ASC", 1, false},
        {"encodeDescendingOption", "DESC", 0, false},
        {"powerLabel", "TX Power", -1, true},
        {"powerList", "High", -1, true},
        {"wideLabel", "W/N", -1, true},
        {"wideList", "Wide", -1, true},
        {"scanAddLabel", "Scan Add", -1, true},
        {"scanAddList", "Yes", -1, true},
        {"beatShiftLabel", "Beat Shift", -1, true},
        {"beatShiftList", "Off", -1, true},
        {"bclLabel", "BCL", -1, true},
        {"bclList", "No", -1, true},
        {"voxLabel", "VOX", -1, true},
        {"voxList", "No", -1, true},
        {"optionLabel", "OPTION", -1, true},
        {"optionList", "Off", -1, true},
        {"nameLabel", "Alias:", -1, true},
        {"nameBox", "", -1, true},
        {"applyButton", "&Apply", -1, true},
        {"closeButton", "&Close", -1, true},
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
    QWidget* control = findControl<QWidget>(name);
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
    QTest::newRow("power") << int(English) << "powerList" << QStringList{"High", "Low"};
    QTest::newRow("w/n") << int(English) << "wideList" << QStringList{"Wide", "Narrow"};
    QTest::newRow("scan add") << int(English) << "scanAddList" << QStringList{"Yes", "No"};
    QTest::newRow("beat shift") << int(English) << "beatShiftList"
                                << QStringList{"Off", "Beat Shift1", "Beat Shift2"};
    QTest::newRow("bcl") << int(English) << "bclList" << QStringList{"Yes", "No"};
    QTest::newRow("vox") << int(English) << "voxList" << QStringList{"Yes", "No"};
    QTest::newRow("option") << int(English) << "optionList"
                            << QStringList{"Off", "Compand", "Scramble"};
    QTest::newRow("decode tones") << int(English) << "decodeStartList" << ToneTable(English);
    QTest::newRow("encode tones") << int(English) << "encodeStartList" << ToneTable(English);
    QTest::newRow("chinese power")
        << int(Chinese) << "powerList"
        << QStringList{LoadText(TextId::High, Chinese), LoadText(TextId::Low, Chinese)};
    QTest::newRow("chinese beat shift")
        << int(Chinese) << "beatShiftList"
        << QStringList{LoadText(TextId::Off, Chinese), LoadText(TextId::BeatShift, Chinese) + "1",
                       LoadText(TextId::BeatShift, Chinese) + "2"};
    QTest::newRow("chinese tones") << int(Chinese) << "decodeStartList" << ToneTable(Chinese);
}

void TstBatchForm::listEntries() {
    QFETCH(int, language);
    QFETCH(QString, list);
    QFETCH(QStringList, entries);
    if (language != English) {
        // A window opened in the other language.
        batchTool()->trigger();
        window_->bars().action(QStringLiteral("actionChinese"))->trigger();
        openBatchWindow();
    }
    QCOMPARE(Entries(findList(list)), entries);
}

void TstBatchForm::fieldLimits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("first channel") << "fromChannelBox" << 3;
    QTest::newRow("last channel") << "toChannelBox" << 3;
    QTest::newRow("rx start") << "rxStartBox" << 9;
    QTest::newRow("offset") << "offsetBox" << 9;
    QTest::newRow("tx start") << "txStartBox" << 9;
    QTest::newRow("rx step") << "rxStepBox" << 6;
    QTest::newRow("tx step") << "txStepBox" << 6;
    QTest::newRow("decode interval") << "decodeIntervalBox" << 2;
    QTest::newRow("encode interval") << "encodeIntervalBox" << 2;
    QTest::newRow("name") << "nameBox" << 5;
}

void TstBatchForm::fieldLimits() {
    QFETCH(QString, box);
    QFETCH(int, maxLength);
    QCOMPARE(findBox(box)->maxLength(), maxLength);
}

// ---------------------------------------------------------------------------------------------
// Enable rules

void TstBatchForm::enableRules_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("from ... to") << QStringList{"rangeFromOption"}
                                 << QStringList{"fromChannelBox", "toChannelBox"} << QStringList{};
    QTest::newRow("all channels again")
        << QStringList{"rangeFromOption", "rangeAllOption"} << QStringList{}
        << QStringList{"fromChannelBox", "toChannelBox"};
    QTest::newRow("tx offset") << QStringList{"txOffsetOption"}
                               << QStringList{"offsetBox", "offsetPlusOption", "offsetMinusOption"}
                               << QStringList{"txStartBox", "txStepBox", "txAscendingOption",
                                              "txDescendingOption"};
    QTest::newRow("tx own start") << QStringList{"txStartOption"}
                                  << QStringList{"txStartBox", "txStepBox", "txAscendingOption",
                                                 "txDescendingOption"}
                                  << QStringList{"offsetBox", "offsetPlusOption",
                                                 "offsetMinusOption"};
    QTest::newRow("tx default after own start")
        << QStringList{"txStartOption", "txDefaultOption"} << QStringList{}
        << QStringList{"offsetBox", "offsetPlusOption",  "offsetMinusOption", "txStartBox",
                       "txStepBox", "txAscendingOption", "txDescendingOption"};
    QTest::newRow("decode random")
        << QStringList{"decodeRandomCheck"} << QStringList{"decodeRandomCheck"}
        << QStringList{"decodeStartList", "decodeIntervalBox", "decodeAscendingOption",
                       "decodeDescendingOption"};
    QTest::newRow("decode random cleared")
        << QStringList{"decodeRandomCheck", "decodeRandomCheck"}
        << QStringList{"decodeStartList", "decodeIntervalBox", "decodeAscendingOption",
                       "decodeDescendingOption"}
        << QStringList{};
    QTest::newRow("encode own start")
        << QStringList{"encodeStartOption"}
        << QStringList{"encodeStartList", "encodeIntervalBox", "encodeRandomCheck",
                       "encodeAscendingOption", "encodeDescendingOption"}
        << QStringList{};
    QTest::newRow("encode random")
        << QStringList{"encodeStartOption", "encodeRandomCheck"} << QStringList{"encodeRandomCheck"}
        << QStringList{"encodeStartList", "encodeIntervalBox", "encodeAscendingOption",
                       "encodeDescendingOption"};
    QTest::newRow("encode default after random")
        << QStringList{"encodeStartOption", "encodeRandomCheck", "encodeDefaultOption"}
        << QStringList{}
        << QStringList{"encodeStartList", "encodeIntervalBox", "encodeRandomCheck",
                       "encodeAscendingOption", "encodeDescendingOption"};
}

void TstBatchForm::enableRules() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    clickAll(clicks);
    for (const QString& name : enabled)
        QVERIFY2(findControl<QWidget>(name)->isEnabled(), qPrintable(name));
    for (const QString& name : disabled)
        QVERIFY2(!findControl<QWidget>(name)->isEnabled(), qPrintable(name));
}

void TstBatchForm::txDefaultResetsWhatOffsetKeeps() {
    click(QStringLiteral("txStartOption"));
    fill(QStringLiteral("txStartBox"), QStringLiteral("150"));
    fill(QStringLiteral("txStepBox"), QStringLiteral("25"));
    click(QStringLiteral("txDescendingOption"));
    click(QStringLiteral("txOffsetOption"));
    fill(QStringLiteral("offsetBox"), QStringLiteral("5"));
    click(QStringLiteral("offsetMinusOption"));
    // Offset only disables the own-start fields; their values stay.
    QCOMPARE(findBox(QStringLiteral("txStartBox"))->text(), QStringLiteral("150.00000"));
    QCOMPARE(findBox(QStringLiteral("txStepBox"))->text(), QStringLiteral("25"));
    QVERIFY(findButton(QStringLiteral("txDescendingOption"))->isChecked());

    click(QStringLiteral("txDefaultOption"));
    QCOMPARE(findBox(QStringLiteral("offsetBox"))->text(), QStringLiteral("0.00000"));
    QCOMPARE(findBox(QStringLiteral("txStartBox"))->text(), QStringLiteral("100.00000"));
    QCOMPARE(findBox(QStringLiteral("txStepBox"))->text(), QStringLiteral("0"));
    QVERIFY(findButton(QStringLiteral("offsetPlusOption"))->isChecked());
    QVERIFY(findButton(QStringLiteral("txAscendingOption"))->isChecked());
}

void TstBatchForm::encodeDefaultClearsRandom() {
    click(QStringLiteral("encodeStartOption"));
    choose(QStringLiteral("encodeStartList"), 4);
    fill(QStringLiteral("encodeIntervalBox"), QStringLiteral("3"));
    click(QStringLiteral("encodeDescendingOption"));
    click(QStringLiteral("encodeRandomCheck"));
    QVERIFY(findButton(QStringLiteral("encodeRandomCheck"))->isChecked());

    click(QStringLiteral("encodeDefaultOption"));
    QVERIFY(!findButton(QStringLiteral("encodeRandomCheck"))->isChecked());
    QCOMPARE(findList(QStringLiteral("encodeStartList"))->currentIndex(), 0);
    QCOMPARE(findBox(QStringLiteral("encodeIntervalBox"))->text(), QStringLiteral("0"));
    QVERIFY(findButton(QStringLiteral("encodeAscendingOption"))->isChecked());
    for (const char* name : {"encodeStartList", "encodeIntervalBox", "encodeRandomCheck",
                             "encodeAscendingOption", "encodeDescendingOption"})
        QVERIFY2(!findControl<QWidget>(QLatin1String(name))->isEnabled(), name);
}

void TstBatchForm::allChannelsResetsTheRange() {
    click(QStringLiteral("rangeFromOption"));
    fill(QStringLiteral("fromChannelBox"), QStringLiteral("5"));
    fill(QStringLiteral("toChannelBox"), QStringLiteral("9"));
    leave(QStringLiteral("tab"));
    click(QStringLiteral("rangeAllOption"));
    QCOMPARE(findBox(QStringLiteral("fromChannelBox"))->text(), QStringLiteral("1"));
    QCOMPARE(findBox(QStringLiteral("toChannelBox"))->text(), QStringLiteral("128"));
    // The range follows the boxes: every channel is written.
    click(QStringLiteral("applyButton"));
    QCOMPARE(grid().text(1, ColRx), QStringLiteral("100.00000"));
    QCOMPARE(grid().text(128, ColRx), QStringLiteral("100.00000"));
}

// ---------------------------------------------------------------------------------------------
// Keys

void TstBatchForm::keyFilters_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    const QStringList from = {"rangeFromOption"};
    QTest::newRow("range: 200 gives 128") << from << "toChannelBox"
                                          << "200"
                                          << "128";
    QTest::newRow("range: 007 gives 7") << from << "toChannelBox"
                                        << "007"
                                        << "7";
    QTest::newRow("range: only digits") << from << "fromChannelBox"
                                        << "1a.-2"
                                        << "12";
    QTest::newRow("range: three digits") << from << "fromChannelBox"
                                         << "1234"
                                         << "123";
    QTest::newRow("range: backspace") << from << "fromChannelBox"
                                      << "12\b"
                                      << "1";
    QTest::newRow("range: escape discarded") << from << "fromChannelBox"
                                             << "1\x1b"
                                                "2"
                                             << "12";
    QTest::newRow("frequency: digits and point") << QStringList{} << "rxStartBox"
                                                 << "145.5x-, 2"
                                                 << "145.52";
    QTest::newRow("frequency: nine characters") << QStringList{} << "rxStartBox"
                                                << "145.1234567"
                                                << "145.12345";
    QTest::newRow("offset: digits and point") << QStringList{"txOffsetOption"} << "offsetBox"
                                              << "5.a5"
                                              << "5.5";
    QTest::newRow("step: 1500 gives 1000") << QStringList{} << "rxStepBox"
                                           << "1500"
                                           << "1000";
    QTest::newRow("step: below the hint accepted") << QStringList{} << "rxStepBox"
                                                   << "3"
                                                   << "3";
    QTest::newRow("step: point accepted") << QStringList{} << "rxStepBox"
                                          << "12.5"
                                          << "12.5";
    QTest::newRow("step: letters discarded") << QStringList{} << "rxStepBox"
                                             << "1e2"
                                             << "12";
    QTest::newRow("interval: 25 gives 20") << QStringList{} << "decodeIntervalBox"
                                           << "25"
                                           << "20";
    QTest::newRow("interval: only digits") << QStringList{} << "decodeIntervalBox"
                                           << "1.5"
                                           << "15";
    QTest::newRow("name: ab-1x9 gives AB-1X") << QStringList{} << "nameBox"
                                              << "ab-1x9"
                                              << "AB-1X";
    QTest::newRow("name: signs and space") << QStringList{} << "nameBox"
                                           << "*+_ a"
                                           << "*+_ A";
    QTest::newRow("name: other characters discarded") << QStringList{} << "nameBox"
                                                      << ".,:%/B"
                                                      << "B";
}

void TstBatchForm::keyFilters() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    clickAll(clicks);
    fill(box, keys);
    QCOMPARE(findBox(box)->text(), text);
}

void TstBatchForm::nameBoxTakesTheNameCharacters_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // the box after "n" and the key
    for (QChar c : NameCharset::characters())
        QTest::addRow("takes '%c'", c.toLatin1()) << QString(c) << QStringLiteral("N") + c;
    for (char c = 'a'; c <= 'z'; ++c)
        QTest::addRow("takes '%c' as a capital", c)
            << QString(QLatin1Char(c)) << QStringLiteral("N") + QChar::fromLatin1(c).toUpper();
    // Characters a channel name cannot hold: taken by the box, they would be dropped from the
    // stored name.
    for (char c : {'%', '/', '=', '[', ']', '.', ',', '#', '!', '?'})
        QTest::addRow("refuses '%c'", c) << QString(QLatin1Char(c)) << QStringLiteral("N");
}

// The name box takes exactly what the grid's name cells take.
void TstBatchForm::nameBoxTakesTheNameCharacters() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    fill(QStringLiteral("nameBox"), QStringLiteral("n"));
    Type(findBox(QStringLiteral("nameBox")), key);
    QCOMPARE(findBox(QStringLiteral("nameBox"))->text(), text);
}

void TstBatchForm::fullNameTakesAKeyOverASelection() {
    fill(QStringLiteral("nameBox"), QStringLiteral("abcde"));
    QLineEdit* name = findBox(QStringLiteral("nameBox"));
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
    QTest::newRow("rx start") << "rangeAllOption"
                              << "rxStartBox"
                              << "4"
                              << "4";
    QTest::newRow("rx step") << "rxStartBox"
                             << "rxStepBox"
                             << "9"
                             << "9";
    QTest::newRow("interval") << "decodeStartList"
                              << "decodeIntervalBox"
                              << "7"
                              << "7";
}

// Entered by Enter from the control before, the box's text is replaced by the first key.
void TstBatchForm::enteringABoxSelectsItsText() {
    QFETCH(QString, from);
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QWidget* before = findControl<QWidget>(from);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), findBox(box));
    QVERIFY(findBox(box)->hasSelectedText());
    Type(findBox(box), keys);
    QCOMPARE(findBox(box)->text(), text);
}

void TstBatchForm::arrowKeysWrap_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Qt::Key>("arrow");
    QTest::addColumn<QString>("text");
    QTest::newRow("range: up from 1 gives 128") << "fromChannelBox"
                                                << "1" << Qt::Key_Up << "128";
    QTest::newRow("range: down from 128 gives 1") << "toChannelBox"
                                                  << "128" << Qt::Key_Down << "1";
    QTest::newRow("range: up counts down") << "fromChannelBox"
                                           << "5" << Qt::Key_Up << "4";
    QTest::newRow("range: down counts up") << "fromChannelBox"
                                           << "5" << Qt::Key_Down << "6";
    QTest::newRow("range: empty counts from 0") << "toChannelBox"
                                                << "" << Qt::Key_Up << "128";
    QTest::newRow("interval: up from 0 gives 20") << "decodeIntervalBox"
                                                  << "0" << Qt::Key_Up << "20";
    QTest::newRow("interval: down from 20 gives 0") << "encodeIntervalBox"
                                                    << "20" << Qt::Key_Down << "0";
    QTest::newRow("interval: up counts down") << "decodeIntervalBox"
                                              << "7" << Qt::Key_Up << "6";
    QTest::newRow("interval: leading zero dropped") << "decodeIntervalBox"
                                                    << "07" << Qt::Key_Down << "8";
    QTest::newRow("interval: empty counts from 0") << "decodeIntervalBox"
                                                   << "" << Qt::Key_Down << "1";
}

void TstBatchForm::arrowKeysWrap() {
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(Qt::Key, arrow);
    QFETCH(QString, text);
    clickAll({QStringLiteral("rangeFromOption"), QStringLiteral("encodeStartOption")});
    fill(box, keys);
    QTest::keyClick(findBox(box), arrow);
    QCOMPARE(findBox(box)->text(), text);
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
    const QString boxes[] = {QStringLiteral("fromChannelBox"), QStringLiteral("toChannelBox")};
    click(QStringLiteral("rangeFromOption"));
    fill(boxes[1 - left], other);
    leave(QStringLiteral("tab"));
    fill(boxes[left], typed);
    leave(how);
    QCOMPARE(findBox(boxes[0])->text(), QString::number(first));
    QCOMPARE(findBox(boxes[1])->text(), QString::number(last));

    click(QStringLiteral("applyButton"));
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(grid().text(n, ColRx).isEmpty(), n < first || n > last);
}

void TstBatchForm::frequencyValidation_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column"); // the grid's current column
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warned");
    const QStringList none;
    const QStringList own = {"txStartOption"};
    const QStringList offset = {"txOffsetOption"};
    QTest::newRow("rx 600: upper limit") << none << "rxStartBox"
                                         << "600" << int(ColRx) << "550.00000" << true;
    QTest::newRow("rx 99: lower limit") << none << "rxStartBox"
                                        << "99" << int(ColRx) << "100.00000" << true;
    QTest::newRow("rx empty: lower limit") << none << "rxStartBox"
                                           << "" << int(ColRx) << "100.00000" << true;
    QTest::newRow("rx 550 is inside") << none << "rxStartBox"
                                      << "550" << int(ColRx) << "550.00000" << false;
    QTest::newRow("rx 100 is inside") << none << "rxStartBox"
                                      << "100" << int(ColRx) << "100.00000" << false;
    QTest::newRow("rx snaps to 5 kHz") << none << "rxStartBox"
                                       << "145.0031" << int(ColRx) << "145.00500" << false;
    QTest::newRow("rx snaps to 6.25 kHz") << none << "rxStartBox"
                                          << "145.0065" << int(ColRx) << "145.00625" << false;
    QTest::newRow("rx outside the frequency columns stays")
        << none << "rxStartBox"
        << "145.0031" << int(ColName) << "145.0031" << false;
    QTest::newRow("tx start 600") << own << "txStartBox"
                                  << "600" << int(ColRx) << "550.00000" << true;
    QTest::newRow("tx start snaps") << own << "txStartBox"
                                    << "446.0065" << int(ColRx) << "446.00625" << false;
    QTest::newRow("offset at the limit") << offset << "offsetBox"
                                         << "450" << int(ColRx) << "449.99500" << true;
    QTest::newRow("offset above the limit") << offset << "offsetBox"
                                            << "500" << int(ColRx) << "449.99500" << true;
    QTest::newRow("offset below the limit") << offset << "offsetBox"
                                            << "449.9" << int(ColRx) << "449.90000" << false;
    QTest::newRow("offset snaps") << offset << "offsetBox"
                                  << "0.0031" << int(ColRx) << "0.00500" << false;
}

void TstBatchForm::frequencyValidation() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, warned);
    clickAll(clicks);
    ws_.state.currentCol = quint8(column);
    fill(box, typed);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    leave(QStringLiteral("tab"));
    QCOMPARE(findBox(box)->text(), text);
    QCOMPARE(boxes.count(), warned ? 1 : 0);
    QCOMPARE(boxes.unexpected(), 0);
    if (warned) {
        const test::SeenMessageBox& seen = boxes.last();
        QCOMPARE(seen.title, QStringLiteral("KV-M2"));
        QCOMPARE(seen.text, QStringLiteral("Frequency is out of range: 100-550 MHz."));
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
    grid().setText(5, ColRx, rowRx);
    ws_.state.currentRow = 5;
    ws_.state.currentCol = quint8(column);
    fill(QStringLiteral("rxStepBox"), typed);
    MessageBoxAnswerer boxes;
    leave(QStringLiteral("tab"));
    QCOMPARE(findBox(QStringLiteral("rxStepBox"))->text(), text);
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
    fill(QStringLiteral("decodeIntervalBox"), typed);
    leave(QStringLiteral("enter"));
    QCOMPARE(findBox(QStringLiteral("decodeIntervalBox"))->text(), text);
}

void TstBatchForm::enterMovesFocusOn_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("first channel") << QStringList{"rangeFromOption"} << "fromChannelBox"
                                   << "toChannelBox";
    QTest::newRow("rx start") << QStringList{} << "rxStartBox"
                              << "rxStepBox";
    QTest::newRow("rx step") << QStringList{} << "rxStepBox"
                             << "rxAscendingOption";
    QTest::newRow("option") << QStringList{} << "rxAscendingOption"
                            << "txDefaultOption";
    QTest::newRow("option to list") << QStringList{} << "txDefaultOption"
                                    << "decodeStartList";
    QTest::newRow("list") << QStringList{} << "decodeStartList"
                          << "decodeIntervalBox";
    QTest::newRow("check box") << QStringList{} << "decodeRandomCheck"
                               << "decodeAscendingOption";
    QTest::newRow("option list") << QStringList{} << "optionList"
                                 << "nameBox";
    QTest::newRow("name") << QStringList{} << "nameBox"
                          << "applyButton";
}

// Enter moves on like Tab and changes nothing in the control it leaves.
void TstBatchForm::enterMovesFocusOn() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, from);
    QFETCH(QString, to);
    clickAll(clicks);
    QWidget* source = findControl<QWidget>(from);
    source->setFocus(Qt::OtherFocusReason);
    const auto* list = qobject_cast<QComboBox*>(source);
    const auto* button = qobject_cast<QAbstractButton*>(source);
    const int index = list ? list->currentIndex() : -1;
    const bool checked = button && button->isChecked();
    QTest::keyClick(source, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), findControl<QWidget>(to));
    if (list)
        QCOMPARE(list->currentIndex(), index);
    if (button)
        QCOMPARE(button->isChecked(), checked);
    // Nothing was applied.
    QCOMPARE(grid().text(1, ColRx), QString());
}

// ---------------------------------------------------------------------------------------------
// Apply and language

void TstBatchForm::applyWritesTheGridAndKeepsTheWindow() {
    click(QStringLiteral("rangeFromOption"));
    fill(QStringLiteral("fromChannelBox"), QStringLiteral("3"));
    fill(QStringLiteral("toChannelBox"), QStringLiteral("5"));
    fill(QStringLiteral("rxStartBox"), QStringLiteral("433"));
    fill(QStringLiteral("rxStepBox"), QStringLiteral("25"));
    click(QStringLiteral("rxDescendingOption"));
    click(QStringLiteral("decodeRandomCheck"));
    choose(QStringLiteral("bclList"), -1);
    fill(QStringLiteral("nameBox"), QStringLiteral("rpt"));
    const RadioImage image = ws_.image;

    click(QStringLiteral("applyButton"));

    QCOMPARE(grid().text(3, ColRx), QStringLiteral("433.00000"));
    QCOMPARE(grid().text(4, ColRx), QStringLiteral("432.97500"));
    QCOMPARE(grid().text(5, ColTx), QStringLiteral("432.95000"));
    QCOMPARE(grid().text(4, ColBcl), QStringLiteral("On"));
    QCOMPARE(grid().text(5, ColName), QStringLiteral("RPT"));
    QCOMPARE(grid().text(2, ColRx), QString());
    QCOMPARE(grid().text(6, ColRx), QString());
    // Random decode, encode Default: the same draw on both sides.
    for (int n = 3; n <= 5; ++n)
        QCOMPARE(grid().text(n, ColEnc), grid().text(n, ColDec));
    // The grid holds the result; the image follows at the next commit.
    QVERIFY(ws_.image == image);
    QVERIFY(batch_ && batch_->isVisible());
    QCOMPARE(findBox(QStringLiteral("rxStartBox"))->text(), QStringLiteral("433.00000"));

    // The generator moves on: a second press draws other tones.
    const QStringList drawn = {grid().text(3, ColDec), grid().text(4, ColDec),
                               grid().text(5, ColDec)};
    click(QStringLiteral("applyButton"));
    QVERIFY(QStringList({grid().text(3, ColDec), grid().text(4, ColDec), grid().text(5, ColDec)}) !=
            drawn);

    window_->channelWindow().commitGrid();
    const ChannelRecord stored = DecodeChannel(ws_.image, 4);
    QCOMPARE(stored.rxFreq, 43297500);
    QVERIFY(stored.bclOn);
    QCOMPARE(stored.name, QStringLiteral("RPT"));
}

void TstBatchForm::languageSwitchKeepsSelections() {
    choose(QStringLiteral("beatShiftList"), 2);
    choose(QStringLiteral("bclList"), -1);
    choose(QStringLiteral("wideList"), 1);
    click(QStringLiteral("encodeStartOption"));
    choose(QStringLiteral("encodeStartList"), 3);

    window_->bars().action(QStringLiteral("actionChinese"))->trigger();

    QCOMPARE(batch_->windowTitle(), LoadText(TextId::WindowCaption, Chinese));
    QCOMPARE(findControl<QLabel>(QStringLiteral("rxStartLabel"))->text(),
             LoadText(TextId::Incept, Chinese) + LoadText(TextId::Freq, Chinese) + "(Mhz)");
    QCOMPARE(findButton(QStringLiteral("rangeAllOption"))->text(),
             LoadText(TextId::All, Chinese) + LoadText(TextId::Channel, Chinese));
    QCOMPARE(findButton(QStringLiteral("decodeRandomCheck"))->text(),
             LoadText(TextId::Random, Chinese));
    QCOMPARE(findButton(QStringLiteral("applyButton"))->text(), LoadText(TextId::Apply, Chinese));
    QCOMPARE(findControl<QLabel>(QStringLiteral("nameLabel"))->text(),
             LoadText(TextId::Alias, Chinese) + ":");
    QCOMPARE(findList(QStringLiteral("beatShiftList"))->currentIndex(), 2);
    QCOMPARE(findList(QStringLiteral("beatShiftList"))->currentText(),
             ChannelWords::beatShift(2, Chinese));
    QCOMPARE(findList(QStringLiteral("bclList"))->currentText(),
             ChannelWords::yesNo(true, Chinese));
    QCOMPARE(findList(QStringLiteral("wideList"))->currentText(),
             ChannelWords::wide(false, Chinese));
    QCOMPARE(findList(QStringLiteral("decodeStartList"))->itemText(0),
             LoadText(TextId::None, Chinese));
    QCOMPARE(findList(QStringLiteral("encodeStartList"))->currentIndex(), 3);

    // The grid gets the words of the new language, and the tone texts of the copy taken when
    // the window opened, whose "None" reads as no tone in any language.
    click(QStringLiteral("applyButton"));
    QCOMPARE(grid().text(1, ColBcl), ChannelWords::onOff(true, Chinese));
    QCOMPARE(grid().text(1, ColWide), ChannelWords::wide(false, Chinese));
    QCOMPARE(grid().text(1, ColDec), QStringLiteral("None"));
    QCOMPARE(grid().text(1, ColEnc), QStringLiteral("71.9"));
    window_->channelWindow().commitGrid();
    const ChannelRecord stored = DecodeChannel(ws_.image, 1);
    QVERIFY(stored.bclOn);
    QVERIFY(!stored.wide);
    QCOMPARE(stored.beatShift, 2);
    QCOMPARE(stored.decTone, SquelchTone::none());
    QCOMPARE(stored.encTone, SquelchTone::ctcss(719));
}

// ---------------------------------------------------------------------------------------------
// The window in the frame

void TstBatchForm::toolTogglesTheWindow() {
    QVERIFY(batchTool()->isCheckable());
    QVERIFY(batchTool()->isChecked());
    QCOMPARE(window_->mdiArea().activeSubWindow(), batch_.data());
    QVERIFY(window_->mdiArea().subWindowList().contains(batch_.data()));

    batchTool()->trigger();
    QVERIFY(!batchTool()->isChecked());
    QVERIFY(!shownBatchWindow());
    QTRY_VERIFY(batch_.isNull());

    // Dispatched by name, as a shortcut or another caller would, the tool toggles the same way.
    window_->bars().action(QStringLiteral("actionBatchEdit"))->trigger();
    QVERIFY(batchTool()->isChecked());
    batch_ = shownBatchWindow();
    QVERIFY(batch_);
    window_->bars().action(QStringLiteral("actionBatchEdit"))->trigger();
    QVERIFY(!batchTool()->isChecked());
    QVERIFY(!shownBatchWindow());
}

void TstBatchForm::everyCloseClearsTheCheck_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << "button";
    QTest::newRow("close box") << "box";
    QTest::newRow("tool") << "tool";
}

void TstBatchForm::everyCloseClearsTheCheck() {
    QFETCH(QString, how);
    fill(QStringLiteral("rxStartBox"), QStringLiteral("600"));
    // Pressing the button leaves the box first, so its rule runs; the other ways do not.
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    if (how == QLatin1String("button"))
        click(QStringLiteral("closeButton"));
    else if (how == QLatin1String("box"))
        batch_->close();
    else
        batchTool()->trigger();
    QCOMPARE(boxes.count(), how == QLatin1String("button") ? 1 : 0);
    QVERIFY(!batchTool()->isChecked());
    QTRY_VERIFY(batch_.isNull());

    // Open again: a new window with the opening values.
    openBatchWindow();
    QVERIFY(batchTool()->isChecked());
    QCOMPARE(findBox(QStringLiteral("rxStartBox"))->text(), QStringLiteral("100.00000"));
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

// Tests and tools find the widgets by names that say what they are, in lower camel case.
void TstBatchForm::everyWidgetHasItsOwnName() {
    QWidget* contents = batch_->widget();
    QCOMPARE(contents->objectName(), QStringLiteral("contents"));
    const QRegularExpression lowerCamelCase(QStringLiteral("^[a-z][a-z]*([A-Z][a-z]*)*$"));
    QSet<QString> names;
    for (const QWidget* widget : contents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = widget->objectName();
        QVERIFY2(lowerCamelCase.match(name).hasMatch(), qPrintable(name));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
}

// ---------------------------------------------------------------------------------------------
// The whole way: a frequency plan with tones for channels 1-16, saved and opened again.

void TstBatchForm::fillSixteenChannelsSaveAndReopen() {
    click(QStringLiteral("rangeFromOption"));
    fill(QStringLiteral("fromChannelBox"), QStringLiteral("1"));
    fill(QStringLiteral("toChannelBox"), QStringLiteral("16"));
    fill(QStringLiteral("rxStartBox"), QStringLiteral("145"));
    fill(QStringLiteral("rxStepBox"), QStringLiteral("12.5"));
    click(QStringLiteral("txOffsetOption"));
    fill(QStringLiteral("offsetBox"), QStringLiteral("0.6"));
    click(QStringLiteral("offsetMinusOption"));
    choose(QStringLiteral("decodeStartList"), 1);
    fill(QStringLiteral("decodeIntervalBox"), QStringLiteral("1"));
    click(QStringLiteral("encodeStartOption"));
    choose(QStringLiteral("encodeStartList"), 3);
    fill(QStringLiteral("encodeIntervalBox"), QStringLiteral("2"));
    click(QStringLiteral("encodeDescendingOption"));
    choose(QStringLiteral("powerList"), 1);
    fill(QStringLiteral("nameBox"), QStringLiteral("rep"));
    click(QStringLiteral("applyButton"));

    // Encode: 3, 1, then down past None to 260, 258, ...
    QList<int> encode = {3, 1};
    while (encode.size() < 16)
        encode << 260 - 2 * (int(encode.size()) - 2);
    QList<ChannelTexts> applied;
    for (int n = 1; n <= 16; ++n) {
        const ChannelTexts& t = grid().texts(n);
        QCOMPARE(t[ColRx], FormatFrequency(14500000 + 1250 * (n - 1)));
        QCOMPARE(t[ColTx], FormatFrequency(14440000 + 1250 * (n - 1)));
        QCOMPARE(t[ColDec], ToneText(n, English));
        QCOMPARE(t[ColEnc], ToneText(encode[n - 1], English));
        QCOMPARE(t[ColPower], QStringLiteral("Low"));
        QCOMPARE(t[ColName], QStringLiteral("REP"));
        applied << t;
    }
    QCOMPARE(grid().text(17, ColRx), QString());

    const QString file = dir_->filePath(QStringLiteral("plan.dat"));
    dialogs_->saveAnswer = file;
    window_->bars().action(QStringLiteral("actionSave"))->trigger();
    QVERIFY(!ws_.imageChanged());
    const LoadResult saved = LoadDataFile(file);
    QCOMPARE(saved.status, LoadStatus::Ok);
    QCOMPARE(DecodeChannel(saved.image, 16).rxFreq, 14518750);
    QCOMPARE(DecodeChannel(saved.image, 16).txFreq, 14458750);

    {
        MessageBoxAnswerer boxes({QMessageBox::Ok});
        window_->bars().action(QStringLiteral("actionNew"))->trigger();
        QCOMPARE(boxes.count(), 1);
    }
    QCOMPARE(grid().text(1, ColRx), QString());
    dialogs_->openAnswer = file;
    {
        MessageBoxAnswerer boxes({QMessageBox::No});
        window_->bars().action(QStringLiteral("actionOpen"))->trigger();
        QCOMPARE(boxes.unexpected(), 0);
    }
    for (int n = 1; n <= 16; ++n)
        for (int c = 0; c < GridColumnCount; ++c)
            QCOMPARE(grid().text(n, c), applied[n - 1][std::size_t(c)]);
    QCOMPARE(grid().text(17, ColRx), QString());
}

QTEST_MAIN(TstBatchForm)
#include "tst_batchform.moc"
