#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "channelwindowsuite.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

// The channel window's commands over whole channels, worked as a user works them: sorting,
// inserting, deleting, moving and finding.
class TstChannelSheet : public ChannelWindowSuite {
    Q_OBJECT

private slots:
    void init() { startChannelWindow(); }
    void cleanup() { closeChannelWindow(); }

    void sortByDialog_data();
    void sortByDialog();
    void insertEmptyChannel_data();
    void insertEmptyChannel();
    void deleteAndMoveUp_data();
    void deleteAndMoveUp();
    void moveToChannel_data();
    void moveToChannel();
    void dragNumbersMovesRows_data();
    void dragNumbersMovesRows();
    void findByKeys_data();
    void findByKeys();

private:
    QStringList Names(int first, int last) const;
    void ClickHeader(int column);
    // Channels 2-4 named B, C and D, the rest empty.
    void ProgramBCD();
    void UseLanguage(int language);
    // A point on a channel's number, a fraction of the row's height down from its top.
    QPoint NumberPoint(int channel, double down) const;
    QPoint Current() const { return {ws_.state.currentRow, ws_.state.currentCol}; }
    bool InSight(int channel, int column) const;
};

bool TstChannelSheet::InSight(int channel, int column) const {
    return Grid().viewport()->rect().contains(
        Grid().visualRect(Model().cell(channel, column)).center());
}

void TstChannelSheet::ProgramBCD() {
    for (int n = 2; n <= 4; ++n)
        Program(n, Channel(QStringLiteral("14%1.00000").arg(n), QString(QChar(u'A' + n - 1))));
}

void TstChannelSheet::UseLanguage(int language) {
    if (language == Chinese)
        Tool("actionChinese")->trigger();
}

QPoint TstChannelSheet::NumberPoint(int channel, double down) const {
    const QHeaderView* numbers = Grid().verticalHeader();
    const int row = channel - 1;
    return {numbers->width() / 2,
            numbers->sectionViewportPosition(row) + int(numbers->sectionSize(row) * down)};
}

QStringList TstChannelSheet::Names(int first, int last) const {
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << Model().text(n, ColName);
    return names;
}

void TstChannelSheet::ClickHeader(int column) {
    QHeaderView* header = Grid().horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

namespace {

// What a test does in the sort dialog, and what the dialog showed.
struct SortChoice {
    QString key; ///< the entry of the key list to choose; empty: keep the preset
    bool descending = false;
    bool accept = true;
    QString title;              ///< shown
    QString preset;             ///< the key the list showed
    bool selectedShown = false; ///< "selected channels" was chosen and could be
};

} // namespace

void TstChannelSheet::sortByDialog_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("fromHeader");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("selectedLast");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("step");
    // Channel 1 is C on 446 MHz, 2 empty, 3 A on 145 MHz, 4 B on 150 MHz with low power.
    QTest::newRow("Edit menu, by the current column, all channels")
        << int(English) << false << int(ColRx) << 1 << "" << false << true << "Rx Freq"
        << QStringList{"A", "B", "C", ""} << "&Undo Sort Channels 1-128 by Rx Freq";
    QTest::newRow("header of the name, descending")
        << int(English) << true << int(ColName) << 1 << "" << true << true << "Alias"
        << QStringList{"C", "B", "A", ""} << "&Undo Sort Channels 1-128 by Alias";
    QTest::newRow("Edit menu, selected channels by another key")
        << int(English) << false << int(ColWide) << 4 << "TX Power" << false << true << "Rx Freq"
        << QStringList{"B", "C", "A", ""} << "&Undo Sort Channels 1-4 by TX Power";
    QTest::newRow("Chinese, header of TX Power")
        << int(Chinese) << true << int(ColPower) << 1 << "" << false << true << "发射功率"
        << QStringList{"B", "C", "A", ""} << "撤销按发射功率排序信道 1-128(&U)";
    QTest::newRow("Cancel sorts nothing")
        << int(English) << true << int(ColRx) << 1 << "" << false << false << "Rx Freq"
        << QStringList{"C", "", "A", "B"} << "&Undo";
}

