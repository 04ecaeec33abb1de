#include "storage/channelcsv.h"

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include "tests/csvrows.h"
#include "tests/englishwords.h"
#include <QDir>
#include <QTemporaryDir>

#include <QtTest>

using namespace kvm2;
using test::RowTexts;

namespace {

const QString englishHeader = QStringLiteral(
    "CH.,Rx Freq,Tx Freq,Dec.,Enc.,TX Power,W/N,Scan Add,Beat Shift,BCL,VOX,OPTION,Alias");

// Grid texts from a compact "Rx|Tx|Dec|Enc|Power|W/N|Scan|Beat|BCL|VOX|Option|Name" form.
ChannelTexts row(const QString& compact) {
    const QStringList parts = compact.split(QLatin1Char('|'));
    Q_ASSERT(parts.size() == GridColumnCount - 1);
    ChannelTexts t;
    for (int c = ColRx; c < GridColumnCount; ++c)
        t[c] = parts.at(c - 1);
    return t;
}

QString compact(const ChannelTexts& t) {
    return QStringList(t.begin() + ColRx, t.end()).join(QLatin1Char('|'));
}

QByteArray recordBytes(const RadioImage& image, int n) {
    return image.toByteArray().mid(ChannelAddress(n), ChannelRecordSize);
}

// Channels with every kind of value the grid can hold, committed the way the grid does.
RadioImage variedImage() {
    const QList<QPair<int, QString>> channels = {
        {1, QStringLiteral("145.12500|145.12500|None|None|High|Wide|Yes|Off|Off|Off|Off|AB1")},
        {2, QStringLiteral(
                "446.00625|441.00625|D023N|67.0|Low|Narrow|No|Beat Shift1|On|On|Compand|* +_-")},
        {3, QStringLiteral(
                "438.50000|430.50000|88.5|D754I|Mid|Wide|Yes|Beat Shift2|Off|On|Scramble|Z")},
        {4, QStringLiteral("162.55000|162.55000|None|D023N|Mid|Narrow|Yes|Off|On|Off|Off|")},
        {5, QStringLiteral("151.62500|151.62500|88.5|100.0|High|Wide|No|Off|Off|Off|Off|AB CD")},
        {18, QStringLiteral("100.00000|550.00000|254.1|254.1|High|Narrow|No|Off|On|Off|Off|")},
        {19,
         QStringLiteral("550.00000|100.00000|D017N|D017I|Low|Wide|Yes|Beat Shift1|Off|Off|Scramble|"
                        "HELLO")},
        {64, QStringLiteral("433.00625|433.00625|None|None|Low|Wide|Yes|Off|Off|Off|Off|9")},
        {127, QStringLiteral("136.00500|174.99500|67.0|67.0|High|Wide|Yes|Off|Off|Off|Off|")},
        {128, QStringLiteral("470.00000|470.00000|D645N|D050I|Mid|Wide|Yes|Off|Off|On|Compand|"
                             "_____")},
    };
    RadioImage image;
    InitImage(image);
    for (const auto& [n, texts] : channels)
        EncodeChannelTexts(image, n, row(texts), English);
    return image;
}

QString withHeader(const QString& lines) {
    return englishHeader + QLatin1String("\r\n") + lines;
}

} // namespace

class TestChannelCsv : public QObject {
    Q_OBJECT
private slots:
    void formatRecord_data();
    void formatRecord();
    void parseRecords_data();
    void parseRecords();
    void parseRecordsRefused_data();
    void parseRecordsRefused();
    void quotingSurvivesARoundTrip();
    void header_data();
    void header();
    void exportLayout();
    void refusals_data();
    void refusals();
    void errorText_data();
    void errorText();
    void refusalsInChinese_data();
    void refusalsInChinese();
    void normalisation_data();
    void normalisation();
    void emptyChannelRowErasesTheRecord();
    void rowsKeepTheirOrderAndTouchOnlyTheirChannels();
    void roundTrip_data();
    void roundTrip();
    void chineseTexts();
    void bytes_data();
    void bytes();
    void readFile_data();
    void readFile();
};

