#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "channeltexts.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"
#include "messageboxhelper.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace kvm2;
using namespace kvm2::test;
using kvm2::test::MessageBoxAnswerer;

namespace {

// Columns 1-12 of a row; column 0 is the position, not the channel.
QStringList fields(const ChannelTexts& t) {
    QStringList out;
    for (int c = ColRx; c < GridColumnCount; ++c)
        out << t[c];
    return out;
}

QByteArray record(const RadioImage& image, int channel) {
    const int base = ChannelAddress(channel);
    return QByteArray(reinterpret_cast<const char*>(image.data()) + base, ChannelRecordSize);
}

const QByteArray erasedRecord(ChannelRecordSize, char(0xFF));

// Duplex with both tones, low power and a name: every cell differs from a new channel's.
ChannelTexts tonedDuplex() {
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.00000"));
    texts[ColTx] = QStringLiteral("150.00000");
    texts[ColDec] = QStringLiteral("88.5");
    texts[ColEnc] = QStringLiteral("D023N");
    texts[ColPower] = QStringLiteral("Low");
    texts[ColName] = QStringLiteral("AB");
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TstChannelGrid : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshImageShowsOnlyChannelNumbers();
    void gridLayout();
    void cellsArePainted();
    void fewChannelsNeedNoScrollBarRoom();
    void smallWindowShrinksGrid();

    void typingIntoEmptyChannel_data();
    void typingIntoEmptyChannel();
    void keypadTypesFrequencies();
    void frequencyEditorKeyFilter_data();
    void frequencyEditorKeyFilter();
    void gridKeysThatStartNoEdit_data();
    void gridKeysThatStartNoEdit();
    void digitOnTxOfEmptyChannelStartsRx();
    void txRoundsToRxRaster_data();
    void txRoundsToRxRaster();
    void keyboardWalkThroughARow();

    void cellOpensEditor_data();
    void cellOpensEditor();
    void arrowKeysMoveCurrentCell();
    void listOffersColumnEntries_data();
    void listOffersColumnEntries();
    void decEnterWithoutTxJumpsToPower_data();
    void decEnterWithoutTxJumpsToPower();
    void listCommitsWhenFocusLeaves();
    void typingOffersMatchingEntries_data();
    void typingOffersMatchingEntries();
    void typedEntriesNarrowAndWiden();
    void typedListKeys_data();
    void typedListKeys();
    void typingOnAnEmptyChannelsListOpensNothing();
    void spaceOpensTheWholeList();
    void tabMovesAlongTheRow_data();
    void tabMovesAlongTheRow();

    void nameEditorKeyFilter_data();
    void nameEditorKeyFilter();
    void nameEnterMovesToNextRow_data();
    void nameEnterMovesToNextRow();
    void escapeKeepsPreviousText_data();
    void escapeKeepsPreviousText();
    void clearingRxEmptiesChannel();
    void clearingTxKeepsTheRest();
    void txTypedWithoutEncSetsNone();
    void focusLossCommitsWithWarning();
    void deleteClearsTheCell_data();
    void deleteClearsTheCell();
    void deleteEmptiesSelectedChannels();
    void channelNumberSelectsTheRow();

    void channelDownThreeTimes();
    void channelButtonsAtTheEnds_data();
    void channelButtonsAtTheEnds();
    void channelDownOnEmptyChannel();
    void channelDeleteThenCommit();
    void channelDeleteAsks_data();
    void channelDeleteAsks();
    void bitsWithoutCellStayWithPosition();
    void buttonCommitsOpenEditorFirst();

    void commitWritesImageBytes();
    void transferFocusWithoutEditorChangesNothing();
    void transferFocusCommitsOpenEditor_data();
    void transferFocusCommitsOpenEditor();
    void backgroundClickEndsEdit();
    void refreshWhileEditingDiscardsEditor();
    void languageSwitchRelabels();

    void closeHidesAndKeepsContents();
    void closeAfterPrepareForExitReallyCloses();
    void activatingAnotherChildCommits();
    void dialogTakingActivationCommits();
    void teardownWithOpenEditorAsksNothing();

private:
    QTableView* grid() const { return form->grid(); }
    ChannelTableModel* model() const { return form->model(); }
    QLineEdit* textEditor() const {
        return form->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    }
    QComboBox* list(int i) const {
        return form->findChild<QComboBox*>(QStringLiteral("cellList%1").arg(i));
    }
    QPushButton* button(const char* name) const {
        return form->findChild<QPushButton*>(QLatin1String(name));
    }
    QString cell(int channel, int column) const { return model()->text(channel, column); }
    QPoint current() const { return {ws->state.currentRow, ws->state.currentCol}; }
    // Names of the floating editors now shown.
    QStringList visibleEditors() const;

    void program(int channel, const ChannelTexts& texts);
    void selectCell(int channel, int column);
    void clickCell(int channel, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Keys go wherever the focus is, as the user's keyboard would send them.
    void type(const QString& keys);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks a cell, replaces the text in the editor that opens and presses Enter.
    void typeInto(int channel, int column, const QString& keys);

    std::unique_ptr<Workspace> ws;
    std::unique_ptr<QMainWindow> window;
    QMdiArea* area = nullptr;
    ChannelWindow* form = nullptr;
};

void TstChannelGrid::init() {
    ws = std::make_unique<Workspace>();
    ws->startUp(QString(), QString());
    window = std::make_unique<QMainWindow>();
    area = new QMdiArea;
    window->setCentralWidget(area);
    window->resize(1400, 900);
    form = new ChannelWindow(*ws);
    area->addSubWindow(form);
    window->show();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    area->setActiveSubWindow(form);
    grid()->setFocus();
}

void TstChannelGrid::cleanup() {
    window.reset();
    ws.reset();
}

QStringList TstChannelGrid::visibleEditors() const {
    QStringList names;
    if (textEditor()->isVisible())
        names << textEditor()->objectName();
    for (int i = 0; i < 3; ++i)
        if (list(i)->isVisible())
            names << list(i)->objectName();
    return names;
}

void TstChannelGrid::program(int channel, const ChannelTexts& texts) {
    EncodeChannelTexts(ws->image, channel, texts, English);
    form->refreshFromImage();
}

void TstChannelGrid::selectCell(int channel, int column) {
    grid()->setFocus();
    grid()->setCurrentIndex(model()->cell(channel, column));
}

void TstChannelGrid::clickCell(int channel, int column, Qt::KeyboardModifiers modifiers) {
    const QModelIndex index = model()->cell(channel, column);
    grid()->scrollTo(index);
    // The channel numbers are the grid's vertical header.
    if (column == ColChannel) {
        QHeaderView* numbers = grid()->verticalHeader();
        const int row = channel - 1;
        const QPoint centre(numbers->width() / 2,
                            numbers->sectionViewportPosition(row) + numbers->sectionSize(row) / 2);
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, modifiers, centre);
        return;
    }
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers,
                      grid()->visualRect(index).center());
}

void TstChannelGrid::type(const QString& keys) {
    for (QChar c : keys) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c.toLatin1());
    }
}

void TstChannelGrid::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

void TstChannelGrid::typeInto(int channel, int column, const QString& keys) {
    clickCell(channel, column);
    QCOMPARE(QApplication::focusWidget(), textEditor());
    press(Qt::Key_Backspace);
    type(keys);
    press(Qt::Key_Return);
}

