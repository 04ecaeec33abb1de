#include "englishwords.h"
#include "faketransport.h"
#include "messageboxhelper.h"
#include "simradio.h"

#include "comm/portslots.h"
#include "comm/testmodesession.h"
#include "comm/testmodewindow.h"
#include "core/appstate.h"
#include "core/texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kvm2;
using namespace kvm2::test;

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

// A radio behind a fake line: every frame written gets the answer of a test-mode radio a
// moment later, unless told otherwise.
class AnsweringLine : public FakeTransport {
public:
    /// The answer to a frame; the default is what a radio sends.
    std::function<QByteArray(const QByteArray&)> answer = [this](const QByteArray& frame) {
        return StandardAnswer(frame);
    };
    /// D1, D2 the radio reports for a read.
    QByteArray readValue = Hex("0000");
    int delayMs = 2;

    QByteArray StandardAnswer(const QByteArray& frame) const {
        if (frame == "KAVOTU")
            return QByteArray(18, 'x');
        if (frame == "DONE")
            return QByteArray();
        if (frame.startsWith('T'))
            return QByteArray(1, char(0x06)) + readValue;
        return QByteArray(1, char(0x06));
    }

    bool write(const QByteArray& bytes) override {
        if (!FakeTransport::write(bytes))
            return false;
        const QByteArray reply = answer(bytes);
        if (!reply.isEmpty())
            QTimer::singleShot(delayMs, this, [this, reply] {
                if (isOpen())
                    receive(reply);
            });
        return true;
    }

    QStringList writtenHex() const {
        QStringList frames;
        for (const QByteArray& frame : written)
            frames.append(QString::fromLatin1(frame.toHex().toUpper()));
        return frames;
    }
};

// The hex of a text frame, as writtenHex() shows it.
QString HexOf(const char* text) {
    return QString::fromLatin1(QByteArray(text).toHex().toUpper());
}

bool WaitForState(const TestModeSession& session, TestState state, int timeoutMs = 3000) {
    return QTest::qWaitFor([&] { return session.state() == state; }, timeoutMs);
}

template <typename T> T* Child(QWidget& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (!child)
        qWarning("no %s", qPrintable(name));
    return child;
}

} // namespace

class TestTestMode : public QObject {
    Q_OBJECT

private slots:
    void init();

    // Values, codes and frames.
    void itemCodesAndAddresses_data();
    void itemCodesAndAddresses();
    void valueBytes_data();
    void valueBytes();

    // The session over a fake line.
    void runAdjustStore_data();
    void runAdjustStore();
    void readAnswerGivesValue_data();
    void readAnswerGivesValue();
    void cancelLeavesWithoutStoring();
    void missingAnswerReturnsToIdle_data();
    void missingAnswerReturnsToIdle();
    void valueSetDuringAnAdjustFollowsIt();
    void portThatWillNotOpen();

    // The window.
    void windowOpens_data();
    void windowOpens();
    void rootClickSelectsFirstItem();
    void itemSwitchBringsValueIntoRange();
    void typedValueIsClamped_data();
    void typedValueIsClamped();
    void dataBoxTakesDigitsOnly();
    void escapeRestoresValueReadFromRadio();
    void sliderDragMovesBoxWithoutSending();
    void upDownMovesSlider();
    void buttonsAndFramesFollowTheState();
    void closingWhileAdjustingLeavesTestModeFirst();
    void openFailureIsShown();
    void openFailureInChinese_data();
    void openFailureInChinese();
    void splitterStopsAtItsLimits();
    void storesIntoSimulatedRadio_data();
    void storesIntoSimulatedRadio();

private:
    AppState state_;
};

void TestTestMode::init() {
    state_ = AppState();
}

// ---------------------------------------------------------------------------------------------
// Values, codes and frames

