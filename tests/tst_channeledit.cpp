#include "channels/channelclipboard.h"
#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "channelwindowsuite.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "messageboxhelper.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kvm2;
using namespace kvm2::test;

namespace {

QByteArray Record(const RadioImage& image, int channel) {
    return QByteArray(reinterpret_cast<const char*>(image.data()) + ChannelAddress(channel),
                      ChannelRecordSize);
}

// Runs a function as a message box shows, before anything can answer it.
class OnMessageBoxShown : public QObject {
public:
    explicit OnMessageBoxShown(std::function<void()> shown) : shown_(std::move(shown)) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            shown_();
        return false;
    }

private:
    std::function<void()> shown_;
};

enum class Action {
    TypeRx,
    PickFromList,
    ChannelUp,
    ChannelDown,
    Delete,
    DeleteRange,
    Cut,
    CutRange,
    Paste
};

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TstChannelEdit : public kvm2::test::ChannelWindowSuite {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoAndRedoEachChange_data();
    void undoAndRedoEachChange();
    void imageFollowsAtTheNextCommit();
    void undoAfterLanguageSwitch();
    void undoDropsAnOpenEditor();
    void warningComesAfterTheStep();

    void typedListInBothLanguages_data();
    void typedListInBothLanguages();
    void clearIsOneStep_data();
    void clearIsOneStep();
    void fillSelection_data();
    void fillSelection();
    void fillDown_data();
    void fillDown();

    void shiftClickSelectsRows();
    void shiftKeysExtendFromTheAnchor_data();
    void shiftKeysExtendFromTheAnchor();
    void plainMoveCollapsesTheRange();
    void selectAll_data();
    void selectAll();

    void copyPasteRoundTrip();
    void copyGivesSpreadsheetText();
    void pasteAsks_data();
    void pasteAsks();
    void nothingToPaste_data();
    void nothingToPaste();
    void editorKeepsItsOwnKeys_data();
    void editorKeepsItsOwnKeys();

    void editToolsFollowTheChannelWindow();

private:
    // Copies channels first to last with the keyboard.
    void CopyByKeys(int first, int last);
};

void TstChannelEdit::init() {
    startChannelWindow();
}

void TstChannelEdit::cleanup() {
    closeChannelWindow();
}

void TstChannelEdit::CopyByKeys(int first, int last) {
    SelectCell(first, ColRx);
    for (int n = first; n < last; ++n)
        Press(Qt::Key_Down, Qt::ShiftModifier);
    Press(Qt::Key_C, Qt::ControlModifier);
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

void TstChannelEdit::undoAndRedoEachChange_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("restoredRow");
    QTest::newRow("typed Rx into an empty channel")
        << Action::TypeRx << "Edit Rx Freq of Channel 7" << 7;
    QTest::newRow("list pick") << Action::PickFromList << "Edit TX Power of Channel 4" << 4;
    QTest::newRow("CH Up") << Action::ChannelUp << "Move Channel 4 Up" << 3;
    QTest::newRow("CH Down") << Action::ChannelDown << "Move Channel 4 Down" << 4;
    QTest::newRow("CH Del") << Action::Delete << "Delete Channel 5" << 5;
    QTest::newRow("CH Del on a range") << Action::DeleteRange << "Delete Channels 3-5" << 3;
    QTest::newRow("Cut") << Action::Cut << "Cut Channel 4" << 4;
    QTest::newRow("Cut of a range") << Action::CutRange << "Cut Channels 3-4" << 3;
    QTest::newRow("Paste") << Action::Paste << "Paste Channels 9-10" << 9;
}