void TstChannelGrid::freshImageShowsOnlyChannelNumbers() {
    QCOMPARE(model()->rowCount(), 128);
    QCOMPARE(model()->columnCount(), 13);
    for (int n = 1; n <= 128; ++n) {
        QCOMPARE(cell(n, ColChannel), QString::number(n));
        QCOMPARE(fields(model()->texts(n)).join(QString()), QString());
    }
    for (int c = 0; c < GridColumnCount; ++c)
        QCOMPARE(model()->headerData(c, Qt::Horizontal).toString(),
                 LoadText(GridHeaderTextIds[std::size_t(c)], English));
    QCOMPARE(form->windowTitle(), QStringLiteral("Channel Information"));
    QCOMPARE(button("upButton")->text(), QStringLiteral("CH Up"));
    QCOMPARE(button("downButton")->text(), QStringLiteral("CH Down"));
    QCOMPARE(button("deleteButton")->text(), QStringLiteral("CH Del"));
    QCOMPARE(grid()->objectName(), QStringLiteral("channelGrid"));
    QCOMPARE(grid()->currentIndex(), model()->cell(1, ColRx));
    QCOMPARE(current(), QPoint(1, ColRx));
    QVERIFY(visibleEditors().isEmpty());
}

void TstChannelGrid::gridLayout() {
    // The channel numbers are the vertical header, with the number column's header above them.
    QHeaderView* numbers = grid()->verticalHeader();
    QVERIFY(numbers->isVisible());
    QVERIFY(grid()->isColumnHidden(ColChannel));
    QCOMPARE(model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
    QCOMPARE(grid()->findChild<QLabel*>(QStringLiteral("channelNumberHeader"))->text(),
             LoadText(TextId::CH, English));
    const auto centred = QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(model()->cell(7, ColDec).data(Qt::TextAlignmentRole), centred);
    QCOMPARE(model()->headerData(ColName, Qt::Horizontal, Qt::TextAlignmentRole), centred);

    // Widths keep the proportions 600 : 900 : 1150 : 1080 up to rounding.
    const double perUnit = grid()->columnWidth(ColRx) / 900.0;
    const std::array<int, GridColumnCount> units = {600, 900,  900, 1150, 1150, 900, 900,
                                                    900, 1080, 900, 900,  900,  900};
    int sum = 0;
    for (int c = 0; c < GridColumnCount; ++c) {
        // The hidden number column's width is the vertical header's.
        const int width = c == ColChannel ? numbers->width() : grid()->columnWidth(c);
        QVERIFY2(qAbs(width - units[std::size_t(c)] * perUnit) <= 1.0,
                 qPrintable(QStringLiteral("column %1").arg(c)));
        sum += width;
    }
    // The widest texts fit their columns in both languages.
    const QFontMetrics metrics(grid()->font());
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("550.00000")) < grid()->columnWidth(ColRx));
    QVERIFY(metrics.horizontalAdvance(ChannelWords::beatShift(2, English)) <
            grid()->columnWidth(ColBeatShift));

    const QSize natural = form->naturalGridSize();
    // The grid is wider than its columns need: they share the room in their proportions,
    // filling it up to the pixel a column rounding may take, without a scroll bar.
    const int room = grid()->viewport()->width() + numbers->width();
    QVERIFY2(sum <= room && sum > room - 2 * GridColumnCount,
             qPrintable(QStringLiteral("%1 of %2").arg(sum).arg(room)));
    QVERIFY(!grid()->horizontalScrollBar()->isVisible());
    // The window fills the work area, and the grid the window above the buttons.
    QCOMPARE(form->geometry(), area->viewport()->rect());
    QVERIFY(grid()->width() > natural.width());
    QVERIFY(grid()->height() > natural.height());
    // The buttons sit under the grid, inside the window.
    for (const char* name : {"upButton", "downButton", "deleteButton"}) {
        const QRect r = button(name)->geometry();
        QVERIFY(r.top() >= grid()->geometry().bottom());
        QVERIFY(form->widget()->rect().contains(r));
    }
}

// Every column's cells show their text, next to the header-like channel numbers.
void TstChannelGrid::cellsArePainted() {
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.00000"));
    texts[ColName] = QStringLiteral("AB");
    program(1, texts);
    selectCell(3, ColRx);
    const QImage shot = grid()->viewport()->grab().toImage();
    const QImage numbers = grid()->verticalHeader()->viewport()->grab().toImage();
    const QRect first(0, 0, numbers.width(), grid()->verticalHeader()->sectionSize(0));
    const QRgb numberBackground = numbers.pixel(first.center().x(), 2);
    int numberInked = 0;
    for (int y = first.top() + 2; y < first.bottom() - 2; ++y)
        for (int x = 2; x < first.right() - 2; ++x)
            numberInked += numbers.pixel(x, y) != numberBackground;
    QVERIFY2(numberInked > 0, "channel number 1 is blank");
    for (int c = ColRx; c < GridColumnCount; ++c) {
        const QRect r = grid()->visualRect(model()->cell(1, c)).adjusted(2, 2, -2, -2);
        const QRgb background = shot.pixel(r.topLeft());
        int inked = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                inked += shot.pixel(x, y) != background;
        QVERIFY2(inked > 0, qPrintable(QStringLiteral("column %1 is blank").arg(c)));
    }
}

void TstChannelGrid::fewChannelsNeedNoScrollBarRoom() {
    Workspace few;
    few.startUp(QString(), QString());
    few.state.channelCount = 16;
    ChannelWindow small(few);
    QCOMPARE(small.model()->rowCount(), 16);
    const int scrollBar = grid()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                       grid()->verticalScrollBar());
    QCOMPARE(form->naturalGridSize().width() - small.naturalGridSize().width(), scrollBar);
}

void TstChannelGrid::smallWindowShrinksGrid() {
    const QSize natural = form->naturalGridSize();
    form->resize(natural.width() / 2, natural.height() / 2 + 100);
    QVERIFY(grid()->width() < natural.width());
    QVERIFY(grid()->height() < natural.height());
    QVERIFY(grid()->geometry().right() < form->widget()->width());
    QVERIFY(button("deleteButton")->geometry().bottom() < form->widget()->height());
    QVERIFY(grid()->horizontalScrollBar()->isVisible());

    // A larger window gives the grid all of its room.
    form->resize(natural.width() * 2, natural.height() * 2);
    QVERIFY(grid()->width() > natural.width());
    QVERIFY(grid()->height() > natural.height());
    QTRY_VERIFY(!grid()->horizontalScrollBar()->isVisible());
}

void TstChannelGrid::typingIntoEmptyChannel_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("rx");
    QTest::addColumn<bool>("warned");
    QTest::newRow("4 then 6.5 lies below the band") << "46.5"
                                                    << "100.00000" << true;
    QTest::newRow("nearest 5 kHz raster") << "145.0031"
                                          << "145.00500" << false;
    QTest::newRow("nearest 6.25 kHz raster") << "145.0065"
                                             << "145.00625" << false;
    QTest::newRow("above the band") << "600"
                                    << "550.00000" << true;
    QTest::newRow("lower limit itself") << "100"
                                        << "100.00000" << false;
    QTest::newRow("upper limit itself") << "550"
                                        << "550.00000" << false;
    QTest::newRow("a lone point reads as 0") << "."
                                             << "100.00000" << true;
}

