#include "channels/cellrules.h"
#include "channeltexts.h"

#include "channels/channelmodel.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QUndoStack>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

Q_DECLARE_METATYPE(kvm2::ChannelTexts)

namespace {

ChannelTexts with(ChannelTexts texts, int column, const QString& text) {
    texts[column] = text;
    return texts;
}

// Duplex, with tones, a low power and a name.
const ChannelTexts Programmed =
    with(with(with(with(NewChannelTexts(QStringLiteral("145.00000"), QStringLiteral("AB")), ColTx,
                        QStringLiteral("146.00000")),
                   ColDec, QStringLiteral("88.5")),
              ColEnc, QStringLiteral("D023N")),
         ColPower, QStringLiteral("Low"));

// A channel whose Tx and Enc were emptied.
const ChannelTexts WithoutTx = with(with(Programmed, ColTx, QString()), ColEnc, QString());

QStringList fields(const ChannelTexts& texts) {
    return QStringList(texts.begin() + ColRx, texts.end());
}

// Channels 1-4 of the fill tables: programmed, empty, without Tx and high power, a name alone.
const QList<ChannelTexts> FillRows = {Programmed, ChannelTexts(),
                                      with(WithoutTx, ColPower, QStringLiteral("High")),
                                      with(ChannelTexts(), ColName, QStringLiteral("N"))};

// The fill rows with one column of some of them changed.
QList<ChannelTexts> filled(int column, const QMap<int, QString>& texts) {
    QList<ChannelTexts> rows = FillRows;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        rows[it.key() - 1][column] = it.value();
    return rows;
}

QList<QStringList> allFields(const ChannelTableModel& model, int count) {
    QList<QStringList> rows;
    for (int n = 1; n <= count; ++n)
        rows << fields(model.texts(n));
    return rows;
}

QList<QStringList> allFields(const QList<ChannelTexts>& texts) {
    QList<QStringList> rows;
    for (const ChannelTexts& row : texts)
        rows << fields(row);
    return rows;
}

} // namespace

class TestCellRules : public QObject {
    Q_OBJECT
private slots:
    void typedListEntries_data();
    void typedListEntries();
    void cellAfterTab_data();
    void cellAfterTab();
    void cellBelow_data();
    void cellBelow();
    void clearCell_data();
    void clearCell();
    void deleteQuestion_data();
    void deleteQuestion();
    void fillChannels_data();
    void fillChannels();
    void fillDown_data();
    void fillDown();
};

void TestCellRules::typedListEntries_data() {
    QTest::addColumn<ChannelTexts>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("entries");
    const int en = English;
    QTest::newRow("one power") << Programmed << int(ColPower) << "h" << en << QStringList{"High"};
    QTest::newRow("capitals match small letters")
        << Programmed << int(ColPower) << "LO" << en << QStringList{"Low"};
    QTest::newRow("two words of BCL start so")
        << Programmed << int(ColBcl) << "o" << en << QStringList{"Off", "On"};
    QTest::newRow("a second letter narrows")
        << Programmed << int(ColVox) << "on" << en << QStringList{"On"};
    QTest::newRow("Scan Add in list order")
        << Programmed << int(ColScan) << "" << en << QStringList{"No", "Yes"};
    QTest::newRow("words with a blank")
        << Programmed << int(ColBeatShift) << "beat shift2" << en << QStringList{"Beat Shift2"};
    QTest::newRow("CTCSS tones from 25")
        << Programmed << int(ColDec) << "25" << en << QStringList{"250.3", "254.1"};
    QTest::newRow("DCS codes of both polarities")
        << Programmed << int(ColEnc) << "d02" << en
        << QStringList{"D023N", "D025N", "D026N", "D023I", "D025I", "D026I"};
    QTest::newRow("Chinese word") << Programmed << int(ColPower) << "低" << int(Chinese)
                                  << QStringList{"低"};
    QTest::newRow("Chinese words of Beat Shift")
        << Programmed << int(ColBeatShift) << "拍" << int(Chinese)
        << QStringList{"拍频偏移1", "拍频偏移2"};
    QTest::newRow("English letter on a Chinese list")
        << Programmed << int(ColPower) << "h" << int(Chinese) << QStringList{};
    QTest::newRow("no word starts so")
        << Programmed << int(ColOption) << "x" << en << QStringList{};
    QTest::newRow("digit on a word list")
        << Programmed << int(ColPower) << "1" << en << QStringList{};
    QTest::newRow("empty channel") << ChannelTexts() << int(ColPower) << "h" << en << QStringList{};
    QTest::newRow("Enc without Tx") << WithoutTx << int(ColEnc) << "d" << en << QStringList{};
    QTest::newRow("frequency cell") << Programmed << int(ColRx) << "1" << en << QStringList{};
    QTest::newRow("name cell") << Programmed << int(ColName) << "h" << en << QStringList{};
}

