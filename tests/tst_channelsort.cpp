#include "channels/channelsort.h"
#include "channeltexts.h"

#include "channels/channelmodel.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QUndoStack>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

Q_DECLARE_METATYPE(kvm2::SortKey)

namespace {

ChannelTexts channel(const char* rx, const char* tx, const char* dec, const char* enc,
                     const char* power, const char* name) {
    ChannelTexts t = NewChannelTexts(QString::fromLatin1(rx), QString::fromLatin1(name));
    t[ColTx] = QString::fromLatin1(tx);
    t[ColDec] = QString::fromLatin1(dec);
    t[ColEnc] = QString::fromLatin1(enc);
    t[ColPower] = QString::fromLatin1(power);
    return t;
}

// Channels 1-8 of the tables: 2 is empty, 6 holds a name alone, 3 has no Tx, 5 no name; 1 and
// 4 share their Rx, 1 and 5 their Enc, 1 and 7 their power.
QList<ChannelTexts> channels() {
    ChannelTexts nameOnly;
    nameOnly[ColName] = QStringLiteral("OLD");
    return {channel("446.00625", "441.00625", "88.5", "D023N", "Low", "RPT2"),
            ChannelTexts(),
            channel("145.50000", "", "None", "", "High", "CALL"),
            channel("446.00625", "446.00625", "67.0", "67.0", "Mid", "RPT10"),
            channel("145.12500", "145.12500", "D023I", "D023N", "High", ""),
            nameOnly,
            channel("100.00000", "100.00000", "D025N", "254.1", "Low", "A"),
            channel("150.00000", "150.00000", "D023N", "None", "Mid", "B")};
}

} // namespace

class TestChannelSort : public QObject {
    Q_OBJECT
private slots:
    void sortOrder_data();
    void sortOrder();
    void sortIsOneStep_data();
    void sortIsOneStep();
    void keyOfColumn_data();
    void keyOfColumn();
};

void TestChannelSort::sortOrder_data() {
    QTest::addColumn<SortKey>("key");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("language");
    QTest::addColumn<QList<int>>("channelsAfter");
    const int up = Qt::AscendingOrder;
    const int down = Qt::DescendingOrder;
    const int en = English;
    // Ties keep their order either way round; empty channels come last either way round.
    QTest::newRow("Rx up") << SortKey::RxFreq << up << 1 << 8 << en
                           << QList<int>{7, 5, 3, 8, 1, 4, 2, 6};
    QTest::newRow("Rx down") << SortKey::RxFreq << down << 1 << 8 << en
                             << QList<int>{1, 4, 8, 3, 5, 7, 2, 6};
    // Without Tx after those with one.
    QTest::newRow("Tx up") << SortKey::TxFreq << up << 1 << 8 << en
                           << QList<int>{7, 5, 8, 1, 4, 3, 2, 6};
    QTest::newRow("Tx down") << SortKey::TxFreq << down << 1 << 8 << en
                             << QList<int>{4, 1, 8, 5, 7, 3, 2, 6};
    // Numbers in names by their value; no name after the names.
    QTest::newRow("name up") << SortKey::Name << up << 1 << 8 << en
                             << QList<int>{7, 8, 3, 1, 4, 5, 2, 6};
    QTest::newRow("name down") << SortKey::Name << down << 1 << 8 << en
                               << QList<int>{4, 1, 3, 8, 7, 5, 2, 6};
    // None, CTCSS by frequency, DCS by code with the normal code first.
    QTest::newRow("Dec up") << SortKey::Dec << up << 1 << 8 << en
                            << QList<int>{3, 4, 1, 8, 5, 7, 2, 6};
    QTest::newRow("Dec down") << SortKey::Dec << down << 1 << 8 << en
                              << QList<int>{7, 5, 8, 1, 4, 3, 2, 6};
    QTest::newRow("Enc up") << SortKey::Enc << up << 1 << 8 << en
                            << QList<int>{8, 4, 7, 1, 5, 3, 2, 6};
    QTest::newRow("Enc down") << SortKey::Enc << down << 1 << 8 << en
                              << QList<int>{1, 5, 7, 4, 8, 3, 2, 6};
    QTest::newRow("power up") << SortKey::Power << up << 1 << 8 << en
                              << QList<int>{1, 7, 4, 8, 3, 5, 2, 6};
    QTest::newRow("power down") << SortKey::Power << down << 1 << 8 << en
                                << QList<int>{3, 5, 4, 8, 1, 7, 2, 6};
    QTest::newRow("power up in Chinese")
        << SortKey::Power << up << 1 << 8 << int(Chinese) << QList<int>{1, 7, 4, 8, 3, 5, 2, 6};
    QTest::newRow("Dec up in Chinese")
        << SortKey::Dec << up << 1 << 8 << int(Chinese) << QList<int>{3, 4, 1, 8, 5, 7, 2, 6};
    QTest::newRow("channels 3-5 only")
        << SortKey::RxFreq << up << 3 << 5 << en << QList<int>{1, 2, 5, 3, 4, 6, 7, 8};
    QTest::newRow("an empty channel inside a range goes last")
        << SortKey::RxFreq << down << 1 << 3 << en << QList<int>{1, 3, 2, 4, 5, 6, 7, 8};
}