void TstChannelGrid::typingIntoEmptyChannel() {
    QFETCH(QString, keys);
    QFETCH(QString, rx);
    QFETCH(bool, warned);
    selectCell(3, ColRx);

    QTest::keyClick(grid(), keys.at(0).toLatin1());
    QCOMPARE(visibleEditors(), QStringList{QStringLiteral("cellEditor")});
    QCOMPARE(textEditor()->text(), keys.left(1));
    QCOMPARE(textEditor()->cursorPosition(), 1);
    QCOMPARE(textEditor()->maxLength(), 9);
    QCOMPARE(textEditor()->geometry(), grid()->visualRect(model()->cell(3, ColRx)));
    QCOMPARE(QApplication::focusWidget(), textEditor());

    type(keys.mid(1));
    QCOMPARE(cell(3, ColRx), QString()); // nothing reaches the cell before the commit
    MessageBoxAnswerer answer({QMessageBox::Ok});
    press(Qt::Key_Return);

    QCOMPARE(answer.count(), warned ? 1 : 0);
    QCOMPARE(answer.unexpected(), 0);
    if (warned) {
        QCOMPARE(answer.last().text, QStringLiteral("Frequency is out of range: 100-550 MHz."));
        QCOMPARE(answer.last().title, QStringLiteral("KV-M2"));
        QCOMPARE(answer.last().icon, QMessageBox::Warning);
        QCOMPARE(answer.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(fields(model()->texts(3)), fields(NewChannelTexts(rx)));
    QCOMPARE(current(), QPoint(3, ColTx));
    QCOMPARE(grid()->currentIndex(), model()->cell(3, ColTx));
    QVERIFY(visibleEditors().isEmpty());
    // The offscreen platform gives the activation back to no window after a message box;
    // a desktop gives it to the main window, whose focus is then the grid's.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), grid());
    QVERIFY(!ws->imageChanged());
}

void TstChannelGrid::keypadTypesFrequencies() {
    selectCell(1, ColRx);
    press(Qt::Key_1, Qt::KeypadModifier);
    press(Qt::Key_4, Qt::KeypadModifier);
    press(Qt::Key_6, Qt::KeypadModifier);
    // The decimal key of a keypad whose layout labels it with a comma.
    press(Qt::Key_Comma, Qt::KeypadModifier);
    press(Qt::Key_5, Qt::KeypadModifier);
    QCOMPARE(textEditor()->text(), QStringLiteral("146.5"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(cell(1, ColRx), QStringLiteral("146.50000"));
    QCOMPARE(current(), QPoint(1, ColTx));
}

void TstChannelGrid::frequencyEditorKeyFilter_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits and point pass") << "145.5"
                                           << "145.5";
    QTest::newRow("letters and signs are dropped") << "1a4-5 x"
                                                   << "145";
    QTest::newRow("nine characters at most") << "145.1234567"
                                             << "145.12345";
}

void TstChannelGrid::frequencyEditorKeyFilter() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    clickCell(1, ColRx);
    QCOMPARE(visibleEditors(), QStringList{QStringLiteral("cellEditor")});
    type(keys);
    QCOMPARE(textEditor()->text(), shown);
}

void TstChannelGrid::gridKeysThatStartNoEdit_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("key");
    QTest::newRow("digit on the channel number") << int(ColChannel) << "5";
    QTest::newRow("digit on Dec") << int(ColDec) << "5";
    QTest::newRow("digit on TX Power") << int(ColPower) << "1";
    QTest::newRow("digit on OPTION") << int(ColOption) << "2";
    QTest::newRow("letter on Rx") << int(ColRx) << "a";
    QTest::newRow("letter on Tx") << int(ColTx) << "k";
    QTest::newRow("sign on the name") << int(ColName) << "!";
}

void TstChannelGrid::gridKeysThatStartNoEdit() {
    QFETCH(int, column);
    QFETCH(QString, key);
    program(2, NewChannelTexts(QStringLiteral("145.00000")));
    const ChannelTexts before = model()->texts(2);
    selectCell(2, column);
    QTest::keyClick(grid(), key.at(0).toLatin1());
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(fields(model()->texts(2)), fields(before));
    QCOMPARE(current(), QPoint(2, column));
    QCOMPARE(grid()->currentIndex(), model()->cell(2, column));
}

void TstChannelGrid::digitOnTxOfEmptyChannelStartsRx() {
    selectCell(4, ColTx);
    QTest::keyClick(grid(), '1');
    QCOMPARE(current(), QPoint(4, ColRx));
    QCOMPARE(textEditor()->geometry(), grid()->visualRect(model()->cell(4, ColRx)));
    QCOMPARE(textEditor()->text(), QStringLiteral("1"));
}

void TstChannelGrid::txRoundsToRxRaster_data() {
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tx");
    QTest::newRow("6.25 kHz Rx") << "446.00625"
                                 << "441.0031"
                                 << "441.00000";
    QTest::newRow("5 kHz Rx") << "446.00000"
                              << "441.0031"
                              << "441.00500";
}

void TstChannelGrid::txRoundsToRxRaster() {
    QFETCH(QString, rx);
    QFETCH(QString, typed);
    QFETCH(QString, tx);
    program(6, NewChannelTexts(rx));
    typeInto(6, ColTx, typed);
    QCOMPARE(cell(6, ColTx), tx);
    QCOMPARE(cell(6, ColRx), rx);
    QCOMPARE(current(), QPoint(6, ColDec));
}

// Enter alone walks a new channel from Rx to the name and on to the next row.
void TstChannelGrid::keyboardWalkThroughARow() {
    selectCell(1, ColRx);
    type(QStringLiteral("145"));
    press(Qt::Key_Return);
    QCOMPARE(current(), QPoint(1, ColTx));

    press(Qt::Key_Return); // opens the Tx editor holding the whole text, selected
    QCOMPARE(textEditor()->text(), QStringLiteral("145.00000"));
    QCOMPARE(textEditor()->selectedText(), QStringLiteral("145.00000"));
    type(QStringLiteral("146"));
    press(Qt::Key_Return);
    QCOMPARE(cell(1, ColTx), QStringLiteral("146.00000"));
    QCOMPARE(current(), QPoint(1, ColDec));

    for (int column = ColDec; column <= ColOption; ++column) {
        press(Qt::Key_Return);
        QCOMPARE(visibleEditors().size(), 1);
        QVERIFY(visibleEditors().first().startsWith(QLatin1String("cellList")));
        press(Qt::Key_Return);
        QCOMPARE(current(), QPoint(1, column + 1));
        QVERIFY(visibleEditors().isEmpty());
    }
    press(Qt::Key_Return);
    QCOMPARE(visibleEditors(), QStringList{QStringLiteral("cellEditor")});
    QCOMPARE(textEditor()->maxLength(), 5);
    type(QStringLiteral("ab"));
    press(Qt::Key_Return);
    QCOMPARE(current(), QPoint(2, ColRx));

    ChannelTexts expected = NewChannelTexts(QStringLiteral("145.00000"));
    expected[ColTx] = QStringLiteral("146.00000");
    expected[ColName] = QStringLiteral("AB");
    QCOMPARE(fields(model()->texts(1)), fields(expected));
}

void TstChannelGrid::cellOpensEditor_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("editedColumn");
    QTest::addColumn<QString>("editor");
    struct Case {
        const char* name;
        int channel, column, editedColumn;
        const char* editor;
    };
    // Channel 1 is complete, channel 2 has no Tx, channel 3 is empty.
    const Case cases[] = {
        {"Enc without Tx opens the Tx editor", 2, ColEnc, ColTx, "cellEditor"},
        {"Dec without Tx stays", 2, ColDec, ColDec, "cellList0"},
        {"Enc with Tx", 1, ColEnc, ColEnc, "cellList0"},
        {"Dec of an empty channel opens Rx", 3, ColDec, ColRx, "cellEditor"},
        {"Tx of an empty channel opens Rx", 3, ColTx, ColRx, "cellEditor"},
        {"name of an empty channel opens Rx", 3, ColName, ColRx, "cellEditor"},
        {"number of an empty channel opens Rx", 3, ColChannel, ColRx, "cellEditor"},
        {"TX Power", 1, ColPower, ColPower, "cellList2"},
        {"Beat Shift", 1, ColBeatShift, ColBeatShift, "cellList2"},
        {"OPTION", 1, ColOption, ColOption, "cellList2"},
        {"W/N", 1, ColWide, ColWide, "cellList1"},
        {"Scan Add", 1, ColScan, ColScan, "cellList1"},
        {"BCL", 1, ColBcl, ColBcl, "cellList1"},
        {"VOX", 1, ColVox, ColVox, "cellList1"},
        {"name", 1, ColName, ColName, "cellEditor"},
        {"Rx", 1, ColRx, ColRx, "cellEditor"},
        {"Tx", 1, ColTx, ColTx, "cellEditor"},
        {"number of a programmed channel", 1, ColChannel, ColChannel, ""},
    };
    for (bool byEnter : {false, true})
        for (const Case& c : cases)
            QTest::addRow("%s, by %s", c.name, byEnter ? "Enter" : "click")
                << byEnter << c.channel << c.column << c.editedColumn << QString(c.editor);
}