void TestChannelCsv::formatRecord_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"1", "Rx Freq", "AB 1"} << "1,Rx Freq,AB 1";
    QTest::newRow("empty fields") << QStringList{"5", "", ""} << "5,,";
    QTest::newRow("comma") << QStringList{"a,b", "c"} << "\"a,b\",c";
    QTest::newRow("quote") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
    QTest::newRow("lone quote") << QStringList{"\""} << "\"\"\"\"";
    QTest::newRow("LF") << QStringList{"a\nb", "c"} << "\"a\nb\",c";
    QTest::newRow("CR") << QStringList{"a\rb"} << "\"a\rb\"";
    QTest::newRow("spaces stay unquoted") << QStringList{" A ", "x"} << " A ,x";
    QTest::newRow("chinese") << QStringList{QStringLiteral("宽带"), "x"}
                             << QStringLiteral("宽带,x");
}

void TestChannelCsv::formatRecord() {
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(FormatCsvRecord(fields), line);
}

void TestChannelCsv::parseRecords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("CRLF") << "a,b\r\nc,d\r\n"
                          << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2};
    QTest::newRow("LF") << "a,b\nc,d\n"
                        << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2};
    QTest::newRow("CR") << "a,b\rc,d" << QList<QStringList>{{"a", "b"}, {"c", "d"}}
                        << QList<int>{1, 2};
    QTest::newRow("no final line end")
        << "a,b\r\nc" << QList<QStringList>{{"a", "b"}, {"c"}} << QList<int>{1, 2};
    QTest::newRow("empty lines skipped") << "\r\na\r\n\r\n\nb\r\n\r\n"
                                         << QList<QStringList>{{"a"}, {"b"}} << QList<int>{2, 5};
    QTest::newRow("trailing comma") << "a,\r\n" << QList<QStringList>{{"a", ""}} << QList<int>{1};
    QTest::newRow("trailing comma at the end")
        << "a," << QList<QStringList>{{"a", ""}} << QList<int>{1};
    QTest::newRow("only commas") << ",,\r\n" << QList<QStringList>{{"", "", ""}} << QList<int>{1};
    QTest::newRow("quoted comma") << "\"a,b\",c" << QList<QStringList>{{"a,b", "c"}}
                                  << QList<int>{1};
    QTest::newRow("doubled quotes")
        << "\"x\"\"y\"\"\",\"\"" << QList<QStringList>{{"x\"y\"", ""}} << QList<int>{1};
    QTest::newRow("quoted line ends count as lines")
        << "\"a\r\nb\",\"c\nd\"\r\ne\r\n"
        << QList<QStringList>{{"a\r\nb", "c\nd"}, {"e"}} << QList<int>{1, 4};
    QTest::newRow("spaces kept") << " a , b " << QList<QStringList>{{" a ", " b "}}
                                 << QList<int>{1};
    QTest::newRow("empty text") << "" << QList<QStringList>{} << QList<int>{};
}

void TestChannelCsv::parseRecords() {
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, records);
    QFETCH(QList<int>, lines);
    const CsvParse parse = ParseCsvRecords(text);
    QVERIFY(parse.ok);
    QCOMPARE(parse.records.size(), records.size());
    for (qsizetype r = 0; r < records.size(); ++r) {
        QCOMPARE(parse.records[r].fields, records[r]);
        QCOMPARE(parse.records[r].line, lines[r]);
    }
}

void TestChannelCsv::parseRecordsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("unclosed quote") << "a,b\r\nc,\"d,e\r\nf\r\n" << 2 << 2;
    QTest::newRow("text after the closing quote") << "a\r\nb,\"c\"d" << 2 << 2;
    QTest::newRow("quote inside a plain field") << "ab\"c,d" << 1 << 1;
    QTest::newRow("quote on the second line of a record") << "\"a\nb\",c\"d" << 2 << 2;
}

void TestChannelCsv::parseRecordsRefused() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    const CsvParse parse = ParseCsvRecords(text);
    QVERIFY(!parse.ok);
    QVERIFY(parse.records.isEmpty());
    QCOMPARE(parse.error.line, line);
    QCOMPARE(parse.error.column, column);
    QVERIFY(parse.error.reason != TextId::NoText);
}

void TestChannelCsv::quotingSurvivesARoundTrip() {
    const QList<QStringList> records = {
        {"", "\"", "\"\"", ",", "a,\"b\"", "\r\n", "\n\r", " "},
        {QStringLiteral("发射功率"), "x\ry", "end,"},
    };
    QString text;
    for (const QStringList& r : records)
        text += FormatCsvRecord(r) + QLatin1String("\r\n");
    const CsvParse parse = ParseCsvRecords(text);
    QVERIFY(parse.ok);
    QCOMPARE(parse.records.size(), records.size());
    for (qsizetype r = 0; r < records.size(); ++r)
        QCOMPARE(parse.records[r].fields, records[r]);
}