void TestTestMode::itemCodesAndAddresses_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("maximum");
    QTest::newRow("RF High Power, High/12.5K") << 1 << true << true << 0 << 0xAEE2 << 255;
    QTest::newRow("RF Mid Power, Low/25K") << 2 << false << false << 1 << 0xAEE3 << 255;
    QTest::newRow("RF Low Power, High/25K") << 3 << true << false << 2 << 0xAEE4 << 255;
    QTest::newRow("Max Deviation, Low/25K") << 4 << false << false << 3 << 0xAEE6 << 511;
    QTest::newRow("Max Deviation, High/25K") << 4 << true << false << 4 << 0xAEE8 << 511;
    QTest::newRow("Max Deviation, Low/12.5K") << 4 << false << true << 5 << 0xAEEA << 511;
    QTest::newRow("Max Deviation, High/12.5K") << 4 << true << true << 6 << 0xAEEC << 511;
    QTest::newRow("QT Deviation, Low/25K") << 5 << false << false << 7 << 0xAEEE << 255;
    QTest::newRow("QT Deviation, High/25K") << 5 << true << false << 8 << 0xAEEF << 255;
    QTest::newRow("QT Deviation, Low/12.5K") << 5 << false << true << 9 << 0xAEF0 << 255;
    QTest::newRow("QT Deviation, High/12.5K") << 5 << true << true << 10 << 0xAEF1 << 255;
    QTest::newRow("DQT Deviation, Low/25K") << 6 << false << false << 11 << 0xAEF2 << 255;
    QTest::newRow("DQT Deviation, High/25K") << 6 << true << false << 12 << 0xAEF3 << 255;
    QTest::newRow("DQT Deviation, Low/12.5K") << 6 << false << true << 13 << 0xAEF4 << 255;
    QTest::newRow("DQT Deviation, High/12.5K") << 6 << true << true << 14 << 0xAEF5 << 255;
}

void TestTestMode::itemCodesAndAddresses() {
    QFETCH(int, item);
    QFETCH(bool, high);
    QFETCH(bool, narrow);
    QFETCH(int, code);
    QFETCH(int, address);
    QFETCH(int, maximum);
    const TestOptions options{high, narrow};
    QCOMPARE(TestItemCode(item, options), code);
    QCOMPARE(TestStoreAddress(item, options), address);
    QCOMPARE(TestItemMaximum(item), maximum);
    QCOMPARE(TestModeFrame(TestState::Reading, 0, item, options, 0),
             QByteArray("T") + char(code) + Hex("0200"));
}

void TestTestMode::valueBytes_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Max Deviation 300") << 4 << 300 << Hex("1A60");
    QTest::newRow("Max Deviation 0") << 4 << 0 << Hex("3FE0");
    QTest::newRow("Max Deviation 511") << 4 << 511 << Hex("0000");
    QTest::newRow("Max Deviation 504") << 4 << 504 << Hex("00E0");
    QTest::newRow("RF Low Power 200") << 3 << 200 << Hex("C800");
    QTest::newRow("RF High Power 255") << 1 << 255 << Hex("FF00");
    QTest::newRow("DQT Deviation 0") << 6 << 0 << Hex("0000");
}

void TestTestMode::valueBytes() {
    QFETCH(int, item);
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);
    const TestValueBytes encoded = EncodeTestValue(item, value);
    QCOMPARE(QByteArray(1, char(encoded.d1)) + char(encoded.d2), bytes);
    QCOMPARE(DecodeTestValue(item, std::uint8_t(bytes.at(0)), std::uint8_t(bytes.at(1))), value);
}

// ---------------------------------------------------------------------------------------------
// The session

void TestTestMode::runAdjustStore_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("adjust");
    QTest::addColumn<QString>("store");
    QTest::newRow("Max Deviation 300, Low/25K") << 4 << false << false << 300 << "41031A60"
                                                << "5702AEE61A60";
    QTest::newRow("RF Low Power 200, High/12.5K") << 3 << true << true << 200 << "4102C800"
                                                  << "5701AEE4C800";
    QTest::newRow("QT Deviation 77, High/25K") << 5 << true << false << 77 << "41084D00"
                                               << "5701AEEF4D00";
    QTest::newRow("DQT Deviation 12, Low/12.5K") << 6 << false << true << 12 << "410D0C00"
                                                 << "5701AEF40C00";
    QTest::newRow("Max Deviation 511, High/12.5K") << 4 << true << true << 511 << "41060000"
                                                   << "5702AEEC0000";
}

