#include "channels/channelrules.h"
#include "channeltexts.h"

#include "channels/channelmodel.h"
#include "core/appstate.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QUndoStack>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

Q_DECLARE_METATYPE(kvm2::ChannelTexts)
Q_DECLARE_METATYPE(kvm2::CellEditor)

namespace {

ChannelTexts with(ChannelTexts texts, int column, const QString& text) {
    texts[column] = text;
    return texts;
}

// A row holding only a name, as typed into an empty row before its frequency.
ChannelTexts nameOnly(const QString& name) {
    return with(ChannelTexts(), ColName, name);
}

// Duplex, with tones and a name.
const ChannelTexts Programmed =
    with(with(with(NewChannelTexts(QStringLiteral("145.00000"), QStringLiteral("AB")), ColTx,
                   QStringLiteral("146.00000")),
              ColDec, QStringLiteral("88.5")),
         ColEnc, QStringLiteral("67.0"));

// A channel whose Tx and Enc were emptied.
const ChannelTexts WithoutTx = with(with(Programmed, ColTx, QString()), ColEnc, QString());

// Columns 1-12; column 0 is the row's position, not part of the channel.
QStringList fields(const ChannelTexts& texts) {
    return QStringList(texts.begin() + ColRx, texts.end());
}

// Every channel's columns 1-12, one text per channel.
QStringList snapshot(const ChannelTableModel& model) {
    QStringList rows;
    for (int n = 1; n <= model.channelCount(); ++n)
        rows << fields(model.texts(n)).join(u'|');
    return rows;
}

ClipboardChannels clipboardOf(const QList<ChannelTexts>& channels) {
    ClipboardChannels clipboard;
    clipboard.ok = true;
    clipboard.channels = channels;
    return clipboard;
}

AppState band(int lowerMHz, int upperMHz) {
    AppState state;
    state.bandLowerMHz = static_cast<qint16>(lowerMHz);
    state.bandUpperMHz = static_cast<qint16>(upperMHz);
    return state;
}

enum class Edit {
    TypedText,
    ListEntry,
    MoveUp,
    MoveDown,
    DeleteOne,
    DeleteRange,
    CutOne,
    CutRange,
    PasteOne,
    PasteRange
};

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestChannelRules : public QObject {
    Q_OBJECT
private slots:
    void cellAllows_data();
    void cellAllows();
    void everyColumnSaysWhatItMeans();
    void typedText_data();
    void typedText();
    void frequencyCheck_data();
    void frequencyCheck();
    void newChannelDefaults_data();
    void newChannelDefaults();

    void typingStarts_data();
    void typingStarts();
    void startColumn_data();
    void startColumn();
    void cellAfterEnter_data();
    void cellAfterEnter();
    void cellEditors_data();
    void cellEditors();
    void listEntry_data();
    void listEntry();

    void moveChannel_data();
    void moveChannel();
    void eachEditIsOneUndoStep_data();
    void eachEditIsOneUndoStep();

    void pastePlan_data();
    void pastePlan();
    void pasteEmptiesChannelsWithoutRx();
};

void TestChannelRules::typedText_data() {
    QTest::addColumn<ChannelTexts>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ChannelTexts>("after");
    QTest::addColumn<bool>("warns");
    const ChannelTexts empty;
    QTest::newRow("Rx into an empty row starts a channel")
        << empty << int(ColRx) << "145.5" << NewChannelTexts(QStringLiteral("145.50000")) << false;
    QTest::newRow("Rx into a named row keeps the name")
        << nameOnly(QStringLiteral("AB")) << int(ColRx) << "145"
        << NewChannelTexts(QStringLiteral("145.00000"), QStringLiteral("AB")) << false;
    QTest::newRow("Rx snaps to the nearer raster")
        << empty << int(ColRx) << "145.006" << NewChannelTexts(QStringLiteral("145.00625"))
        << false;
    QTest::newRow("Rx of a programmed channel keeps the rest")
        << Programmed << int(ColRx) << "147" << with(Programmed, ColRx, QStringLiteral("147.00000"))
        << false;
    QTest::newRow("Rx above the band becomes the upper limit")
        << empty << int(ColRx) << "600" << NewChannelTexts(QStringLiteral("550.00000")) << true;
    QTest::newRow("Rx below the band becomes the lower limit")
        << Programmed << int(ColRx) << "99.999"
        << with(Programmed, ColRx, QStringLiteral("100.00000")) << true;
    QTest::newRow("emptied Rx empties the channel")
        << Programmed << int(ColRx) << "" << empty << false;
    QTest::newRow("Tx without Enc gets the tone None")
        << WithoutTx << int(ColTx) << "146"
        << with(with(WithoutTx, ColTx, QStringLiteral("146.00000")), ColEnc, QStringLiteral("None"))
        << false;
    QTest::newRow("Tx keeps its Enc")
        << Programmed << int(ColTx) << "147" << with(Programmed, ColTx, QStringLiteral("147.00000"))
        << false;
    QTest::newRow("Tx on the raster of the Rx")
        << with(Programmed, ColRx, QStringLiteral("145.00625")) << int(ColTx) << "146.003"
        << with(with(Programmed, ColRx, QStringLiteral("145.00625")), ColTx,
                QStringLiteral("146.00000"))
        << false;
    QTest::newRow("Tx above the band becomes the upper limit")
        << Programmed << int(ColTx) << "551" << with(Programmed, ColTx, QStringLiteral("550.00000"))
        << true;
    QTest::newRow("emptied Tx empties the Enc")
        << Programmed << int(ColTx) << "" << WithoutTx << false;
    QTest::newRow("name in capitals") << Programmed << int(ColName) << "b-1*"
                                      << with(Programmed, ColName, QStringLiteral("B-1*")) << false;
    QTest::newRow("name without what no name holds")
        << Programmed << int(ColName) << "a.b" << with(Programmed, ColName, QStringLiteral("AB"))
        << false;
    QTest::newRow("name into an empty row")
        << empty << int(ColName) << "CD" << nameOnly(QStringLiteral("CD")) << false;
    QTest::newRow("emptied name") << Programmed << int(ColName) << ""
                                  << with(Programmed, ColName, QString()) << false;
}

// What the floating editor's committed text makes of its row, and when the warning is due.
void TestChannelRules::typedText() {
    QFETCH(ChannelTexts, before);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(ChannelTexts, after);
    QFETCH(bool, warns);
    ChannelTableModel model;
    model.setTexts(3, before);

    QCOMPARE(CommitTypedText(model, AppState(), 3, column, typed), warns);

    QCOMPARE(fields(model.texts(3)), fields(after));
    QVERIFY(model.isEmpty(2) && model.isEmpty(4));
}

void TestChannelRules::frequencyCheck_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("rowRx");
    QTest::addColumn<int>("lowerMHz");
    QTest::addColumn<int>("upperMHz");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("outOfRange");
    QTest::newRow("inside, on 5 kHz")
        << "145.002" << int(ColRx) << "" << 100 << 550 << "145.00000" << false;
    QTest::newRow("inside, on 6.25 kHz")
        << "145.006" << int(ColRx) << "" << 100 << 550 << "145.00625" << false;
    QTest::newRow("at the lower limit")
        << "100" << int(ColRx) << "" << 100 << 550 << "100.00000" << false;
    QTest::newRow("at the upper limit")
        << "550.00000" << int(ColRx) << "" << 100 << 550 << "550.00000" << false;
    QTest::newRow("just above the upper limit")
        << "550.00001" << int(ColRx) << "" << 100 << 550 << "550.00000" << true;
    QTest::newRow("just below the lower limit")
        << "99.99999" << int(ColRx) << "" << 100 << 550 << "100.00000" << true;
    QTest::newRow("far above") << "999" << int(ColRx) << "" << 100 << 550 << "550.00000" << true;
    QTest::newRow("another band, below")
        << "350" << int(ColRx) << "" << 400 << 470 << "400.00000" << true;
    QTest::newRow("another band, above")
        << "480" << int(ColTx) << "440.00000" << 400 << 470 << "470.00000" << true;
    QTest::newRow("another band, inside")
        << "440.0026" << int(ColRx) << "" << 400 << 470 << "440.00500" << false;
    QTest::newRow("Tx on a 5 kHz Rx")
        << "146.003" << int(ColTx) << "145.00000" << 100 << 550 << "146.00500" << false;
    QTest::newRow("Tx on a 6.25 kHz Rx")
        << "146.003" << int(ColTx) << "145.00625" << 100 << 550 << "146.00000" << false;
}