void TstChannelGrid::cellOpensEditor() {
    QFETCH(bool, byEnter);
    QFETCH(int, channel);
    QFETCH(int, column);
    QFETCH(int, editedColumn);
    QFETCH(QString, editor);
    program(1, NewChannelTexts(QStringLiteral("145.00000")));
    program(2, NewChannelTexts(QStringLiteral("146.00000")));
    model()->setText(2, ColTx, QString());
    model()->setText(2, ColEnc, QString());

    if (byEnter) {
        selectCell(channel, column);
        QTest::keyClick(grid(), Qt::Key_Return);
    } else {
        clickCell(channel, column);
    }
    QCOMPARE(current(), QPoint(channel, editedColumn));
    QCOMPARE(grid()->currentIndex(), model()->cell(channel, editedColumn));
    QCOMPARE(visibleEditors(), editor.isEmpty() ? QStringList() : QStringList{editor});
    if (editor.isEmpty())
        return;
    auto* shown = form->findChild<QWidget*>(editor);
    const QRect cellRect = grid()->visualRect(model()->cell(channel, editedColumn));
    QVERIFY(shown->geometry().contains(cellRect.center()));
    QVERIFY(qAbs(shown->x() - cellRect.x()) <= 1 && qAbs(shown->y() - cellRect.y()) <= 1);
    QCOMPARE(QApplication::focusWidget(), shown);
    if (auto* box = qobject_cast<QComboBox*>(shown))
        QCOMPARE(box->currentText(), cell(channel, editedColumn));
    else
        QCOMPARE(textEditor()->text(), cell(channel, editedColumn));
}

void TstChannelGrid::arrowKeysMoveCurrentCell() {
    selectCell(4, ColTx);
    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(current(), QPoint(5, ColTx));
    QTest::keyClick(grid(), Qt::Key_Right);
    QCOMPARE(current(), QPoint(5, ColDec));
    QTest::keyClick(grid(), Qt::Key_Left);
    QTest::keyClick(grid(), Qt::Key_Left);
    QCOMPARE(current(), QPoint(5, ColRx));
    QVERIFY(visibleEditors().isEmpty());
}

void TstChannelGrid::listOffersColumnEntries_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("TX Power") << int(ColPower) << "Mid" << QStringList{"High", "Mid", "Low"};
    QTest::newRow("W/N") << int(ColWide) << "Narrow" << QStringList{"Wide", "Narrow"};
    QTest::newRow("Scan Add") << int(ColScan) << "No" << QStringList{"No", "Yes"};
    QTest::newRow("Beat Shift") << int(ColBeatShift) << "Beat Shift2"
                                << QStringList{"Off", "Beat Shift1", "Beat Shift2"};
    QTest::newRow("BCL") << int(ColBcl) << "On" << QStringList{"Off", "On"};
    QTest::newRow("VOX") << int(ColVox) << "Off" << QStringList{"Off", "On"};
    QTest::newRow("OPTION") << int(ColOption) << "Scramble"
                            << QStringList{"Off", "Compand", "Scramble"};
}

// Each list is set up for the column it opens on, showing the cell's text; picking another
// entry with the keyboard and Enter writes it into the cell.
void TstChannelGrid::listOffersColumnEntries() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.00000"));
    texts[column] = text;
    program(1, texts);
    // Open another list first, so stale entries would show.
    clickCell(1, ColOption);
    press(Qt::Key_Escape);
    clickCell(1, ColWide);

    clickCell(1, column);
    QCOMPARE(visibleEditors().size(), 1);
    auto* box = form->findChild<QComboBox*>(visibleEditors().first());
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    QCOMPARE(offered, entries);
    QCOMPARE(box->currentText(), text);

    const int next = (entries.indexOf(text) + 1) % int(entries.size());
    press(next == 0 ? Qt::Key_Home : Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(cell(1, column), entries.at(next));
    QCOMPARE(current(), QPoint(1, column + 1));
}

void TstChannelGrid::decEnterWithoutTxJumpsToPower_data() {
    QTest::addColumn<bool>("withTx");
    QTest::addColumn<int>("next");
    QTest::newRow("without Tx") << false << int(ColPower);
    QTest::newRow("with Tx") << true << int(ColEnc);
}

void TstChannelGrid::decEnterWithoutTxJumpsToPower() {
    QFETCH(bool, withTx);
    QFETCH(int, next);
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.00000"));
    texts[ColDec] = QStringLiteral("D023N");
    program(9, texts);
    if (!withTx) {
        model()->setText(9, ColTx, QString());
        model()->setText(9, ColEnc, QString());
    }
    clickCell(9, ColDec);
    QCOMPARE(list(0)->currentText(), QStringLiteral("D023N"));
    QCOMPARE(list(0)->itemText(0), QStringLiteral("None"));
    QCOMPARE(list(0)->count(), 265);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(cell(9, ColDec), QStringLiteral("D025N"));
    QCOMPARE(current(), QPoint(9, next));
    QCOMPARE(QApplication::focusWidget(), grid());
}

void TstChannelGrid::listCommitsWhenFocusLeaves() {
    program(1, NewChannelTexts(QStringLiteral("145.00000")));
    clickCell(1, ColPower);
    press(Qt::Key_Down);
    QCOMPARE(cell(1, ColPower), QStringLiteral("High"));
    clickCell(1, ColRx);
    QCOMPARE(cell(1, ColPower), QStringLiteral("Mid"));
    QCOMPARE(visibleEditors(), QStringList{QStringLiteral("cellEditor")});
}

void TstChannelGrid::typingOffersMatchingEntries_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("listName");
    QTest::newRow("h on TX Power") << int(ColPower) << "h" << QStringList{"High"} << "cellList2";
    QTest::newRow("l on TX Power") << int(ColPower) << "l" << QStringList{"Low"} << "cellList2";
    QTest::newRow("n on W/N") << int(ColWide) << "n" << QStringList{"Narrow"} << "cellList1";
    QTest::newRow("capital N on Scan Add")
        << int(ColScan) << "N" << QStringList{"No"} << "cellList1";
    QTest::newRow("o on BCL") << int(ColBcl) << "o" << QStringList{"Off", "On"} << "cellList1";
    QTest::newRow("on on VOX") << int(ColVox) << "on" << QStringList{"On"} << "cellList1";
    QTest::newRow("beat shift2 on Beat Shift")
        << int(ColBeatShift) << "beat shift2" << QStringList{"Beat Shift2"} << "cellList2";
    QTest::newRow("s on OPTION") << int(ColOption) << "s" << QStringList{"Scramble"} << "cellList2";
    QTest::newRow("25 on Dec") << int(ColDec) << "25" << QStringList{"250.3", "254.1"}
                               << "cellList0";
    QTest::newRow("d02 on Enc") << int(ColEnc) << "d02"
                                << QStringList{"D023N", "D025N", "D026N", "D023I", "D025I", "D026I"}
                                << "cellList0";
    QTest::newRow("a character no entry continues with is dropped")
        << int(ColPower) << "lx" << QStringList{"Low"} << "cellList2";
}

// A character typed on a list cell opens its list with the entries it starts, the popup open
// at the first; Enter takes it and goes down the column, as in a spreadsheet.
void TstChannelGrid::typingOffersMatchingEntries() {
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QStringList, entries);
    QFETCH(QString, listName);
    program(1, NewChannelTexts(QStringLiteral("145.00000")));
    const QString before = cell(1, column);
    selectCell(1, column);

    type(keys);
    QCOMPARE(visibleEditors(), QStringList{listName});
    auto* box = form->findChild<QComboBox*>(listName);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    QCOMPARE(offered, entries);
    QVERIFY(box->view()->isVisible());
    QCOMPARE(box->currentText(), entries.first());
    QCOMPARE(cell(1, column), before);

    press(Qt::Key_Return);
    QCOMPARE(cell(1, column), entries.first());
    QCOMPARE(current(), QPoint(2, column));
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(QApplication::focusWidget(), grid());
}