// Each user action is one step, undone with Ctrl+Z and redone with Ctrl+Y; the grid goes
// back to the changed rows, and the tools say what they would do.
void TstChannelEdit::undoAndRedoEachChange() {
    QFETCH(Action, action);
    QFETCH(QString, step);
    QFETCH(int, restoredRow);
    Program(3, Channel(QStringLiteral("145.00000"), QStringLiteral("C3")));
    Program(4, Channel(QStringLiteral("146.00000"), QStringLiteral("C4")));
    Program(5, Channel(QStringLiteral("147.00000"), QStringLiteral("C5")));
    if (action == Action::Paste) {
        CopyByKeys(3, 4);
        QCOMPARE(Stack().count(), 0);
    }
    const QStringList before = Snapshot();
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("&Undo"));
    QVERIFY(!Tool("actionUndo")->isEnabled());

    // CH Del asks before it empties programmed channels.
    const bool asks = action == Action::Delete || action == Action::DeleteRange;
    MessageBoxAnswerer answer({QMessageBox::Yes});
    switch (action) {
    case Action::TypeRx:
        TypeInto(7, ColRx, QStringLiteral("148"));
        break;
    case Action::PickFromList:
        ClickCell(4, ColPower);
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        break;
    case Action::ChannelUp:
    case Action::ChannelDown:
    case Action::Delete:
        SelectCell(action == Action::Delete ? 5 : 4, ColName);
        QTest::mouseClick(Button(action == Action::ChannelUp     ? "upButton"
                                 : action == Action::ChannelDown ? "downButton"
                                                                 : "deleteButton"),
                          Qt::LeftButton);
        break;
    case Action::DeleteRange:
        SelectCell(3, ColName);
        ClickCell(5, ColTx, Qt::ShiftModifier);
        QTest::mouseClick(Button("deleteButton"), Qt::LeftButton);
        break;
    case Action::Cut:
        SelectCell(4, ColDec);
        Press(Qt::Key_X, Qt::ControlModifier);
        break;
    case Action::CutRange:
        SelectCell(3, ColDec);
        Press(Qt::Key_Down, Qt::ShiftModifier);
        Press(Qt::Key_X, Qt::ControlModifier);
        break;
    case Action::Paste:
        SelectCell(9, ColRx);
        Press(Qt::Key_V, Qt::ControlModifier);
        break;
    }
    QCOMPARE(answer.count(), asks ? 1 : 0);
    if (asks)
        Reactivate();
    const QStringList after = Snapshot();
    QVERIFY(after != before);
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("&Undo ") + step);
    QVERIFY(Tool("actionUndo")->isEnabled());
    QCOMPARE(Tool("actionRedo")->text(), QStringLiteral("&Redo"));
    QVERIFY(!Tool("actionRedo")->isEnabled());

    SelectCell(120, ColScan);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
    QCOMPARE(CurrentRow(), restoredRow);
    QCOMPARE(int(ws_.state.currentCol), int(ColScan));
    QCOMPARE(Grid().currentIndex(), Model().cell(restoredRow, ColScan));
    QVERIFY(Grid()
                .visualRect(Model().cell(restoredRow, ColScan))
                .intersects(Grid().viewport()->rect()));
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("&Undo"));
    QCOMPARE(Tool("actionRedo")->text(), QStringLiteral("&Redo ") + step);
    QVERIFY(Tool("actionRedo")->isEnabled());

    Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Snapshot(), after);
    QCOMPARE(CurrentRow(), restoredRow);
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("&Undo ") + step);
    QVERIFY(!Tool("actionRedo")->isEnabled());
}

// Undo changes the grid only; the next commit writes what it shows.
void TstChannelEdit::imageFollowsAtTheNextCommit() {
    Program(1, Channel(QStringLiteral("145.00000"), QStringLiteral("OLD")));
    Channels().commitGrid();
    const QByteArray old = Record(ws_.image, 1);
    TypeInto(1, ColName, QStringLiteral("new"));
    Channels().commitGrid();
    const QByteArray changed = Record(ws_.image, 1);
    QVERIFY(changed != old);

    Tool("actionUndo")->trigger();
    QCOMPARE(Model().text(1, ColName), QStringLiteral("OLD"));
    QCOMPARE(Record(ws_.image, 1), changed);
    Channels().commitGrid();
    QCOMPARE(Record(ws_.image, 1), old);

    Tool("actionRedo")->trigger();
    Channels().commitGrid();
    QCOMPARE(Record(ws_.image, 1), changed);
}

// A step made in English is undone in a Chinese grid with Chinese words and captions.
void TstChannelEdit::undoAfterLanguageSwitch() {
    Program(1, Channel(QStringLiteral("145.00000"), QStringLiteral("AB")));
    ClickCell(1, ColPower);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    QCOMPARE(Model().text(1, ColPower), QStringLiteral("Mid"));

    Tool("actionChinese")->trigger();
    QCOMPARE(Model().text(1, ColPower), ChannelWords::power(1, Chinese));
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("撤销编辑信道 1 的发射功率(&U)"));

    Tool("actionUndo")->trigger();
    const ChannelTexts chinese = TranslateChannelTexts(
        Channel(QStringLiteral("145.00000"), QStringLiteral("AB")), English, Chinese);
    QCOMPARE(Fields(Model().texts(1)), Fields(chinese));
    QCOMPARE(Model().text(1, ColPower), ChannelWords::power(2, Chinese));
    QCOMPARE(Tool("actionRedo")->text(), QStringLiteral("重做编辑信道 1 的发射功率(&R)"));

    Tool("actionRedo")->trigger();
    QCOMPARE(Model().text(1, ColPower), ChannelWords::power(1, Chinese));
    Channels().commitGrid();
    QCOMPARE(DecodeChannelTexts(ws_.image, 1, English)[ColPower], QStringLiteral("Mid"));
}