// Edit > Sort Channels asks by what, starting at the current column; a click on a header asks
// the same, starting at that column. The sort is one step and leaves its channels selected.
void TstChannelSheet::sortByDialog() {
    QFETCH(int, language);
    QFETCH(bool, fromHeader);
    QFETCH(int, column);
    QFETCH(int, selectedLast);
    QFETCH(QString, key);
    QFETCH(bool, descending);
    QFETCH(bool, accept);
    QFETCH(QString, preset);
    QFETCH(QStringList, names);
    QFETCH(QString, step);
    UseLanguage(language);
    Program(1, Channel(QStringLiteral("446.00000"), QStringLiteral("C")));
    Program(3, Channel(QStringLiteral("145.00000"), QStringLiteral("A")));
    ChannelTexts low = Channel(QStringLiteral("150.00000"), QStringLiteral("B"));
    low[ColPower] = QStringLiteral("Low");
    Program(4, low);
    const QStringList before = Snapshot();
    SelectDown(1, selectedLast, column);

    SortChoice choice{key, descending, accept, {}, {}, false};
    ModalDialogDriver driver([&choice](QDialog* dialog) {
        choice.title = dialog->windowTitle();
        auto* keys = dialog->findChild<QComboBox*>(QStringLiteral("sortKeyList"));
        choice.preset = keys->currentText();
        auto* selected = dialog->findChild<QRadioButton*>(QStringLiteral("selectedChannelsButton"));
        choice.selectedShown = selected->isEnabled() && selected->isChecked();
        if (!choice.key.isEmpty())
            keys->setCurrentIndex(keys->findText(choice.key));
        if (choice.descending)
            QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("descendingButton")),
                              Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(choice.accept
                                                              ? QStringLiteral("okButton")
                                                              : QStringLiteral("cancelButton")),
                          Qt::LeftButton);
    });
    if (fromHeader)
        ClickHeader(column);
    else
        Tool("actionSortChannels")->trigger();

    QCOMPARE(driver.driven(), 1);
    QCOMPARE(choice.title, LoadText(TextId::SortDialogTitle, language));
    QCOMPARE(choice.preset, preset);
    QCOMPARE(choice.selectedShown, selectedLast > 1);
    QCOMPARE(Names(1, 4), names);
    QCOMPARE(Tool("actionUndo")->text(), step);
    if (!accept) {
        QCOMPARE(Snapshot(), before);
        return;
    }
    QCOMPARE(Stack().count(), 1);
    const int sortedLast = selectedLast > 1 ? selectedLast : Model().channelCount();
    QCOMPARE(Channels().selectedChannels(), std::make_pair(1, sortedLast));
    Reactivate();
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
}

void TstChannelSheet::insertEmptyChannel_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("lastProgrammed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("step");
    QTest::newRow("English") << int(English) << false << ""
                             << "&Undo Insert Empty Channel 2";
    QTest::newRow("Chinese") << int(Chinese) << false << ""
                             << "撤销插入空信道 2(&U)";
    QTest::newRow("refused with channel 128 programmed")
        << int(English) << true
        << "No empty channel can be inserted: channel 128 is programmed and would be pushed out "
           "of the list. Delete or move it first."
        << "&Undo";
    QTest::newRow("refused in Chinese")
        << int(Chinese) << true
        << "无法插入空信道：信道 128 已编程，插入后将被移出列表。请先删除或移动该信道。"
        << "撤销(&U)";
}

