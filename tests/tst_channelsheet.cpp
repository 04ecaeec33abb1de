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
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

// The channel window's commands over whole channels, worked as a user works them: sorting.
class TstChannelSheet : public ChannelWindowSuite {
    Q_OBJECT

private slots:
    void init() { startChannelWindow(); }
    void cleanup() { closeChannelWindow(); }

    void sortByDialog_data();
    void sortByDialog();

private:
    QStringList Names(int first, int last) const;
    void ClickHeader(int column);
};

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
    if (language == Chinese)
        Tool("actionChinese")->trigger();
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

QTEST_MAIN(TstChannelSheet)
#include "tst_channelsheet.moc"
