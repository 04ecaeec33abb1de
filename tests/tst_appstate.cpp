#include "core/appstate.h"
#include "core/modelbands.h"
#include "core/texts.h"
#include "defaultlocale.h"

#include <QtTest>

using namespace kvm2;

class TestAppState : public QObject {
    Q_OBJECT
private slots:
    void startUp();
    void modelSetting_data();
    void modelSetting();
    void languageSetting_data();
    void languageSetting();
    void languageForLocale_data();
    void languageForLocale();
    void startUpLanguage_data();
    void startUpLanguage();
    void buildTitle_data();
    void buildTitle();
    void exitTexts();
    void modelTable_data();
    void modelTable();
    void selectionToModelIndex_data();
    void selectionToModelIndex();
    void modelByte_data();
    void modelByte();
};

void TestAppState::startUp() {
    Workspace ws;
    ws.state.dataFilePath = QStringLiteral("old.dat");
    ws.state.bandUpperMHz = 10;
    ws.image.set(0x000, 0x11);
    ws.startUp(QString(), QString());
    QCOMPARE(ws.state.modelIndex, quint8(4));
    QCOMPARE(ws.state.languageIndex, quint8(0));
    QCOMPARE(ws.state.portNumber, quint8(1));
    QCOMPARE(ws.state.channelCount, quint8(128));
    QCOMPARE(ws.state.bandNames.size(), 13);
    QCOMPARE(ws.state.bandNames.first(), QStringLiteral("136 - 150(MHz)"));
    QCOMPARE(ws.state.bandNames.last(), QStringLiteral("470 - 650(MHz)"));
    QCOMPARE(ws.state.dataFilePath, QStringLiteral("Untitled.dat"));
    QVERIFY(!ws.imageChanged());
    QCOMPARE(int(ws.image.at(0x000)), 0xFF);
    QCOMPARE(int(ws.image.at(0xE90)), 0xA5);
    QCOMPARE(ws.buildTitle(), QStringLiteral("KV-M2[100 - 550 MHz]{ FileName: Untitled.dat]"));
}

void TestAppState::modelSetting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("model");
    QTest::newRow("empty") << "" << 4;
    QTest::newRow("255") << "255" << 15;
    QTest::newRow("244") << "244" << 4;
    QTest::newRow("4") << "4" << 4;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("half to even down") << "2.5" << 2;
    QTest::newRow("half to even up") << "3.5" << 4;
    QTest::newRow("hex") << "&HF1" << 1;
    QTest::newRow("negative") << "-1" << 15;
}

void TestAppState::modelSetting() {
    QFETCH(QString, text);
    QFETCH(int, model);
    QCOMPARE(int(ModelIndexFromSetting(text)), model);
    Workspace ws;
    ws.startUp(text, QString());
    QCOMPARE(int(ws.state.modelIndex), model);
}

void TestAppState::languageSetting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("not a number") << "zh" << 0;
    QTest::newRow("no such language") << "2" << 0;
    QTest::newRow("beyond a byte") << "257" << 0;
}

void TestAppState::languageSetting() {
    QFETCH(QString, text);
    QFETCH(int, language);
    QCOMPARE(int(LanguageIndexFromSetting(text)), language);
}

void TestAppState::languageForLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    QTest::newRow("zh_CN") << "zh_CN" << int(Chinese);
    QTest::newRow("zh_TW") << "zh_TW" << int(Chinese);
    QTest::newRow("zh_Hant_HK") << "zh_Hant_HK" << int(Chinese);
    QTest::newRow("zh") << "zh" << int(Chinese);
    QTest::newRow("en_US") << "en_US" << int(English);
    QTest::newRow("en_GB") << "en_GB" << int(English);
    QTest::newRow("C") << "C" << int(English);
    QTest::newRow("fr_FR") << "fr_FR" << int(English);
    QTest::newRow("ja_JP") << "ja_JP" << int(English);
}

void TestAppState::languageForLocale() {
    QFETCH(QString, locale);
    QFETCH(int, language);
    QCOMPARE(int(LanguageIndexForLocale(QLocale(locale))), language);
}

void TestAppState::startUpLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("language");
    QTest::newRow("nothing stored, zh_CN") << "zh_CN"
                                           << "" << int(Chinese);
    QTest::newRow("nothing stored, en_US") << "en_US"
                                           << "" << int(English);
    QTest::newRow("nothing stored, de_DE") << "de_DE"
                                           << "" << int(English);
    QTest::newRow("English stored, zh_CN") << "zh_CN"
                                           << "0" << int(English);
    QTest::newRow("Chinese stored, en_US") << "en_US"
                                           << "1" << int(Chinese);
    QTest::newRow("unknown stored, zh_CN") << "zh_CN"
                                           << "2" << int(English);
}

void TestAppState::startUpLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, stored);
    QFETCH(int, language);
    const test::DefaultLocale defaultLocale(locale);
    Workspace ws;
    ws.startUp(QString(), stored);
    QCOMPARE(int(ws.state.languageIndex), language);
}