// The band limits belong to the band; a frequency past one becomes that limit and warns.
void TestChannelRules::frequencyCheck() {
    QFETCH(QString, typed);
    QFETCH(int, column);
    QFETCH(QString, rowRx);
    QFETCH(int, lowerMHz);
    QFETCH(int, upperMHz);
    QFETCH(QString, text);
    QFETCH(bool, outOfRange);
    const CheckedFrequency checked = CheckFrequency(typed, column, rowRx, band(lowerMHz, upperMHz));
    QCOMPARE(checked.text, text);
    QCOMPARE(checked.outOfRange, outOfRange);
}

void TestChannelRules::newChannelDefaults_data() {
    QTest::addColumn<ChannelTexts>("row");
    QTest::addColumn<int>("language");
    QTest::addColumn<ChannelTexts>("defaults");
    ChannelTexts chinese;
    chinese[ColRx] = chinese[ColTx] = QStringLiteral("145.00000");
    chinese[ColDec] = chinese[ColEnc] = QStringLiteral("无");
    chinese[ColPower] = QStringLiteral("高");
    chinese[ColWide] = QStringLiteral("宽带");
    chinese[ColScan] = QStringLiteral("是");
    chinese[ColBeatShift] = chinese[ColBcl] = chinese[ColVox] = chinese[ColOption] =
        QStringLiteral("关");
    QTest::newRow("empty row") << ChannelTexts() << int(English)
                               << NewChannelTexts(QStringLiteral("145.00000"));
    QTest::newRow("named row") << nameOnly(QStringLiteral("X1")) << int(English)
                               << NewChannelTexts(QStringLiteral("145.00000"),
                                                  QStringLiteral("X1"));
    QTest::newRow("only the name of the row stays")
        << with(nameOnly(QStringLiteral("X1")), ColPower, QStringLiteral("Low")) << int(English)
        << NewChannelTexts(QStringLiteral("145.00000"), QStringLiteral("X1"));
    QTest::newRow("Chinese words") << ChannelTexts() << int(Chinese) << chinese;
}