// An undo that does not come through the main window finds the editor open: its text is
// dropped, not written over the texts put back.
void TstChannelEdit::undoDropsAnOpenEditor() {
    Program(1, Channel(QStringLiteral("145.00000"), QString()));
    TypeInto(1, ColTx, QStringLiteral("150"));
    QCOMPARE(Stack().count(), 1);
    ClickCell(1, ColName);
    Type(QStringLiteral("xy"));
    QVERIFY(TextEditor()->isVisible());

    Stack().undo();
    QVERIFY(!TextEditor()->isVisible());
    QCOMPARE(Model().text(1, ColTx), QStringLiteral("145.00000"));
    Channels().commitEditor();
    QCOMPARE(Model().text(1, ColName), QString());
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Stack().index(), 0);
}

// The clamped frequency and its defaults are one step, recorded before the warning opens: an
// undo from the warning's time on finds it whole.
void TstChannelEdit::warningComesAfterTheStep() {
    int stepsWhileWarned = -1;
    const OnMessageBoxShown probe([&] { stepsWhileWarned = Stack().count(); });
    MessageBoxAnswerer answer({QMessageBox::Ok});
    TypeInto(2, ColRx, QStringLiteral("600"));
    QCOMPARE(answer.count(), 1);
    QCOMPARE(stepsWhileWarned, 1);
    QCOMPARE(Model().text(2, ColRx), QStringLiteral("550.00000"));
    Reactivate();
    Tool("actionUndo")->trigger();
    QVERIFY(Model().isEmpty(2));
    QCOMPARE(Model().text(2, ColPower), QString());
}

// ---------------------------------------------------------------------------------------------
// Spreadsheet keys

void TstChannelEdit::typedListInBothLanguages_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("step");
    QTest::newRow("English keys") << int(English) << int(ColPower) << QStringList{"l"}
                                  << QStringList{"Low"} << "&Undo Edit TX Power of Channel 2";
    // Chinese words come through an input method, to the grid and then to the open list.
    QTest::newRow("Chinese word") << int(Chinese) << int(ColPower) << QStringList{"低"}
                                  << QStringList{"低"} << "撤销编辑信道 2 的发射功率(&U)";
    QTest::newRow("Chinese words narrowed")
        << int(Chinese) << int(ColBeatShift) << QStringList{"拍", "频偏移2"}
        << QStringList{"拍频偏移2"} << "撤销编辑信道 2 的拍频偏移(&U)";
}

void TstChannelEdit::typedListInBothLanguages() {
    QFETCH(int, language);
    QFETCH(int, column);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, entries);
    QFETCH(QString, step);
    if (language == Chinese)
        Tool("actionChinese")->trigger();
    Program(2, Channel(QStringLiteral("145.00000"), QString()));
    const QString before = Model().text(2, column);
    SelectCell(2, column);
    for (const QString& text : typed) {
        if (language == English)
            Type(text);
        else
            Compose(text);
    }
    auto* list = Channels().findChild<QComboBox*>(QStringLiteral("cellList2"));
    QVERIFY(list->isVisible());
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    QCOMPARE(offered, entries);

    Press(Qt::Key_Return);
    QCOMPARE(Model().text(2, column), entries.first());
    QCOMPARE(CurrentRow(), 3);
    QCOMPARE(Tool("actionUndo")->text(), step);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Model().text(2, column), before);
}

void TstChannelEdit::clearIsOneStep_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("cleared");
    QTest::newRow("English power")
        << int(English) << int(ColPower) << "&Undo Clear TX Power of Channel 3"
        << "High";
    QTest::newRow("Chinese power")
        << int(Chinese) << int(ColPower) << "撤销清除信道 3 的发射功率(&U)"
        << "高";
    QTest::newRow("Chinese Rx") << int(Chinese) << int(ColRx) << "撤销清除信道 3 的接收频率(&U)"
                                << "";
}

// Delete clears a cell as one step, named in the grid's language.
void TstChannelEdit::clearIsOneStep() {
    QFETCH(int, language);
    QFETCH(int, column);
    QFETCH(QString, step);
    QFETCH(QString, cleared);
    if (language == Chinese)
        Tool("actionChinese")->trigger();
    ChannelTexts texts = Channel(QStringLiteral("145.00000"), QStringLiteral("X"));
    texts[ColPower] = QStringLiteral("Low");
    Program(3, texts);
    const QStringList before = Snapshot();
    SelectCell(3, column);
    Press(Qt::Key_Delete);
    QCOMPARE(Model().text(3, column), cleared);
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Tool("actionUndo")->text(), step);
    const QStringList after = Snapshot();
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
    Press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Snapshot(), after);
}