void TestTestMode::runAdjustStore() {
    QFETCH(int, item);
    QFETCH(bool, high);
    QFETCH(bool, narrow);
    QFETCH(int, value);
    QFETCH(QString, adjust);
    QFETCH(QString, store);
    AnsweringLine line;
    TestModeSession session(line);
    session.setDevice(QStringLiteral("/dev/radio"));
    session.setItem(item, {high, narrow});
    QSignalSpy states(&session, &TestModeSession::stateChanged);
    QSignalSpy opens(&session, &TestModeSession::openFailed);

    session.start();
    QVERIFY(WaitForState(session, TestState::Adjusting));
    QVERIFY(!line.isOpen());
    session.setValue(value);
    QCOMPARE(session.state(), TestState::SendingAdjust);
    QVERIFY(WaitForState(session, TestState::Adjusting));
    QVERIFY(!line.isOpen());
    session.storeAndLeave();
    QVERIFY(WaitForState(session, TestState::Idle));

    const QString code =
        QStringLiteral("%1").arg(TestItemCode(item, {high, narrow}), 2, 16, QLatin1Char('0'));
    QCOMPARE(line.writtenHex(), QStringList({HexOf("KAVOTU"), "54" + code.toUpper() + "0200",
                                             adjust, HexOf("done"), store, HexOf("DONE")}));
    // One opening for each exchange: Run, the adjust, OK; each closed at its end.
    QCOMPARE(line.opened.size(), 3);
    QCOMPARE(line.closes, 3);
    QVERIFY(!line.isOpen());
    QCOMPARE(line.lastSettings.baudRate, 2400);
    QCOMPARE(line.lastSettings.stopBits, 2);
    QCOMPARE(opens.count(), 0);
    QList<TestState> seen;
    for (const QList<QVariant>& change : states)
        seen.append(change.at(0).value<TestState>());
    QCOMPARE(seen, QList<TestState>({TestState::Waking, TestState::Reading, TestState::Adjusting,
                                     TestState::SendingAdjust, TestState::Adjusting,
                                     TestState::Storing, TestState::Idle}));
}

void TestTestMode::readAnswerGivesValue_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("value");
    QTest::newRow("Max Deviation 00 3F E0") << 4 << Hex("003FE0") << 0;
    QTest::newRow("Max Deviation 00 00 00") << 4 << Hex("000000") << 511;
    QTest::newRow("Max Deviation 06 1A 60") << 4 << Hex("061A60") << 300;
    QTest::newRow("RF Mid Power 06 96 00") << 2 << Hex("069600") << 150;
    QTest::newRow("bytes before the answer are not the answer") << 3 << Hex("54020200064600") << 70;
}

void TestTestMode::readAnswerGivesValue() {
    QFETCH(int, item);
    QFETCH(QByteArray, answer);
    QFETCH(int, value);
    AnsweringLine line;
    line.answer = [&line, answer](const QByteArray& frame) {
        return frame.startsWith('T') ? answer : line.StandardAnswer(frame);
    };
    TestModeSession session(line);
    session.setItem(item, {});
    QSignalSpy read(&session, &TestModeSession::valueRead);
    session.start();
    QVERIFY(WaitForState(session, TestState::Adjusting));
    QCOMPARE(read.count(), 1);
    QCOMPARE(read.at(0).at(0).toInt(), value);
}

void TestTestMode::cancelLeavesWithoutStoring() {
    AnsweringLine line;
    TestModeSession session(line);
    session.setItem(2, {});
    session.start();
    QVERIFY(WaitForState(session, TestState::Adjusting));
    session.leaveWithoutStoring();
    QCOMPARE(session.state(), TestState::Leaving);
    QVERIFY(WaitForState(session, TestState::Idle));
    QCOMPARE(line.writtenHex(),
             QStringList({HexOf("KAVOTU"), "54010200", HexOf("done"), HexOf("DONE")}));
    QVERIFY(!line.isOpen());
}

void TestTestMode::missingAnswerReturnsToIdle_data() {
    QTest::addColumn<QString>("spoiled");      // hex of the frame whose answer goes wrong
    QTest::addColumn<QByteArray>("answer");    // what comes instead
    QTest::addColumn<int>("frames");           // frames sent in all
    QTest::addColumn<int>("minimumMs");        // from that frame to idle, at least
    QTest::addColumn<bool>("adjustingBefore"); // the failure comes while adjusting
    QTest::newRow("no answer to the access code")
        << HexOf("KAVOTU") << QByteArray() << 1 << 500 << false;
    QTest::newRow("short access-code answer")
        << HexOf("KAVOTU") << QByteArray(17, 'x') << 1 << 70 << false;
    QTest::newRow("no answer to the read") << "54000200" << QByteArray() << 2 << 500 << false;
    QTest::newRow("two of three read bytes") << "54000200" << Hex("0600") << 2 << 70 << false;
    QTest::newRow("no answer to an adjust") << "41000500" << QByteArray() << 3 << 500 << true;
}

