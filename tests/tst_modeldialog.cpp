#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/channeltext.h"
#include "core/radioimage.h"
#include "core/texts.h"
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "settings/modeldialog.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "storage/regkeys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace kvm2;
using test::MessageBoxAnswerer;
using test::ModalDialogDriver;

namespace {

const QStringList VhfBands = {"136 - 150(MHz)", "136 - 174(MHz)", "150 - 174(MHz)",
                              "216 - 223(MHz)"};
const QStringList UhfBands = {"350 - 370(MHz)", "350 - 390(MHz)", "370 - 390(MHz)",
                              "400 - 420(MHz)", "400 - 470(MHz)", "440 - 480(MHz)",
                              "450 - 470(MHz)", "450 - 490(MHz)", "470 - 650(MHz)"};

QComboBox* Models(QWidget* dialog) {
    return dialog->findChild<QComboBox*>(QStringLiteral("modelList"));
}

QComboBox* Bands(QWidget* dialog) {
    return dialog->findChild<QComboBox*>(QStringLiteral("bandList"));
}

QPushButton* Button(QWidget* dialog, int index) {
    return dialog->findChild<QPushButton*>(QLatin1String(index == 0 ? "okButton" : "cancelButton"));
}

QStringList Entries(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// Steps the selection with the arrow keys, as a user does in a closed list.
void SelectWithKeys(QComboBox* box, int index) {
    box->setFocus();
    for (int guard = 0; box->currentIndex() < index && guard < 20; ++guard)
        QTest::keyClick(box, Qt::Key_Down);
    for (int guard = 0; box->currentIndex() > index && guard < 20; ++guard)
        QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->currentIndex(), index);
}

// Opens the list and clicks an entry, which selects it even when it was selected already.
void ClickEntry(QComboBox* box, int index) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QRect entry = view->visualRect(view->model()->index(index, 0));
    QVERIFY(entry.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->currentIndex(), index);
}

// Typing into the text part of a list leaves it without a selected entry.
void TypeInto(QComboBox* box, const QString& text) {
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
    QCOMPARE(box->currentText(), text);
    QCOMPARE(box->currentIndex(), -1);
}

RadioImage FreshImage() {
    RadioImage image;
    InitImage(image);
    return image;
}

RadioImage ModelImage(int index) {
    RadioImage image = FreshImage();
    image.set(ImageAddress::ModelByte, static_cast<std::uint8_t>(0xF0 | index));
    image.set(ImageAddress::BandFlag, index >= 4 ? 0xFF : 0xFE);
    return image;
}

ChannelTexts SimplexChannel(const QString& rx) {
    ChannelTexts t;
    t[ColRx] = rx;
    t[ColTx] = rx;
    t[ColDec] = QStringLiteral("None");
    t[ColEnc] = QStringLiteral("None");
    t[ColPower] = QStringLiteral("High");
    t[ColWide] = QStringLiteral("Wide");
    t[ColScan] = QStringLiteral("Yes");
    t[ColBeatShift] = QStringLiteral("Off");
    t[ColBcl] = QStringLiteral("Off");
    t[ColVox] = QStringLiteral("Off");
    t[ColOption] = QStringLiteral("Off");
    t[ColName] = QStringLiteral("CH");
    return t;
}

void WriteSetting(const QString& name, const QString& text) {
    if (!WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name, text))
        qFatal("a setting cannot be written");
}

} // namespace

class TestModelDialog : public kvm2::test::MainWindowSuite {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingShowsTheIndex_data();
    void openingShowsTheIndex();
    void okWithoutChangeClosesQuietly_data();
    void okWithoutChangeClosesQuietly();
    void selectionsGiveTheIndex_data();
    void selectionsGiveTheIndex();
    void modelSwitchRefillsTheBands_data();
    void modelSwitchRefillsTheBands();
    void indicesAboveTwelveAskFirst_data();
    void indicesAboveTwelveAskFirst();
    void decliningKeepsEverything_data();
    void decliningKeepsEverything();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void confirmingMakesANewImage_data();
    void confirmingMakesANewImage();
    void modelSurvivesARestart_data();
    void modelSurvivesARestart();
    void fixedTidyDialog_data();
    void fixedTidyDialog();

private:
    ModelDialog& Show(int modelIndex, int language = English);

    std::unique_ptr<ModelDialog> dialog_;
};

void TestModelDialog::init() {
    WriteSetting(QStringLiteral("Model"), QString());
    WriteSetting(QStringLiteral("Language"), QString());
    ws_ = Workspace();
    ws_.startUp(QString(), QString());
}

