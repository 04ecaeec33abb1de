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

QTEST_GUILESS_MAIN(TestCellRules)
#include "tst_cellrules.moc"
