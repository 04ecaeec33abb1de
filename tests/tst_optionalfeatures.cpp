#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/radioimage.h"
#include "core/texts.h"
#include "englishwords.h"
#include "fakefiledialogs.h"
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "settings/optionswindow.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "storage/datafile.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kvm2;
using test::FakeFileDialogs;
using test::MessageBoxAnswerer;
using test::ModalDialogDriver;

namespace {

RadioImage FreshImage() {
    RadioImage image;
    InitImage(image);
    return image;
}

// "E95=0C" pairs: an image address and a byte, both in hexadecimal.
void SetBytes(RadioImage& image, const QStringList& pairs) {
    for (const QString& pair : pairs) {
        const QStringList parts = pair.split(QLatin1Char('='));
        image.set(parts[0].toInt(nullptr, 16),
                  static_cast<std::uint8_t>(parts[1].toInt(nullptr, 16)));
    }
}

// What OK leaves in the mirror row: columns 5-11 copied from the settings row.
void Mirror(RadioImage& image) {
    for (int c = 5; c <= 11; ++c)
        image.set(ImageAddress::FeatureMirrorRow + c, image.at(ImageAddress::FeatureRow + c));
}

QString Hex(const RadioImage& image, int address) {
    return QStringLiteral("%1").arg(image.at(address), 2, 16, QLatin1Char('0')).toUpper();
}

// The first address where two images differ, for failure messages.
QByteArray FirstDifference(const RadioImage& actual, const RadioImage& expected) {
    for (int a = 0; a < RadioImage::Size; ++a)
        if (actual.at(a) != expected.at(a))
            return QStringLiteral("0x%1 is %2, expected %3")
                .arg(a, 3, 16, QLatin1Char('0'))
                .arg(Hex(actual, a), Hex(expected, a))
                .toLatin1();
    return "images equal";
}

} // namespace

class TestOptionalFeatures : public kvm2::test::MainWindowSuite {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshImageSelections_data();
    void freshImageSelections();
    void labelsAndEntries_data();
    void labelsAndEntries();
    void okOnAFreshImageChangesNoByte_data();
    void okOnAFreshImageChangesNoByte();
    void storedValuesAndWhatOkStores_data();
    void storedValuesAndWhatOkStores();
    void eachSettingWritesItsBits_data();
    void eachSettingWritesItsBits();
    void mirrorRow_data();
    void mirrorRow();
    void closingClearsTheCheckMark_data();
    void closingClearsTheCheckMark();
    void languageSwitchKeepsSelections_data();
    void languageSwitchKeepsSelections();
    void enterMovesTheFocusOn_data();
    void enterMovesTheFocusOn();
    void fixedTidyWindow_data();
    void fixedTidyWindow();
    void replacedImageIsReadAgain_data();
    void replacedImageIsReadAgain();

private:
    MainWindow& Start(int language = English);
    OptionsWindow* Open();
    OptionsWindow* OpenWindow() const;
    QAction* Tool(const char* name) const { return window_->bars().action(QLatin1String(name)); }
    QComboBox* List(int index) const;
    QCheckBox* Check() const;
    QPushButton* Button(int index) const;
    void Choose(const QString& control, const QString& entry);
    void PressOk();
    void ClickCloseBox(OptionsWindow* window);
    void SwitchLanguage(int language);

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestOptionalFeatures::init() {
    QVERIFY(
        WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("Model"), QString()));
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("Language"),
                          QString()));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestOptionalFeatures::cleanup() {
    window_.reset();
    dialogs_ = nullptr;
    dir_.reset();
}

MainWindow& TestOptionalFeatures::Start(int language) {
    // The window starts in the stored language, as after a restart.
    if (!WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QStringLiteral("Language"),
                       QString::number(language)))
        qFatal("the language setting cannot be written");
    return startMainWindow();
}

// Opens the window by its menu tool, as the user does.
OptionsWindow* TestOptionalFeatures::Open() {
    Tool("actionOptionalFeatures")->trigger();
    return OpenWindow();
}

// The open window; one that has closed and waits for its deletion does not count.
OptionsWindow* TestOptionalFeatures::OpenWindow() const {
    for (OptionsWindow* w : window_->findChildren<OptionsWindow*>(QStringLiteral("optionsWindow")))
        if (w->isVisible())
            return w;
    return nullptr;
}