void TestCellRules::typedListEntries() {
    QFETCH(ChannelTexts, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(int, language);
    QFETCH(QStringList, entries);
    ChannelTableModel model;
    model.setTexts(4, row);
    QCOMPARE(TypedListEntries(model, 4, column, typed, language), entries);
}

void TestCellRules::cellAfterTab_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("nextChannel");
    QTest::addColumn<int>("nextColumn");
    QTest::newRow("Rx to Tx") << 3 << int(ColRx) << false << 3 << int(ColTx);
    QTest::newRow("Option to the name") << 3 << int(ColOption) << false << 3 << int(ColName);
    QTest::newRow("name to the next Rx") << 3 << int(ColName) << false << 4 << int(ColRx);
    QTest::newRow("last name stays") << 8 << int(ColName) << false << 0 << 0;
    QTest::newRow("back from Tx to Rx") << 3 << int(ColTx) << true << 3 << int(ColRx);
    QTest::newRow("back from Rx to the previous name")
        << 3 << int(ColRx) << true << 2 << int(ColName);
    QTest::newRow("first Rx stays") << 1 << int(ColRx) << true << 0 << 0;
}

void TestCellRules::cellAfterTab() {
    QFETCH(int, channel);
    QFETCH(int, column);
    QFETCH(bool, backward);
    QFETCH(int, nextChannel);
    QFETCH(int, nextColumn);
    const ChannelTableModel model(8);
    const std::optional<GridCell> next = CellAfterTab(model, channel, column, backward);
    QCOMPARE(next.has_value(), nextChannel > 0);
    if (next) {
        QCOMPARE(next->channel, nextChannel);
        QCOMPARE(next->column, nextColumn);
    }
}

void TestCellRules::cellBelow_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("below");
    QTest::newRow("first channel") << 1 << 2;
    QTest::newRow("last but one") << 7 << 8;
    QTest::newRow("last channel stays") << 8 << 0;
}

void TestCellRules::cellBelow() {
    QFETCH(int, channel);
    QFETCH(int, below);
    const ChannelTableModel model(8);
    const std::optional<GridCell> next = CellBelow(model, channel, ColPower);
    QCOMPARE(next.has_value(), below > 0);
    if (next) {
        QCOMPARE(next->channel, below);
        QCOMPARE(next->column, int(ColPower));
    }
}

void TestCellRules::clearCell_data() {
    QTest::addColumn<ChannelTexts>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("language");
    QTest::addColumn<ChannelTexts>("after");
    QTest::addColumn<QString>("step");
    const int en = English;
    QTest::newRow("Rx empties the channel")
        << Programmed << int(ColRx) << en << ChannelTexts() << "&Undo Clear Rx Freq of Channel 4";
    QTest::newRow("Tx becomes the Rx")
        << Programmed << int(ColTx) << en << with(Programmed, ColTx, QStringLiteral("145.00000"))
        << "&Undo Clear Tx Freq of Channel 4";
    QTest::newRow("Tx of a channel without Tx brings the tone None")
        << WithoutTx << int(ColTx) << en
        << with(with(WithoutTx, ColTx, QStringLiteral("145.00000")), ColEnc, QStringLiteral("None"))
        << "&Undo Clear Tx Freq of Channel 4";
    QTest::newRow("Dec has no tone")
        << Programmed << int(ColDec) << en << with(Programmed, ColDec, QStringLiteral("None"))
        << "&Undo Clear Dec. of Channel 4";
    QTest::newRow("Enc has no tone")
        << Programmed << int(ColEnc) << en << with(Programmed, ColEnc, QStringLiteral("None"))
        << "&Undo Clear Enc. of Channel 4";
    QTest::newRow("power is high")
        << Programmed << int(ColPower) << en << with(Programmed, ColPower, QStringLiteral("High"))
        << "&Undo Clear TX Power of Channel 4";
    QTest::newRow("name is empty")
        << Programmed << int(ColName) << en << with(Programmed, ColName, QString())
        << "&Undo Clear Alias of Channel 4";
    QTest::newRow("name of an empty channel")
        << with(ChannelTexts(), ColName, QStringLiteral("N")) << int(ColName) << en
        << ChannelTexts() << "&Undo Clear Alias of Channel 4";
    QTest::newRow("power in Chinese")
        << TranslateChannelTexts(Programmed, English, Chinese) << int(ColPower) << int(Chinese)
        << TranslateChannelTexts(with(Programmed, ColPower, QStringLiteral("High")), English,
                                 Chinese)
        << "&Undo Clear TX Power of Channel 4";
    // Nothing to clear: no step.
    QTest::newRow("power of an empty channel")
        << ChannelTexts() << int(ColPower) << en << ChannelTexts() << "&Undo";
    QTest::newRow("Enc without Tx") << WithoutTx << int(ColEnc) << en << WithoutTx << "&Undo";
    QTest::newRow("power already high")
        << with(Programmed, ColPower, QStringLiteral("High")) << int(ColPower) << en
        << with(Programmed, ColPower, QStringLiteral("High")) << "&Undo";
}