namespace {

// How a fill is asked for.
enum class FillBy { CtrlEnter, KeypadCtrlEnter, Tool };

} // namespace

Q_DECLARE_METATYPE(FillBy)

void TstChannelEdit::fillSelection_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<FillBy>("by");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QString>("step");
    const QStringList powers = {"Low", "Low", "", "Low"};
    const QString powerStep = QStringLiteral("&Undo Fill TX Power of Channels 3-6");
    // Channels 3, 4 and 6 are programmed with high power, 5 is empty.
    QTest::newRow("typed list, Ctrl+Enter")
        << int(English) << int(ColPower) << "l" << FillBy::CtrlEnter << powers << 0 << powerStep;
    QTest::newRow("typed list, keypad Ctrl+Enter")
        << int(English) << int(ColPower) << "lo" << FillBy::KeypadCtrlEnter << powers << 0
        << powerStep;
    QTest::newRow("Chinese word, Ctrl+Enter")
        << int(Chinese) << int(ColPower) << "低" << FillBy::CtrlEnter
        << QStringList{"低", "低", "", "低"} << 0 << "撤销填充信道 3-6 的发射功率(&U)";
    QTest::newRow("frequency editor, Ctrl+Enter")
        << int(English) << int(ColRx) << "446" << FillBy::CtrlEnter
        << QStringList{"446.00000", "446.00000", "446.00000", "446.00000"} << 0
        << "&Undo Fill Rx Freq of Channels 3-6";
    QTest::newRow("frequency above the band warns once")
        << int(English) << int(ColRx) << "600" << FillBy::CtrlEnter
        << QStringList{"550.00000", "550.00000", "550.00000", "550.00000"} << 1
        << "&Undo Fill Rx Freq of Channels 3-6";
    QTest::newRow("the current cell, Ctrl+Enter on the grid")
        << int(English) << int(ColPower) << "" << FillBy::CtrlEnter
        << QStringList{"Mid", "Mid", "", "Mid"} << 0 << powerStep;
    QTest::newRow("the current cell, Fill Selection tool")
        << int(English) << int(ColPower) << "" << FillBy::Tool
        << QStringList{"Mid", "Mid", "", "Mid"} << 0 << powerStep;
    QTest::newRow("the current cell in Chinese, Fill Selection tool")
        << int(Chinese) << int(ColName) << "" << FillBy::Tool << QStringList{"C6", "C6", "C6", "C6"}
        << 0 << "撤销填充信道 3-6 的别名(&U)";
}

// A value typed into the last cell of a selected column goes into every selected cell with
// Ctrl+Enter, by the column's rules, as one step; without an editor the current cell's text
// does.
void TstChannelEdit::fillSelection() {
    QFETCH(int, language);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(FillBy, by);
    QFETCH(QStringList, filled);
    QFETCH(int, warnings);
    QFETCH(QString, step);
    if (language == Chinese)
        Tool("actionChinese")->trigger();
    for (int n : {3, 4, 6})
        Program(n, Channel(QStringLiteral("14%1.00000").arg(n), QStringLiteral("C%1").arg(n)));
    Model().setText(6, ColPower, ChannelWords::power(1, language));
    const QStringList before = Snapshot();
    SelectDown(3, 6, column);
    if (language == English)
        Type(typed);
    else if (!typed.isEmpty())
        Compose(typed);

    MessageBoxAnswerer answer({QMessageBox::Ok});
    switch (by) {
    case FillBy::CtrlEnter:
        Press(Qt::Key_Return, Qt::ControlModifier);
        break;
    case FillBy::KeypadCtrlEnter:
        Press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        break;
    case FillBy::Tool:
        Tool("actionFillSelection")->trigger();
        break;
    }
    QCOMPARE(answer.count(), warnings);
    QStringList texts;
    for (int n = 3; n <= 6; ++n)
        texts << Model().text(n, column);
    QCOMPARE(texts, filled);
    QVERIFY(Model().isEmpty(2) && Model().isEmpty(7));
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Tool("actionUndo")->text(), step);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(3, 6));
    QVERIFY(!TextEditor()->isVisible());
    if (warnings > 0)
        Reactivate();
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
}

void TstChannelEdit::fillDown_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("byTool");
    QTest::addColumn<QString>("step");
    QTest::newRow("Ctrl+D") << int(English) << false << "&Undo Fill Down TX Power of Channels 3-6";
    QTest::newRow("Fill Down tool")
        << int(English) << true << "&Undo Fill Down TX Power of Channels 3-6";
    QTest::newRow("Ctrl+D in Chinese")
        << int(Chinese) << false << "撤销向下填充信道 3-6 的发射功率(&U)";
}

