#include "channels/channelmodel.h"

#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace kvm2;

namespace {

ChannelTexts simplex(const QString& rx, int language = English) {
    return NewChannelTexts(rx, language);
}

} // namespace

class TestChannelModel : public QObject {
    Q_OBJECT
private slots:
    void oneStepPerScope();
    void unchangedScopePushesNothing();
    void nestedScopesJoin();
    void changesOutsideScopesAreNoStep();
    void captions_data();
    void captions();
    void undoAfterLanguageSwitch();
};

void TestChannelModel::oneStepPerScope() {
    ChannelTableModel model;
    QSignalSpy restored(&model, &ChannelTableModel::channelsRestored);
    {
        const ChannelChange step(model, {TextId::EditStep, 3, 3, ColRx});
        model.setTexts(3, simplex(QStringLiteral("145.00000")));
        model.setText(3, ColName, QStringLiteral("A"));
        model.swapChannels(3, 4);
    }
    QCOMPARE(model.undoStack()->count(), 1);
    QVERIFY(model.isEmpty(3));
    QCOMPARE(model.text(4, ColName), QStringLiteral("A"));

    model.undoStack()->undo();
    QVERIFY(model.isEmpty(3) && model.isEmpty(4));
    QCOMPARE(restored.count(), 1);
    // Row 3 ended as it began: only row 4 is part of the step.
    QCOMPARE(restored.at(0), (QVariantList{4, 4}));

    model.undoStack()->redo();
    QVERIFY(model.isEmpty(3));
    QCOMPARE(model.texts(4)[ColRx], QStringLiteral("145.00000"));
    QCOMPARE(model.text(4, ColName), QStringLiteral("A"));
    // Column 0 belongs to the row: a step never moves the channel numbers.
    QCOMPARE(model.text(4, ColChannel), QStringLiteral("4"));
}

void TestChannelModel::unchangedScopePushesNothing() {
    ChannelTableModel model;
    model.setTexts(1, simplex(QStringLiteral("145.00000")));
    {
        const ChannelChange step(model, {TextId::EditStep, 1, 1, ColName});
        model.setText(1, ColName, QStringLiteral("X"));
        model.setText(1, ColName, QString());
    }
    {
        const ChannelChange step(model, {TextId::DeleteStep, 9, 9});
        model.clearChannel(9);
    }
    QCOMPARE(model.undoStack()->count(), 0);
}

void TestChannelModel::nestedScopesJoin() {
    ChannelTableModel model;
    {
        const ChannelChange outer(model, {TextId::DeleteRangeStep, 1, 2});
        model.setTexts(1, simplex(QStringLiteral("145.00000")));
        {
            const ChannelChange inner(model, {TextId::EditStep, 2, 2, ColRx});
            model.setTexts(2, simplex(QStringLiteral("146.00000")));
        }
        QCOMPARE(model.undoStack()->count(), 0);
    }
    QCOMPARE(model.undoStack()->count(), 1);
    QCOMPARE(model.undoCaption(English), QStringLiteral("&Undo Delete Channels 1-2"));
    model.undoStack()->undo();
    QVERIFY(model.isEmpty(1) && model.isEmpty(2));
}

void TestChannelModel::changesOutsideScopesAreNoStep() {
    ChannelTableModel model;
    model.setTexts(1, simplex(QStringLiteral("145.00000")));
    model.fill(RadioImage(), English);
    QCOMPARE(model.undoStack()->count(), 0);
}

void TestChannelModel::captions_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("redo");
    QTest::newRow("English") << int(English) << QStringLiteral("&Undo Edit Tx Freq of Channel 7")
                             << QStringLiteral("&Redo Delete Channel 9");
    QTest::newRow("Chinese") << int(Chinese) << QStringLiteral("撤销编辑信道 7 的发射频率(&U)")
                             << QStringLiteral("重做删除信道 9(&R)");
}

void TestChannelModel::captions() {
    QFETCH(int, language);
    QFETCH(QString, undo);
    QFETCH(QString, redo);
    ChannelTableModel model;
    QCOMPARE(model.undoCaption(language), LoadText(TextId::Undo, language));
    QCOMPARE(model.redoCaption(language), LoadText(TextId::Redo, language));
    model.setTexts(9, simplex(QStringLiteral("145.00000")));
    {
        const ChannelChange step(model, {TextId::EditStep, 7, 7, ColTx});
        model.setTexts(7, simplex(QStringLiteral("145.00000")));
    }
    {
        const ChannelChange step(model, {TextId::DeleteStep, 9, 9});
        model.clearChannel(9);
    }
    model.undoStack()->undo();
    QCOMPARE(model.undoCaption(language), undo);
    QCOMPARE(model.redoCaption(language), redo);
}

// The grid shows the other language's words after a switch; undo and redo put the step's
// texts back in the words the grid now uses.
void TestChannelModel::undoAfterLanguageSwitch() {
    ChannelTableModel model;
    model.setTexts(2, simplex(QStringLiteral("145.00000")));
    {
        const ChannelChange step(model, {TextId::EditStep, 2, 2, ColPower});
        model.setText(2, ColPower, ChannelWords::power(0, English));
    }
    model.setLanguage(Chinese);
    for (int n = 1; n <= 2; ++n)
        model.setTexts(n, TranslateChannelTexts(model.texts(n), English, Chinese));

    model.undoStack()->undo();
    ChannelTexts expected = simplex(QStringLiteral("145.00000"), Chinese);
    expected[ColChannel] = QStringLiteral("2");
    QCOMPARE(model.texts(2), expected);
    model.undoStack()->redo();
    QCOMPARE(model.text(2, ColPower), ChannelWords::power(0, Chinese));
    QCOMPARE(model.text(2, ColDec), ToneText(Tone::None, Chinese));
}

QTEST_GUILESS_MAIN(TestChannelModel)
#include "tst_channelmodel.moc"