QComboBox* TestOptionalFeatures::List(int index) const {
    return OpenWindow()->findChild<QComboBox*>(QStringLiteral("featureList%1").arg(index));
}

QCheckBox* TestOptionalFeatures::Check() const {
    return OpenWindow()->findChild<QCheckBox*>(QStringLiteral("voxInhibitCheckBox"));
}

QPushButton* TestOptionalFeatures::Button(int index) const {
    return OpenWindow()->findChild<QPushButton*>(
        QLatin1String(index == 0 ? "okButton" : "cancelButton"));
}

// Selects a list entry with the keyboard, or sets the check box ("checked"/"unchecked") with
// the space bar.
void TestOptionalFeatures::Choose(const QString& control, const QString& entry) {
    if (control == QLatin1String("voxInhibitCheckBox")) {
        QCheckBox* check = Check();
        if (check->isChecked() != (entry == QLatin1String("checked")))
            QTest::keyClick(check, Qt::Key_Space);
        QCOMPARE(check->isChecked(), entry == QLatin1String("checked"));
        return;
    }
    auto* list = OpenWindow()->findChild<QComboBox*>(control);
    QVERIFY2(list, qPrintable(control));
    const int index = list->findText(entry);
    QVERIFY2(index >= 0, qPrintable(control + QLatin1Char('=') + entry));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), entry);
}

void TestOptionalFeatures::PressOk() {
    QTest::mouseClick(Button(0), Qt::LeftButton);
}

// A press and release on the close button of the window's title bar.
void TestOptionalFeatures::ClickCloseBox(OptionsWindow* window) {
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window->windowFlags();
    option.titleBarState = int(window->windowState());
    option.text = window->windowTitle();
    QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    option.rect = QRect(border, border, window->width() - 2 * border, height);
    const QRect closeBox =
        style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window);
    QVERIFY(closeBox.isValid());
    // The title bar acts on the button the pointer is over.
    QTest::mouseMove(window, closeBox.center());
    QTest::mouseClick(window, Qt::LeftButton, {}, closeBox.center());
}

void TestOptionalFeatures::SwitchLanguage(int language) {
    Tool(language == Chinese ? "actionChinese" : "actionEnglish")->trigger();
    QCOMPARE(int(ws_.state.languageIndex), language);
}

// ---------------------------------------------------------------------------------------------

void TestOptionalFeatures::freshImageSelections_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts"); // featureList0-featureList10, then the check box state
    QTest::newRow("English") << int(English)
                             << QStringList{"2",  "On",  "3m",        "Time Operation",
                                            "On", "Off", "Off",       "VFO Mode",
                                            "3",  "2s",  "Frequency", "checked"};
    QTest::newRow("Chinese") << int(Chinese)
                             << QStringList{"2",  "开",       "3分", "时间扫描", "开",   "关",
                                            "关", "全频模式", "3",   "2秒",      "频段", "checked"};
}

void TestOptionalFeatures::freshImageSelections() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    Start(language);
    QVERIFY(Open());
    for (int i = 0; i < 11; ++i)
        QCOMPARE(List(i)->currentText(), texts[i]);
    QCOMPARE(Check()->isChecked(), texts[11] == QLatin1String("checked"));
    QVERIFY(Tool("actionOptionalFeatures")->isChecked());
    QVERIFY(!ws_.imageChanged());
}