void TestChannelCsv::header_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("header");
    QTest::newRow("English") << int(English) << englishHeader;
    QTest::newRow("Chinese") << int(Chinese)
                             << QStringLiteral("信道,接收频率,发射频率,解码,编码,发射功率,宽/窄,"
                                               "扫描添加,拍频偏移,繁忙锁定,声控,可选,别名");
}

void TestChannelCsv::header() {
    QFETCH(int, language);
    QFETCH(QString, header);
    QCOMPARE(ChannelCsvHeader(language).join(QLatin1Char(',')), header);
    QVERIFY(ChannelCsvText(RadioImage(), language).startsWith(header + QLatin1String("\r\n")));
}

void TestChannelCsv::exportLayout() {
    RadioImage image;
    InitImage(image);
    EncodeChannelTexts(
        image, 5,
        row(QStringLiteral("145.12500|145.12500|None|None|High|Wide|Yes|Off|Off|Off|Off|AB1")),
        English);
    const QString text = ChannelCsvText(image, English);
    QVERIFY(text.endsWith(QLatin1String("\r\n")));
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    const QStringList lines = text.split(QLatin1String("\r\n"));
    QCOMPARE(lines.size(), ChannelCount + 2); // the last one after the final line end
    QCOMPARE(lines[0], englishHeader);
    QCOMPARE(lines[1], QStringLiteral("1,,,,,,,,,,,,"));
    QCOMPARE(lines[5],
             QStringLiteral("5,145.12500,145.12500,None,None,High,Wide,Yes,Off,Off,Off,Off,AB1"));
    QCOMPARE(lines[128], QStringLiteral("128,,,,,,,,,,,,"));
    QVERIFY(lines[129].isEmpty());
}

