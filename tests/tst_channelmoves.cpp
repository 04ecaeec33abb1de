#include "channels/channelmoves.h"
#include "channeltexts.h"

#include "channels/channelmodel.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QUndoStack>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

namespace {

// A grid of 8 channels named after their place ("1"-"8"; "" for an empty one); programmed
// lists the channels that hold one.
ChannelTableModel* newGrid(const QList<int>& programmed, QObject* parent) {
    auto* model = new ChannelTableModel(8, parent);
    for (int n : programmed)
        model->setTexts(n,
                        NewChannelTexts(QStringLiteral("14%1.00000").arg(n), QString::number(n)));
    return model;
}

QStringList names(const ChannelTableModel& model) {
    QStringList out;
    for (int n = 1; n <= model.channelCount(); ++n)
        out << model.text(n, ColName);
    return out;
}

const QList<int> AllButTheLast = {1, 2, 3, 4, 5, 6, 7};

} // namespace

class TestChannelMoves : public QObject {
    Q_OBJECT
private slots:
    void insert_data();
    void insert();
    void deleteAndMoveUp_data();
    void deleteAndMoveUp();
    void moveBlock_data();
    void moveBlock();
    void dropTarget_data();
    void dropTarget();
};

void TestChannelMoves::insert_data() {
    QTest::addColumn<QList<int>>("programmed");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("step");
    QTest::newRow("in the middle")
        << AllButTheLast << 3 << int(English) << ""
        << QStringList{"1", "2", "", "3", "4", "5", "6", "7"} << "&Undo Insert Empty Channel 3";
    QTest::newRow("at the first") << QList<int>{1, 2} << 1 << int(English) << ""
                                  << QStringList{"", "1", "2", "", "", "", "", ""}
                                  << "&Undo Insert Empty Channel 1";
    QTest::newRow("at the last but one, in Chinese")
        << QList<int>{1, 7} << 7 << int(Chinese) << ""
        << QStringList{"1", "", "", "", "", "", "", "7"} << "撤销插入空信道 7(&U)";
    QTest::newRow("refused: the last channel is programmed")
        << QList<int>{1, 8} << 2 << int(English)
        << "No empty channel can be inserted: channel 8 is programmed and would be pushed out "
           "of the list. Delete or move it first."
        << QStringList{"1", "", "", "", "", "", "", "8"} << "&Undo";
    QTest::newRow("refused in Chinese")
        << QList<int>{8} << 8 << int(Chinese)
        << "无法插入空信道：信道 8 已编程，插入后将被移出列表。请先删除或移动该信道。"
        << QStringList{"", "", "", "", "", "", "", "8"} << "撤销(&U)";
}

// Channels from the insert on move down one; with the last one programmed nothing moves.
void TestChannelMoves::insert() {
    QFETCH(QList<int>, programmed);
    QFETCH(int, at);
    QFETCH(int, language);
    QFETCH(QString, refusal);
    QFETCH(QStringList, after);
    QFETCH(QString, step);
    QObject owner;
    ChannelTableModel& model = *newGrid(programmed, &owner);
    const QStringList before = names(model);

    QCOMPARE(InsertRefusal(model, language), refusal);
    QCOMPARE(InsertEmptyChannel(model, at), refusal.isEmpty());
    QCOMPARE(names(model), after);
    QVERIFY(model.isEmpty(at) || !refusal.isEmpty());
    QCOMPARE(model.undoCaption(language), step);
    model.undoStack()->undo();
    QCOMPARE(names(model), before);
}

void TestChannelMoves::deleteAndMoveUp_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("step");
    QTest::newRow("one channel") << 2 << 2 << QStringList{"1", "3", "4", "5", "6", "7", "", ""}
                                 << "&Undo Delete Channel 2 and Move Up";
    QTest::newRow("a block") << 3 << 5 << QStringList{"1", "2", "6", "7", "", "", "", ""}
                             << "&Undo Delete Channels 3-5 and Move Up";
    QTest::newRow("the last channels")
        << 7 << 8 << QStringList{"1", "2", "3", "4", "5", "6", "", ""}
        << "&Undo Delete Channels 7-8 and Move Up";
    QTest::newRow("every channel") << 1 << 8 << QStringList{"", "", "", "", "", "", "", ""}
                                   << "&Undo Delete Channels 1-8 and Move Up";
}