void TestOptionalFeatures::labelsAndEntries_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("entries");
    const auto row = [](const char* name, int language, int list, const QString& label,
                        const QStringList& entries) {
        QTest::newRow(name) << language << list << label << entries;
    };
    row("en SQ", English, 0, "SQ Level", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    row("en Battery Save", English, 1, "Battery Save", {"Off", "On"});
    row("en TOT", English, 2, "TOT", {"Off", "1m", "2m", "3m", "4m", "5m", "6m", "7m"});
    row("en scan mode", English, 3, "ScanMode", {"Carrier Operation", "Time Operation"});
    row("en Beep", English, 4, "Beep", {"Off", "On"});
    row("en Roger Tone, On first", English, 5, "Roger Tone", {"On", "Off"});
    row("en APO", English, 6, "APO(m)",
        {"Off", "1H", "2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "10H", "11H", "12H", "13H",
         "14H", "15H"});
    row("en Mode", English, 7, "Mode", {"VFO Mode", "Frequency Mode", "Channel Mode"});
    row("en VOX gain", English, 8, "VOX Gain Level", {"1", "2", "3", "4", "5", "6", "7", "8"});
    row("en VOX delay", English, 9, "VOX Delay Time[s]", {"1s", "2s", "3s", "4s"});
    row("en Channel Dis.", English, 10, "Channel Dis.", {"Alias", "Frequency"});
    row("zh SQ", Chinese, 0, "静噪电平", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    row("zh Battery Save", Chinese, 1, "电池省电", {"关", "开"});
    row("zh TOT", Chinese, 2, "发射定时", {"关", "1分", "2分", "3分", "4分", "5分", "6分", "7分"});
    row("zh scan mode", Chinese, 3, "扫描模式", {"载波扫描", "时间扫描"});
    row("zh Roger Tone", Chinese, 5, "提示音", {"开", "关"});
    row("zh APO", Chinese, 6, "自动关机(分)",
        {"关", "1小时", "2小时", "3小时", "4小时", "5小时", "6小时", "7小时", "8小时", "9小时",
         "10小时", "11小时", "12小时", "13小时", "14小时", "15小时"});
    row("zh Mode", Chinese, 7, "模式", {"全频模式", "频率模式", "信道模式"});
    row("zh VOX delay", Chinese, 9, "VOX延迟时间[秒]", {"1秒", "2秒", "3秒", "4秒"});
    row("zh Channel Dis.", Chinese, 10, "信道显示", {"别名", "频段"});
}

void TestOptionalFeatures::labelsAndEntries() {
    QFETCH(int, language);
    QFETCH(int, list);
    QFETCH(QString, label);
    QFETCH(QStringList, entries);
    Start(language);
    OptionsWindow* window = Open();
    QVERIFY(window);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("featureLabel%1").arg(list))->text(), label);
    // Terse captions such as TOT and APO say what they mean in a tooltip of the language.
    const QString tip =
        window->findChild<QLabel*>(QStringLiteral("featureLabel%1").arg(list))->toolTip();
    QVERIFY(tip.size() > label.size());
    QCOMPARE(List(list)->toolTip(), tip);
    if (language == Chinese)
        KVM2_VERIFY_NO_ENGLISH(tip, QStringList());
    QComboBox* box = List(list);
    QVERIFY(!box->isEditable());
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, entries);

    QCOMPARE(window->windowTitle(), LoadText(TextId::OptionsWindowTitle, language));
    QCOMPARE(Button(0)->text(), LoadText(TextId::Ok, language));
    QCOMPARE(Button(1)->text(), LoadText(TextId::Cancel, language));
    QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("voxGroup"))->title(),
             LoadText(TextId::VoxFrame, language));
    QCOMPARE(Check()->text(), LoadText(TextId::VoxInhibit, language));
    // The VOX settings sit inside the frame.
    auto* frame = window->findChild<QGroupBox*>(QStringLiteral("voxGroup"));
    QCOMPARE(List(8)->parentWidget(), frame);
    QCOMPARE(List(9)->parentWidget(), frame);
    QCOMPARE(Check()->parentWidget(), frame);
    QCOMPARE(List(list)->parentWidget() == frame, list == 8 || list == 9);
}

void TestOptionalFeatures::okOnAFreshImageChangesNoByte_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(English);
    QTest::newRow("Chinese") << int(Chinese);
}

void TestOptionalFeatures::okOnAFreshImageChangesNoByte() {
    QFETCH(int, language);
    Start(language);
    QVERIFY(Open());
    PressOk();
    QVERIFY(!OpenWindow());
    QVERIFY2(ws_.image == FreshImage(), FirstDifference(ws_.image, FreshImage()).constData());
    QVERIFY(!ws_.imageChanged());
}