// Ctrl+D writes the first selected channel's cell into the programmed channels below it.
void TstChannelEdit::fillDown() {
    QFETCH(int, language);
    QFETCH(bool, byTool);
    QFETCH(QString, step);
    if (language == Chinese)
        Tool("actionChinese")->trigger();
    for (int n : {3, 4, 6})
        Program(n, Channel(QStringLiteral("14%1.00000").arg(n), QString()));
    Model().setText(3, ColPower, ChannelWords::power(0, language));
    const QStringList before = Snapshot();
    SelectDown(3, 6, ColPower);
    if (byTool)
        Tool("actionFillDown")->trigger();
    else
        Press(Qt::Key_D, Qt::ControlModifier);
    for (int n : {3, 4, 6})
        QCOMPARE(Model().text(n, ColPower), ChannelWords::power(0, language));
    QVERIFY(Model().isEmpty(5));
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Tool("actionUndo")->text(), step);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
}

// ---------------------------------------------------------------------------------------------
// Selection

void TstChannelEdit::shiftClickSelectsRows() {
    for (int n = 2; n <= 7; ++n)
        Program(n, Channel(QStringLiteral("14%1.00000").arg(n), QString()));
    ClickCell(3, ColPower);
    QVERIFY(Channels().findChild<QComboBox*>(QStringLiteral("cellList2"))->isVisible());

    ClickCell(6, ColName, Qt::ShiftModifier);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(3, 6));
    QCOMPARE(CurrentRow(), 6);
    QCOMPARE(int(ws_.state.currentCol), int(ColName));
    for (int n = 1; n <= 8; ++n)
        QCOMPARE(Grid().selectionModel()->isRowSelected(n - 1), n >= 3 && n <= 6);
    // It extends only: no editor opens, and the list's commit changed nothing.
    QVERIFY(!TextEditor()->isVisible());
    QVERIFY(!Channels().findChild<QComboBox*>(QStringLiteral("cellList2"))->isVisible());
    QCOMPARE(Stack().count(), 0);

    // Upwards from the same anchor.
    ClickCell(2, ColRx, Qt::ShiftModifier);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(2, 3));

    // A plain click collapses the range and edits as ever, even on the current cell, and it
    // sets the anchor.
    ClickCell(2, ColRx);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(2, 2));
    QCOMPARE(Grid().selectionModel()->selectedIndexes(), QModelIndexList{Model().cell(2, ColRx)});
    QVERIFY(TextEditor()->isVisible());
    ClickCell(4, ColRx, Qt::ShiftModifier);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(2, 4));
    ClickCell(5, ColRx);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(5, 5));
    QVERIFY(TextEditor()->isVisible());
}

void TstChannelEdit::shiftKeysExtendFromTheAnchor_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("Shift+Down twice") << int(Qt::Key_Down) << 2 << 40 << 42;
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << 1 << 39 << 40;
    QTest::newRow("Shift+Home") << int(Qt::Key_Home) << 1 << 1 << 40;
    QTest::newRow("Shift+End") << int(Qt::Key_End) << 1 << 40 << 128;
    // A page is as many rows as the grid shows, whatever that is here.
    QTest::newRow("Shift+PageDown") << int(Qt::Key_PageDown) << 1 << 40 << -1;
    QTest::newRow("Shift+PageUp") << int(Qt::Key_PageUp) << 1 << -1 << 40;
}

void TstChannelEdit::shiftKeysExtendFromTheAnchor() {
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, first);
    QFETCH(int, last);
    SelectCell(40, ColWide);
    for (int i = 0; i < presses; ++i)
        Press(key, Qt::ShiftModifier);
    const auto [selectedFirst, selectedLast] = Channels().selectedChannels();
    if (first > 0)
        QCOMPARE(selectedFirst, first);
    else
        QVERIFY(selectedFirst < 39);
    if (last > 0)
        QCOMPARE(selectedLast, last);
    else
        QVERIFY(selectedLast > 41);
    QCOMPARE(CurrentRow(), selectedFirst == 40 ? selectedLast : selectedFirst);
    QCOMPARE(int(ws_.state.currentCol), int(ColWide));
    QVERIFY(Grid().selectionModel()->isRowSelected(selectedFirst - 1));
    QVERIFY(Grid().selectionModel()->isRowSelected(selectedLast - 1));
    QVERIFY(!Grid().selectionModel()->isRowSelected(selectedLast));
    QCOMPARE(int(Grid().selectionModel()->selectedRows().size()), selectedLast - selectedFirst + 1);
    QVERIFY(Grid()
                .visualRect(Model().cell(CurrentRow(), ColWide))
                .intersects(Grid().viewport()->rect()));
    QVERIFY(!TextEditor()->isVisible());
}