// Each character narrows the entries, Backspace widens them again; the arrows walk them.
void TstChannelGrid::typedEntriesNarrowAndWiden() {
    program(3, NewChannelTexts(QStringLiteral("145.00000")));
    selectCell(3, ColBeatShift);
    const auto offered = [this] {
        QStringList entries;
        for (int i = 0; i < list(2)->count(); ++i)
            entries << list(2)->itemText(i);
        return entries;
    };
    type(QStringLiteral("b"));
    QCOMPARE(offered(), (QStringList{"Beat Shift1", "Beat Shift2"}));
    type(QStringLiteral("eat shift2"));
    QCOMPARE(offered(), QStringList{"Beat Shift2"});
    press(Qt::Key_Backspace);
    QCOMPARE(offered(), (QStringList{"Beat Shift1", "Beat Shift2"}));
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Backspace);
    QCOMPARE(offered(), (QStringList{"Off", "Beat Shift1", "Beat Shift2"}));
    type(QStringLiteral("b"));
    press(Qt::Key_Down);
    QCOMPARE(cell(3, ColBeatShift), QStringLiteral("Off"));
    press(Qt::Key_Return);
    QCOMPARE(cell(3, ColBeatShift), QStringLiteral("Beat Shift2"));
    QCOMPARE(current(), QPoint(4, ColBeatShift));
}

void TstChannelGrid::typedListKeys_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QPoint>("next");
    QTest::newRow("Enter takes the entry and goes down")
        << 4 << int(Qt::Key_Return) << int(Qt::NoModifier) << "Low" << QPoint(5, ColPower);
    QTest::newRow("keypad Enter likewise")
        << 4 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Low" << QPoint(5, ColPower);
    QTest::newRow("Enter on the last channel stays")
        << 128 << int(Qt::Key_Return) << int(Qt::NoModifier) << "Low" << QPoint(128, ColPower);
    QTest::newRow("Tab takes it and goes right")
        << 4 << int(Qt::Key_Tab) << int(Qt::NoModifier) << "Low" << QPoint(4, ColWide);
    QTest::newRow("Shift+Tab takes it and goes left")
        << 4 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "Low" << QPoint(4, ColEnc);
    QTest::newRow("Escape keeps the cell")
        << 4 << int(Qt::Key_Escape) << int(Qt::NoModifier) << "High" << QPoint(4, ColPower);
}

void TstChannelGrid::typedListKeys() {
    QFETCH(int, channel);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, power);
    QFETCH(QPoint, next);
    program(channel, NewChannelTexts(QStringLiteral("145.00000")));
    const ChannelTexts before = model()->texts(channel);
    selectCell(channel, ColPower);
    type(QStringLiteral("l"));
    QCOMPARE(visibleEditors(), QStringList{QStringLiteral("cellList2")});

    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(cell(channel, ColPower), power);
    ChannelTexts expected = before;
    expected[ColPower] = power;
    QCOMPARE(fields(model()->texts(channel)), fields(expected));
    QCOMPARE(current(), next);
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(QApplication::focusWidget(), grid());
    QCOMPARE(model()->undoStack()->count(), power == before[ColPower] ? 0 : 1);
}

// An empty channel takes an Rx first: its list cells open nothing when typed on.
void TstChannelGrid::typingOnAnEmptyChannelsListOpensNothing() {
    selectCell(3, ColPower);
    type(QStringLiteral("h"));
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(current(), QPoint(3, ColPower));
    QVERIFY(model()->isEmpty(3));
}

// Before anything is typed, Space opens a list's popup with every entry, as in any list.
void TstChannelGrid::spaceOpensTheWholeList() {
    program(1, NewChannelTexts(QStringLiteral("145.00000")));
    clickCell(1, ColPower);
    QVERIFY(!list(2)->view()->isVisible());
    press(Qt::Key_Space);
    QVERIFY(list(2)->view()->isVisible());
    QCOMPARE(list(2)->count(), 3);
    press(Qt::Key_Escape);
    QCOMPARE(cell(1, ColPower), QStringLiteral("High"));
}

void TstChannelGrid::tabMovesAlongTheRow_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("next");
    QTest::newRow("Tab from the Rx editor")
        << int(ColRx) << "147" << false << "147.00000" << QPoint(2, ColTx);
    QTest::newRow("Shift+Tab from the Tx editor")
        << int(ColTx) << "148" << true << "148.00000" << QPoint(2, ColRx);
    QTest::newRow("Shift+Tab from the Rx editor to the name above")
        << int(ColRx) << "149" << true << "149.00000" << QPoint(1, ColName);
    QTest::newRow("Tab from the name to the next Rx")
        << int(ColName) << "ab" << false << "AB" << QPoint(3, ColRx);
    QTest::newRow("Tab from a list opened by a click")
        << int(ColPower) << "" << false << "Mid" << QPoint(2, ColWide);
}

// Tab and Shift+Tab commit the editor and go to the next or previous cell.
void TstChannelGrid::tabMovesAlongTheRow() {
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(bool, backward);
    QFETCH(QString, text);
    QFETCH(QPoint, next);
    for (int n = 1; n <= 3; ++n)
        program(n, NewChannelTexts(QStringLiteral("145.00000")));
    clickCell(2, column);
    if (keys.isEmpty()) {
        press(Qt::Key_Down);
    } else {
        press(Qt::Key_Backspace);
        type(keys);
    }
    press(backward ? Qt::Key_Backtab : Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(cell(2, column), text);
    QCOMPARE(current(), next);
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(QApplication::focusWidget(), grid());
}

void TstChannelGrid::nameEditorKeyFilter_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("name");
    QTest::newRow("a, b, 1") << "ab1"
                             << "AB1";
    QTest::newRow("space and signs") << "a *+_"
                                     << "A *+_";
    QTest::newRow("minus and digits") << "9-8"
                                      << "9-8";
    QTest::newRow("other signs refused") << "a!b.c,1"
                                         << "ABC1";
    QTest::newRow("sixth character refused") << "abcdef"
                                             << "ABCDE";
}

void TstChannelGrid::nameEditorKeyFilter() {
    QFETCH(QString, keys);
    QFETCH(QString, name);
    program(1, NewChannelTexts(QStringLiteral("145.00000")));
    selectCell(1, ColName);
    QTest::keyClick(grid(), keys.at(0).toLatin1());
    QCOMPARE(textEditor()->text(), keys.left(1).toUpper());
    type(keys.mid(1));
    QCOMPARE(textEditor()->text(), name);
    press(Qt::Key_Return);
    QCOMPARE(cell(1, ColName), name);
}

void TstChannelGrid::nameEnterMovesToNextRow_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QPoint>("next");
    QTest::newRow("channel 5") << 5 << QPoint(6, ColRx);
    QTest::newRow("last channel stays") << 128 << QPoint(128, ColName);
}

void TstChannelGrid::nameEnterMovesToNextRow() {
    QFETCH(int, channel);
    QFETCH(QPoint, next);
    program(channel, NewChannelTexts(QStringLiteral("145.00000")));
    typeInto(channel, ColName, QStringLiteral("z"));
    QCOMPARE(cell(channel, ColName), QStringLiteral("Z"));
    QCOMPARE(current(), next);
    QCOMPARE(grid()->currentIndex(), model()->cell(next.x(), next.y()));
    QCOMPARE(QApplication::focusWidget(), grid());
}

void TstChannelGrid::escapeKeepsPreviousText_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::newRow("Rx") << int(ColRx) << "446";
    QTest::newRow("Tx") << int(ColTx) << "";
    QTest::newRow("name") << int(ColName) << "xy";
}