void TestChannelRules::newChannelDefaults() {
    QFETCH(ChannelTexts, row);
    QFETCH(int, language);
    QFETCH(ChannelTexts, defaults);
    QCOMPARE(fields(NewChannelDefaults(row, QStringLiteral("145.00000"), language)),
             fields(defaults));
}

void TestChannelRules::typingStarts_data() {
    QTest::addColumn<ChannelTexts>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<int>("startsIn");
    QTest::addColumn<QChar>("character");
    const QChar none;
    QTest::newRow("digit on Rx") << Programmed << int(ColRx) << QChar(u'4') << int(ColRx)
                                 << QChar(u'4');
    QTest::newRow("point on Tx") << Programmed << int(ColTx) << QChar(u'.') << int(ColTx)
                                 << QChar(u'.');
    QTest::newRow("digit on the Tx of an empty channel starts its Rx")
        << ChannelTexts() << int(ColTx) << QChar(u'1') << int(ColRx) << QChar(u'1');
    QTest::newRow("digit on Dec") << Programmed << int(ColDec) << QChar(u'1') << -1 << none;
    QTest::newRow("letter on Rx") << Programmed << int(ColRx) << QChar(u'a') << -1 << none;
    QTest::newRow("letter on the name in capitals")
        << Programmed << int(ColName) << QChar(u'a') << int(ColName) << QChar(u'A');
    QTest::newRow("digit on the name")
        << Programmed << int(ColName) << QChar(u'7') << int(ColName) << QChar(u'7');
    QTest::newRow("name of an empty channel")
        << ChannelTexts() << int(ColName) << QChar(u'z') << int(ColName) << QChar(u'Z');
    QTest::newRow("point on the name") << Programmed << int(ColName) << QChar(u'.') << -1 << none;
}

void TestChannelRules::typingStarts() {
    QFETCH(ChannelTexts, row);
    QFETCH(int, column);
    QFETCH(QChar, typed);
    QFETCH(int, startsIn);
    QFETCH(QChar, character);
    ChannelTableModel model;
    model.setTexts(5, row);
    const std::optional<TypedStart> start = StartTyping(model, 5, column, typed);
    QCOMPARE(start.has_value(), startsIn >= 0);
    if (start) {
        QCOMPARE(start->column, startsIn);
        QCOMPARE(start->character, character);
    }
}