void TstChannelEdit::plainMoveCollapsesTheRange() {
    SelectCell(10, ColRx);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(10, 12));

    Press(Qt::Key_Right);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(12, 12));
    QCOMPARE(Grid().selectionModel()->selectedIndexes(), QModelIndexList{Model().cell(12, ColTx)});

    // The plain move set a new anchor.
    Press(Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(11, 12));
    // A plain key that cannot move still ends the range.
    SelectCell(1, ColRx);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(1, 1));
    QCOMPARE(Grid().selectionModel()->selectedIndexes(), QModelIndexList{Model().cell(1, ColRx)});
}

void TstChannelEdit::selectAll_data() {
    QTest::addColumn<bool>("byTool");
    QTest::newRow("Ctrl+A") << false;
    QTest::newRow("Select All tool") << true;
}

void TstChannelEdit::selectAll() {
    QFETCH(bool, byTool);
    SelectCell(30, ColVox);
    if (byTool)
        Tool("actionSelectAll")->trigger();
    else
        Press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(1, 128));
    QCOMPARE(int(Grid().selectionModel()->selectedRows().size()), 128);
    QCOMPARE(CurrentRow(), 30);

    // CH Del empties the whole selection.
    Program(1, Channel(QStringLiteral("145.00000"), QString()));
    Program(128, Channel(QStringLiteral("146.00000"), QString()));
    Press(Qt::Key_A, Qt::ControlModifier);
    MessageBoxAnswerer answer({QMessageBox::Yes});
    QTest::mouseClick(Button("deleteButton"), Qt::LeftButton);
    QCOMPARE(answer.count(), 1);
    QCOMPARE(answer.last().text,
             QStringLiteral("Delete channels 1-128? 2 of them are programmed."));
    QVERIFY(Model().isEmpty(1));
    QVERIFY(Model().isEmpty(128));
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("&Undo Delete Channels 1-128"));
}

// ---------------------------------------------------------------------------------------------
// Clipboard

void TstChannelEdit::copyPasteRoundTrip() {
    ChannelTexts repeater = Channel(QStringLiteral("446.00625"), QStringLiteral("RPT"));
    repeater[ColTx] = QStringLiteral("441.00625");
    repeater[ColDec] = QStringLiteral("D023N");
    repeater[ColEnc] = QStringLiteral("67.0");
    repeater[ColWide] = QStringLiteral("Narrow");
    Program(3, repeater);
    Program(4, Channel(QStringLiteral("145.12500"), QStringLiteral("S")));
    const ChannelTexts three = Model().texts(3);
    const ChannelTexts four = Model().texts(4);
    CopyByKeys(3, 4);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(ChannelMimeType));

    SelectCell(20, ColRx);
    MessageBoxAnswerer answer;
    Press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(answer.count(), 0);
    QCOMPARE(Fields(Model().texts(20)), Fields(three));
    QCOMPARE(Fields(Model().texts(21)), Fields(four));
    QCOMPARE(Fields(Model().texts(3)), Fields(three));
    QCOMPARE(Channels().selectedChannels(), std::make_pair(20, 21));
    QCOMPARE(CurrentRow(), 20);
    QCOMPARE(Tool("actionUndo")->text(), QStringLiteral("&Undo Paste Channels 20-21"));

    Channels().commitGrid();
    QCOMPARE(Record(ws_.image, 20), Record(ws_.image, 3));
}

void TstChannelEdit::copyGivesSpreadsheetText() {
    ChannelTexts texts = Channel(QStringLiteral("145.12500"), QStringLiteral("AB1"));
    texts[ColPower] = QStringLiteral("Low");
    Program(2, texts);
    SelectCell(2, ColName);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    Tool("actionCopy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("2\t145.12500\t145.12500\tNone\tNone\tLow\tWide\tYes\tOff\tOff\tOff\t"
                            "Off\tAB1\n"
                            "3\t\t\t\t\t\t\t\t\t\t\t\t\n"));
    // Copying changes nothing.
    QCOMPARE(Stack().count(), 0);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(2, 3));
}

