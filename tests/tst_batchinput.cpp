#include "batch/batchinput.h"
#include "core/appstate.h"
#include "core/channeltext.h"

#include <QtTest>

using namespace kvm2;

Q_DECLARE_METATYPE(AppState)
Q_DECLARE_METATYPE(BatchField)
Q_DECLARE_METATYPE(BatchInputError)

namespace {

// A model with a smaller band and offset limit than the defaults (100-550 MHz, 450 MHz).
AppState SmallBand() {
    AppState state;
    state.bandLowerMHz = 136;
    state.bandUpperMHz = 174;
    state.offsetLimitMHz = 10;
    return state;
}

// The state with the grid's current cell in the column.
AppState At(AppState state, int column) {
    state.currentCol = quint8(column);
    return state;
}

} // namespace

class TstBatchInput : public QObject {
    Q_OBJECT

private slots:
    void sevenDigitText_data();
    void sevenDigitText();
    void wholeNumberText_data();
    void wholeNumberText();
    void countedFields_data();
    void countedFields();

    void takesKey_data();
    void takesKey();
    void countedStep_data();
    void countedStep();
    void textWhileTyping_data();
    void textWhileTyping();

    void range_data();
    void range();
    void start_data();
    void start();
    void offset_data();
    void offset();
    void step_data();
    void step();
    void interval_data();
    void interval();

    void parametersFromTexts_data();
    void parametersFromTexts();
    void parametersTakeEveryBox();
};

void TstBatchInput::sevenDigitText_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("145.0125") << 145.0125f << "145.0125";
    QTest::newRow("whole number") << 100.0f << "100";
    QTest::newRow("eighth digit rounds") << 145.00625f << "145.0063";
    QTest::newRow("step in MHz") << 0.0125f << "0.0125";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("exponent form below 0.0001") << 0.00005f << "5e-05";
}

void TstBatchInput::sevenDigitText() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(SevenDigitText(value), text);
}

void TstBatchInput::wholeNumberText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whole");
    QTest::newRow("already whole") << "12"
                                   << "12";
    QTest::newRow("leading zeros") << "007"
                                   << "7";
    QTest::newRow("empty is 0") << ""
                                << "0";
    QTest::newRow("half to even, down") << "2.5"
                                        << "2";
    QTest::newRow("half to even, up") << "3.5"
                                      << "4";
}

void TstBatchInput::wholeNumberText() {
    QFETCH(QString, text);
    QFETCH(QString, whole);
    QCOMPARE(WholeNumberText(text), whole);
}

void TstBatchInput::countedFields_data() {
    QTest::addColumn<BatchField>("field");
    QTest::addColumn<bool>("counted");
    QTest::newRow("range") << BatchField::Range << true;
    QTest::newRow("interval") << BatchField::Interval << true;
    QTest::newRow("start") << BatchField::Start << false;
    QTest::newRow("offset") << BatchField::Offset << false;
    QTest::newRow("step") << BatchField::Step << false;
    QTest::newRow("name") << BatchField::Name << false;
}

void TstBatchInput::countedFields() {
    QFETCH(BatchField, field);
    QFETCH(bool, counted);
    QCOMPARE(IsCountedField(field), counted);
}

// ---------------------------------------------------------------------------------------------
// While typing

void TstBatchInput::takesKey_data() {
    QTest::addColumn<BatchField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<bool>("takes");
    QTest::newRow("range below the channel count")
        << BatchField::Range << "12" << false << 128 << true;
    QTest::newRow("range at the channel count")
        << BatchField::Range << "128" << false << 128 << true;
    QTest::newRow("range above a smaller count")
        << BatchField::Range << "128" << false << 100 << false;
    QTest::newRow("start of any value") << BatchField::Start << "999.9999" << false << 128 << true;
    QTest::newRow("offset of any value")
        << BatchField::Offset << "999.9999" << false << 128 << true;
    QTest::newRow("step at the limit") << BatchField::Step << "1000" << false << 128 << true;
    QTest::newRow("step above the limit") << BatchField::Step << "1000.5" << false << 128 << false;
    QTest::newRow("interval at the limit") << BatchField::Interval << "20" << false << 128 << true;
    QTest::newRow("interval above the limit")
        << BatchField::Interval << "21" << false << 128 << false;
    QTest::newRow("name with room") << BatchField::Name << "ABCD" << false << 128 << true;
    QTest::newRow("full name") << BatchField::Name << "ABCDE" << false << 128 << false;
    QTest::newRow("full name over a selection")
        << BatchField::Name << "ABCDE" << true << 128 << true;
}