void TestCellRules::clearCell() {
    QFETCH(ChannelTexts, before);
    QFETCH(int, column);
    QFETCH(int, language);
    QFETCH(ChannelTexts, after);
    QFETCH(QString, step);
    ChannelTableModel model;
    model.setTexts(4, before);
    ClearCell(model, 4, column, language);
    QCOMPARE(fields(model.texts(4)), fields(after));
    QCOMPARE(model.undoCaption(English), step);
    model.undoStack()->undo();
    QCOMPARE(fields(model.texts(4)), fields(before));
}

void TestCellRules::deleteQuestion_data() {
    QTest::addColumn<QList<int>>("programmed");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("question");
    QTest::newRow("one programmed")
        << QList<int>{5} << 5 << 5 << int(English) << "Delete channel 5? It is programmed.";
    QTest::newRow("some of a range programmed") << QList<int>{3, 5, 9} << 2 << 6 << int(English)
                                                << "Delete channels 2-6? 2 of them are programmed.";
    QTest::newRow("in Chinese") << QList<int>{3, 4} << 3 << 4 << int(Chinese)
                                << "删除信道 3-4？其中 2 个已编程。";
    QTest::newRow("one in Chinese")
        << QList<int>{7} << 7 << 7 << int(Chinese) << "删除信道 7？该信道已编程。";
    QTest::newRow("none programmed") << QList<int>{1, 9} << 2 << 8 << int(English) << "";
}

void TestCellRules::deleteQuestion() {
    QFETCH(QList<int>, programmed);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, language);
    QFETCH(QString, question);
    ChannelTableModel model;
    for (int n : programmed)
        model.setTexts(n, Programmed);
    // A name alone is no programmed channel.
    model.setText(first, ColName, QStringLiteral("N"));
    QCOMPARE(DeleteQuestion(model, first, last, language), question);
}

void TestCellRules::fillChannels_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<ChannelTexts>>("after");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QString>("step");
    const QString mhz446 = QStringLiteral("446.00000");
    QTest::newRow("power into the programmed channels")
        << int(ColPower) << "Mid" << 4 << filled(ColPower, {{1, "Mid"}, {3, "Mid"}}) << false
        << "&Undo Fill TX Power of Channels 1-4";
    QTest::newRow("an Rx starts the empty channels")
        << int(ColRx) << "446" << 4
        << QList<ChannelTexts>{with(Programmed, ColRx, mhz446), NewChannelTexts(mhz446),
                               with(FillRows.at(2), ColRx, mhz446),
                               NewChannelTexts(mhz446, QStringLiteral("N"))}
        << false << "&Undo Fill Rx Freq of Channels 1-4";
    QTest::newRow("an Rx above the band warns once")
        << int(ColRx) << "600" << 2
        << QList<ChannelTexts>{with(Programmed, ColRx, QStringLiteral("550.00000")),
                               NewChannelTexts(QStringLiteral("550.00000")), FillRows.at(2),
                               FillRows.at(3)}
        << true << "&Undo Fill Rx Freq of Channels 1-2";
    QTest::newRow("a Tx skips the empty channels")
        << int(ColTx) << "147" << 4
        << QList<ChannelTexts>{with(Programmed, ColTx, QStringLiteral("147.00000")), ChannelTexts(),
                               with(with(FillRows.at(2), ColTx, QStringLiteral("147.00000")),
                                    ColEnc, QStringLiteral("None")),
                               FillRows.at(3)}
        << false << "&Undo Fill Tx Freq of Channels 1-4";
    QTest::newRow("an Enc skips the channels without Tx")
        << int(ColEnc) << "67.0" << 4 << filled(ColEnc, {{1, "67.0"}}) << false
        << "&Undo Fill Enc. of Channels 1-4";
    QTest::newRow("a Dec tone") << int(ColDec) << "D754I" << 3
                                << filled(ColDec, {{1, "D754I"}, {3, "D754I"}}) << false
                                << "&Undo Fill Dec. of Channels 1-3";
    QTest::newRow("a name into every row")
        << int(ColName) << "x-1" << 4
        << filled(ColName, {{1, "X-1"}, {2, "X-1"}, {3, "X-1"}, {4, "X-1"}}) << false
        << "&Undo Fill Alias of Channels 1-4";
    QTest::newRow("an emptied Rx empties them")
        << int(ColRx) << "" << 4
        << QList<ChannelTexts>{ChannelTexts(), ChannelTexts(), ChannelTexts(), ChannelTexts()}
        << false << "&Undo Fill Rx Freq of Channels 1-4";
    QTest::newRow("a word of another language is no entry")
        << int(ColPower) << "中" << 4 << FillRows << false << "&Undo";
    QTest::newRow("no tone of the table")
        << int(ColDec) << "88.6" << 4 << FillRows << false << "&Undo";
    QTest::newRow("one channel is an edit")
        << int(ColPower) << "Mid" << 1 << filled(ColPower, {{1, "Mid"}}) << false
        << "&Undo Edit TX Power of Channel 1";
}