// Edit > Insert Empty Channel pushes the channels from the current one down one; with channel
// 128 programmed it says why it cannot and changes nothing.
void TstChannelSheet::insertEmptyChannel() {
    QFETCH(int, language);
    QFETCH(bool, lastProgrammed);
    QFETCH(QString, refusal);
    QFETCH(QString, step);
    UseLanguage(language);
    ProgramBCD();
    if (lastProgrammed)
        Program(128, Channel(QStringLiteral("150.00000"), QStringLiteral("Z")));
    const QStringList before = Snapshot();
    SelectCell(2, ColName);

    MessageBoxAnswerer answer({QMessageBox::Ok});
    Tool("actionInsertChannel")->trigger();
    QCOMPARE(answer.count(), refusal.isEmpty() ? 0 : 1);
    QCOMPARE(Tool("actionUndo")->text(), step);
    if (!refusal.isEmpty()) {
        QCOMPARE(answer.last().text, refusal);
        QCOMPARE(Snapshot(), before);
        return;
    }
    QCOMPARE(Names(1, 5), (QStringList{"", "", "B", "C", "D"}));
    QVERIFY(Model().isEmpty(2));
    QCOMPARE(CurrentRow(), 2);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
}

void TstChannelSheet::deleteAndMoveUp_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("step");
    QTest::newRow("Yes") << int(English) << QMessageBox::Yes
                         << "Delete channels 2-3? 2 of them are programmed."
                         << "&Undo Delete Channels 2-3 and Move Up";
    QTest::newRow("No") << int(English) << QMessageBox::No
                        << "Delete channels 2-3? 2 of them are programmed."
                        << "&Undo";
    QTest::newRow("Chinese, Yes") << int(Chinese) << QMessageBox::Yes
                                  << "删除信道 2-3？其中 2 个已编程。"
                                  << "撤销删除信道 2-3 并上移(&U)";
}

// Edit > Delete and Move Up closes the gap the selected channels leave, once the user agrees.
void TstChannelSheet::deleteAndMoveUp() {
    QFETCH(int, language);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, question);
    QFETCH(QString, step);
    UseLanguage(language);
    ProgramBCD();
    const QStringList before = Snapshot();
    SelectDown(2, 3, ColRx);

    MessageBoxAnswerer boxes({answer});
    Tool("actionDeleteMoveUp")->trigger();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, question);
    QCOMPARE(boxes.last().defaultButton, QMessageBox::No);
    QCOMPARE(Tool("actionUndo")->text(), step);
    if (answer == QMessageBox::No) {
        QCOMPARE(Snapshot(), before);
        return;
    }
    QCOMPARE(Names(1, 4), (QStringList{"", "D", "", ""}));
    QCOMPARE(CurrentRow(), 2);
    Tool("actionUndo")->trigger();
    QCOMPARE(Snapshot(), before);
}

void TstChannelSheet::moveToChannel_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("step");
    QTest::newRow("down") << int(English) << 10 << true << "Move channels 2-3 to start at channel:"
                          << "&Undo Move Channels 2-3 to 10-11";
    QTest::newRow("Chinese") << int(Chinese) << 10 << true << "将信道 2-3 移至起始信道："
                             << "撤销将信道 2-3 移到 10-11(&U)";
    QTest::newRow("to the top") << int(English) << 1 << true
                                << "Move channels 2-3 to start at channel:"
                                << "&Undo Move Channels 2-3 to 1-2";
    QTest::newRow("Cancel") << int(English) << 10 << false
                            << "Move channels 2-3 to start at channel:"
                            << "&Undo";
}