void TstBatchInput::takesKey() {
    QFETCH(BatchField, field);
    QFETCH(QString, text);
    QFETCH(bool, selection);
    QFETCH(int, channelCount);
    QFETCH(bool, takes);
    QCOMPARE(BatchFieldTakesKey(field, text, selection, channelCount), takes);
}

void TstBatchInput::countedStep_data() {
    QTest::addColumn<BatchField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QString>("stepped");
    QTest::newRow("range: up from 1 wraps to the last channel")
        << BatchField::Range << "1" << -1 << 128 << "128";
    QTest::newRow("range: down from the last channel wraps to 1")
        << BatchField::Range << "128" << 1 << 128 << "1";
    QTest::newRow("range: down from 100 of 100 wraps to 1")
        << BatchField::Range << "100" << 1 << 100 << "1";
    QTest::newRow("range: up counts down") << BatchField::Range << "5" << -1 << 128 << "4";
    QTest::newRow("range: down counts up") << BatchField::Range << "5" << 1 << 128 << "6";
    QTest::newRow("range: empty counts from 0") << BatchField::Range << "" << -1 << 128 << "128";
    QTest::newRow("interval: up from 0 wraps to 20")
        << BatchField::Interval << "0" << -1 << 128 << "20";
    QTest::newRow("interval: down from 20 wraps to 0")
        << BatchField::Interval << "20" << 1 << 128 << "0";
    QTest::newRow("interval: leading zero dropped")
        << BatchField::Interval << "07" << 1 << 128 << "8";
    QTest::newRow("interval: empty counts from 0") << BatchField::Interval << "" << 1 << 128 << "1";
}

void TstBatchInput::countedStep() {
    QFETCH(BatchField, field);
    QFETCH(QString, text);
    QFETCH(int, delta);
    QFETCH(int, channelCount);
    QFETCH(QString, stepped);
    QCOMPARE(CountedStepText(field, text, delta, channelCount), stepped);
}

void TstBatchInput::textWhileTyping_data() {
    QTest::addColumn<BatchField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QString>("held");
    QTest::newRow("range above the count") << BatchField::Range << "200" << 128 << "128";
    QTest::newRow("range above a smaller count") << BatchField::Range << "128" << 100 << "100";
    QTest::newRow("range leading zeros") << BatchField::Range << "007" << 128 << "7";
    QTest::newRow("range emptied stays empty") << BatchField::Range << "" << 128 << "";
    QTest::newRow("range at the count") << BatchField::Range << "128" << 128 << "128";
    QTest::newRow("step above the limit") << BatchField::Step << "1500" << 128 << "1000";
    QTest::newRow("step at the limit") << BatchField::Step << "1000" << 128 << "1000";
    QTest::newRow("step keeps its form") << BatchField::Step << "012.50" << 128 << "012.50";
    QTest::newRow("interval above the limit") << BatchField::Interval << "25" << 128 << "20";
    QTest::newRow("interval keeps its form") << BatchField::Interval << "07" << 128 << "07";
    QTest::newRow("start unchanged") << BatchField::Start << "600" << 128 << "600";
    QTest::newRow("offset unchanged") << BatchField::Offset << "500" << 128 << "500";
    QTest::newRow("name unchanged") << BatchField::Name << "ab" << 128 << "ab";
}

void TstBatchInput::textWhileTyping() {
    QFETCH(BatchField, field);
    QFETCH(QString, text);
    QFETCH(int, channelCount);
    QFETCH(QString, held);
    QCOMPARE(BatchTextWhileTyping(field, text, channelCount), held);
}

// ---------------------------------------------------------------------------------------------
// On leaving a box