void TstChannelGrid::escapeKeepsPreviousText() {
    QFETCH(int, column);
    QFETCH(QString, keys);
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.00000"));
    texts[ColName] = QStringLiteral("OLD");
    program(1, texts);
    MessageBoxAnswerer answer;
    clickCell(1, column);
    press(Qt::Key_Backspace);
    type(keys);
    press(Qt::Key_Escape);
    QCOMPARE(fields(model()->texts(1)), fields(texts));
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(QApplication::focusWidget(), grid());
    QCOMPARE(current(), QPoint(1, column));
    // Leaving afterwards commits nothing either.
    form->commitEditor();
    QCOMPARE(fields(model()->texts(1)), fields(texts));
    QCOMPARE(answer.count(), 0);
}

void TstChannelGrid::clearingRxEmptiesChannel() {
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.00000"));
    texts[ColName] = QStringLiteral("AB");
    program(1, texts);
    typeInto(1, ColRx, QString());
    QCOMPARE(fields(model()->texts(1)).join(QString()), QString());
    QCOMPARE(cell(1, ColChannel), QStringLiteral("1"));
    form->commitGrid();
    QCOMPARE(record(ws->image, 1), erasedRecord);
}

void TstChannelGrid::clearingTxKeepsTheRest() {
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.00000"));
    texts[ColDec] = QStringLiteral("88.5");
    texts[ColEnc] = QStringLiteral("D023N");
    texts[ColName] = QStringLiteral("AB");
    program(1, texts);
    typeInto(1, ColTx, QString());
    ChannelTexts expected = texts;
    expected[ColTx].clear();
    expected[ColEnc].clear();
    QCOMPARE(fields(model()->texts(1)), fields(expected));
    QCOMPARE(current(), QPoint(1, ColDec));
}

void TstChannelGrid::txTypedWithoutEncSetsNone() {
    program(1, NewChannelTexts(QStringLiteral("145.00000")));
    model()->setText(1, ColTx, QString());
    model()->setText(1, ColEnc, QString());
    typeInto(1, ColTx, QStringLiteral("150"));
    QCOMPARE(cell(1, ColTx), QStringLiteral("150.00000"));
    QCOMPARE(cell(1, ColEnc), QStringLiteral("None"));
}

// Leaving the editor by a click commits the same way Enter does, warning included.
void TstChannelGrid::focusLossCommitsWithWarning() {
    selectCell(2, ColRx);
    QTest::keyClick(grid(), '6');
    type(QStringLiteral("00"));
    MessageBoxAnswerer answer({QMessageBox::Ok});
    clickCell(5, ColRx);
    QCOMPARE(answer.count(), 1);
    QCOMPARE(answer.unexpected(), 0);
    QCOMPARE(cell(2, ColRx), QStringLiteral("550.00000"));
    QCOMPARE(cell(2, ColTx), QStringLiteral("550.00000"));
}

void TstChannelGrid::deleteClearsTheCell_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");
    const ChannelTexts texts = tonedDuplex();
    const auto with = [&texts](int column, const QString& text) {
        ChannelTexts changed = texts;
        changed[column] = text;
        return fields(changed);
    };
    QTest::newRow("Delete on Rx empties the channel")
        << int(ColRx) << int(Qt::Key_Delete) << fields(ChannelTexts());
    QTest::newRow("Backspace on Tx makes it simplex")
        << int(ColTx) << int(Qt::Key_Backspace) << with(ColTx, QStringLiteral("145.00000"));
    QTest::newRow("Delete on Dec")
        << int(ColDec) << int(Qt::Key_Delete) << with(ColDec, QStringLiteral("None"));
    QTest::newRow("Backspace on TX Power")
        << int(ColPower) << int(Qt::Key_Backspace) << with(ColPower, QStringLiteral("High"));
    QTest::newRow("Delete on the name")
        << int(ColName) << int(Qt::Key_Delete) << with(ColName, QString());
}

// Delete and Backspace clear the current cell as one step, without opening an editor.
void TstChannelGrid::deleteClearsTheCell() {
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(QStringList, after);
    const ChannelTexts texts = tonedDuplex();
    program(4, texts);
    program(5, texts);
    selectCell(4, column);
    MessageBoxAnswerer answer;
    press(Qt::Key(key));
    QCOMPARE(answer.count(), 0);
    QCOMPARE(fields(model()->texts(4)), after);
    QCOMPARE(fields(model()->texts(5)), fields(texts));
    QCOMPARE(current(), QPoint(4, column));
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(model()->undoStack()->count(), 1);
    model()->undoStack()->undo();
    QCOMPARE(fields(model()->texts(4)), fields(texts));
}

// Over selected rows Delete empties the channels, without the question CH Del asks.
void TstChannelGrid::deleteEmptiesSelectedChannels() {
    for (int n = 3; n <= 6; ++n)
        program(n, NewChannelTexts(QStringLiteral("14%1.00000").arg(n)));
    selectCell(3, ColName);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    MessageBoxAnswerer answer;
    press(Qt::Key_Delete);
    QCOMPARE(answer.count(), 0);
    for (int n = 3; n <= 5; ++n)
        QVERIFY(model()->isEmpty(n));
    QCOMPARE(cell(6, ColRx), QStringLiteral("146.00000"));
    QCOMPARE(model()->undoCaption(English), QStringLiteral("&Undo Delete Channels 3-5"));
}

// A click on a channel number selects its row, a Shift+click on another the rows between.
void TstChannelGrid::channelNumberSelectsTheRow() {
    for (int n = 4; n <= 6; ++n)
        program(n, NewChannelTexts(QStringLiteral("14%1.00000").arg(n)));
    clickCell(5, ColPower);
    clickCell(4, ColChannel);
    QCOMPARE(current(), QPoint(4, ColChannel));
    QCOMPARE(int(grid()->selectionModel()->selectedRows().size()), 1);
    QVERIFY(grid()->selectionModel()->isRowSelected(3));
    QCOMPARE(form->selectedChannels(), std::make_pair(4, 4));
    QVERIFY(visibleEditors().isEmpty());
    // The list the first click opened is committed, unchanged.
    QCOMPARE(model()->undoStack()->count(), 0);

    clickCell(6, ColChannel, Qt::ShiftModifier);
    QCOMPARE(form->selectedChannels(), std::make_pair(4, 6));
    QCOMPARE(int(grid()->selectionModel()->selectedRows().size()), 3);
    clickCell(5, ColChannel);
    QCOMPARE(form->selectedChannels(), std::make_pair(5, 5));
    QVERIFY(grid()->selectionModel()->isRowSelected(4));
}

void TstChannelGrid::channelDownThreeTimes() {
    for (int n = 5; n <= 8; ++n) {
        ChannelTexts texts = NewChannelTexts(QStringLiteral("14%1.00000").arg(n));
        texts[ColName] = QStringLiteral("CH%1").arg(n);
        EncodeChannelTexts(ws->image, n, texts, English);
    }
    form->refreshFromImage();
    const ChannelTexts five = model()->texts(5);
    const ChannelTexts six = model()->texts(6);
    const ChannelTexts seven = model()->texts(7);
    const ChannelTexts eight = model()->texts(8);

    clickCell(5, ColPower);
    form->commitEditor();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(button("downButton"), Qt::LeftButton);

    QCOMPARE(fields(model()->texts(8)), fields(five));
    QCOMPARE(fields(model()->texts(5)), fields(six));
    QCOMPARE(fields(model()->texts(6)), fields(seven));
    QCOMPARE(fields(model()->texts(7)), fields(eight));
    for (int n = 5; n <= 8; ++n)
        QCOMPARE(cell(n, ColChannel), QString::number(n));
    QCOMPARE(current(), QPoint(8, ColPower));
    QCOMPARE(grid()->currentIndex(), model()->cell(8, ColPower));
    QVERIFY(grid()->selectionModel()->isSelected(model()->cell(8, ColPower)));
    // The image follows only at the commit.
    QCOMPARE(DecodeChannelTexts(ws->image, 8, English)[ColName], QStringLiteral("CH8"));
    form->commitGrid();
    QCOMPARE(DecodeChannelTexts(ws->image, 8, English)[ColName], QStringLiteral("CH5"));
}