void TestChannelRules::startColumn_data() {
    QTest::addColumn<ChannelTexts>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("startsIn");
    QTest::newRow("Power of an empty channel") << ChannelTexts() << int(ColPower) << int(ColRx);
    QTest::newRow("name of an empty channel") << ChannelTexts() << int(ColName) << int(ColRx);
    QTest::newRow("named row without Rx")
        << nameOnly(QStringLiteral("AB")) << int(ColName) << int(ColRx);
    QTest::newRow("Enc without Tx") << WithoutTx << int(ColEnc) << int(ColTx);
    QTest::newRow("Enc with Tx") << Programmed << int(ColEnc) << int(ColEnc);
    QTest::newRow("Dec without Tx") << WithoutTx << int(ColDec) << int(ColDec);
    QTest::newRow("name") << Programmed << int(ColName) << int(ColName);
}

void TestChannelRules::startColumn() {
    QFETCH(ChannelTexts, row);
    QFETCH(int, column);
    QFETCH(int, startsIn);
    ChannelTableModel model;
    model.setTexts(5, row);
    QCOMPARE(StartColumn(model, 5, column), startsIn);
}

void TestChannelRules::cellAfterEnter_data() {
    QTest::addColumn<ChannelTexts>("row");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("nextChannel");
    QTest::addColumn<int>("nextColumn");
    QTest::newRow("Rx to Tx") << Programmed << 3 << int(ColRx) << 3 << int(ColTx);
    QTest::newRow("Tx to Dec") << Programmed << 3 << int(ColTx) << 3 << int(ColDec);
    QTest::newRow("Dec to Enc") << Programmed << 3 << int(ColDec) << 3 << int(ColEnc);
    QTest::newRow("Dec without Tx to Power") << WithoutTx << 3 << int(ColDec) << 3 << int(ColPower);
    QTest::newRow("Option to the name") << Programmed << 3 << int(ColOption) << 3 << int(ColName);
    QTest::newRow("name to the next Rx") << Programmed << 3 << int(ColName) << 4 << int(ColRx);
    QTest::newRow("name of the last channel stays") << Programmed << 8 << int(ColName) << 0 << 0;
}

void TestChannelRules::cellAfterEnter() {
    QFETCH(ChannelTexts, row);
    QFETCH(int, channel);
    QFETCH(int, column);
    QFETCH(int, nextChannel);
    QFETCH(int, nextColumn);
    ChannelTableModel model(8);
    model.setTexts(channel, row);
    const std::optional<GridCell> next = CellAfterEnter(model, channel, column);
    QCOMPARE(next.has_value(), nextChannel > 0);
    if (next) {
        QCOMPARE(next->channel, nextChannel);
        QCOMPARE(next->column, nextColumn);
    }
}

void TestChannelRules::cellEditors_data() {
    QTest::addColumn<ChannelTexts>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<CellEditor>("editor");
    QTest::newRow("channel number") << Programmed << int(ColChannel) << CellEditor::None;
    QTest::newRow("Rx") << Programmed << int(ColRx) << CellEditor::Frequency;
    QTest::newRow("Tx") << Programmed << int(ColTx) << CellEditor::Frequency;
    QTest::newRow("Dec") << Programmed << int(ColDec) << CellEditor::ToneList;
    QTest::newRow("Enc") << Programmed << int(ColEnc) << CellEditor::ToneList;
    QTest::newRow("Enc without Tx") << WithoutTx << int(ColEnc) << CellEditor::None;
    QTest::newRow("Power") << Programmed << int(ColPower) << CellEditor::ThreeWordList;
    QTest::newRow("Wide") << Programmed << int(ColWide) << CellEditor::TwoWordList;
    QTest::newRow("Scan") << Programmed << int(ColScan) << CellEditor::TwoWordList;
    QTest::newRow("Beat Shift") << Programmed << int(ColBeatShift) << CellEditor::ThreeWordList;
    QTest::newRow("BCL") << Programmed << int(ColBcl) << CellEditor::TwoWordList;
    QTest::newRow("VOX") << Programmed << int(ColVox) << CellEditor::TwoWordList;
    QTest::newRow("Option") << Programmed << int(ColOption) << CellEditor::ThreeWordList;
    QTest::newRow("name") << Programmed << int(ColName) << CellEditor::Name;
}