void TestTestMode::missingAnswerReturnsToIdle() {
    QFETCH(QString, spoiled);
    QFETCH(QByteArray, answer);
    QFETCH(int, frames);
    QFETCH(int, minimumMs);
    QFETCH(bool, adjustingBefore);
    AnsweringLine line;
    QElapsedTimer sinceSpoiled;
    line.answer = [&](const QByteArray& frame) {
        if (QString::fromLatin1(frame.toHex().toUpper()) != spoiled)
            return line.StandardAnswer(frame);
        sinceSpoiled.start();
        return answer;
    };
    TestModeSession session(line);
    session.setItem(1, {});
    QSignalSpy read(&session, &TestModeSession::valueRead);
    QSignalSpy opens(&session, &TestModeSession::openFailed);
    session.start();
    if (adjustingBefore) {
        QVERIFY(WaitForState(session, TestState::Adjusting));
        session.setValue(5);
    }
    QVERIFY(WaitForState(session, TestState::Idle));
    QVERIFY2(sinceSpoiled.elapsed() >= minimumMs,
             qPrintable(QString::number(sinceSpoiled.elapsed())));
    QCOMPARE(line.written.size(), frames);
    QVERIFY(!line.isOpen());
    QCOMPARE(read.count(), adjustingBefore ? 1 : 0);
    QCOMPARE(opens.count(), 0);
    // Run starts over with the access code.
    line.answer = [&line](const QByteArray& frame) { return line.StandardAnswer(frame); };
    session.start();
    QVERIFY(WaitForState(session, TestState::Adjusting));
    QCOMPARE(line.writtenHex().at(frames), HexOf("KAVOTU"));
}

void TestTestMode::valueSetDuringAnAdjustFollowsIt() {
    AnsweringLine line;
    line.delayMs = 200;
    TestModeSession session(line);
    session.setItem(1, {});
    session.start();
    QVERIFY(WaitForState(session, TestState::Adjusting));
    session.setValue(10);
    QVERIFY(QTest::qWaitFor([&] { return line.written.size() == 3; }));
    // On its way: the next values wait for its answer; only the last one follows.
    session.setValue(11);
    session.setValue(12);
    QCOMPARE(session.state(), TestState::SendingAdjust);
    QVERIFY(QTest::qWaitFor([&] { return line.written.size() == 4; }));
    QVERIFY(WaitForState(session, TestState::Adjusting));
    QTest::qWait(100);
    QCOMPARE(line.writtenHex().mid(2), QStringList({"41000A00", "41000C00"}));
    // A value set and set back before the answer needs nothing more.
    session.setValue(13);
    QVERIFY(QTest::qWaitFor([&] { return line.written.size() == 5; }));
    session.setValue(14);
    session.setValue(13);
    QVERIFY(WaitForState(session, TestState::Adjusting));
    QTest::qWait(100);
    QCOMPARE(line.written.size(), 5);
    QCOMPARE(session.state(), TestState::Adjusting);
}