void TestOptionalFeatures::storedValuesAndWhatOkStores_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("afterOk");
    QTest::newRow("SQ 0x0C shows 2") << QStringList{"E95=0C"} << QStringList{"featureList0=2"}
                                     << QStringList{"E95=02", "E96=02"};
    QTest::newRow("SQ 10 shows 2") << QStringList{"E95=0A"} << QStringList{"featureList0=2"}
                                   << QStringList{"E95=02", "E96=02"};
    QTest::newRow("SQ 9 is in range") << QStringList{"E95=09"} << QStringList{"featureList0=9"}
                                      << QStringList{"E95=09", "E96=09"};
    QTest::newRow("second SQ copy is never read")
        << QStringList{"E95=07", "E96=03"} << QStringList{"featureList0=7"}
        << QStringList{"E95=07", "E96=07"};
    QTest::newRow("TOT nibble 9 and APO 15")
        << QStringList{"E98=9F"} << QStringList{"featureList2=3m", "featureList6=15H"}
        << QStringList{"E98=3F"};
    QTest::newRow("TOT 7 is in range")
        << QStringList{"E98=70"} << QStringList{"featureList2=7m", "featureList6=Off"}
        << QStringList{"E98=70"};
    QTest::newRow("TOT nibble 8 shows 3m")
        << QStringList{"E98=85"} << QStringList{"featureList2=3m", "featureList6=5H"}
        << QStringList{"E98=35"};
    QTest::newRow("Mode 3 shows VFO Mode, bits 7-2 kept")
        << QStringList{"E91=07"} << QStringList{"featureList7=VFO Mode"} << QStringList{"E91=04"};
    QTest::newRow("Mode 2 is in range")
        << QStringList{"E91=FE"} << QStringList{"featureList7=Channel Mode"}
        << QStringList{"E91=FE"};
    QTest::newRow("VOX 0xF8 shows gain 3 and delay 2s")
        << QStringList{"E99=F8"} << QStringList{"featureList8=3", "featureList9=2s"}
        << QStringList{"E99=12"};
    QTest::newRow("VOX gain 7 and delay 4s are in range")
        << QStringList{"E99=36"} << QStringList{"featureList8=7", "featureList9=4s"}
        << QStringList{"E99=36"};
    QTest::newRow("switch bits") << QStringList{"E9B=41"}
                                 << QStringList{"featureList1=On", "featureList4=Off",
                                                "featureList10=Frequency"}
                                 << QStringList{"E9B=41"};
    QTest::newRow("scan byte cleared")
        << QStringList{"E9A=00"}
        << QStringList{"featureList3=Carrier Operation", "featureList5=On",
                       "voxInhibitCheckBox=checked"}
        << QStringList{"E9A=00"};
    QTest::newRow("scan byte set") << QStringList{"E9A=FF"}
                                   << QStringList{"featureList3=Time Operation", "featureList5=Off",
                                                  "voxInhibitCheckBox=unchecked"}
                                   << QStringList{"E9A=FF"};
}

void TestOptionalFeatures::storedValuesAndWhatOkStores() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, afterOk);
    Start();
    SetBytes(ws_.image, stored);
    const RadioImage before = ws_.image;
    QVERIFY(Open());
    for (const QString& pair : shown) {
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts[0] == QLatin1String("voxInhibitCheckBox"))
            QCOMPARE(Check()->isChecked(), parts[1] == QLatin1String("checked"));
        else
            QCOMPARE(OpenWindow()->findChild<QComboBox*>(parts[0])->currentText(), parts[1]);
    }
    // Showing a fallback changes nothing by itself.
    QVERIFY(ws_.image == before);

    PressOk();
    RadioImage expected = before;
    SetBytes(expected, afterOk);
    Mirror(expected);
    QVERIFY2(ws_.image == expected, FirstDifference(ws_.image, expected).constData());
}