void TestChannelRules::cellEditors() {
    QFETCH(ChannelTexts, row);
    QFETCH(int, column);
    QFETCH(CellEditor, editor);
    ChannelTableModel model;
    model.setTexts(5, row);
    QCOMPARE(EditorForCell(model, 5, column), editor);
}

void TestChannelRules::listEntry_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("entry");
    QTest::newRow("first of two words") << int(ColScan) << "No" << int(English) << 0;
    QTest::newRow("second of two words") << int(ColScan) << "Yes" << int(English) << 1;
    QTest::newRow("no word of two is the second") << int(ColWide) << "" << int(English) << 1;
    QTest::newRow("word of the other language") << int(ColWide) << "Wide" << int(Chinese) << 1;
    QTest::newRow("second of three words") << int(ColPower) << "Mid" << int(English) << 1;
    QTest::newRow("no word of three") << int(ColOption) << "On" << int(English) << -1;
    QTest::newRow("tone None") << int(ColDec) << "None" << int(English) << 0;
    QTest::newRow("tone None in Chinese") << int(ColEnc) << "无" << int(Chinese) << 0;
    QTest::newRow("CTCSS tone") << int(ColDec) << "88.5" << int(English) << 9;
    QTest::newRow("DCS code") << int(ColEnc) << "D023N" << int(English) << 52;
    QTest::newRow("no tone") << int(ColDec) << "88.6" << int(English) << -1;
}

void TestChannelRules::listEntry() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, language);
    QFETCH(int, entry);
    QCOMPARE(ListEntry(column, text, language), entry);
}

void TestChannelRules::moveChannel_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("moved");
    QTest::newRow("up from the second") << 2 << -1 << true;
    QTest::newRow("up from the first") << 1 << -1 << false;
    QTest::newRow("down to the last") << 7 << 1 << true;
    QTest::newRow("down from the last") << 8 << 1 << false;
    QTest::newRow("no channel") << 0 << 1 << false;
    QTest::newRow("past the grid") << 9 << -1 << false;
}

void TestChannelRules::moveChannel() {
    QFETCH(int, channel);
    QFETCH(int, offset);
    QFETCH(bool, moved);
    ChannelTableModel model(8);
    QStringList names;
    for (int n = 1; n <= 8; ++n) {
        names << QStringLiteral("N%1").arg(n);
        model.setTexts(n, NewChannelTexts(QStringLiteral("145.00000"), names.last()));
    }
    QCOMPARE(MoveChannel(model, channel, offset), moved);
    if (moved)
        names.swapItemsAt(channel - 1, channel + offset - 1);
    QStringList after;
    for (int n = 1; n <= 8; ++n)
        after << model.text(n, ColName);
    QCOMPARE(after, names);
    QCOMPARE(model.undoStack()->count(), moved ? 1 : 0);
}

void TestChannelRules::eachEditIsOneUndoStep_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("caption");
    QTest::newRow("typed text") << Edit::TypedText << "&Undo Edit Rx Freq of Channel 3";
    QTest::newRow("list entry") << Edit::ListEntry << "&Undo Edit TX Power of Channel 3";
    QTest::newRow("move up") << Edit::MoveUp << "&Undo Move Channel 3 Up";
    QTest::newRow("move down") << Edit::MoveDown << "&Undo Move Channel 3 Down";
    QTest::newRow("delete one") << Edit::DeleteOne << "&Undo Delete Channel 3";
    QTest::newRow("delete a range") << Edit::DeleteRange << "&Undo Delete Channels 3-4";
    QTest::newRow("cut one") << Edit::CutOne << "&Undo Cut Channel 3";
    QTest::newRow("cut a range") << Edit::CutRange << "&Undo Cut Channels 3-4";
    QTest::newRow("paste one") << Edit::PasteOne << "&Undo Paste Channel 3";
    QTest::newRow("paste a range") << Edit::PasteRange << "&Undo Paste Channels 3-4";
}