void TestModelDialog::cleanup() {
    dialog_.reset();
    window_.reset();
}

// The dialog on its own, shown without blocking; OK and Cancel close it as in use.
ModelDialog& TestModelDialog::Show(int modelIndex, int language) {
    ws_.state.modelIndex = static_cast<quint8>(modelIndex);
    ws_.state.languageIndex = static_cast<quint8>(language);
    dialog_ = std::make_unique<ModelDialog>(ws_);
    dialog_->show();
    dialog_->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog_.get()))
        qWarning("dialog not active");
    return *dialog_;
}

// ---------------------------------------------------------------------------------------------

void TestModelDialog::openingShowsTheIndex_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("bandIndex");
    QTest::addColumn<QString>("band");
    const struct {
        int index;
        bool uhf;
        int bandIndex;
        const char* band;
    } rows[] = {
        {0, false, 2, "150 - 174(MHz)"}, {1, false, 0, "136 - 150(MHz)"},
        {2, false, 1, "136 - 174(MHz)"}, {3, false, 3, "216 - 223(MHz)"},
        {4, true, 4, "400 - 470(MHz)"},  {5, true, 7, "450 - 490(MHz)"},
        {6, true, 8, "470 - 650(MHz)"},  {7, true, 6, "450 - 470(MHz)"},
        {8, true, 3, "400 - 420(MHz)"},  {9, true, 5, "440 - 480(MHz)"},
        {10, true, 0, "350 - 370(MHz)"}, {11, true, 1, "350 - 390(MHz)"},
        {12, true, 2, "370 - 390(MHz)"}, {13, true, 4, "400 - 470(MHz)"},
        {14, true, 4, "400 - 470(MHz)"}, {15, true, 4, "400 - 470(MHz)"},
    };
    for (const auto& r : rows)
        QTest::addRow("index %d", r.index)
            << r.index << (r.uhf ? QStringLiteral("KV-M2(UHF)") : QStringLiteral("KV-M2(VHF)"))
            << r.bandIndex << QString::fromLatin1(r.band);
}

void TestModelDialog::openingShowsTheIndex() {
    QFETCH(int, index);
    QFETCH(QString, model);
    QFETCH(int, bandIndex);
    QFETCH(QString, band);
    ModelDialog& dialog = Show(index);
    QCOMPARE(Entries(Models(&dialog)), (QStringList{"KV-M2(VHF)", "KV-M2(UHF)"}));
    QCOMPARE(Models(&dialog)->currentText(), model);
    QCOMPARE(Entries(Bands(&dialog)), index < 4 ? VhfBands : UhfBands);
    QCOMPARE(Bands(&dialog)->currentIndex(), bandIndex);
    QCOMPARE(Bands(&dialog)->currentText(), band);
    QVERIFY(Models(&dialog)->isEditable());
    QVERIFY(Bands(&dialog)->isEditable());
    QCOMPARE(int(ws_.state.modelIndex), index);
}

void TestModelDialog::okWithoutChangeClosesQuietly_data() {
    QTest::addColumn<int>("index");
    for (int index : {0, 1, 3, 4, 9, 12})
        QTest::addRow("index %d", index) << index;
}

void TestModelDialog::okWithoutChangeClosesQuietly() {
    QFETCH(int, index);
    ModelDialog& dialog = Show(index);
    const RadioImage before = ws_.image;
    MessageBoxAnswerer boxes;
    QTest::mouseClick(Button(&dialog, 0), Qt::LeftButton);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(int(ws_.state.modelIndex), index);
    QVERIFY(ws_.image == before);
    QVERIFY(!ws_.imageChanged());
}

void TestModelDialog::selectionsGiveTheIndex_data() {
    QTest::addColumn<int>("list");     // the model whose band list is used: 0 VHF, 1 UHF
    QTest::addColumn<int>("band");     // the band entry; -1: text typed into the band list
    QTest::addColumn<bool>("noModel"); // text typed into the model list at the end
    QTest::addColumn<int>("index");
    const int vhf[] = {1, 2, 0, 3};
    for (int b = 0; b < 4; ++b)
        QTest::addRow("VHF band %d", b) << 0 << b << false << vhf[b];
    QTest::newRow("VHF, no band") << 0 << -1 << false << 3;
    const int uhf[] = {10, 11, 12, 8, 4, 9, 7, 5, 6};
    for (int b = 0; b < 9; ++b)
        QTest::addRow("UHF band %d", b) << 1 << b << false << uhf[b];
    QTest::newRow("UHF, no band") << 1 << -1 << false << 6;
    QTest::newRow("no model, UHF band 2") << 1 << 2 << true << 12;
    QTest::newRow("no model, VHF band 2 counts as UHF") << 0 << 2 << true << 12;
    QTest::newRow("no model, VHF band 3 counts as UHF") << 0 << 3 << true << 8;
    QTest::newRow("no model, no band") << 1 << -1 << true << 6;
}