void TestTestMode::portThatWillNotOpen() {
    AnsweringLine line;
    line.openSucceeds = false;
    line.openError = QStringLiteral("Permission error while locking the device");
    TestModeSession session(line);
    QSignalSpy opens(&session, &TestModeSession::openFailed);
    QSignalSpy states(&session, &TestModeSession::stateChanged);
    session.start();
    QCOMPARE(opens.count(), 1);
    QCOMPARE(opens.at(0).at(0).toString(), line.openError);
    QCOMPARE(session.state(), TestState::Idle);
    QCOMPARE(states.count(), 2); // waking, then idle again
    QTest::qWait(50);
    QVERIFY(line.written.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The window

void TestTestMode::windowOpens_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts"); // caption, root, items 1-6, Run, Close
    QTest::newRow("English") << int(English)
                             << QStringList{"Test Mode",    "Tuning Items", "RF High Power",
                                            "RF Mid Power", "RF Low Power", "Max Deviation",
                                            "QTDeviation",  "DQTDeviation", "&Run",
                                            "&Close"};
    QTest::newRow("Chinese") << int(Chinese)
                             << QStringList{LoadText(TextId::TestModeTitle, Chinese),
                                            LoadText(TextId::Root, Chinese),
                                            LoadText(TextId::RFHighPower, Chinese),
                                            LoadText(TextId::RFMidPower, Chinese),
                                            LoadText(TextId::RFLowPower, Chinese),
                                            LoadText(TextId::MaxDeviation, Chinese),
                                            "QT" + LoadText(TextId::Deviation, Chinese),
                                            "DQT" + LoadText(TextId::Deviation, Chinese),
                                            LoadText(TextId::Run, Chinese),
                                            LoadText(TextId::Close, Chinese)};
}

void TestTestMode::windowOpens() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    state_.languageIndex = quint8(language);
    TestModeWindow window(state_, new AnsweringLine);
    QCOMPARE(window.windowTitle(), texts.at(0));
    auto* tree = Child<QTreeWidget>(window, "itemTree");
    QVERIFY(tree);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), texts.at(1));
    QCOMPARE(root->childCount(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(root->child(i)->text(0), texts.at(2 + i));
    QCOMPARE(tree->currentItem(), root->child(0));
    QCOMPARE(Child<QGroupBox>(window, "itemFrame")->title(), texts.at(2));
    QCOMPARE(Child<QPushButton>(window, "runOkButton")->text(), texts.at(8));
    QCOMPARE(Child<QPushButton>(window, "closeCancelButton")->text(), texts.at(9));
    QCOMPARE(Child<QGroupBox>(window, "testFrequencyGroup")->title(),
             LoadText(TextId::TestFrequency, language));
    QCOMPARE(Child<QGroupBox>(window, "bandwidthGroup")->title(),
             LoadText(TextId::Bandwidth, language));
    QCOMPARE(Child<QRadioButton>(window, "lowOption")->text(), LoadText(TextId::Low, language));
    QCOMPARE(Child<QRadioButton>(window, "highOption")->text(), LoadText(TextId::High, language));
    QCOMPARE(Child<QRadioButton>(window, "wideOption")->text(), QStringLiteral("25KHz"));
    QCOMPARE(Child<QRadioButton>(window, "narrowOption")->text(), QStringLiteral("12.5KHz"));
    QVERIFY(Child<QRadioButton>(window, "lowOption")->isChecked());
    QVERIFY(Child<QRadioButton>(window, "wideOption")->isChecked());
    QCOMPARE(Child<QLabel>(window, "minimumLabel")->text(), LoadText(TextId::Min, language));
    QCOMPARE(Child<QLabel>(window, "maximumLabel")->text(), LoadText(TextId::Max, language));
    QCOMPARE(Child<QLabel>(window, "dataLabel")->text(), LoadText(TextId::Data, language) + "  :");
    auto* slider = Child<QSlider>(window, "valueSlider");
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 255);
    QCOMPARE(slider->value(), 0);
    auto* box = Child<QLineEdit>(window, "valueBox");
    QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(box->maxLength(), 3);
    QCOMPARE(window.lastValue(), 0);
    QCOMPARE(window.session().state(), TestState::Idle);
    QCOMPARE(window.session().item(), 1);
}

void TestTestMode::rootClickSelectsFirstItem() {
    TestModeWindow window(state_, new AnsweringLine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tree = Child<QTreeWidget>(window, "itemTree");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    tree->setCurrentItem(root->child(4));
    QCOMPARE(window.session().item(), 5);
    QCOMPARE(Child<QGroupBox>(window, "itemFrame")->title(), QStringLiteral("QTDeviation"));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
    QCOMPARE(tree->currentItem(), root->child(0));
    QCOMPARE(window.session().item(), 1);
    QCOMPARE(Child<QGroupBox>(window, "itemFrame")->title(), QStringLiteral("RF High Power"));
}

void TestTestMode::itemSwitchBringsValueIntoRange() {
    TestModeWindow window(state_, new AnsweringLine);
    auto* tree = Child<QTreeWidget>(window, "itemTree");
    auto* slider = Child<QSlider>(window, "valueSlider");
    auto* upDown = Child<UpDown>(window, "valueUpDown");
    tree->setCurrentItem(tree->topLevelItem(0)->child(3));
    QCOMPARE(slider->maximum(), 511);
    QCOMPARE(upDown->maximum(), 511);
    slider->setValue(400);
    QCOMPARE(upDown->value(), 400);
    QCOMPARE(Child<QLineEdit>(window, "valueBox")->text(), QStringLiteral("400"));

    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    QCOMPARE(slider->maximum(), 255);
    QCOMPARE(slider->value(), 255);
    QCOMPARE(upDown->value(), 255);
    QCOMPARE(Child<QLineEdit>(window, "valueBox")->text(), QStringLiteral("255"));
    QCOMPARE(window.session().value(), 255);
}

void TestTestMode::typedValueIsClamped_data() {
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("Max Deviation, 600") << 3 << "600" << 511;
    QTest::newRow("RF High Power, 600") << 0 << "600" << 255;
    QTest::newRow("DQT Deviation, 300") << 5 << "300" << 255;
    QTest::newRow("Max Deviation, 300") << 3 << "300" << 300;
    QTest::newRow("RF Low Power, 007") << 2 << "007" << 7;
}

void TestTestMode::typedValueIsClamped() {
    QFETCH(int, node);
    QFETCH(QString, typed);
    QFETCH(int, value);
    TestModeWindow window(state_, new AnsweringLine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tree = Child<QTreeWidget>(window, "itemTree");
    tree->setCurrentItem(tree->topLevelItem(0)->child(node));
    auto* box = Child<QLineEdit>(window, "valueBox");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), QString::number(value));
    QCOMPARE(Child<QSlider>(window, "valueSlider")->value(), value);
    QCOMPARE(Child<UpDown>(window, "valueUpDown")->value(), value);
    // Enter belongs to the box: the window stays and nothing was started.
    QVERIFY(window.isVisible());
    QCOMPARE(window.session().state(), TestState::Idle);
}