// Every edit is one step that undo takes back whole.
void TestChannelRules::eachEditIsOneUndoStep() {
    QFETCH(Edit, edit);
    QFETCH(QString, caption);
    ChannelTableModel model;
    for (int n = 2; n <= 5; ++n)
        model.setTexts(
            n, NewChannelTexts(QStringLiteral("14%1.00000").arg(n), QStringLiteral("C%1").arg(n)));
    const QStringList before = snapshot(model);
    const ClipboardChannels pasted = clipboardOf({NewChannelTexts(QStringLiteral("150.00000")),
                                                  NewChannelTexts(QStringLiteral("151.00000"))});
    switch (edit) {
    case Edit::TypedText:
        CommitTypedText(model, AppState(), 3, ColRx, QStringLiteral("160"));
        break;
    case Edit::ListEntry:
        CommitListEntry(model, 3, ColPower, QStringLiteral("Low"));
        break;
    case Edit::MoveUp:
        MoveChannel(model, 3, -1);
        break;
    case Edit::MoveDown:
        MoveChannel(model, 3, 1);
        break;
    case Edit::DeleteOne:
        EmptyChannels(model, 3, 3, Emptying::Delete);
        break;
    case Edit::DeleteRange:
        EmptyChannels(model, 3, 4, Emptying::Delete);
        break;
    case Edit::CutOne:
        EmptyChannels(model, 3, 3, Emptying::Cut);
        break;
    case Edit::CutRange:
        EmptyChannels(model, 3, 4, Emptying::Cut);
        break;
    case Edit::PasteOne:
        PasteChannels(model, PlanPaste(model, clipboardOf({pasted.channels.at(0)}), 3, English));
        break;
    case Edit::PasteRange:
        PasteChannels(model, PlanPaste(model, pasted, 3, English));
        break;
    }
    QCOMPARE(model.undoStack()->count(), 1);
    QCOMPARE(model.undoCaption(English), caption);

    model.undoStack()->undo();
    QCOMPARE(snapshot(model), before);
}

void TestChannelRules::pastePlan_data() {
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QList<int>>("programmed");
    QTest::addColumn<int>("offered");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<QList<int>>("topics");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("fits into empty channels")
        << 128 << QList<int>{1, 2} << 3 << "" << 10 << 3 << 0 << QList<int>{} << QStringList{};
    QTest::newRow("fits up to the last channel")
        << 128 << QList<int>{} << 3 << "" << 126 << 3 << 0 << QList<int>{} << QStringList{};
    QTest::newRow("partly fits") << 128 << QList<int>{} << 3 << "" << 127 << 2 << 0
                                 << QList<int>{PasteMessage::OnlySomeFit}
                                 << QStringList{QStringLiteral(
                                        "Only 2 of the 3 channels fit from channel 127 on. "
                                        "Paste these?")};
    QTest::newRow("partly fits a smaller grid")
        << 16 << QList<int>{} << 4 << "" << 15 << 2 << 0 << QList<int>{PasteMessage::OnlySomeFit}
        << QStringList{QStringLiteral("Only 2 of the 4 channels fit from channel 15 on. "
                                      "Paste these?")};
    QTest::newRow("replaces programmed channels")
        << 128 << QList<int>{1, 2, 4, 6} << 3 << "" << 2 << 3 << 2
        << QList<int>{PasteMessage::ReplacesProgrammed}
        << QStringList{QStringLiteral("Replace the 2 programmed channels from channel 2 on?")};
    QTest::newRow("partly fits and replaces")
        << 128 << QList<int>{127, 128} << 3 << "" << 127 << 2 << 2
        << QList<int>{PasteMessage::OnlySomeFit, PasteMessage::ReplacesProgrammed}
        << QStringList{
               QStringLiteral("Only 2 of the 3 channels fit from channel 127 on. Paste these?"),
               QStringLiteral("Replace the 2 programmed channels from channel 127 on?")};
    QTest::newRow("empty clipboard")
        << 128 << QList<int>{1} << 0 << "" << 1 << 0 << 0 << QList<int>{PasteMessage::NoChannels}
        << QStringList{QStringLiteral("The clipboard holds no channels.")};
    QTest::newRow("text that is no channel table")
        << 128 << QList<int>{1} << 0 << "line 1 has 1 fields, not 12 or 13" << 1 << 0 << 0
        << QList<int>{PasteMessage::TextNotPasted}
        << QStringList{QStringLiteral(
               "The clipboard text cannot be pasted: line 1 has 1 fields, not 12 or 13")};
}