void TestChannelCsv::refusals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    const QString good = QStringLiteral("145.00000,145.00000,None,None,High,Wide,Yes,Off,Off,"
                                        "Off,Off,AB");
    // The good row with one field replaced (1-based CSV column).
    const auto with = [&good](int column, const QString& value) {
        QStringList fields = (QStringLiteral("1,") + good).split(QLatin1Char(','));
        fields[column - 1] = value;
        return FormatCsvRecord(fields) + QLatin1String("\r\n");
    };

    QTest::newRow("no header at all") << QString() << 1 << 0;
    QTest::newRow("only empty lines") << QStringLiteral("\r\n\r\n") << 1 << 0;
    QTest::newRow("header with a wrong text")
        << QString(englishHeader).replace(QLatin1String("Rx Freq"), QLatin1String("RX Freq")) << 1
        << 2;
    QTest::newRow("header with 12 fields")
        << QString(englishHeader).remove(QLatin1String(",Alias")) << 1 << 13;
    QTest::newRow("header in the other language")
        << ChannelCsvHeader(Chinese).join(QLatin1Char(',')) << 1 << 0;
    QTest::newRow("header missing, data first") << with(1, QStringLiteral("1")) << 1 << 1;

    QTest::newRow("12 fields") << withHeader(QStringLiteral("1,") + good.section(u',', 0, 10)) << 2
                               << 13;
    QTest::newRow("14 fields") << withHeader(QStringLiteral("1,") + good + QLatin1String(",x")) << 2
                               << 14;
    QTest::newRow("a single empty field") << withHeader(QStringLiteral("1,\r\n \r\n")) << 2 << 3;
    QTest::newRow("fault on a later line")
        << withHeader(with(1, QStringLiteral("1")) + QLatin1String("\r\n") +
                      with(1, QStringLiteral("2")) + QLatin1String("3,x,") + good.section(u',', 1))
        << 5 << 2;
    QTest::newRow("unclosed quote")
        << withHeader(QStringLiteral("1,\"145.0,") + good.section(u',', 1)) << 2 << 2;

    QTest::newRow("channel 0") << withHeader(with(1, QStringLiteral("0"))) << 2 << 1;
    QTest::newRow("channel 129") << withHeader(with(1, QStringLiteral("129"))) << 2 << 1;
    QTest::newRow("channel 1000") << withHeader(with(1, QStringLiteral("1000"))) << 2 << 1;
    QTest::newRow("channel empty") << withHeader(with(1, QString())) << 2 << 1;
    QTest::newRow("channel not a number") << withHeader(with(1, QStringLiteral("ch1"))) << 2 << 1;
    QTest::newRow("channel with a sign") << withHeader(with(1, QStringLiteral("+1"))) << 2 << 1;
    QTest::newRow("channel with a space") << withHeader(with(1, QStringLiteral(" 1"))) << 2 << 1;
    QTest::newRow("channel 1.5") << withHeader(with(1, QStringLiteral("1.5"))) << 2 << 1;
    QTest::newRow("channel repeated")
        << withHeader(with(1, QStringLiteral("7")) + with(1, QStringLiteral("8")) +
                      with(1, QStringLiteral("7")))
        << 4 << 1;

    QTest::newRow("Rx not a number") << withHeader(with(2, QStringLiteral("abc"))) << 2 << 2;
    QTest::newRow("Rx with two points") << withHeader(with(2, QStringLiteral("145.1.2"))) << 2 << 2;
    QTest::newRow("Rx negative") << withHeader(with(2, QStringLiteral("-145"))) << 2 << 2;
    QTest::newRow("Rx exponent") << withHeader(with(2, QStringLiteral("1.45e2"))) << 2 << 2;
    QTest::newRow("Rx with a space") << withHeader(with(2, QStringLiteral("145.0 "))) << 2 << 2;
    QTest::newRow("Rx decimal comma") << withHeader(with(2, QStringLiteral("145,5"))) << 2 << 2;
    QTest::newRow("Rx lone point") << withHeader(with(2, QStringLiteral("."))) << 2 << 2;
    QTest::newRow("Rx below 100") << withHeader(with(2, QStringLiteral("99.99999"))) << 2 << 2;
    QTest::newRow("Rx above 550") << withHeader(with(2, QStringLiteral("550.00001"))) << 2 << 2;
    QTest::newRow("Tx not a number") << withHeader(with(3, QStringLiteral("14x"))) << 2 << 3;
    QTest::newRow("Tx above 550") << withHeader(with(3, QStringLiteral("600"))) << 2 << 3;
    QTest::newRow("Tx below 100") << withHeader(with(3, QStringLiteral("46.5"))) << 2 << 3;

    QTest::newRow("empty channel with Tx")
        << withHeader(QStringLiteral("9,,145.00000,,,,,,,,,,\r\n")) << 2 << 3;
    QTest::newRow("empty channel with a name")
        << withHeader(QStringLiteral("9,,,,,,,,,,,,AB\r\n")) << 2 << 13;
    QTest::newRow("empty channel with Off")
        << withHeader(QStringLiteral("9,,,,,,,,,,Off,,\r\n")) << 2 << 11;

    QTest::newRow("Dec 67") << withHeader(with(4, QStringLiteral("67"))) << 2 << 4;
    QTest::newRow("Dec small letters") << withHeader(with(4, QStringLiteral("d023n"))) << 2 << 4;
    QTest::newRow("Dec unknown DCS code") << withHeader(with(4, QStringLiteral("D018N"))) << 2 << 4;
    QTest::newRow("Enc none in small letters")
        << withHeader(with(5, QStringLiteral("none"))) << 2 << 5;
    QTest::newRow("Enc Chinese none in English")
        << withHeader(with(5, QStringLiteral("无"))) << 2 << 5;
    QTest::newRow("power small letters") << withHeader(with(6, QStringLiteral("high"))) << 2 << 6;
    QTest::newRow("power Medium") << withHeader(with(6, QStringLiteral("Medium"))) << 2 << 6;
    QTest::newRow("W/N Wide with a space")
        << withHeader(with(7, QStringLiteral("Wide "))) << 2 << 7;
    QTest::newRow("Scan Add On") << withHeader(with(8, QStringLiteral("On"))) << 2 << 8;
    QTest::newRow("Beat Shift 1 with a space")
        << withHeader(with(9, QStringLiteral("Beat Shift 1"))) << 2 << 9;
    QTest::newRow("Beat Shift3") << withHeader(with(9, QStringLiteral("Beat Shift3"))) << 2 << 9;
    QTest::newRow("BCL ON") << withHeader(with(10, QStringLiteral("ON"))) << 2 << 10;
    QTest::newRow("VOX Yes") << withHeader(with(11, QStringLiteral("Yes"))) << 2 << 11;
    QTest::newRow("OPTION Compander")
        << withHeader(with(12, QStringLiteral("Compander"))) << 2 << 12;
    QTest::newRow("name of 6") << withHeader(with(13, QStringLiteral("ABCDEF"))) << 2 << 13;
    QTest::newRow("name with a comma") << withHeader(with(13, QStringLiteral("A,B"))) << 2 << 13;
    QTest::newRow("name with a slash") << withHeader(with(13, QStringLiteral("AB/"))) << 2 << 13;
    QTest::newRow("name with an umlaut") << withHeader(with(13, QStringLiteral("ÄB"))) << 2 << 13;
}