void TestTestMode::dataBoxTakesDigitsOnly() {
    TestModeWindow window(state_, new AnsweringLine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* box = Child<QLineEdit>(window, "valueBox");
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, "1a-2. ");
    QCOMPARE(box->text(), QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("1"));
    QTest::keyClicks(box, "2345");
    QCOMPARE(box->text(), QStringLiteral("123"));
    // Leaving the box commits it.
    Child<QSlider>(window, "valueSlider")->setFocus();
    QCOMPARE(Child<QSlider>(window, "valueSlider")->value(), 123);
}

void TestTestMode::escapeRestoresValueReadFromRadio() {
    auto* line = new AnsweringLine;
    line->readValue = Hex("7B00"); // 123
    TestModeWindow window(state_, line);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(Child<QPushButton>(window, "runOkButton"), Qt::LeftButton);
    QVERIFY(WaitForState(window.session(), TestState::Adjusting));
    QCOMPARE(window.lastValue(), 123);
    auto* box = Child<QLineEdit>(window, "valueBox");
    QCOMPARE(box->text(), QStringLiteral("123"));

    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "45");
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(WaitForState(window.session(), TestState::Adjusting));
    QCOMPARE(line->writtenHex().last(), QStringLiteral("41002D00"));

    box->selectAll();
    QTest::keyClicks(box, "9");
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->text(), QStringLiteral("123"));
    // Escape is the box's: the window stays open.
    QVERIFY(window.isVisible());
}

void TestTestMode::sliderDragMovesBoxWithoutSending() {
    auto* line = new AnsweringLine;
    TestModeWindow window(state_, line);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(Child<QPushButton>(window, "runOkButton"), Qt::LeftButton);
    QVERIFY(WaitForState(window.session(), TestState::Adjusting));
    const qsizetype sent = line->written.size();

    auto* slider = Child<QSlider>(window, "valueSlider");
    slider->setSliderDown(true);
    slider->setSliderPosition(77);
    QCOMPARE(Child<QLineEdit>(window, "valueBox")->text(), QStringLiteral("77"));
    QTest::qWait(50);
    QCOMPARE(line->written.size(), sent);
    QCOMPARE(window.session().state(), TestState::Adjusting);

    slider->setSliderDown(false);
    QCOMPARE(window.session().state(), TestState::SendingAdjust);
    QVERIFY(WaitForState(window.session(), TestState::Adjusting));
    QCOMPARE(line->writtenHex().mid(sent), QStringList({"41004D00"}));
}