// Edit > Move To Channel asks where the selected channels are to start, from their own first
// channel on to the last place they fit, and moves them there.
void TstChannelSheet::moveToChannel() {
    QFETCH(int, language);
    QFETCH(int, target);
    QFETCH(bool, accept);
    QFETCH(QString, prompt);
    QFETCH(QString, step);
    UseLanguage(language);
    ProgramBCD();
    const QStringList before = Snapshot();
    SelectDown(2, 3, ColPower);

    QString title;
    QString shownPrompt;
    int preset = 0;
    int maximum = 0;
    ModalDialogDriver driver([&](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("targetChannel"));
        preset = spin->value();
        maximum = spin->maximum();
        shownPrompt = dialog->findChild<QLabel*>()->text();
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(target));
        QTest::mouseClick(dialog->findChild<QPushButton*>(accept ? QStringLiteral("okButton")
                                                                 : QStringLiteral("cancelButton")),
                          Qt::LeftButton);
    });
    Tool("actionMoveToChannel")->trigger();
    QCOMPARE(driver.driven(), 1);
    QCOMPARE(title, LoadText(TextId::MoveToTitle, language));
    QCOMPARE(shownPrompt, prompt);
    QCOMPARE(preset, 2);
    QCOMPARE(maximum, 127);
    QCOMPARE(Tool("actionUndo")->text(), step);
    if (!accept) {
        QCOMPARE(Snapshot(), before);
        return;
    }
    QCOMPARE(Names(target, target + 1), (QStringList{"B", "C"}));
    QCOMPARE(Channels().selectedChannels(), std::make_pair(target, target + 1));
    QCOMPARE(int(ws_.state.currentCol), int(ColPower));
    Tool("actionUndo")->trigger();
    QCOMPARE(Snapshot(), before);
}

void TstChannelSheet::dragNumbersMovesRows_data() {
    QTest::addColumn<int>("selectedFirst");
    QTest::addColumn<int>("selectedLast");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("droppedOn");
    QTest::addColumn<double>("down");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("movedTo");
    QTest::addColumn<QString>("step");
    // Channels 2-4 are B, C and D. A drop on the top of a row goes in front of it, on the
    // bottom after it.
    QTest::newRow("one channel, not selected, down")
        << 0 << 0 << 2 << 6 << 0.2 << QStringList{"", "C", "D", "", "B", ""} << 5
        << "&Undo Move Channel 2 to 5";
    QTest::newRow("a selected block below a row")
        << 2 << 3 << 3 << 6 << 0.8 << QStringList{"", "D", "", "", "B", "C"} << 5
        << "&Undo Move Channels 2-3 to 5-6";
    QTest::newRow("a selected block to the top")
        << 3 << 4 << 4 << 1 << 0.2 << QStringList{"C", "D", "", "B", "", ""} << 1
        << "&Undo Move Channels 3-4 to 1-2";
    QTest::newRow("a block dropped on itself stays")
        << 2 << 4 << 2 << 4 << 0.8 << QStringList{"", "B", "C", "D", "", ""} << 0 << "&Undo";
}

// Channel numbers dragged up or down take their rows along, the selected block when the drag
// starts inside it; a line shows where they go.
void TstChannelSheet::dragNumbersMovesRows() {
    QFETCH(int, selectedFirst);
    QFETCH(int, selectedLast);
    QFETCH(int, pressed);
    QFETCH(int, droppedOn);
    QFETCH(double, down);
    QFETCH(QStringList, names);
    QFETCH(int, movedTo);
    QFETCH(QString, step);
    ProgramBCD();
    const QStringList before = Snapshot();
    if (selectedFirst > 0)
        SelectDown(selectedFirst, selectedLast, ColName);
    QWidget* numbers = Grid().verticalHeader()->viewport();
    auto* line = Grid().viewport()->findChild<QWidget*>(QStringLiteral("dropIndicator"));

    QTest::mousePress(numbers, Qt::LeftButton, Qt::NoModifier, NumberPoint(pressed, 0.5));
    QTest::mouseMove(numbers, NumberPoint(pressed, 0.6));
    QVERIFY(!line->isVisible());
    QTest::mouseMove(numbers, NumberPoint(droppedOn, down));
    QVERIFY(line->isVisible());
    QTest::mouseRelease(numbers, Qt::LeftButton, Qt::NoModifier, NumberPoint(droppedOn, down));
    QVERIFY(!line->isVisible());

    QCOMPARE(Names(1, 6), names);
    QCOMPARE(Tool("actionUndo")->text(), step);
    if (movedTo == 0) {
        QCOMPARE(Snapshot(), before);
        return;
    }
    const int count = selectedFirst > 0 ? selectedLast - selectedFirst + 1 : 1;
    QCOMPARE(Channels().selectedChannels(), std::make_pair(movedTo, movedTo + count - 1));
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(), before);
}