void TestChannelCsv::refusals() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    const ChannelCsvParse parse = ParseChannelCsv(text, English);
    QVERIFY(!parse.ok);
    QVERIFY(parse.rows.isEmpty());
    QCOMPARE(parse.error.line, line);
    QCOMPARE(parse.error.column, column);
    QVERIFY(parse.error.reason != TextId::NoText);
    if (column >= 1 && column <= GridColumnCount)
        QCOMPARE(parse.error.columnName, ChannelCsvHeader(English)[column - 1]);
}

void TestChannelCsv::errorText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("frequency") << withHeader(QStringLiteral("3,145,600,,,,,,,,,,"))
                               << "line 2, column 3 (Tx Freq): 600 MHz is outside 100-550 MHz";
    QTest::newRow("word") << withHeader(QStringLiteral("3,145,,,,Max,,,,,,,"))
                          << "line 2, column 6 (TX Power): \"Max\" is not one of High, Mid, Low";
    QTest::newRow("repeated") << withHeader(QStringLiteral("3,,,,,,,,,,,,\r\n3,,,,,,,,,,,,"))
                              << "line 3, column 1 (CH.): channel 3 is already on line 2";
    QTest::newRow("too many fields") << withHeader(QStringLiteral("3,,,,,,,,,,,,,"))
                                     << "line 2, column 14: the line has 14 "
                                        "fields, not 13";
    QTest::newRow("other language")
        << ChannelCsvHeader(Chinese).join(QLatin1Char(','))
        << "line 1: the header is the Chinese one, but the table is read as English";
}

void TestChannelCsv::errorText() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(ParseChannelCsv(text, English).error.text(English), message);
}

// Every reason a channel table is refused for, read as Chinese: nothing of it is English but
// the input it quotes, the units and the names of the tone systems.
void TestChannelCsv::refusalsInChinese_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QString header = ChannelCsvHeader(Chinese).join(u',');
    const auto table = [&header](const char* lines) {
        return (header + QLatin1String("\r\n") + QString::fromUtf8(lines)).toUtf8();
    };
    QTest::newRow("field count") << table("3,145,,,") << "该行有 5 个字段，而不是 13 个";
    QTest::newRow("channel number") << table("129,,,,,,,,,,,,") << "第 2 行，第 1 列";
    QTest::newRow("channel repeated") << table("3,,,,,,,,,,,,\r\n3,,,,,,,,,,,,") << "第 3 行";
    QTest::newRow("not a frequency") << table("3,14S,,,,,,,,,,,") << "不是以 MHz 为单位的频率";
    QTest::newRow("outside the band") << table("3,145,600,,,,,,,,,,") << "超出 100-550 MHz 范围";
    QTest::newRow("not a tone") << table("3,145,,66.0,,,,,,,,,") << "“66.0”不是亚音";
    QTest::newRow("not a word") << table("3,145,,,,Max,,,,,,,") << "“Max”不是以下之一：高、中、低";
    QTest::newRow("must be empty") << table("3,,145,,,,,,,,,,") << "必须为空";
    QTest::newRow("long name") << table("3,145,,,,,,,,,,,ABCDEF") << "超过 5 个字符";
    QTest::newRow("name character") << table("3,145,,,,,,,,,,,A#") << "含有“#”";
    QStringList renamed = ChannelCsvHeader(Chinese);
    renamed[ColChannel] = QStringLiteral("Nr");
    QTest::newRow("header mismatch")
        << (renamed.join(u',') + QLatin1String("\r\n")).toUtf8() << "第 1 行，第 1 列";
    QTest::newRow("English header")
        << (ChannelCsvHeader(English).join(u',') + QLatin1String("\r\n")).toUtf8()
        << "标题行是英文的，但表格按中文读取";
    QTest::newRow("no header") << QByteArray() << "缺少标题行";
    QTest::newRow("open quote") << table("3,\"145,,,,,,,,,,,") << "带引号的字段没有闭合";
    QTest::newRow("text after quote") << table("3,\"145\"x,,,,,,,,,,,") << "闭合引号之后";
    QTest::newRow("stray quote") << table("3,14\"5,,,,,,,,,,,") << "未加引号的字段中出现了引号";
    QTest::newRow("not UTF-8") << table("") + "3,145,,,,,,,,,,,\xE9"
                               << "不是 UTF-8 文本";
}