void TestTestMode::upDownMovesSlider() {
    TestModeWindow window(state_, new AnsweringLine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* upDown = Child<UpDown>(window, "valueUpDown");
    auto* slider = Child<QSlider>(window, "valueSlider");
    slider->setValue(254);
    QTest::mouseClick(upDown->findChild<QToolButton*>("upButton"), Qt::LeftButton);
    QCOMPARE(slider->value(), 255);
    QCOMPARE(Child<QLineEdit>(window, "valueBox")->text(), QStringLiteral("255"));
    QTest::mouseClick(upDown->findChild<QToolButton*>("upButton"), Qt::LeftButton);
    QCOMPARE(slider->value(), 255);
    QTest::mouseClick(upDown->findChild<QToolButton*>("downButton"), Qt::LeftButton);
    QCOMPARE(slider->value(), 254);
    QCOMPARE(upDown->value(), 254);
}

void TestTestMode::buttonsAndFramesFollowTheState() {
    auto* line = new AnsweringLine;
    line->readValue = Hex("1A60");
    TestModeWindow window(state_, line);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tree = Child<QTreeWidget>(window, "itemTree");
    tree->setCurrentItem(tree->topLevelItem(0)->child(3));
    Child<QRadioButton>(window, "highOption")->setChecked(true);
    auto* run = Child<QPushButton>(window, "runOkButton");
    auto* close = Child<QPushButton>(window, "closeCancelButton");
    const auto idleLook = [&](bool idle) {
        return run->text() == (idle ? "&Run" : "&OK") &&
               close->text() == (idle ? "&Close" : "&Cancel") && tree->isEnabled() == idle &&
               Child<QGroupBox>(window, "testFrequencyGroup")->isEnabled() == idle &&
               Child<QGroupBox>(window, "bandwidthGroup")->isEnabled() == idle;
    };
    QVERIFY(idleLook(true));

    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(window.session().state(), TestState::Waking);
    QVERIFY(idleLook(true));
    QVERIFY(WaitForState(window.session(), TestState::Adjusting));
    QVERIFY(idleLook(false));
    QCOMPARE(Child<QSlider>(window, "valueSlider")->value(), 300);

    Child<QSlider>(window, "valueSlider")->setValue(310);
    QVERIFY(WaitForState(window.session(), TestState::Adjusting));
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(window.session().state(), TestState::Storing);
    QVERIFY(WaitForState(window.session(), TestState::Idle));
    QVERIFY(idleLook(true));
    // Max Deviation, High/25K: code 4, stored at 0xAEE8; 310 is u = 201.
    QCOMPARE(line->writtenHex(), QStringList({HexOf("KAVOTU"), "54040200", "41041920",
                                              HexOf("done"), "5702AEE81920", HexOf("DONE")}));
    QVERIFY(!line->isOpen());
    QVERIFY(window.isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void TestTestMode::closingWhileAdjustingLeavesTestModeFirst() {
    auto* line = new AnsweringLine;
    TestModeWindow window(state_, line);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(Child<QPushButton>(window, "runOkButton"), Qt::LeftButton);
    QVERIFY(WaitForState(window.session(), TestState::Adjusting));
    window.reject();
    QCOMPARE(window.session().state(), TestState::Leaving);
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !window.isVisible(); }));
    QCOMPARE(window.session().state(), TestState::Idle);
    QCOMPARE(line->writtenHex().mid(2), QStringList({HexOf("done"), HexOf("DONE")}));
}