void TstChannelSheet::findByKeys_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("fromTop");
    QTest::addColumn<QString>("fromBottom");
    QTest::addColumn<QString>("nothing");
    QTest::newRow("English") << int(English) << "Went on from channel 1."
                             << "Went on from the last channel."
                             << "Nothing matches \"zzz\".";
    QTest::newRow("Chinese") << int(Chinese) << "已从信道 1 继续查找。"
                             << "已从最后一个信道继续查找。"
                             << "没有与“zzz”相符的内容。";
}

// Ctrl+F opens the find bar; Enter and F3 go on to the next match, Shift+Enter and Shift+F3
// back, round the ends of the grid; the match becomes the current cell, scrolled into sight.
void TstChannelSheet::findByKeys() {
    QFETCH(int, language);
    QFETCH(QString, fromTop);
    QFETCH(QString, fromBottom);
    QFETCH(QString, nothing);
    UseLanguage(language);
    Program(5, Channel(QStringLiteral("446.00625"), QStringLiteral("A")));
    Program(20, Channel(QStringLiteral("145.00000"), QStringLiteral("RPT")));
    Program(100, Channel(QStringLiteral("446.05000"), QStringLiteral("B")));
    const QStringList before = Snapshot();
    auto* bar = Channels().findChild<QWidget*>(QStringLiteral("findBar"));
    auto* text = Channels().findChild<QLineEdit*>(QStringLiteral("findText"));
    auto* status = Channels().findChild<QLabel*>(QStringLiteral("findStatus"));
    QVERIFY(!bar->isVisible());
    SelectCell(1, ColRx);

    Press(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), text);
    QCOMPARE(text->placeholderText(), LoadText(TextId::FindPlaceholder, language));
    Type(QStringLiteral("446.0"));
    Press(Qt::Key_Return);
    QCOMPARE(Current(), QPoint(5, ColRx));
    Press(Qt::Key_Return);
    QCOMPARE(Current(), QPoint(5, ColTx));
    Press(Qt::Key_Return);
    QCOMPARE(Current(), QPoint(100, ColRx));
    QVERIFY(InSight(100, ColRx));
    QCOMPARE(Grid().selectionModel()->selectedIndexes(), QModelIndexList{Model().cell(100, ColRx)});
    QCOMPARE(status->text(), QString());

    Press(Qt::Key_F3);
    QCOMPARE(Current(), QPoint(100, ColTx));
    Press(Qt::Key_F3);
    QCOMPARE(Current(), QPoint(5, ColRx));
    QVERIFY(InSight(5, ColRx));
    QCOMPARE(status->text(), fromTop);
    Press(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(Current(), QPoint(100, ColTx));
    QCOMPARE(status->text(), fromBottom);
    Press(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Current(), QPoint(100, ColRx));

    text->selectAll();
    Type(QStringLiteral("rpt"));
    QCOMPARE(status->text(), QString());
    Press(Qt::Key_Return);
    QCOMPARE(Current(), QPoint(20, ColName));
    text->selectAll();
    Type(QStringLiteral("zzz"));
    Press(Qt::Key_Return);
    QCOMPARE(Current(), QPoint(20, ColName));
    QCOMPARE(status->text(), nothing);

    Press(Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), &Grid());
    // Finding changes nothing.
    QCOMPARE(Snapshot(), before);
    QCOMPARE(Stack().count(), 0);
}

QTEST_MAIN(TstChannelSheet)
#include "tst_channelsheet.moc"