void TestChannelCsv::refusalsInChinese() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const ChannelCsvParse parse = ParseChannelCsvBytes(bytes, Chinese);
    QVERIFY(!parse.ok);
    const QString text = parse.error.text(Chinese);
    QVERIFY2(text.contains(expected), qPrintable(text));
    const QStringList english =
        test::EnglishWords(text, {"MHz", "CTCSS", "DCS", "UTF"}, test::Quotes::Skipped);
    QVERIFY2(english.isEmpty(), qPrintable(text));
}

void TestChannelCsv::normalisation_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("texts");
    QTest::newRow("as exported")
        << "1,446.00625,441.00625,D023N,67.0,Low,Narrow,No,Beat Shift1,On,On,Compand,AB 1"
        << "446.00625|441.00625|D023N|67.0|Low|Narrow|No|Beat Shift1|On|On|Compand|AB 1";
    QTest::newRow("Rx snapped to 5 kHz")
        << "1,145.0031,,,,,,,,,,,"
        << "145.00500|145.00500|None|None|High|Wide|Yes|Off|Off|Off|Off|";
    QTest::newRow("Rx snapped to 6.25 kHz")
        << "1,145.0065,145.0065,,,,,,,,,,"
        << "145.00625|145.00625|None|None|High|Wide|Yes|Off|Off|Off|Off|";
    QTest::newRow("Tx on the 6.25 kHz raster of Rx")
        << "1,446.00625,441.0031,,,,,,,,,,"
        << "446.00625|441.00000|None|None|High|Wide|Yes|Off|Off|Off|Off|";
    QTest::newRow("Tx on the 5 kHz raster of Rx")
        << "1,446,441.0031,,,,,,,,,,"
        << "446.00000|441.00500|None|None|High|Wide|Yes|Off|Off|Off|Off|";
    QTest::newRow("whole and trailing point")
        << "1,145,146.,,,,,,,,,,"
        << "145.00000|146.00000|None|None|High|Wide|Yes|Off|Off|Off|Off|";
    QTest::newRow("band limits pass")
        << "1,100,550,,,,,,,,,,"
        << "100.00000|550.00000|None|None|High|Wide|Yes|Off|Off|Off|Off|";
    QTest::newRow("quoted fields")
        << "\"1\",\"145.5\",,\"88.5\",,,,,,,,,\"A\""
        << "145.50000|145.50000|88.5|None|High|Wide|Yes|Off|Off|Off|Off|A";
    QTest::newRow("new-channel defaults between given fields")
        << "1,145,,,D023I,,Narrow,,Beat Shift2,,On,,"
        << "145.00000|145.00000|None|D023I|High|Narrow|Yes|Beat Shift2|Off|On|Off|";
    QTest::newRow("small letters in the name")
        << "1,145,,,,,,,,,,,ab*c1"
        << "145.00000|145.00000|None|None|High|Wide|Yes|Off|Off|Off|Off|AB*C1";
    QTest::newRow("name of blanks and signs")
        << "1,145,,,,,,,,,,,\" -+_\""
        << "145.00000|145.00000|None|None|High|Wide|Yes|Off|Off|Off|Off| -+_";
}

void TestChannelCsv::normalisation() {
    QFETCH(QString, line);
    QFETCH(QString, texts);
    const ChannelCsvParse parse = ParseChannelCsv(withHeader(line), English);
    QVERIFY2(parse.ok, qPrintable(parse.error.text(English)));
    QCOMPARE(parse.rows.size(), 1);
    QCOMPARE(parse.rows[0].channel, 1);
    QCOMPARE(compact(RowTexts(parse.rows[0])), texts);
}