void TstChannelEdit::pasteAsks_data() {
    QTest::addColumn<int>("sourceFirst");
    QTest::addColumn<int>("sourceLast");
    QTest::addColumn<int>("target");
    QTest::addColumn<QMessageBox::StandardButton>("firstAnswer");
    QTest::addColumn<QMessageBox::StandardButton>("secondAnswer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<int>("pasted");
    const auto yes = QMessageBox::Yes;
    const auto no = QMessageBox::No;
    const auto none = QMessageBox::NoButton;
    const QString replace2 = QStringLiteral("Replace the 2 programmed channels from channel 2 on?");
    const QString only2 =
        QStringLiteral("Only 2 of the 3 channels fit from channel 127 on. Paste these?");
    const QString replace1 =
        QStringLiteral("Replace the 1 programmed channels from channel 127 on?");
    // Channels 1-3 and 128 are programmed, 5 is empty.
    QTest::newRow("into empty channels") << 1 << 2 << 10 << none << none << QStringList{} << 2;
    QTest::newRow("over programmed, Yes")
        << 1 << 2 << 2 << yes << none << QStringList{replace2} << 2;
    QTest::newRow("over programmed, No") << 1 << 2 << 2 << no << none << QStringList{replace2} << 0;
    QTest::newRow("near the end, Yes twice")
        << 1 << 3 << 127 << yes << yes << QStringList{only2, replace1} << 2;
    QTest::newRow("near the end, No") << 1 << 3 << 127 << no << none << QStringList{only2} << 0;
    QTest::newRow("near the end, Yes then No")
        << 1 << 3 << 127 << yes << no << QStringList{only2, replace1} << 0;
    QTest::newRow("empty channel over a programmed one")
        << 5 << 5 << 3 << yes << none
        << QStringList{QStringLiteral("Replace the 1 programmed channels from channel 3 on?")} << 1;
}

// Pasting asks before it drops channels or replaces programmed ones; No leaves everything.
void TstChannelEdit::pasteAsks() {
    QFETCH(int, sourceFirst);
    QFETCH(int, sourceLast);
    QFETCH(int, target);
    QFETCH(QMessageBox::StandardButton, firstAnswer);
    QFETCH(QMessageBox::StandardButton, secondAnswer);
    QFETCH(QStringList, questions);
    QFETCH(int, pasted);
    for (int n : {1, 2, 3, 128})
        Program(n, Channel(QStringLiteral("14%1.00000").arg(n % 10), QStringLiteral("C%1").arg(n)));
    CopyByKeys(sourceFirst, sourceLast);
    const QStringList before = Snapshot();
    SelectCell(target, ColRx);

    MessageBoxAnswerer answer({firstAnswer, secondAnswer});
    Tool("actionPaste")->trigger();

    QCOMPARE(answer.unexpected(), 0);
    QCOMPARE(answer.count(), int(questions.size()));
    for (int i = 0; i < answer.count(); ++i) {
        const test::SeenMessageBox& box = answer.seen().at(i);
        QCOMPARE(box.text, questions.at(i));
        QCOMPARE(box.title, QStringLiteral("KV-M2"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        if (box.text.startsWith(QLatin1String("Replace")))
            QCOMPARE(box.defaultButton, QMessageBox::No);
    }
    QStringList expected = before;
    for (int i = 0; i < pasted; ++i)
        expected[target - 1 + i] = before[sourceFirst - 1 + i];
    QCOMPARE(Snapshot(), expected);
    QCOMPARE(Stack().count(), pasted > 0 ? 1 : 0);
    if (pasted > 0) {
        QCOMPARE(Channels().selectedChannels(), std::make_pair(target, target + pasted - 1));
        Tool("actionUndo")->trigger();
        QCOMPARE(Snapshot(), before);
    } else {
        QCOMPARE(Channels().selectedChannels(), std::make_pair(target, target));
    }
}

void TstChannelEdit::nothingToPaste_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString none = QStringLiteral("The clipboard holds no channels.");
    QTest::newRow("empty clipboard") << QString() << QByteArray() << none;
    QTest::newRow("no text") << QStringLiteral("image/png") << QByteArray("\x89PNG") << none;
    QTest::newRow("blank text") << QStringLiteral("text/plain") << QByteArray("\n\n") << none;
    QTest::newRow("a word") << QStringLiteral("text/plain") << QByteArray("hello")
                            << QStringLiteral("The clipboard text cannot be pasted: ");
    QTest::newRow("a frequency out of the band")
        << QStringLiteral("text/plain")
        << QByteArray("1\t900.00000\t900.00000\tNone\tNone\tHigh\tWide\tYes\tOff\tOff\tOff\tOff\t"
                      "\n")
        << QStringLiteral("The clipboard text cannot be pasted: ");
}

// Nothing usable on the clipboard is said, and the grid stays as it was.
void TstChannelEdit::nothingToPaste() {
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (!format.isEmpty()) {
        auto* data = new QMimeData;
        data->setData(format, content);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    Program(1, Channel(QStringLiteral("145.00000"), QString()));
    TypeInto(2, ColRx, QStringLiteral("146"));
    const QStringList before = Snapshot();
    const RadioImage image = ws_.image;
    SelectCell(1, ColRx);

    MessageBoxAnswerer answer({QMessageBox::Ok});
    Press(Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(answer.count(), 1);
    QCOMPARE(answer.unexpected(), 0);
    QCOMPARE(answer.last().title, QStringLiteral("KV-M2"));
    // A refused text says why after the sentence.
    if (message.endsWith(u' '))
        QVERIFY2(answer.last().text.startsWith(message) &&
                     answer.last().text.size() > message.size(),
                 qPrintable(answer.last().text));
    else
        QCOMPARE(answer.last().text, message);
    QCOMPARE(Snapshot(), before);
    QCOMPARE(Stack().count(), 1);
    // The window's own message is no other window taking over: nothing is committed.
    QVERIFY(ws_.image == image);
}

void TstChannelEdit::editorKeepsItsOwnKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Ctrl+V pastes into the editor") << int(Qt::Key_V) << ""
                                                   << "146.5"
                                                   << "146.5";
    QTest::newRow("Ctrl+C copies the editor's text") << int(Qt::Key_C) << "147"
                                                     << "147"
                                                     << "147";
    QTest::newRow("Ctrl+Z undoes typing in the editor") << int(Qt::Key_Z) << "1"
                                                        << "145.00000"
                                                        << "146.5";
    QTest::newRow("Ctrl+A selects the editor's text") << int(Qt::Key_A) << "147"
                                                      << "147"
                                                      << "146.5";
}

// An open text editor keeps its own editing keys: they neither paste channels nor undo steps.
void TstChannelEdit::editorKeepsItsOwnKeys() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, clipboard);
    Program(1, Channel(QStringLiteral("145.00000"), QString()));
    QGuiApplication::clipboard()->setText(QStringLiteral("146.5"));
    ClickCell(1, ColName);
    Type(QStringLiteral("q"));
    Press(Qt::Key_Return);
    QCOMPARE(Stack().count(), 1);
    const QStringList before = Snapshot();

    ClickCell(1, ColRx);
    QCOMPARE(QApplication::focusWidget(), TextEditor());
    if (key == Qt::Key_V)
        Press(Qt::Key_Backspace);
    Type(typed);
    if (key == Qt::Key_C)
        TextEditor()->selectAll();
    MessageBoxAnswerer answer;
    Press(key, Qt::ControlModifier);

    QCOMPARE(answer.count(), 0);
    QVERIFY(TextEditor()->isVisible());
    QCOMPARE(TextEditor()->text(), shown);
    if (key == Qt::Key_A)
        QCOMPARE(TextEditor()->selectedText(), shown);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(Snapshot(), before);
    QCOMPARE(Stack().index(), 1);
    QCOMPARE(Channels().selectedChannels(), std::make_pair(1, 1));
}

// ---------------------------------------------------------------------------------------------
// Main window

// Cut, Copy, Paste and Select All belong to the channel window in front; Undo and Redo to the
// steps on the stack.
void TstChannelEdit::editToolsFollowTheChannelWindow() {
    const char* const channelTools[] = {"actionCut",       "actionCopy",          "actionPaste",
                                        "actionSelectAll", "actionFillSelection", "actionFillDown"};
    const auto channelToolsEnabled = [&](bool enabled) {
        for (const char* name : channelTools)
            if (Tool(name)->isEnabled() != enabled)
                return false;
        return true;
    };
    QVERIFY(channelToolsEnabled(true));
    Program(1, Channel(QStringLiteral("145.00000"), QStringLiteral("KEEP")));
    SelectCell(1, ColName);
    MessageBoxAnswerer answer({QMessageBox::Yes});
    QTest::mouseClick(Button("deleteButton"), Qt::LeftButton);
    QCOMPARE(answer.count(), 1);
    Reactivate();
    QVERIFY(Tool("actionUndo")->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));

    Tool("actionOptionalFeatures")->trigger();
    QVERIFY(window_->mdiArea().currentSubWindow() != &Channels());
    QVERIFY(channelToolsEnabled(false));
    QVERIFY(Tool("actionUndo")->isEnabled());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && !Channels().isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("elsewhere"));

    window_->mdiArea().setActiveSubWindow(&Channels());
    QVERIFY(channelToolsEnabled(true));
    Tool("actionChannelWindow")->trigger();
    QVERIFY(Channels().isHidden());
    QVERIFY(channelToolsEnabled(false));
    Tool("actionChannelWindow")->trigger();
    QVERIFY(Channels().isVisible());
    QVERIFY(channelToolsEnabled(true));
    Channels().close();
    QVERIFY(channelToolsEnabled(false));
    QVERIFY(Tool("actionUndo")->isEnabled());
}

QTEST_MAIN(TstChannelEdit)
#include "tst_channeledit.moc"