void TestAppState::buildTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("storedPath");
    QTest::newRow("plain") << "C:\\radios\\fleet.dat"
                           << "C:\\radios\\fleet.dat";
    QTest::newRow("one backslash") << "C:\\radios\\"
                                   << "C:\\radios";
    QTest::newRow("two backslashes") << "C:\\radios\\\\"
                                     << "C:\\radios\\";
    QTest::newRow("slash kept") << "/home/d/x/"
                                << "/home/d/x/";
}

void TestAppState::buildTitle() {
    QFETCH(QString, path);
    QFETCH(QString, storedPath);
    Workspace ws;
    ws.startUp(QString(), QString());
    ws.state.dataFilePath = path;
    ws.state.bandLowerMHz = 7;
    QCOMPARE(ws.buildTitle(), "KV-M2[7 - 550 MHz]{ FileName: " + storedPath + "]");
    QCOMPARE(ws.state.dataFilePath, storedPath);
}

void TestAppState::exitTexts() {
    Workspace ws;
    ws.startUp(QStringLiteral("1"), QStringLiteral("1"));
    QCOMPARE(ws.modelSettingText(), QStringLiteral("255"));
    QCOMPARE(ws.languageSettingText(), QStringLiteral("1"));
    ws.image.set(0x3D2, 0xF4);
    QCOMPARE(ws.modelSettingText(), QStringLiteral("244"));
    QCOMPARE(int(ModelIndexFromSetting(ws.modelSettingText())), 4);
}

void TestAppState::modelTable_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("bandIndex");
    QTest::addColumn<QString>("band");
    QTest::newRow("0") << 0 << 0 << 2 << "150 - 174(MHz)";
    QTest::newRow("1") << 1 << 0 << 0 << "136 - 150(MHz)";
    QTest::newRow("2") << 2 << 0 << 1 << "136 - 174(MHz)";
    QTest::newRow("3") << 3 << 0 << 3 << "216 - 223(MHz)";
    QTest::newRow("4") << 4 << 1 << 4 << "400 - 470(MHz)";
    QTest::newRow("5") << 5 << 1 << 7 << "450 - 490(MHz)";
    QTest::newRow("6") << 6 << 1 << 8 << "470 - 650(MHz)";
    QTest::newRow("7") << 7 << 1 << 6 << "450 - 470(MHz)";
    QTest::newRow("8") << 8 << 1 << 3 << "400 - 420(MHz)";
    QTest::newRow("9") << 9 << 1 << 5 << "440 - 480(MHz)";
    QTest::newRow("10") << 10 << 1 << 0 << "350 - 370(MHz)";
    QTest::newRow("11") << 11 << 1 << 1 << "350 - 390(MHz)";
    QTest::newRow("12") << 12 << 1 << 2 << "370 - 390(MHz)";
    QTest::newRow("13") << 13 << 1 << 4 << "400 - 470(MHz)";
    QTest::newRow("15") << 15 << 1 << 4 << "400 - 470(MHz)";
}

void TestAppState::modelTable() {
    QFETCH(int, model);
    QFETCH(int, entry);
    QFETCH(int, bandIndex);
    QFETCH(QString, band);
    const ModelSelection s = SelectionForModelIndex(model);
    QCOMPARE(s.modelEntry, entry);
    QCOMPARE(s.bandListIndex, bandIndex);
    QCOMPARE(BandNameForModelIndex(model, DefaultBandNames()), band);
    if (model <= 12)
        QCOMPARE(ModelIndexForSelection(entry, bandIndex), model);
    else
        QCOMPARE(ModelIndexForSelection(entry, bandIndex), 4);
}

void TestAppState::selectionToModelIndex_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("bandIndex");
    QTest::addColumn<int>("model");
    QTest::newRow("vhf none") << 0 << -1 << 3;
    QTest::newRow("uhf none") << 1 << -1 << 6;
    QTest::newRow("no model, band 0") << -1 << 0 << 10;
    QTest::newRow("no model, none") << -1 << -1 << 6;
    QTest::newRow("uhf 8") << 1 << 8 << 6;
}

void TestAppState::selectionToModelIndex() {
    QFETCH(int, entry);
    QFETCH(int, bandIndex);
    QFETCH(int, model);
    QCOMPARE(ModelIndexForSelection(entry, bandIndex), model);
}

void TestAppState::modelByte_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("model"); // -1: none
    QTest::addColumn<QString>("text");
    QTest::newRow("first model") << 0xF0 << 0 << "0";
    QTest::newRow("UHF 400-470") << 0xF4 << 4 << "4";
    QTest::newRow("last model") << 0xFC << 12 << "12";
    QTest::newRow("low nibble 13") << 0xFD << -1 << "unknown (0xFD)";
    QTest::newRow("fresh image") << 0xFF << -1 << "unknown (0xFF)";
    QTest::newRow("high nibble not F") << 0x04 << -1 << "unknown (0x04)";
    QTest::newRow("zero") << 0x00 << -1 << "unknown (0x00)";
    QTest::newRow("high nibble E") << 0xEA << -1 << "unknown (0xEA)";
}

void TestAppState::modelByte() {
    QFETCH(int, byte);
    QFETCH(int, model);
    QFETCH(QString, text);
    const std::optional<int> index = ModelIndexOfByte(static_cast<std::uint8_t>(byte));
    QCOMPARE(index.value_or(-1), model);
    QCOMPARE(ModelByteText(static_cast<std::uint8_t>(byte)), text);
}

QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