void TestTestMode::openFailureIsShown() {
    auto* line = new AnsweringLine;
    line->openSucceeds = false;
    line->openError = QStringLiteral("Permission error while locking the device");
    TestModeWindow window(state_, line);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QTest::mouseClick(Child<QPushButton>(window, "runOkButton"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().title, QStringLiteral("KV-M2"));
    QCOMPARE(boxes.last().text, line->openError);
    QCOMPARE(boxes.last().icon, QMessageBox::NoIcon);
    QCOMPARE(boxes.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(window.session().state(), TestState::Idle);
    QCOMPARE(Child<QPushButton>(window, "runOkButton")->text(), QStringLiteral("&Run"));
    QVERIFY(Child<QTreeWidget>(window, "itemTree")->isEnabled());
    QVERIFY(line->written.isEmpty());
}

void TestTestMode::openFailureInChinese_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("allowed"); // besides the port's name
    QTest::newRow("no such device") << "missing" << QStringList();
    QTest::newRow("held by another program") << "busy" << QStringList();
    // A failure the program has no words of its own for is named in the system's.
    QTest::newRow("any other failure") << "other" << QStringList{"Input/output error"};
}

void TestTestMode::openFailureInChinese() {
    QFETCH(QString, port);
    QFETCH(QStringList, allowed);
    state_.languageIndex = Chinese;
    Transport* transport = nullptr;
    const QTemporaryDir dir;
    const auto unpin = qScopeGuard([this] { SetPortPin(state_.portNumber, QString()); });
    if (port == QLatin1String("missing")) {
#ifdef Q_OS_WIN
        QSKIP("a slot on Windows is its COM port, which cannot be pinned to a missing device");
#endif
        QVERIFY(SetPortPin(state_.portNumber, dir.filePath(QStringLiteral("ttyNoSuchPort"))));
    } else {
        auto* line = new AnsweringLine;
        line->openSucceeds = false;
        line->failure = port == QLatin1String("busy") ? Transport::OpenFailure::InUse
                                                      : Transport::OpenFailure::Other;
        line->openError = QStringLiteral("Input/output error");
        transport = line;
    }
    TestModeWindow window(state_, transport);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QTest::mouseClick(Child<QPushButton>(window, "runOkButton"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    KVM2_VERIFY_NO_ENGLISH(boxes.last().text,
                           allowed + QStringList{QStringLiteral("COM%1").arg(state_.portNumber)});
    QCOMPARE(window.session().state(), TestState::Idle);
}

void TestTestMode::splitterStopsAtItsLimits() {
    TestModeWindow window(state_, new AnsweringLine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* split = Child<QSplitter>(window, "splitter");
    QWidget* tree = Child<QWidget>(window, "itemPane");
    QWidget* test = Child<QWidget>(window, "valuePane");
    QSplitterHandle* handle = split->handle(1);
    const int rightEdge = test->geometry().right() + 1;
    const auto drag = [&](int dx) {
        const QPoint from = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(dx, 0));
    };
    QCOMPARE(split->handleWidth(), 4);

    drag(-2000);
    QCOMPARE(tree->width(), 100);
    QCOMPARE(handle->x(), tree->width());
    QCOMPARE(test->x(), tree->width() + split->handleWidth());

    drag(4000);
    QCOMPARE(rightEdge - handle->x(), 8);
    QCOMPARE(test->geometry().right() + 1, rightEdge);
    QCOMPARE(tree->width(), handle->x());
    // The tree fills its pane.
    QCOMPARE(Child<QTreeWidget>(window, "itemTree")->width(), tree->width());
}

void TestTestMode::storesIntoSimulatedRadio_data() {
    // The radio at 2400 baud 8N2: the 18 bytes of the access-code answer alone take 82 ms.
    QTest::addColumn<QStringList>("line");
    QTest::newRow("at the line rate") << QStringList();
    QTest::newRow("slow radio") << QStringList{QStringLiteral("--latency"), QStringLiteral("120")};
    QTest::newRow("echoing cable") << QStringList{QStringLiteral("--echo")};
    QTest::newRow("echoing USB adapter")
        << QStringList{QStringLiteral("--echo"), QStringLiteral("--burst"), QStringLiteral("16"),
                       QStringLiteral("--latency"), QStringLiteral("15")};
}

void TestTestMode::storesIntoSimulatedRadio() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dump = dir.filePath(QStringLiteral("radio.dat"));
    SimRadio sim;
    QVERIFY(sim.start(QStringList{QStringLiteral("--dump"), dump} + line));
    QVERIFY(SetPortPin(3, sim.device()));
    state_.portNumber = 3;
    {
        TestModeWindow window(state_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* tree = Child<QTreeWidget>(window, "itemTree");
        tree->setCurrentItem(tree->topLevelItem(0)->child(3));
        QTest::mouseClick(Child<QPushButton>(window, "runOkButton"), Qt::LeftButton);
        QVERIFY(WaitForState(window.session(), TestState::Adjusting));
        // The demo radio's factory value.
        QCOMPARE(window.lastValue(), 300);
        Child<QSlider>(window, "valueSlider")->setValue(287);
        QVERIFY(WaitForState(window.session(), TestState::Adjusting));
        QTest::mouseClick(Child<QPushButton>(window, "runOkButton"), Qt::LeftButton);
        QVERIFY(WaitForState(window.session(), TestState::Idle));
        QTest::mouseClick(Child<QPushButton>(window, "closeCancelButton"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
    QVERIFY(SetPortPin(3, QString()));
    QVERIFY(sim.stop());
    const RadioImage stored = LoadImageFile(dump);
    const TestValueBytes bytes = EncodeTestValue(4, 287);
    QCOMPARE(stored.at(0xEE6), bytes.d1);
    QCOMPARE(stored.at(0xEE7), bytes.d2);
}

QTEST_MAIN(TestTestMode)
#include "tst_testmode.moc"