void TestModelDialog::selectionsGiveTheIndex() {
    QFETCH(int, list);
    QFETCH(int, band);
    QFETCH(bool, noModel);
    QFETCH(int, index);
    // 15 never comes out of the dialog, so every choice is a change.
    ModelDialog& dialog = Show(15);
    if (list == 0)
        SelectWithKeys(Models(&dialog), 0);
    if (band >= 0)
        SelectWithKeys(Bands(&dialog), band);
    else
        TypeInto(Bands(&dialog), QStringLiteral("145"));
    if (noModel)
        TypeInto(Models(&dialog), QStringLiteral("KV"));

    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QTest::mouseClick(Button(&dialog, 0), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(int(ws_.state.modelIndex), index);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(ws_.image == ModelImage(index));
}

void TestModelDialog::modelSwitchRefillsTheBands_data() {
    QTest::addColumn<int>("opening");
    QTest::addColumn<QList<int>>("models"); // model entries clicked in turn
    QTest::addColumn<int>("index");         // what OK then gives
    QTest::newRow("UHF to VHF") << 4 << QList<int>{0} << 1;
    QTest::newRow("VHF to UHF") << 0 << QList<int>{1} << 10;
    QTest::newRow("UHF to VHF and back") << 9 << QList<int>{0, 1} << 10;
    QTest::newRow("VHF to UHF and back") << 3 << QList<int>{1, 0} << 1;
    QTest::newRow("UHF again") << 9 << QList<int>{1} << 10;
    QTest::newRow("VHF again") << 0 << QList<int>{0} << 1;
}

void TestModelDialog::modelSwitchRefillsTheBands() {
    QFETCH(int, opening);
    QFETCH(QList<int>, models);
    QFETCH(int, index);
    ModelDialog& dialog = Show(opening);
    for (int model : models) {
        ClickEntry(Models(&dialog), model);
        QCOMPARE(Entries(Bands(&dialog)), model == 0 ? VhfBands : UhfBands);
        QCOMPARE(Bands(&dialog)->currentIndex(), 0);
    }
    // A band choice alone changes neither the model list nor the index.
    const int model = Models(&dialog)->currentIndex();
    ClickEntry(Bands(&dialog), 1);
    QCOMPARE(Models(&dialog)->currentIndex(), model);
    QCOMPARE(int(ws_.state.modelIndex), opening);
    ClickEntry(Bands(&dialog), 0);

    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QTest::mouseClick(Button(&dialog, 0), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(int(ws_.state.modelIndex), index);
}

void TestModelDialog::indicesAboveTwelveAskFirst_data() {
    QTest::addColumn<int>("index");
    for (int index : {13, 14, 15})
        QTest::addRow("index %d", index) << index;
}

void TestModelDialog::indicesAboveTwelveAskFirst() {
    QFETCH(int, index);
    ModelDialog& dialog = Show(index);
    const RadioImage before = ws_.image;
    MessageBoxAnswerer boxes({QMessageBox::Cancel});
    QTest::mouseClick(Button(&dialog, 0), Qt::LeftButton);

    QCOMPARE(boxes.count(), 1);
    const test::SeenMessageBox& box = boxes.last();
    QCOMPARE(box.title, QStringLiteral("KV-M2"));
    QCOMPARE(box.text, QStringLiteral("Datas will be Cleared,continue?"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.defaultButton, QMessageBox::Cancel);
    QCOMPARE(int(ws_.state.modelIndex), index);
    QVERIFY(dialog.isVisible());
    QCOMPARE(Models(&dialog)->currentText(), QStringLiteral("KV-M2(UHF)"));
    QCOMPARE(Bands(&dialog)->currentText(), QStringLiteral("400 - 470(MHz)"));
    QVERIFY(ws_.image == before);
}

void TestModelDialog::decliningKeepsEverything_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("model"); // entry to choose, -1 to leave the model list alone
    QTest::addColumn<int>("band");  // entry to choose, -1 to type a text
    QTest::addColumn<QString>("question");
    QTest::newRow("VHF 136-150, English")
        << int(English) << 4 << 0 << 0 << "Datas will be Cleared,continue?";
    QTest::newRow("UHF 440-480, Chinese") << int(Chinese) << 4 << -1 << 5 << "数据将被清除，继续？";
    QTest::newRow("typed band") << int(English) << 0 << -1 << -1
                                << "Datas will be Cleared,continue?";
}

void TestModelDialog::decliningKeepsEverything() {
    QFETCH(int, language);
    QFETCH(int, opening);
    QFETCH(int, model);
    QFETCH(int, band);
    QFETCH(QString, question);
    ModelDialog& dialog = Show(opening, language);
    ws_.image.set(0x100, 0x42); // an edit the user would lose
    const RadioImage before = ws_.image;
    const RadioImage shadow = ws_.shadow;
    if (model >= 0)
        SelectWithKeys(Models(&dialog), model);
    if (band >= 0)
        SelectWithKeys(Bands(&dialog), band);
    else
        TypeInto(Bands(&dialog), QStringLiteral("123"));
    const QString modelText = Models(&dialog)->currentText();
    const QString bandText = Bands(&dialog)->currentText();

    {
        MessageBoxAnswerer boxes({QMessageBox::Cancel});
        QTest::mouseClick(Button(&dialog, 0), Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, question);
    }
    QVERIFY(dialog.isVisible());
    QCOMPARE(int(ws_.state.modelIndex), opening);
    QVERIFY(ws_.image == before);
    QVERIFY(ws_.shadow == shadow);
    QCOMPARE(Models(&dialog)->currentText(), modelText);
    QCOMPARE(Bands(&dialog)->currentText(), bandText);
    QCOMPARE(Bands(&dialog)->currentIndex(), band);

    // Asked again, the user can still go on.
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QTest::mouseClick(Button(&dialog, 0), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(ws_.image != before);
}

void TestModelDialog::cancelChangesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close box") << "close box";
}

void TestModelDialog::cancelChangesNothing() {
    QFETCH(QString, how);
    ModelDialog& dialog = Show(4);
    const RadioImage before = ws_.image;
    SelectWithKeys(Models(&dialog), 0);
    SelectWithKeys(Bands(&dialog), 3);
    MessageBoxAnswerer boxes;
    if (how == QLatin1String("Cancel"))
        QTest::mouseClick(Button(&dialog, 1), Qt::LeftButton);
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(Bands(&dialog), Qt::Key_Escape);
    else
        dialog.close();
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(int(ws_.state.modelIndex), 4);
    QVERIFY(ws_.image == before);
}

void TestModelDialog::confirmingMakesANewImage_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("modelByte");
    QTest::addColumn<int>("bandFlag");
    QTest::newRow("9: UHF 440-480") << 1 << 5 << 9 << 0xF9 << 0xFF;
    QTest::newRow("1: VHF 136-150") << 0 << 0 << 1 << 0xF1 << 0xFE;
    QTest::newRow("3: VHF 216-223") << 0 << 3 << 3 << 0xF3 << 0xFE;
    QTest::newRow("12: UHF 370-390") << 1 << 2 << 12 << 0xFC << 0xFF;
}

void TestModelDialog::confirmingMakesANewImage() {
    QFETCH(int, model);
    QFETCH(int, band);
    QFETCH(int, index);
    QFETCH(int, modelByte);
    QFETCH(int, bandFlag);
    MainWindow& w = startMainWindow();
    // A programmed channel, a changed setting and a hidden channel window, all to be reset.
    EncodeChannelTexts(ws_.image, 1, SimplexChannel(QStringLiteral("145.00000")), English);
    ws_.image.set(0xE95, 0x07);
    w.channelWindow().refreshFromImage();
    QCOMPARE(w.channelWindow().model()->text(1, ColRx), QStringLiteral("145.00000"));
    w.bars().action(QStringLiteral("actionChannelWindow"))->trigger();
    QVERIFY(!w.bars().action(QStringLiteral("actionChannelWindow"))->isChecked());
    ws_.state.bandLowerMHz = 136;
    ws_.state.bandUpperMHz = 174;

    QPoint dialogCentre;
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    ModalDialogDriver driver([&](QDialog* dialog) {
        dialogCentre = dialog->frameGeometry().center();
        if (Models(dialog)->currentIndex() != model)
            SelectWithKeys(Models(dialog), model);
        SelectWithKeys(Bands(dialog), band);
        QTest::mouseClick(Button(dialog, 0), Qt::LeftButton);
    });
    w.bars().action(QStringLiteral("actionModel"))->trigger();

    QCOMPARE(driver.driven(), 1);
    QCOMPARE(boxes.count(), 1);
    QVERIFY((dialogCentre - w.frameGeometry().center()).manhattanLength() < 40);
    QCOMPARE(int(ws_.state.modelIndex), index);
    QCOMPARE(int(ws_.image.at(ImageAddress::ModelByte)), modelByte);
    QCOMPARE(int(ws_.image.at(ImageAddress::BandFlag)), bandFlag);
    QVERIFY(ws_.image == ModelImage(index));
    QVERIFY(ws_.imageChanged());
    QCOMPARE(w.channelWindow().model()->text(1, ColRx), QString());
    QVERIFY(w.bars().action(QStringLiteral("actionChannelWindow"))->isChecked());
    QVERIFY(!w.channelWindow().isHidden());
    // The new image is not in any file yet: the title marks it unsaved.
    QCOMPARE(w.windowTitle(), QStringLiteral("KV-M2[100 - 550 MHz]{ FileName: Untitled.dat] *"));
}

void TestModelDialog::modelSurvivesARestart_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("modelText");
    QTest::addColumn<QString>("bandText");
    QTest::newRow("1") << 0 << 0 << "241" << 1 << "KV-M2(VHF)"
                       << "136 - 150(MHz)";
    QTest::newRow("9") << 1 << 5 << "249" << 9 << "KV-M2(UHF)"
                       << "440 - 480(MHz)";
}