void TestOptionalFeatures::eachSettingWritesItsBits_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    const auto row = [](const char* name, const char* control, const char* choice, int address,
                        int before, int after) {
        QTest::newRow(name) << QString::fromUtf8(control) << QString::fromUtf8(choice) << address
                            << before << after;
    };
    row("SQ 9", "featureList0", "9", 0xE95, 0x02, 0x09);
    row("SQ 0", "featureList0", "0", 0xE95, 0x02, 0x00);
    row("Battery Save Off keeps bits 7-1", "featureList1", "Off", 0xE9B, 0xFF, 0xFE);
    row("Battery Save On", "featureList1", "On", 0xE9B, 0x00, 0x01);
    row("TOT 7m keeps APO", "featureList2", "7m", 0xE98, 0x35, 0x75);
    row("TOT Off", "featureList2", "Off", 0xE98, 0x3A, 0x0A);
    row("Carrier Operation clears bit 3", "featureList3", "Carrier Operation", 0xE9A, 0xFF, 0xF7);
    row("Time Operation sets bit 3", "featureList3", "Time Operation", 0xE9A, 0x00, 0x08);
    row("Beep Off clears bit 1", "featureList4", "Off", 0xE9B, 0xFF, 0xFD);
    row("Beep On sets bit 1", "featureList4", "On", 0xE9B, 0x00, 0x02);
    row("Roger Tone On stores 0", "featureList5", "On", 0xE9A, 0xFF, 0xFB);
    row("Roger Tone Off stores 1", "featureList5", "Off", 0xE9A, 0x00, 0x04);
    row("APO 15H keeps TOT", "featureList6", "15H", 0xE98, 0x30, 0x3F);
    row("APO Off", "featureList6", "Off", 0xE98, 0x5C, 0x50);
    row("Channel Mode keeps bits 7-2", "featureList7", "Channel Mode", 0xE91, 0xFC, 0xFE);
    row("Frequency Mode", "featureList7", "Frequency Mode", 0xE91, 0x00, 0x01);
    row("VOX gain 8 keeps the delay", "featureList8", "8", 0xE99, 0x32, 0x37);
    row("VOX gain 1", "featureList8", "1", 0xE99, 0x12, 0x10);
    row("VOX delay 4s keeps the gain", "featureList9", "4s", 0xE99, 0x12, 0x32);
    row("VOX delay 1s", "featureList9", "1s", 0xE99, 0x37, 0x07);
    row("Alias clears bit 6", "featureList10", "Alias", 0xE9B, 0xFF, 0xBF);
    row("Frequency sets bit 6", "featureList10", "Frequency", 0xE9B, 0x00, 0x40);
    row("VOX inhibit checked clears bit 5", "voxInhibitCheckBox", "checked", 0xE9A, 0xFF, 0xDF);
    row("VOX inhibit unchecked sets bit 5", "voxInhibitCheckBox", "unchecked", 0xE9A, 0x00, 0x20);
}

void TestOptionalFeatures::eachSettingWritesItsBits() {
    QFETCH(QString, control);
    QFETCH(QString, choice);
    QFETCH(int, address);
    QFETCH(int, before);
    QFETCH(int, after);
    Start();
    ws_.image.set(address, static_cast<std::uint8_t>(before));
    RadioImage expected = ws_.image;
    QVERIFY(Open());
    Choose(control, choice);
    PressOk();

    expected.set(address, static_cast<std::uint8_t>(after));
    if (address == 0xE95)
        expected.set(0xE96, static_cast<std::uint8_t>(after));
    Mirror(expected);
    QVERIFY2(ws_.image == expected, FirstDifference(ws_.image, expected).constData());
    QCOMPARE(ws_.imageChanged(), expected != FreshImage());
}

void TestOptionalFeatures::mirrorRow_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("choice");
    QTest::newRow("fresh image") << QStringList{} << QString() << QString();
    QTest::newRow("foreign mirror row, 0xE97 copied too")
        << QStringList{"E90=11", "E92=22", "E94=33", "E97=5A", "E9C=44", "E9F=55",
                       "EB0=AA", "EB1=AA", "EB2=AA", "EB3=AA", "EB4=AA", "EB5=AA",
                       "EB6=AA", "EB7=AA", "EB8=AA", "EB9=AA", "EBA=AA", "EBB=AA",
                       "EBC=AA", "EBD=AA", "EBE=AA", "EBF=AA"}
        << QString() << QString();
    QTest::newRow("after a change") << QStringList{"EB5=AA", "EB7=AA", "EBB=AA", "EBC=AA"}
                                    << QStringLiteral("featureList0") << QStringLiteral("5");
}