void TestChannelCsv::emptyChannelRowErasesTheRecord() {
    RadioImage image = variedImage();
    const ChannelCsvParse parse =
        ParseChannelCsv(withHeader(QStringLiteral("2,,,,,,,,,,,,")), English);
    QVERIFY2(parse.ok, qPrintable(parse.error.text(English)));
    QCOMPARE(parse.rows.size(), 1);
    QCOMPARE(parse.rows[0].channel, 2);
    for (int c = ColRx; c < GridColumnCount; ++c)
        QVERIFY(RowTexts(parse.rows[0])[c].isEmpty());
    ApplyChannelRows(image, parse.rows);
    QCOMPARE(recordBytes(image, 2), QByteArray(ChannelRecordSize, '\xFF'));
}

void TestChannelCsv::rowsKeepTheirOrderAndTouchOnlyTheirChannels() {
    const RadioImage before = variedImage();
    RadioImage image = before;
    const ChannelCsvParse parse = ParseChannelCsv(
        withHeader(QStringLiteral("100,145.5,,,,,,,,,,,\n3,,,,,,,,,,,,\r\n50,430,,,,,,,,,,,")),
        English);
    QVERIFY2(parse.ok, qPrintable(parse.error.text(English)));
    QCOMPARE(parse.rows.size(), 3);
    QCOMPARE(parse.rows[0].channel, 100);
    QCOMPARE(parse.rows[1].channel, 3);
    QCOMPARE(parse.rows[2].channel, 50);
    ApplyChannelRows(image, parse.rows);
    for (int n = 1; n <= ChannelCount; ++n) {
        if (n == 3 || n == 50 || n == 100)
            continue;
        QCOMPARE(recordBytes(image, n), recordBytes(before, n));
    }
    QCOMPARE(DecodeChannelTexts(image, 100, English)[ColRx], QStringLiteral("145.50000"));
    QVERIFY(DecodeChannel(image, 3).empty);
    QCOMPARE(DecodeChannelTexts(image, 50, English)[ColTx], QStringLiteral("430.00000"));
    // Nothing outside the channel records moves.
    QByteArray a = image.toByteArray(), b = before.toByteArray();
    for (int n : {3, 50, 100}) {
        a.replace(ChannelAddress(n), ChannelRecordSize, QByteArray(ChannelRecordSize, 0));
        b.replace(ChannelAddress(n), ChannelRecordSize, QByteArray(ChannelRecordSize, 0));
    }
    QCOMPARE(a, b);
}

void TestChannelCsv::roundTrip_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(English);
    QTest::newRow("Chinese") << int(Chinese);
}

void TestChannelCsv::roundTrip() {
    QFETCH(int, language);
    const RadioImage source = variedImage();
    const QString text = ChannelCsvText(source, language);
    const ChannelCsvParse parse = ParseChannelCsv(text, language);
    QVERIFY2(parse.ok, qPrintable(parse.error.text(English)));
    QCOMPARE(parse.rows.size(), ChannelCount);
    for (int n = 1; n <= ChannelCount; ++n) {
        QCOMPARE(parse.rows[n - 1].channel, n);
        QCOMPARE(RowTexts(parse.rows[n - 1], language), DecodeChannelTexts(source, n, language));
    }

    // Onto erased memory and onto the source itself: the records come out bit for bit.
    RadioImage erased;
    ApplyChannelRows(erased, parse.rows);
    RadioImage same = source;
    ApplyChannelRows(same, parse.rows);
    QCOMPARE(same, source);
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(recordBytes(erased, n), recordBytes(source, n));

    // The same table read in the other language is refused at its header.
    const ChannelCsvParse other = ParseChannelCsv(text, language == English ? Chinese : English);
    QVERIFY(!other.ok);
    QCOMPARE(other.error.line, 1);
}