void TestModelDialog::modelSurvivesARestart() {
    QFETCH(int, model);
    QFETCH(int, band);
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(QString, modelText);
    QFETCH(QString, bandText);
    {
        MainWindow& w = startMainWindow();
        MessageBoxAnswerer boxes({QMessageBox::Ok});
        ModalDialogDriver driver([&](QDialog* dialog) {
            if (Models(dialog)->currentIndex() != model)
                SelectWithKeys(Models(dialog), model);
            SelectWithKeys(Bands(dialog), band);
            QTest::mouseClick(Button(dialog, 0), Qt::LeftButton);
        });
        w.bars().action(QStringLiteral("actionModel"))->trigger();
        QCOMPARE(driver.driven(), 1);
    }
    {
        // The new image counts as unsaved; leaving it unsaved is the user's choice here.
        MessageBoxAnswerer boxes({QMessageBox::No});
        QVERIFY(window_->close());
    }
    QCOMPARE(ReadRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("Model")),
             stored);

    MainWindow& next = startMainWindow();
    QCOMPARE(int(ws_.state.modelIndex), index);
    QString shownModel;
    QString shownBand;
    ModalDialogDriver driver([&](QDialog* dialog) {
        shownModel = Models(dialog)->currentText();
        shownBand = Bands(dialog)->currentText();
        QTest::mouseClick(Button(dialog, 0), Qt::LeftButton);
    });
    MessageBoxAnswerer boxes;
    next.bars().action(QStringLiteral("actionModel"))->trigger();
    QCOMPARE(driver.driven(), 1);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(shownModel, modelText);
    QCOMPARE(shownBand, bandText);
}

