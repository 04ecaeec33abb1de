#include "channels/channelfind.h"
#include "channeltexts.h"

#include "channels/channelmodel.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

namespace {

ChannelTexts channel(const char* rx, const char* tx, const char* dec, const char* enc,
                     const char* name) {
    ChannelTexts t = NewChannelTexts(QString::fromLatin1(rx), QString::fromLatin1(name));
    t[ColTx] = QString::fromLatin1(tx);
    t[ColDec] = QString::fromLatin1(dec);
    t[ColEnc] = QString::fromLatin1(enc);
    return t;
}

// Channels 1-6 of the table: 2 is empty, 3 has no Tx, 5 holds a name alone.
QList<ChannelTexts> channels() {
    ChannelTexts nameOnly;
    nameOnly[ColName] = QStringLiteral("OLD");
    return {channel("446.00625", "441.00625", "88.5", "D023N", "RPT1"),
            ChannelTexts(),
            channel("145.50000", "", "None", "", "CALL"),
            channel("446.10000", "446.10000", "67.0", "67.0", "PMR"),
            nameOnly,
            channel("146.44600", "146.44600", "None", "None", "X446")};
}

} // namespace

class TestChannelFind : public QObject {
    Q_OBJECT
private slots:
    void findCell_data();
    void findCell();
};

void TestChannelFind::findCell_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QPoint>("found");
    QTest::addColumn<bool>("wrapped");
    const int en = English;
    const QPoint none(0, 0);
    // (channel, column) as points.
    QTest::newRow("a prefix: the cell itself comes last, past the end")
        << "446.0" << en << QPoint(1, ColRx) << false << QPoint(1, ColRx) << true;
    QTest::newRow("446.1 is no 446.0")
        << "446.1" << en << QPoint(1, ColRx) << false << QPoint(4, ColRx) << false;
    QTest::newRow("Tx after Rx") << "446.1" << en << QPoint(4, ColRx) << false << QPoint(4, ColTx)
                                 << false;
    QTest::newRow("whole MHz") << "446" << en << QPoint(1, ColRx) << false << QPoint(4, ColRx)
                               << false;
    QTest::newRow("digits of a name")
        << "446" << en << QPoint(4, ColTx) << false << QPoint(6, ColName) << false;
    QTest::newRow("a Tx frequency in full, round the end")
        << "441.00625" << en << QPoint(3, ColRx) << false << QPoint(1, ColTx) << true;
    QTest::newRow("more decimals than the frequency holds match nothing")
        << "446.006250" << en << QPoint(1, ColRx) << false << none << false;
    QTest::newRow("a CTCSS tone") << "88.5" << en << QPoint(1, ColRx) << false << QPoint(1, ColDec)
                                  << false;
    QTest::newRow("a CTCSS tone by its whole hertz")
        << "67" << en << QPoint(1, ColRx) << false << QPoint(4, ColDec) << false;
    QTest::newRow("Enc after Dec")
        << "67.0" << en << QPoint(4, ColDec) << false << QPoint(4, ColEnc) << false;
    QTest::newRow("a DCS code in small letters")
        << "d023n" << en << QPoint(1, ColRx) << false << QPoint(1, ColEnc) << false;
    QTest::newRow("no tone, not in a channel without Tx")
        << "None" << en << QPoint(3, ColDec) << false << QPoint(6, ColDec) << false;
    QTest::newRow("no tone in Chinese")
        << "无" << int(Chinese) << QPoint(1, ColRx) << false << QPoint(3, ColDec) << false;
    QTest::newRow("part of a name, small letters")
        << "pt" << en << QPoint(1, ColRx) << false << QPoint(1, ColName) << false;
    QTest::newRow("the name of an empty channel")
        << "old" << en << QPoint(1, ColRx) << false << QPoint(5, ColName) << false;
    QTest::newRow("from a cell that is not searched")
        << "CALL" << en << QPoint(3, ColPower) << false << QPoint(3, ColName) << false;
    QTest::newRow("backward") << "446.0" << en << QPoint(4, ColRx) << true << QPoint(1, ColRx)
                              << false;
    QTest::newRow("backward round the start")
        << "PMR" << en << QPoint(1, ColRx) << true << QPoint(4, ColName) << true;
    QTest::newRow("backward from the first cell of a channel")
        << "88.5" << en << QPoint(3, ColRx) << true << QPoint(1, ColDec) << false;
    QTest::newRow("nothing matches") << "zzz" << en << QPoint(1, ColRx) << false << none << false;
    QTest::newRow("nothing to find") << "  " << en << QPoint(1, ColRx) << false << none << false;
}

void TestChannelFind::findCell() {
    QFETCH(QString, text);
    QFETCH(int, language);
    QFETCH(QPoint, from);
    QFETCH(bool, backward);
    QFETCH(QPoint, found);
    QFETCH(bool, wrapped);
    const QList<ChannelTexts> rows = channels();
    ChannelTableModel model(int(rows.size()));
    for (int n = 1; n <= int(rows.size()); ++n)
        model.setTexts(n, TranslateChannelTexts(rows.at(n - 1), English, language));

    const std::optional<FindMatch> match =
        FindCell(model, FindQuery(text, language), {from.x(), from.y()}, backward, language);
    QCOMPARE(match.has_value(), !found.isNull());
    if (match) {
        QCOMPARE(QPoint(match->cell.channel, match->cell.column), found);
        QCOMPARE(match->wrapped, wrapped);
    }
}

QTEST_GUILESS_MAIN(TestChannelFind)
#include "tst_channelfind.moc"