void TestOptionalFeatures::mirrorRow() {
    QFETCH(QStringList, stored);
    QFETCH(QString, control);
    QFETCH(QString, choice);
    Start();
    SetBytes(ws_.image, stored);
    const RadioImage before = ws_.image;
    QVERIFY(Open());
    if (!control.isEmpty())
        Choose(control, choice);
    PressOk();

    for (int c = 0; c < 16; ++c) {
        const int mirror = ImageAddress::FeatureMirrorRow + c;
        const std::uint8_t expected =
            c >= 5 && c <= 11 ? ws_.image.at(ImageAddress::FeatureRow + c) : before.at(mirror);
        QCOMPARE(Hex(ws_.image, mirror),
                 QStringLiteral("%1").arg(expected, 2, 16, QLatin1Char('0')).toUpper());
    }
    // The bytes no control edits are as they were in the settings row, and copied.
    for (int c : {0, 2, 4, 7, 12, 15})
        QCOMPARE(ws_.image.at(ImageAddress::FeatureRow + c),
                 before.at(ImageAddress::FeatureRow + c));
}

void TestOptionalFeatures::closingClearsTheCheckMark_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("writes");
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("close box") << "close box" << false;
    QTest::newRow("menu tool") << "menu tool" << false;
}

void TestOptionalFeatures::closingClearsTheCheckMark() {
    QFETCH(QString, how);
    QFETCH(bool, writes);
    Start();
    OptionsWindow* window = Open();
    QVERIFY(window);
    QVERIFY(Tool("actionOptionalFeatures")->isCheckable());
    QVERIFY(Tool("actionOptionalFeatures")->isChecked());
    QCOMPARE(window_->mdiArea().activeSubWindow(), static_cast<QMdiSubWindow*>(window));
    Choose(QStringLiteral("featureList0"), QStringLiteral("9"));
    Choose(QStringLiteral("voxInhibitCheckBox"), QStringLiteral("unchecked"));
    const QPointer<OptionsWindow> closing(window);

    if (how == QLatin1String("OK"))
        PressOk();
    else if (how == QLatin1String("Cancel"))
        QTest::mouseClick(Button(1), Qt::LeftButton);
    else if (how == QLatin1String("close box"))
        ClickCloseBox(window);
    else
        Tool("actionOptionalFeatures")->trigger();

    QVERIFY(!OpenWindow());
    QVERIFY(!Tool("actionOptionalFeatures")->isChecked());
    QTRY_VERIFY(closing.isNull());
    if (writes) {
        QCOMPARE(ws_.image.at(0xE95), std::uint8_t(9));
        QCOMPARE(ws_.image.at(0xE9A) & 0x20, 0x20);
    } else {
        QVERIFY2(ws_.image == FreshImage(), FirstDifference(ws_.image, FreshImage()).constData());
        QVERIFY(!ws_.imageChanged());
    }

    // The tool opens a new window, which reads the image again.
    QVERIFY(Open());
    QVERIFY(Tool("actionOptionalFeatures")->isChecked());
    QCOMPARE(List(0)->currentText(), writes ? QStringLiteral("9") : QStringLiteral("2"));
    QCOMPARE(Check()->isChecked(), !writes);
    QCOMPARE(window_->findChildren<OptionsWindow*>().size(), 1);
}

void TestOptionalFeatures::languageSwitchKeepsSelections_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("scanLabel");
    QTest::addColumn<QStringList>("texts"); // featureList0-featureList10 after the choices below
    QTest::newRow("to Chinese") << int(English) << int(Chinese) << "可选功能"
                                << "扫描模式"
                                << QStringList{"9",      "关",       "7分", "载波扫描", "关",  "开",
                                               "15小时", "信道模式", "8",   "4秒",      "别名"};
    QTest::newRow("to English") << int(Chinese) << int(English) << "Optional Features"
                                << "ScanMode"
                                << QStringList{"9",   "Off", "7m",   "Carrier Operation",
                                               "Off", "On",  "15H",  "Channel Mode",
                                               "8",   "4s",  "Alias"};
}