void TestChannelCsv::chineseTexts() {
    const QString text = ChannelCsvText(variedImage(), Chinese);
    const QStringList lines = text.split(QLatin1String("\r\n"));
    QCOMPARE(lines[2], QStringLiteral("2,446.00625,441.00625,D023N,67.0,低,窄带,否,拍频偏移1,开,开,"
                                      "压扩,* +_-"));
    QCOMPARE(lines[3], QStringLiteral("3,438.50000,430.50000,88.5,D754I,中,宽带,是,拍频偏移2,关,开,"
                                      "扰频,Z"));

    const ChannelCsvParse parse =
        ParseChannelCsv(ChannelCsvHeader(Chinese).join(u',') +
                            QStringLiteral("\n7,145,,无,,,,,,,,,\n8,145,,,,High,,,,,,,"),
                        Chinese);
    QVERIFY(!parse.ok);
    QCOMPARE(parse.error.line, 3);
    QCOMPARE(parse.error.column, 6);
    QCOMPARE(parse.error.columnName, QStringLiteral("发射功率"));

    const ChannelCsvParse good = ParseChannelCsv(
        ChannelCsvHeader(Chinese).join(u',') + QStringLiteral("\n7,145,,,,,,,,,,,"), Chinese);
    QVERIFY2(good.ok, qPrintable(good.error.text(English)));
    QCOMPARE(compact(RowTexts(good.rows[0], Chinese)),
             QStringLiteral("145.00000|145.00000|无|无|高|宽带|是|关|关|关|关|"));
}

void TestChannelCsv::bytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("errorLine"); // 0: accepted
    QTest::addColumn<int>("rows");
    const QByteArray header = englishHeader.toUtf8();
    QTest::newRow("UTF-8") << header + "\r\n1,145,,,,,,,,,,,\r\n" << 0 << 1;
    QTest::newRow("byte order mark skipped")
        << "\xEF\xBB\xBF" + header + "\r\n1,145,,,,,,,,,,," << 0 << 1;
    QTest::newRow("byte order mark only") << QByteArray("\xEF\xBB\xBF") << 1 << 0;
    QTest::newRow("Latin-1 byte on line 3")
        << header + "\r\n1,145,,,,,,,,,,,\r\n2,145,,,,,,,,,,,\xC4" << 3 << 0;
    QTest::newRow("cut sequence before a line end")
        << header + "\n1,145,,,,,,,,,,,\xE4\xBF\n2,145,,,,,,,,,,," << 2 << 0;
    QTest::newRow("bad byte after CR line ends") << header + "\r1,,,,,,,,,,,,\r\xFF" << 3 << 0;
    QTest::newRow("Chinese name refused, not mangled")
        << header + "\r\n1,145,,,,,,,,,,,\xE4\xBF\xA1" << 2 << 0;
}

void TestChannelCsv::bytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, errorLine);
    QFETCH(int, rows);
    const ChannelCsvParse parse = ParseChannelCsvBytes(bytes, English);
    if (errorLine == 0) {
        QVERIFY2(parse.ok, qPrintable(parse.error.text(English)));
    } else {
        QVERIFY(!parse.ok);
        QCOMPARE(parse.error.line, errorLine);
    }
    QCOMPARE(parse.rows.size(), rows);
}

void TestChannelCsv::readFile_data() {
    QTest::addColumn<QString>("name"); // "folder": a folder of that name
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<int>("status");
    QTest::newRow("empty") << "list.csv" << qsizetype(0) << int(CsvFile::Status::Ok);
    QTest::newRow("just the limit")
        << "list.csv" << qsizetype(MaxCsvFileSize) << int(CsvFile::Status::Ok);
    QTest::newRow("a byte more") << "list.csv" << qsizetype(MaxCsvFileSize + 1)
                                 << int(CsvFile::Status::TooLarge);
    QTest::newRow("missing") << "" << qsizetype(0) << int(CsvFile::Status::ReadError);
    QTest::newRow("folder") << "folder" << qsizetype(0) << int(CsvFile::Status::ReadError);
}

void TestChannelCsv::readFile() {
    QFETCH(QString, name);
    QFETCH(qsizetype, size);
    QFETCH(int, status);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes(size, ',');
    QString path = dir.filePath(QStringLiteral("missing.csv"));
    if (name == QLatin1String("folder")) {
        path = dir.filePath(name);
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (!name.isEmpty()) {
        path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), size);
    }
    const CsvFile read = ReadCsvFile(path);
    QCOMPARE(int(read.status), status);
    if (read.status == CsvFile::Status::Ok) {
        QCOMPARE(read.bytes, bytes);
        QVERIFY(read.systemReason.isEmpty());
        return;
    }
    QVERIFY(read.bytes.isEmpty());
    if (read.status == CsvFile::Status::TooLarge)
        QCOMPARE(read.errorText(Chinese), LoadText(TextId::CsvTooLarge, Chinese).arg(4));
    else
        QVERIFY(!read.errorText(English).isEmpty());
}

QTEST_GUILESS_MAIN(TestChannelCsv)
#include "tst_channelcsv.moc"