// The gap closes and the end of the grid is left empty.
void TestChannelMoves::deleteAndMoveUp() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, after);
    QFETCH(QString, step);
    QObject owner;
    ChannelTableModel& model = *newGrid(AllButTheLast, &owner);
    const QStringList before = names(model);

    DeleteAndMoveUp(model, first, last);
    QCOMPARE(names(model), after);
    QVERIFY(model.isEmpty(8));
    QCOMPARE(model.undoCaption(English), step);
    model.undoStack()->undo();
    QCOMPARE(names(model), before);
}

void TestChannelMoves::moveBlock_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("step");
    QTest::newRow("a block down") << 2 << 3 << 5 << int(English)
                                  << QStringList{"1", "4", "5", "6", "2", "3", "7", ""}
                                  << "&Undo Move Channels 2-3 to 5-6";
    QTest::newRow("a block up") << 5 << 7 << 2 << int(English)
                                << QStringList{"1", "5", "6", "7", "2", "3", "4", ""}
                                << "&Undo Move Channels 5-7 to 2-4";
    QTest::newRow("one channel to the end")
        << 1 << 1 << 8 << int(English) << QStringList{"2", "3", "4", "5", "6", "7", "", "1"}
        << "&Undo Move Channel 1 to 8";
    QTest::newRow("overlapping its own place")
        << 3 << 6 << 4 << int(Chinese) << QStringList{"1", "2", "7", "3", "4", "5", "6", ""}
        << "撤销将信道 3-6 移到 4-7(&U)";
    QTest::newRow("the last target")
        << 1 << 3 << 6 << int(English) << QStringList{"4", "5", "6", "7", "", "1", "2", "3"}
        << "&Undo Move Channels 1-3 to 6-8";
    // Refused: nothing moves, no step.
    QTest::newRow("where it is") << 2 << 3 << 2 << int(English)
                                 << QStringList{"1", "2", "3", "4", "5", "6", "7", ""} << "&Undo";
    QTest::newRow("past the last target")
        << 1 << 3 << 7 << int(English) << QStringList{"1", "2", "3", "4", "5", "6", "7", ""}
        << "&Undo";
    QTest::newRow("channel 0") << 2 << 2 << 0 << int(English)
                               << QStringList{"1", "2", "3", "4", "5", "6", "7", ""} << "&Undo";
}

// A block goes where it is sent; the channels it passes shift to make room.
void TestChannelMoves::moveBlock() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, target);
    QFETCH(int, language);
    QFETCH(QStringList, after);
    QFETCH(QString, step);
    QObject owner;
    ChannelTableModel& model = *newGrid(AllButTheLast, &owner);
    const QStringList before = names(model);
    QCOMPARE(LastMoveTarget(model, first, last), 8 - (last - first));

    QCOMPARE(MoveChannelsTo(model, first, last, target), after != before);
    QCOMPARE(names(model), after);
    QCOMPARE(model.undoCaption(language), step);
    model.undoStack()->undo();
    QCOMPARE(names(model), before);
}

void TestChannelMoves::dropTarget_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("target");
    QTest::newRow("above the block") << 4 << 5 << 2 << 2;
    QTest::newRow("below the block") << 4 << 5 << 8 << 6;
    QTest::newRow("after the last channel") << 4 << 5 << 9 << 7;
    QTest::newRow("in front of itself") << 4 << 5 << 4 << 0;
    QTest::newRow("inside itself") << 4 << 5 << 5 << 0;
    QTest::newRow("right after itself") << 4 << 5 << 6 << 0;
    QTest::newRow("one channel, just below") << 4 << 4 << 6 << 5;
}

void TestChannelMoves::dropTarget() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, before);
    QFETCH(int, target);
    QCOMPARE(DropTarget(first, last, before).value_or(0), target);
}

QTEST_GUILESS_MAIN(TestChannelMoves)
#include "tst_channelmoves.moc"