void TestOptionalFeatures::languageSwitchKeepsSelections() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, caption);
    QFETCH(QString, scanLabel);
    QFETCH(QStringList, texts);
    Start(from);
    OptionsWindow* window = Open();
    QVERIFY(window);
    // Every list away from its fresh-image entry, none saved.
    const int chosen[11] = {9, 0, 7, 0, 0, 0, 15, 2, 7, 3, 0};
    for (int i = 0; i < 11; ++i)
        Choose(QStringLiteral("featureList%1").arg(i), List(i)->itemText(chosen[i]));
    Choose(QStringLiteral("voxInhibitCheckBox"), QStringLiteral("unchecked"));
    QVERIFY(ws_.image == FreshImage());

    SwitchLanguage(to);

    QCOMPARE(OpenWindow(), window);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("featureLabel3"))->text(), scanLabel);
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(List(i)->currentIndex(), chosen[i]);
        QCOMPARE(List(i)->currentText(), texts[i]);
    }
    QVERIFY(!Check()->isChecked());
    QCOMPARE(Check()->text(), LoadText(TextId::VoxInhibit, to));
    QVERIFY(ws_.image == FreshImage());

    PressOk();
    QCOMPARE(Hex(ws_.image, 0xE95), QStringLiteral("09"));
    QCOMPARE(Hex(ws_.image, 0xE96), QStringLiteral("09"));
    QCOMPARE(Hex(ws_.image, 0xE98), QStringLiteral("7F"));
    QCOMPARE(Hex(ws_.image, 0xE91), QStringLiteral("02"));
    QCOMPARE(Hex(ws_.image, 0xE99), QStringLiteral("37"));
    QCOMPARE(Hex(ws_.image, 0xE9A), QStringLiteral("73"));
    QCOMPARE(Hex(ws_.image, 0xE9B), QStringLiteral("BC"));
}

void TestOptionalFeatures::enterMovesTheFocusOn_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("SQ, Return") << "featureList0" << int(Qt::Key_Return) << "featureList1";
    QTest::newRow("SQ, keypad Enter") << "featureList0" << int(Qt::Key_Enter) << "featureList1";
    QTest::newRow("Mode to Channel Dis.")
        << "featureList7" << int(Qt::Key_Return) << "featureList10";
    QTest::newRow("Channel Dis. into the frame")
        << "featureList10" << int(Qt::Key_Return) << "featureList8";
    QTest::newRow("VOX delay to the check box")
        << "featureList9" << int(Qt::Key_Return) << "voxInhibitCheckBox";
    QTest::newRow("check box to OK") << "voxInhibitCheckBox" << int(Qt::Key_Return) << "okButton";
}

void TestOptionalFeatures::enterMovesTheFocusOn() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    Start();
    OptionsWindow* window = Open();
    QVERIFY(window);
    auto* start = window->findChild<QWidget*>(from);
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    auto* list = qobject_cast<QComboBox*>(start);
    const int selected = list ? list->currentIndex() : -1;
    const bool checked = Check()->isChecked();

    QTest::keyClick(start, Qt::Key(key));

    QCOMPARE(QApplication::focusWidget(), window->findChild<QWidget*>(to));
    if (list)
        QCOMPARE(list->currentIndex(), selected);
    QCOMPARE(Check()->isChecked(), checked);
    QVERIFY(OpenWindow());
    QVERIFY(ws_.image == FreshImage());
}

void TestOptionalFeatures::fixedTidyWindow_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("switches");
    QTest::newRow("English") << int(English) << QList<int>{};
    QTest::newRow("Chinese") << int(Chinese) << QList<int>{};
    QTest::newRow("switched to Chinese while open") << int(English) << QList<int>{Chinese};
    QTest::newRow("switched there and back") << int(English) << QList<int>{Chinese, English};
}