// Every cell of the column takes the text by its column's rules; one step for all.
void TestCellRules::fillChannels() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, last);
    QFETCH(QList<ChannelTexts>, after);
    QFETCH(bool, warns);
    QFETCH(QString, step);
    ChannelTableModel model(6);
    for (int n = 1; n <= 4; ++n)
        model.setTexts(n, FillRows.at(n - 1));
    model.setTexts(5, Programmed);

    QCOMPARE(FillChannels(model, AppState(), 1, last, column, text), warns);
    QCOMPARE(allFields(model, 4), allFields(after));
    QCOMPARE(fields(model.texts(5)), fields(Programmed));
    QCOMPARE(model.undoCaption(English), step);
    model.undoStack()->undo();
    QCOMPARE(allFields(model, 4), allFields(FillRows));
}

void TestCellRules::fillDown_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<ChannelTexts>>("after");
    QTest::addColumn<QString>("step");
    const QString mhz145 = QStringLiteral("145.00000");
    QTest::newRow("power down") << int(English) << int(ColPower) << 1 << 4
                                << filled(ColPower, {{3, "Low"}})
                                << "&Undo Fill Down TX Power of Channels 1-4";
    QTest::newRow("in Chinese") << int(Chinese) << int(ColPower) << 1 << 4
                                << filled(ColPower, {{3, "Low"}})
                                << "撤销向下填充信道 1-4 的发射功率(&U)";
    QTest::newRow("an Rx starts the channels below")
        << int(English) << int(ColRx) << 1 << 2
        << QList<ChannelTexts>{Programmed, NewChannelTexts(mhz145), FillRows.at(2), FillRows.at(3)}
        << "&Undo Fill Down Rx Freq of Channels 1-2";
    QTest::newRow("an empty Rx empties the channels below")
        << int(English) << int(ColRx) << 2 << 3
        << QList<ChannelTexts>{Programmed, ChannelTexts(), ChannelTexts(), FillRows.at(3)}
        << "&Undo Fill Down Rx Freq of Channels 2-3";
    QTest::newRow("a name down") << int(English) << int(ColName) << 3 << 4
                                 << filled(ColName, {{4, "AB"}})
                                 << "&Undo Fill Down Alias of Channels 3-4";
    QTest::newRow("one channel has none below")
        << int(English) << int(ColPower) << 1 << 1 << FillRows << "&Undo";
}

// The first channel's cell goes into the cells below it, in the grid's language.
void TestCellRules::fillDown() {
    QFETCH(int, language);
    QFETCH(int, column);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<ChannelTexts>, after);
    QFETCH(QString, step);
    ChannelTableModel model(6);
    for (int n = 1; n <= 4; ++n)
        model.setTexts(n, TranslateChannelTexts(FillRows.at(n - 1), English, language));
    AppState state;
    state.languageIndex = static_cast<quint8>(language);

    QVERIFY(!FillDown(model, state, first, last, column));
    QList<ChannelTexts> expected;
    for (const ChannelTexts& row : after)
        expected << TranslateChannelTexts(row, English, language);
    QCOMPARE(allFields(model, 4), allFields(expected));
    QCOMPARE(model.undoCaption(language), step);
}

QTEST_GUILESS_MAIN(TestCellRules)
#include "tst_cellrules.moc"