void TestChannelSort::sortOrder() {
    QFETCH(SortKey, key);
    QFETCH(int, order);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, language);
    QFETCH(QList<int>, channelsAfter);
    const QList<ChannelTexts> rows = channels();
    ChannelTableModel model(int(rows.size()));
    for (int n = 1; n <= int(rows.size()); ++n)
        model.setTexts(n, TranslateChannelTexts(rows.at(n - 1), English, language));

    SortChannels(model, first, last, key, Qt::SortOrder(order), language);

    QList<int> after;
    for (int n = 1; n <= model.channelCount(); ++n) {
        ChannelTexts texts = TranslateChannelTexts(model.texts(n), language, English);
        texts[ColChannel].clear();
        after << int(rows.indexOf(texts)) + 1;
    }
    QCOMPARE(after, channelsAfter);
    // Rows move, their numbers stay.
    QCOMPARE(model.text(1, ColChannel), QStringLiteral("1"));
}

void TestChannelSort::sortIsOneStep_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("undo");
    QTest::newRow("English") << int(English) << "&Undo Sort Channels 1-8 by Rx Freq";
    QTest::newRow("Chinese") << int(Chinese) << "撤销按接收频率排序信道 1-8(&U)";
}

void TestChannelSort::sortIsOneStep() {
    QFETCH(int, language);
    QFETCH(QString, undo);
    const QList<ChannelTexts> rows = channels();
    ChannelTableModel model(int(rows.size()));
    for (int n = 1; n <= int(rows.size()); ++n)
        model.setTexts(n, rows.at(n - 1));

    SortChannels(model, 1, 8, SortKey::RxFreq, Qt::AscendingOrder, English);
    QCOMPARE(model.undoStack()->count(), 1);
    QCOMPARE(model.undoCaption(language), undo);
    model.undoStack()->undo();
    for (int n = 1; n <= int(rows.size()); ++n) {
        ChannelTexts expected = rows.at(n - 1);
        expected[ColChannel] = QString::number(n);
        QCOMPARE(model.texts(n), expected);
    }

    // A sort that leaves the order as it is is no step.
    model.undoStack()->clear();
    SortChannels(model, 3, 3, SortKey::Name, Qt::AscendingOrder, English);
    SortChannels(model, 7, 8, SortKey::Name, Qt::AscendingOrder, English);
    QCOMPARE(model.undoStack()->count(), 0);
}

void TestChannelSort::keyOfColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::newRow("Rx Freq") << int(ColRx) << int(SortKey::RxFreq);
    QTest::newRow("Tx Freq") << int(ColTx) << int(SortKey::TxFreq);
    QTest::newRow("Dec") << int(ColDec) << int(SortKey::Dec);
    QTest::newRow("Enc") << int(ColEnc) << int(SortKey::Enc);
    QTest::newRow("TX Power") << int(ColPower) << int(SortKey::Power);
    QTest::newRow("name") << int(ColName) << int(SortKey::Name);
    QTest::newRow("W/N is no key") << int(ColWide) << -1;
    QTest::newRow("the channel number is no key") << int(ColChannel) << -1;
}

void TestChannelSort::keyOfColumn() {
    QFETCH(int, column);
    QFETCH(int, key);
    const std::optional<SortKey> found = SortKeyForColumn(column);
    QCOMPARE(found.has_value(), key >= 0);
    if (found) {
        QCOMPARE(int(*found), key);
        QCOMPARE(SortKeyColumn(*found), column);
    }
}

QTEST_GUILESS_MAIN(TestChannelSort)
#include "tst_channelsort.moc"
