#include "core/texts.h"
#include "core/tonetable.h"

#include <QtTest>

using namespace kvm2;

class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void visibleText_data();
    void visibleText();
    void formatText_data();
    void formatText();
    void loadText_data();
    void loadText();
    void everyTextHasBothLanguages();
    void toneTable();
    void toneIndex_data();
    void toneIndex();
    void nameCharset();
};

void TestTexts::visibleText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "AB 1, 446.00625"
                           << "AB 1, 446.00625";
    QTest::newRow("NUL") << QString(QChar(0)) + "X"
                         << "\\x00X";
    QTest::newRow("escape sequence") << "\x1b[2J"
                                     << "\\x1b[2J";
    QTest::newRow("line ends and tab") << "a\r\n\tb"
                                       << "a\\x0d\\x0a\\x09b";
    QTest::newRow("DEL and C1") << QString::fromUtf8("x\x7f\xc2\x9by") << "x\\x7f\\x9by";
    QTest::newRow("Chinese stays") << QString::fromUtf8("信道") << QString::fromUtf8("信道");
}

void TestTexts::visibleText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(VisibleText(text), shown);
}

void TestTexts::formatText_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    QTest::newRow("in order") << QStringList{"2", "7", "Tx", "bad"} << "line 2, column 7 (Tx): bad";
    QTest::newRow("a value holding a placeholder")
        << QStringList{"%2", "7", "%4", "x"} << "line %2, column 7 (%4): x";
    QTest::newRow("a value missing") << QStringList{"2"} << "line 2, column %2 (%3): %4";
}

void TestTexts::formatText() {
    QFETCH(QStringList, values);
    QFETCH(QString, text);
    QCOMPARE(FormatText(TextId::CsvNamedColumnError, English, values), text);
}

void TestTexts::loadText_data() {
    QTest::addColumn<int>("baseId");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("1319 en") << 1319 << 0 << "Incorrect File Type.";
    QTest::newRow("1319 zh") << 1319 << 1 << QString::fromUtf8("文件类型不正确。");
    QTest::newRow("10000 en") << 10000 << 0 << "Datas will be Cleared,continue?";
    QTest::newRow("10000 zh") << 10000 << 1 << QString::fromUtf8("数据将被清除，继续？");
    QTest::newRow("1336 keeps its blank") << 1336 << 0 << "Version ";
    QTest::newRow("1336 zh has none") << 1336 << 1 << QString::fromUtf8("版本");
    QTest::newRow("accelerator zh") << 1001 << 1 << QString::fromUtf8("文件(&F)");
    QTest::newRow("unknown language reads English") << 1137 << 7 << "None";
    QTest::newRow("negative language reads English") << 1131 << -1 << "Beat Shift";
}

void TestTexts::loadText() {
    QFETCH(int, baseId);
    QFETCH(int, language);
    QFETCH(QString, text);
    QCOMPARE(LoadText(static_cast<TextId>(baseId), language), text);
}

void TestTexts::everyTextHasBothLanguages() {
    // Every id the code can name, in English and in Chinese, under its id and its id + 1000.
    for (const TextId text : AllTextIds) {
        const int id = static_cast<int>(text);
        QVERIFY2(HasText(id) && HasText(id + 1000), qPrintable(QString::number(id)));
        QVERIFY2(!LoadText(text, English).isEmpty(), qPrintable(QString::number(id)));
        QVERIFY2(!LoadText(text, Chinese).isEmpty(), qPrintable(QString::number(id)));
    }
}

void TestTexts::toneTable() {
    const QStringList en = ToneTable(0);
    QCOMPARE(en.size(), 265);
    QCOMPARE(en.at(0), QStringLiteral("None"));
    QCOMPARE(ToneTable(1).at(0), QString::fromUtf8("无"));
    QCOMPARE(en.at(1), QStringLiteral("67.0"));
    QCOMPARE(en.at(50), QStringLiteral("254.1"));
    QCOMPARE(en.at(51), QStringLiteral("D017N"));
    QCOMPARE(en.at(157), QStringLiteral("D754N"));
    QCOMPARE(en.at(158), QStringLiteral("D017I"));
    QCOMPARE(en.at(159), QStringLiteral("D023I"));
    QCOMPARE(en.at(264), QStringLiteral("D754I"));
    QCOMPARE(en.indexOf(QStringLiteral("D645N")), 51 + 95);
    QCOMPARE(QSet<QString>(en.begin(), en.end()).size(), 265);
    for (int i = 0; i < 265; ++i)
        QCOMPARE(ToneText(i, 0), en.at(i));
}

void TestTexts::toneIndex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("index");
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("none en") << "None" << 0 << 0;
    QTest::newRow("none zh") << QString::fromUtf8("无") << 1 << 0;
    QTest::newRow("ctcss") << "88.5" << 0 << 9;
    QTest::newRow("dcs") << "D023N" << 0 << 52;
    QTest::newRow("inverted dcs") << "D023I" << 0 << 159;
    QTest::newRow("not in table") << "88.6" << 0 << 0;
    QTest::newRow("case matters") << "d023n" << 0 << 0;
}

void TestTexts::toneIndex() {
    QFETCH(QString, text);
    QFETCH(int, language);
    QFETCH(int, index);
    QCOMPARE(ToneIndex(text, language), index);
}

void TestTexts::nameCharset() {
    QCOMPARE(NameCharset::characters().size(), 41);
    QCOMPARE(NameCharset::code(u'0'), 0);
    QCOMPARE(NameCharset::code(u'-'), 10);
    QCOMPARE(NameCharset::code(u'A'), 11);
    QCOMPARE(NameCharset::code(u'Z'), 36);
    QCOMPARE(NameCharset::code(u'*'), 37);
    QCOMPARE(NameCharset::code(u'+'), 38);
    QCOMPARE(NameCharset::code(u'_'), 39);
    QCOMPARE(NameCharset::code(u' '), 40);
    QCOMPARE(NameCharset::code(u'a'), 63);
    QCOMPARE(NameCharset::code(u'/'), 63);
    QVERIFY(NameCharset::character(41).isNull());
    QVERIFY(NameCharset::character(63).isNull());
    QCOMPARE(NameCharset::character(40), QChar(u' '));
}

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