void TestChannelRules::pastePlan() {
    QFETCH(int, channelCount);
    QFETCH(QList<int>, programmed);
    QFETCH(int, offered);
    QFETCH(QString, error);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, replaced);
    QFETCH(QList<int>, topics);
    QFETCH(QStringList, texts);
    ChannelTableModel model(channelCount);
    for (int n : programmed)
        model.setTexts(n, NewChannelTexts(QStringLiteral("145.00000")));
    QList<ChannelTexts> channels;
    for (int i = 0; i < offered; ++i)
        channels << NewChannelTexts(QStringLiteral("146.00000"), QStringLiteral("P%1").arg(i));
    ClipboardChannels clipboard = offered > 0 ? clipboardOf(channels) : ClipboardChannels();
    clipboard.error = error;

    const PastePlan plan = PlanPaste(model, clipboard, first, English);

    QCOMPARE(plan.first, first);
    QCOMPARE(plan.count, count);
    QCOMPARE(plan.replaced, replaced);
    QList<int> planTopics;
    QStringList planTexts;
    for (const PasteMessage& message : plan.messages) {
        planTopics << message.topic;
        planTexts << message.text;
    }
    QCOMPARE(planTopics, topics);
    QCOMPARE(planTexts, texts);
    QCOMPARE(plan.channels, channels.mid(0, count));
}

void TestChannelRules::pasteEmptiesChannelsWithoutRx() {
    ChannelTableModel model;
    model.setTexts(3, Programmed);
    model.setTexts(4, Programmed);
    const ChannelTexts pasted = NewChannelTexts(QStringLiteral("150.00000"), QStringLiteral("P"));
    // Without Rx a channel is empty, whatever else its texts hold.
    const ChannelTexts emptyChannel = nameOnly(QStringLiteral("Q"));

    PasteChannels(model, PlanPaste(model, clipboardOf({pasted, emptyChannel}), 3, English));

    QCOMPARE(fields(model.texts(3)), fields(pasted));
    QCOMPARE(fields(model.texts(4)), fields(ChannelTexts()));
    QVERIFY(model.isEmpty(5));
}

void TestChannelRules::cellAllows_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("allows");
    QTest::newRow("Rx") << int(ColRx) << int(English) << "100.00000-550.00000 MHz";
    QTest::newRow("Tx, a narrower band") << int(ColTx) << int(English) << "400.00000-470.00000 MHz";
    QTest::newRow("Dec") << int(ColDec) << int(English)
                         << "None, a CTCSS tone 67.0-254.1 Hz, or a DCS code D017N-D754N or "
                            "D017I-D754I";
    QTest::newRow("Enc, Chinese") << int(ColEnc) << int(Chinese)
                                  << QString::fromUtf8("无、CTCSS 亚音 67.0-254.1 Hz，或 DCS 码 "
                                                       "D017N-D754N、D017I-D754I");
    QTest::newRow("power") << int(ColPower) << int(English) << "High, Mid, Low";
    QTest::newRow("W/N, Chinese") << int(ColWide) << int(Chinese)
                                  << QString::fromUtf8("宽带、窄带");
    QTest::newRow("name") << int(ColName) << int(English)
                          << "Alias, the channel's name: up to 5 characters 0-9, A-Z, space, - * "
                             "+ _";
}

void TestChannelRules::cellAllows() {
    QFETCH(int, column);
    QFETCH(int, language);
    QFETCH(QString, allows);
    AppState state;
    if (QByteArray(QTest::currentDataTag()).contains("narrower")) {
        state.bandLowerMHz = 400;
        state.bandUpperMHz = 470;
    }
    QCOMPARE(CellAllows(column, state, language), allows);
}

// The headers are terse (BCL, W/N, OPTION): each says what it means in its tooltip.
void TestChannelRules::everyColumnSaysWhatItMeans() {
    ChannelTableModel model(ChannelCount);
    for (int language : {English, Chinese}) {
        model.setLanguage(language);
        QSet<QString> tips;
        for (int c = 0; c < GridColumnCount; ++c) {
            const QString tip = model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
            QVERIFY2(tip.size() > model.headerData(c, Qt::Horizontal).toString().size(),
                     qPrintable(tip));
            tips.insert(tip);
        }
        QCOMPARE(int(tips.size()), int(GridColumnCount));
    }
}

QTEST_GUILESS_MAIN(TestChannelRules)
#include "tst_channelrules.moc"