void TestModelDialog::fixedTidyDialog_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("modelLabel");
    QTest::addColumn<QString>("bandLabel");
    QTest::newRow("English") << int(English) << "Model Information"
                             << "Model :"
                             << "Frequency :";
    QTest::newRow("Chinese") << int(Chinese) << "机型信息"
                             << "机型 :"
                             << "频段 :";
}

void TestModelDialog::fixedTidyDialog() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, modelLabel);
    QFETCH(QString, bandLabel);
    ModelDialog& dialog = Show(4, language);
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("modelLabel"))->text(), modelLabel);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("bandLabel"))->text(), bandLabel);
    QCOMPARE(Button(&dialog, 0)->text(), LoadText(TextId::Ok, language));
    QCOMPARE(Button(&dialog, 1)->text(), LoadText(TextId::Cancel, language));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));

    // Fixed at the size its contents ask for, also after the band list was refilled.
    for (int model : {1, 0}) {
        ClickEntry(Models(&dialog), model);
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.size(), dialog.minimumSize());
        for (QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QByteArray name = w->objectName().toUtf8();
            QVERIFY2(w->width() >= w->sizeHint().width(), name.constData());
            QVERIFY2(dialog.rect().contains(w->geometry()), name.constData());
        }
    }
}

QTEST_MAIN(TestModelDialog)
#include "tst_modeldialog.moc"