void TestOptionalFeatures::fixedTidyWindow() {
    QFETCH(int, start);
    QFETCH(QList<int>, switches);
    Start(start);
    OptionsWindow* window = Open();
    QVERIFY(window);
    for (int language : switches)
        SwitchLanguage(language);

    QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->size(), window->minimumSize());
    // Nothing clipped, nothing on top of a neighbour, everything inside the window.
    const QList<QWidget*> controls = window->widget()->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (w->objectName().isEmpty() ||
            (!qobject_cast<QLabel*>(w) && !qobject_cast<QComboBox*>(w) &&
             !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QGroupBox*>(w)))
            continue;
        const QByteArray name = w->objectName().toUtf8();
        QVERIFY2(w->isVisible(), name.constData());
        QVERIFY2(w->width() >= w->sizeHint().width(), name.constData());
        QVERIFY2(w->height() >= w->minimumSizeHint().height(), name.constData());
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), name.constData());
        for (QWidget* other : controls)
            if (other != w && other->parentWidget() == w->parentWidget() &&
                !other->objectName().isEmpty())
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         (name + " overlaps " + other->objectName().toUtf8()).constData());
    }
    const QRect body = window->widget()->geometry();
    QVERIFY(window->rect().contains(body));
}

void TestOptionalFeatures::replacedImageIsReadAgain_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Open") << "Open";
    QTest::newRow("New") << "New";
    QTest::newRow("model change") << "model change";
    QTest::newRow("read from the radio") << "read from the radio";
}

void TestOptionalFeatures::replacedImageIsReadAgain() {
    QFETCH(QString, how);
    MainWindow& w = Start();
    // The window opens on a configuration far from a fresh one.
    SetBytes(ws_.image, {"E95=07", "E96=07", "E98=52", "E9B=BC"});
    Mirror(ws_.image);
    QVERIFY(Open());
    QCOMPARE(List(0)->currentText(), QStringLiteral("7"));
    QCOMPARE(List(2)->currentText(), QStringLiteral("5m"));
    // An unsaved choice too.
    Choose(QStringLiteral("featureList7"), QStringLiteral("Frequency Mode"));

    RadioImage replacement = FreshImage();
    if (how == QLatin1String("Open") || how == QLatin1String("read from the radio")) {
        SetBytes(replacement, {"E95=04", "E96=04", "E98=16", "E9A=1B"});
        Mirror(replacement);
    } else if (how == QLatin1String("model change")) {
        SetBytes(replacement, {"3D2=F9"});
    }

    if (how == QLatin1String("Open")) {
        const QString path = dir_->filePath(QStringLiteral("radio.dat"));
        QVERIFY(WriteDataFile(path, replacement).ok);
        dialogs_->openAnswer = path;
        MessageBoxAnswerer boxes({QMessageBox::No}); // do not save the changes
        w.bars().action(QStringLiteral("actionOpen"))->trigger();
        QCOMPARE(boxes.count(), 1);
    } else if (how == QLatin1String("New")) {
        MessageBoxAnswerer boxes({QMessageBox::Ok});
        w.bars().action(QStringLiteral("actionNew"))->trigger();
        QCOMPARE(boxes.count(), 1);
    } else if (how == QLatin1String("model change")) {
        MessageBoxAnswerer boxes({QMessageBox::Ok});
        ModalDialogDriver driver([](QDialog* dialog) {
            // The dialog opens on 400 - 470(MHz); the next band, 440 - 480(MHz), is index 9.
            auto* band = dialog->findChild<QComboBox*>(QStringLiteral("bandList"));
            band->setFocus();
            QTest::keyClick(band, Qt::Key_Down);
            QCOMPARE(band->currentText(), QStringLiteral("440 - 480(MHz)"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        w.bars().action(QStringLiteral("actionModel"))->trigger();
        QCOMPARE(driver.driven(), 1);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(int(ws_.state.modelIndex), 9);
    } else {
        // What the clone dialog does when a read completes or is cancelled.
        ws_.image = replacement;
        ws_.copyImageToShadow();
        w.channelWindow().refreshFromImage();
        emit w.imageReplaced();
    }
    QVERIFY2(ws_.image == replacement, FirstDifference(ws_.image, replacement).constData());

    const FeatureSelections expected = ReadFeatureSelections(replacement);
    QVERIFY(OpenWindow());
    for (int i = 0; i < 11; ++i)
        QCOMPARE(List(i)->currentIndex(), expected[i]);
    QCOMPARE(Check()->isChecked(), expected[VoxInhibit] == 1);

    PressOk();
    QVERIFY2(ws_.image == replacement, FirstDifference(ws_.image, replacement).constData());
}

QTEST_MAIN(TestOptionalFeatures)
#include "tst_optionalfeatures.moc"