void TstChannelGrid::channelButtonsAtTheEnds_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("buttonName");
    QTest::newRow("CH Up on channel 1") << 1 << QByteArray("upButton");
    QTest::newRow("CH Down on channel 128") << 128 << QByteArray("downButton");
}

void TstChannelGrid::channelButtonsAtTheEnds() {
    QFETCH(int, channel);
    QFETCH(QByteArray, buttonName);
    program(1, NewChannelTexts(QStringLiteral("145.00000")));
    program(128, NewChannelTexts(QStringLiteral("146.00000")));
    program(2, NewChannelTexts(QStringLiteral("147.00000")));
    program(127, NewChannelTexts(QStringLiteral("148.00000")));
    std::vector<ChannelTexts> before;
    for (int n = 1; n <= 128; ++n)
        before.push_back(model()->texts(n));
    selectCell(channel, ColTx);
    QTest::mouseClick(button(buttonName.constData()), Qt::LeftButton);
    for (int n = 1; n <= 128; ++n)
        QCOMPARE(fields(model()->texts(n)), fields(before[std::size_t(n - 1)]));
    QCOMPARE(current(), QPoint(channel, ColTx));
}

void TstChannelGrid::channelDownOnEmptyChannel() {
    program(4, NewChannelTexts(QStringLiteral("145.00000")));
    const ChannelTexts four = model()->texts(4);
    selectCell(3, ColRx);
    QTest::mouseClick(button("downButton"), Qt::LeftButton);
    QCOMPARE(fields(model()->texts(3)), fields(four));
    QVERIFY(model()->isEmpty(4));
    QCOMPARE(current(), QPoint(4, ColRx));
}

void TstChannelGrid::channelDeleteThenCommit() {
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.00000"));
    texts[ColName] = QStringLiteral("GONE");
    program(2, texts);
    program(3, NewChannelTexts(QStringLiteral("146.00000")));
    selectCell(2, ColName);
    MessageBoxAnswerer answer({QMessageBox::Yes});
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    QCOMPARE(answer.count(), 1);
    QCOMPARE(answer.last().text, QStringLiteral("Delete channel 2? It is programmed."));
    QCOMPARE(fields(model()->texts(2)).join(QString()), QString());
    QCOMPARE(cell(3, ColRx), QStringLiteral("146.00000"));
    QCOMPARE(current(), QPoint(2, ColName));
    QVERIFY(visibleEditors().isEmpty());
    QVERIFY(record(ws->image, 2) != erasedRecord);
    form->commitGrid();
    QCOMPARE(record(ws->image, 2), erasedRecord);
}

// Byte 5 bit 5 and byte 8 bit 2 have no cell: they belong to the record position.
void TstChannelGrid::channelDeleteAsks_data() {
    QTest::addColumn<QList<int>>("programmed");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("emptied");
    const QString one = QStringLiteral("Delete channel 4? It is programmed.");
    const QString two = QStringLiteral("Delete channels 3-6? 2 of them are programmed.");
    QTest::newRow("one programmed, Yes")
        << QList<int>{4} << 4 << 4 << QMessageBox::Yes << one << true;
    QTest::newRow("one programmed, No")
        << QList<int>{4} << 4 << 4 << QMessageBox::No << one << false;
    QTest::newRow("a range, Yes") << QList<int>{3, 5} << 3 << 6 << QMessageBox::Yes << two << true;
    QTest::newRow("a range, No") << QList<int>{3, 5} << 3 << 6 << QMessageBox::No << two << false;
    // Channel 7 holds a name only.
    QTest::newRow("nothing programmed: no question")
        << QList<int>{} << 7 << 8 << QMessageBox::NoButton << QString() << true;
}

// CH Del asks before it empties programmed channels, No the default; No leaves them.
void TstChannelGrid::channelDeleteAsks() {
    QFETCH(QList<int>, programmed);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, question);
    QFETCH(bool, emptied);
    for (int n : programmed)
        program(n, NewChannelTexts(QStringLiteral("145.00000")));
    model()->setText(7, ColName, QStringLiteral("N"));
    std::vector<ChannelTexts> before;
    for (int n = 1; n <= 8; ++n)
        before.push_back(model()->texts(n));
    selectCell(first, ColRx);
    for (int n = first; n < last; ++n)
        press(Qt::Key_Down, Qt::ShiftModifier);

    MessageBoxAnswerer boxes({answer});
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    QCOMPARE(boxes.count(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty()) {
        QCOMPARE(boxes.last().text, question);
        QCOMPARE(boxes.last().icon, QMessageBox::Question);
        QCOMPARE(boxes.last().defaultButton, QMessageBox::No);
    }
    for (int n = 1; n <= 8; ++n) {
        const bool inside = n >= first && n <= last;
        const ChannelTexts expected = inside && emptied ? ChannelTexts() : before[n - 1];
        QCOMPARE(fields(model()->texts(n)), fields(expected));
    }
}

void TstChannelGrid::bitsWithoutCellStayWithPosition() {
    EncodeChannelTexts(ws->image, 5, NewChannelTexts(QStringLiteral("145.00000")), English);
    EncodeChannelTexts(ws->image, 6, NewChannelTexts(QStringLiteral("146.00000")), English);
    const int five = ChannelAddress(5);
    ws->image.set(five + 5, ws->image.at(five + 5) & ~0x20);
    ws->image.set(five + 8, ws->image.at(five + 8) & ~0x04);
    form->refreshFromImage();

    selectCell(5, ColRx);
    QTest::mouseClick(button("downButton"), Qt::LeftButton);
    form->commitGrid();

    const int six = ChannelAddress(6);
    QCOMPARE(DecodeChannelTexts(ws->image, 6, English)[ColRx], QStringLiteral("145.00000"));
    QCOMPARE(DecodeChannelTexts(ws->image, 5, English)[ColRx], QStringLiteral("146.00000"));
    QCOMPARE(ws->image.at(five + 5) & 0x20, 0);
    QCOMPARE(ws->image.at(five + 8) & 0x04, 0);
    QCOMPARE(ws->image.at(six + 5) & 0x20, 0x20);
    QCOMPARE(ws->image.at(six + 8) & 0x04, 0x04);
}

// A button click takes the focus from an open editor, which commits before the row moves.
void TstChannelGrid::buttonCommitsOpenEditorFirst() {
    program(5, NewChannelTexts(QStringLiteral("145.00000")));
    clickCell(5, ColName);
    type(QStringLiteral("mv"));
    QTest::mouseClick(button("upButton"), Qt::LeftButton);
    QCOMPARE(cell(4, ColName), QStringLiteral("MV"));
    QCOMPARE(cell(4, ColRx), QStringLiteral("145.00000"));
    QVERIFY(model()->isEmpty(5));
    QCOMPARE(current(), QPoint(4, ColName));
}

void TstChannelGrid::commitWritesImageBytes() {
    selectCell(1, ColRx);
    type(QStringLiteral("145.125"));
    press(Qt::Key_Return);
    QVERIFY(!ws->imageChanged());
    form->commitGrid();
    QVERIFY(ws->imageChanged());
    QCOMPARE(record(ws->image, 1).toHex(' '),
             QByteArray("05 ab e5 00 0a e0 00 00 fe 6e ff ff ff ff"));
    for (int n = 2; n <= 128; ++n)
        QCOMPARE(record(ws->image, n), erasedRecord);
}

void TstChannelGrid::transferFocusWithoutEditorChangesNothing() {
    program(3, NewChannelTexts(QStringLiteral("145.00000")));
    selectCell(3, ColDec);
    std::vector<ChannelTexts> before;
    for (int n = 1; n <= 128; ++n)
        before.push_back(model()->texts(n));
    button("deleteButton")->setFocus();
    const RadioImage image = ws->image;

    form->commitEditor();

    QCOMPARE(QApplication::focusWidget(), button("deleteButton"));
    QCOMPARE(current(), QPoint(3, ColDec));
    QCOMPARE(grid()->currentIndex(), model()->cell(3, ColDec));
    QVERIFY(visibleEditors().isEmpty());
    for (int n = 1; n <= 128; ++n)
        QCOMPARE(fields(model()->texts(n)), fields(before[std::size_t(n - 1)]));
    QVERIFY(ws->image == image);
}