void TstBatchInput::range_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("leftFirst");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QString>("checkedFirst");
    QTest::addColumn<QString>("checkedLast");
    QTest::newRow("in order") << "3"
                              << "9" << false << 128 << "3"
                              << "9";
    QTest::newRow("one channel") << "128"
                                 << "128" << false << 128 << "128"
                                 << "128";
    QTest::newRow("first over last moves last") << "50"
                                                << "20" << true << 128 << "50"
                                                << "50";
    QTest::newRow("last under first moves first") << "20"
                                                  << "10" << false << 128 << "10"
                                                  << "10";
    QTest::newRow("emptied first becomes 1") << ""
                                             << "20" << true << 128 << "1"
                                             << "20";
    QTest::newRow("emptied last becomes 1, first follows") << "5"
                                                           << "" << false << 128 << "1"
                                                           << "1";
    QTest::newRow("zero becomes 1") << "0"
                                    << "9" << true << 128 << "1"
                                    << "9";
    QTest::newRow("above the count becomes the count") << "150"
                                                       << "150" << true << 100 << "100"
                                                       << "150";
    QTest::newRow("leading zeros dropped from the box left") << "007"
                                                             << "9" << true << 128 << "7"
                                                             << "9";
    QTest::newRow("the other box keeps its text") << ""
                                                  << "9" << false << 128 << ""
                                                  << "9";
}

void TstBatchInput::range() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, leftFirst);
    QFETCH(int, channelCount);
    QFETCH(QString, checkedFirst);
    QFETCH(QString, checkedLast);
    const BatchRangeTexts checked = CheckBatchRange({first, last}, leftFirst, channelCount);
    QCOMPARE(checked.first, checkedFirst);
    QCOMPARE(checked.last, checkedLast);
}

void TstBatchInput::start_data() {
    QTest::addColumn<AppState>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<BatchInputError>("error");
    QTest::addColumn<QString>("rowRx");
    const AppState rx = At(AppState(), ColRx);
    const auto none = BatchInputError::None;
    const auto outside = BatchInputError::OutOfRange;
    QTest::newRow("above the band") << rx << "600"
                                    << "550.00000" << outside << "";
    QTest::newRow("below the band") << rx << "99"
                                    << "100.00000" << outside << "";
    QTest::newRow("empty is below the band") << rx << ""
                                             << "100.00000" << outside << "";
    QTest::newRow("upper edge inside") << rx << "550"
                                       << "550.00000" << none << "";
    QTest::newRow("lower edge inside") << rx << "100"
                                       << "100.00000" << none << "";
    QTest::newRow("snaps to 5 kHz") << rx << "145.0031"
                                    << "145.00500" << none << "";
    QTest::newRow("snaps to 6.25 kHz") << rx << "145.0065"
                                       << "145.00625" << none << "";
    QTest::newRow("tx column, 5 kHz row") << At(AppState(), ColTx) << "446.0065"
                                          << "446.00500" << none << "446.00000";
    QTest::newRow("tx column, 6.25 kHz row") << At(AppState(), ColTx) << "446.0065"
                                             << "446.00625" << none << "446.00625";
    QTest::newRow("name column keeps the text") << At(AppState(), ColName) << "145.0031"
                                                << "145.0031" << none << "";
    QTest::newRow("above a smaller band") << At(SmallBand(), ColRx) << "175"
                                          << "174.00000" << outside << "";
    QTest::newRow("below a smaller band") << At(SmallBand(), ColRx) << "135.99"
                                          << "136.00000" << outside << "";
}

void TstBatchInput::start() {
    QFETCH(AppState, state);
    QFETCH(QString, text);
    QFETCH(QString, checked);
    QFETCH(BatchInputError, error);
    QFETCH(QString, rowRx);
    const CheckedBatchText result = CheckStartText(text, state, rowRx);
    QCOMPARE(result.text, checked);
    QCOMPARE(result.error, error);
}

void TstBatchInput::offset_data() {
    QTest::addColumn<AppState>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<BatchInputError>("error");
    const AppState rx = At(AppState(), ColRx);
    const auto none = BatchInputError::None;
    const auto outside = BatchInputError::OutOfRange;
    QTest::newRow("at the limit") << rx << "450"
                                  << "449.99500" << outside;
    QTest::newRow("above the limit") << rx << "500"
                                     << "449.99500" << outside;
    QTest::newRow("below the limit") << rx << "449.9"
                                     << "449.90000" << none;
    QTest::newRow("snaps") << rx << "0.0031"
                           << "0.00500" << none;
    QTest::newRow("zero") << rx << "0"
                          << "0.00000" << none;
    QTest::newRow("at a smaller limit") << At(SmallBand(), ColRx) << "10"
                                        << "9.99500" << outside;
    QTest::newRow("below a smaller limit") << At(SmallBand(), ColRx) << "9.995"
                                           << "9.99500" << none;
}