void TstChannelGrid::transferFocusCommitsOpenEditor_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("text editor") << int(ColTx) << "150"
                                 << "150.00000";
    QTest::newRow("list") << int(ColBcl) << ""
                          << "On";
}

void TstChannelGrid::transferFocusCommitsOpenEditor() {
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    program(1, NewChannelTexts(QStringLiteral("145.00000")));
    clickCell(1, column);
    if (keys.isEmpty())
        press(Qt::Key_Down);
    else
        type(keys);
    form->commitEditor();
    QCOMPARE(cell(1, column), text);
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(QApplication::focusWidget(), grid());
    QCOMPARE(current(), QPoint(1, column));
}

void TstChannelGrid::backgroundClickEndsEdit() {
    clickCell(1, ColRx);
    type(QStringLiteral("145"));
    QWidget* picture = form->findChild<QWidget*>(QStringLiteral("gridPanel"));
    QVERIFY(picture);
    const QPoint blank(picture->width() - 2, picture->height() - 2);
    QCOMPARE(picture->childAt(blank), nullptr);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, blank);
    QCOMPARE(cell(1, ColRx), QStringLiteral("145.00000"));
    QVERIFY(visibleEditors().isEmpty());
}

void TstChannelGrid::refreshWhileEditingDiscardsEditor() {
    EncodeChannelTexts(ws->image, 1, NewChannelTexts(QStringLiteral("145.00000")), English);
    MessageBoxAnswerer answer;
    clickCell(1, ColRx);
    type(QStringLiteral("600"));
    form->refreshFromImage();
    QVERIFY(visibleEditors().isEmpty());
    QCOMPARE(cell(1, ColRx), QStringLiteral("145.00000"));
    form->commitEditor();
    grid()->setFocus();
    QCOMPARE(cell(1, ColRx), QStringLiteral("145.00000"));
    QCOMPARE(answer.count(), 0);
}

void TstChannelGrid::languageSwitchRelabels() {
    ChannelTexts texts = NewChannelTexts(QStringLiteral("145.12500"));
    texts[ColTx] = QStringLiteral("140.12500");
    texts[ColEnc] = QStringLiteral("D023N");
    texts[ColPower] = QStringLiteral("Low");
    texts[ColWide] = QStringLiteral("Narrow");
    texts[ColScan] = QStringLiteral("No");
    texts[ColBeatShift] = QStringLiteral("Beat Shift1");
    texts[ColBcl] = QStringLiteral("On");
    texts[ColOption] = QStringLiteral("Compand");
    texts[ColName] = QStringLiteral("AB 1");
    program(1, texts);
    program(2, NewChannelTexts(QStringLiteral("146.00000")));
    form->commitGrid();

    ws->state.languageIndex = Chinese;
    form->refreshFromImage();

    for (int c = 0; c < GridColumnCount; ++c)
        QCOMPARE(model()->headerData(c, Qt::Horizontal).toString(),
                 LoadText(GridHeaderTextIds[std::size_t(c)], Chinese));
    QCOMPARE(form->windowTitle(), LoadText(TextId::ChannelWindowTitle, Chinese));
    QCOMPARE(button("upButton")->text(), LoadText(TextId::ChannelUp, Chinese));
    QCOMPARE(button("downButton")->text(), LoadText(TextId::ChannelDown, Chinese));
    QCOMPARE(button("deleteButton")->text(), LoadText(TextId::ChannelDelete, Chinese));

    ChannelTexts chinese = texts;
    chinese[ColDec] = ToneText(Tone::None, Chinese);
    chinese[ColPower] = ChannelWords::power(0, Chinese);
    chinese[ColWide] = ChannelWords::wide(false, Chinese);
    chinese[ColScan] = ChannelWords::yesNo(false, Chinese);
    chinese[ColBeatShift] = ChannelWords::beatShift(1, Chinese);
    chinese[ColBcl] = ChannelWords::onOff(true, Chinese);
    chinese[ColVox] = ChannelWords::onOff(false, Chinese);
    chinese[ColOption] = ChannelWords::option(1, Chinese);
    QCOMPARE(fields(model()->texts(1)), fields(chinese));
    QVERIFY(chinese[ColPower] != texts[ColPower]);

    // The lists offer the new language's words.
    clickCell(2, ColWide);
    QCOMPARE(list(1)->itemText(0), ChannelWords::wide(true, Chinese));
    QCOMPARE(list(1)->currentText(), cell(2, ColWide));
    press(Qt::Key_Escape);
    clickCell(2, ColDec);
    QCOMPARE(list(0)->itemText(0), ToneText(Tone::None, Chinese));
    QCOMPARE(list(0)->currentIndex(), 0);
}

void TstChannelGrid::closeHidesAndKeepsContents() {
    QPointer<ChannelWindow> alive(form);
    QSignalSpy hidden(form, &ChannelWindow::hiddenByUser);
    selectCell(1, ColRx);
    type(QStringLiteral("145"));
    press(Qt::Key_Return);
    clickCell(1, ColName);
    type(QStringLiteral("k"));

    QVERIFY(!form->close());
    QVERIFY(alive);
    QVERIFY(!form->isVisible());
    QCOMPARE(hidden.count(), 1);
    ChannelTexts expected = NewChannelTexts(QStringLiteral("145.00000"));
    expected[ColName] = QStringLiteral("K");
    QCOMPARE(DecodeChannelTexts(ws->image, 1, English)[ColName], QStringLiteral("K"));

    form->show();
    QVERIFY(form->isVisible());
    QCOMPARE(fields(model()->texts(1)), fields(expected));
    QCOMPARE(current(), QPoint(1, ColName));
}

void TstChannelGrid::closeAfterPrepareForExitReallyCloses() {
    QSignalSpy hidden(form, &ChannelWindow::hiddenByUser);
    form->prepareForExit();
    QVERIFY(form->close());
    QCOMPARE(hidden.count(), 0);
    QVERIFY(!form->isVisible());
}

void TstChannelGrid::activatingAnotherChildCommits() {
    auto* other = new QMdiSubWindow;
    other->setWidget(new QLineEdit);
    area->addSubWindow(other);
    other->show();
    area->setActiveSubWindow(form);
    selectCell(1, ColRx);
    type(QStringLiteral("145"));
    press(Qt::Key_Return);
    clickCell(1, ColName);
    type(QStringLiteral("q"));
    QVERIFY(!ws->imageChanged());

    area->setActiveSubWindow(other);
    QTRY_VERIFY(ws->imageChanged());
    QCOMPARE(DecodeChannelTexts(ws->image, 1, English)[ColName], QStringLiteral("Q"));
    QVERIFY(visibleEditors().isEmpty());
}

void TstChannelGrid::dialogTakingActivationCommits() {
    selectCell(1, ColRx);
    type(QStringLiteral("145"));
    press(Qt::Key_Return);
    QVERIFY(!ws->imageChanged());

    QDialog dialog(window.get());
    dialog.setModal(true);
    dialog.show();
    // isActiveWindow() is shared with the parent window; the application's view is what counts.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    QVERIFY(ws->imageChanged());
    QCOMPARE(DecodeChannelTexts(ws->image, 1, English)[ColRx], QStringLiteral("145.00000"));
}

// The program going away with an editor open is no commit: no warning may appear then.
void TstChannelGrid::teardownWithOpenEditorAsksNothing() {
    selectCell(1, ColRx);
    QTest::keyClick(grid(), '7');
    QCOMPARE(visibleEditors(), QStringList{QStringLiteral("cellEditor")});
    MessageBoxAnswerer answer;
    window.reset();
    QCOMPARE(answer.count(), 0);
}

QTEST_MAIN(TstChannelGrid)
#include "tst_channelgrid.moc"