void TstBatchInput::offset() {
    QFETCH(AppState, state);
    QFETCH(QString, text);
    QFETCH(QString, checked);
    QFETCH(BatchInputError, error);
    const CheckedBatchText result = CheckOffsetText(text, state, QString());
    QCOMPARE(result.text, checked);
    QCOMPARE(result.error, error);
}

void TstBatchInput::step_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("rowRx");
    QTest::addColumn<QString>("checked");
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
    QTest::newRow("the limit") << "1000" << int(ColRx) << ""
                               << "1000";
    QTest::newRow("above the limit") << "1500" << int(ColRx) << ""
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

void TstBatchInput::step() {
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(QString, rowRx);
    QFETCH(QString, checked);
    QCOMPARE(CheckStepText(text, At(AppState(), column), rowRx), checked);
}

void TstBatchInput::interval_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checked");
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("leading zero") << "05"
                                  << "5";
    QTest::newRow("7") << "7"
                       << "7";
    QTest::newRow("the limit") << "20"
                               << "20";
    QTest::newRow("above the limit") << "25"
                                     << "20";
}

void TstBatchInput::interval() {
    QFETCH(QString, text);
    QFETCH(QString, checked);
    QCOMPARE(CheckIntervalText(text), checked);
}

// ---------------------------------------------------------------------------------------------
// On Apply

void TstBatchInput::parametersFromTexts_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("firstChannel");
    QTest::addColumn<int>("lastChannel");
    QTest::newRow("a range") << "3"
                             << "9" << 3 << 9;
    QTest::newRow("leading zeros") << "003"
                                   << "09" << 3 << 9;
    QTest::newRow("emptied boxes are channel 0") << ""
                                                 << "" << 0 << 0;
    QTest::newRow("above a byte") << "300"
                                  << "256" << 255 << 255;
}

void TstBatchInput::parametersFromTexts() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, firstChannel);
    QFETCH(int, lastChannel);
    BatchTexts texts;
    texts.range = {first, last};
    const BatchParameters p = BatchParametersFromTexts(texts);
    QCOMPARE(p.first, firstChannel);
    QCOMPARE(p.last, lastChannel);
}

void TstBatchInput::parametersTakeEveryBox() {
    BatchTexts texts;
    texts.range = {QStringLiteral("1"), QStringLiteral("16")};
    texts.rxStart = QStringLiteral("145.00000");
    texts.rxStep = QStringLiteral("12.5");
    texts.offset = QStringLiteral("0.60000");
    texts.txStart = QStringLiteral("144.40000");
    texts.txStep = QStringLiteral("25");
    texts.decodeInterval = QStringLiteral("07");
    texts.encodeInterval = QStringLiteral("2");
    texts.name = QStringLiteral("REP");
    const BatchParameters p = BatchParametersFromTexts(texts);
    QCOMPARE(p.first, 1);
    QCOMPARE(p.last, 16);
    QCOMPARE(p.rxStartText, QStringLiteral("145.00000"));
    QCOMPARE(p.rxStepKHz, 12.5);
    QCOMPARE(p.offsetMHz, 0.6);
    QCOMPARE(p.txStartText, QStringLiteral("144.40000"));
    QCOMPARE(p.txStepKHz, 25.0);
    QCOMPARE(p.decodeInterval, 7);
    QCOMPARE(p.encodeInterval, 2);
    QCOMPARE(p.name, QStringLiteral("REP"));
    // The choices are the window's, not the texts'.
    const BatchParameters defaults;
    QCOMPARE(p.txMode, defaults.txMode);
    QCOMPARE(p.encodeMode, defaults.encodeMode);
    QVERIFY(p.tones.isEmpty());
}

QTEST_GUILESS_MAIN(TstBatchInput)
#include "tst_batchinput.moc"
