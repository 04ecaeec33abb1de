#include "channels/channelclipboard.h"

#include "channels/channelmodel.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "storage/channelcsv.h"

#include <QMimeData>
#include <QtTest>

#include <memory>

using namespace kvm2;

namespace {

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

QStringList compactAll(const QList<ChannelTexts>& channels) {
    QStringList out;
    for (const ChannelTexts& t : channels)
        out << compact(t);
    return out;
}

const QString simplex =
    QStringLiteral("145.12500|145.12500|None|None|High|Wide|Yes|Off|Off|Off|Off|AB1");
const QString repeater =
    QStringLiteral("446.00625|441.00625|D023N|67.0|Low|Narrow|No|Beat Shift1|On|On|Compand|* +_-");
const QString simplexChinese =
    QStringLiteral("145.12500|145.12500|无|无|高|宽带|是|关|关|关|关|AB1");
const QString empty = QStringLiteral("|||||||||||");

std::unique_ptr<QMimeData> textOnly(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

} // namespace

class TestChannelClipboard : public QObject {
    Q_OBJECT
private slots:
    void spreadsheetText();
    void ownFormRoundTrip_data();
    void ownFormRoundTrip();
    void ownFormChecked();
    void pastedText_data();
    void pastedText();
    void refusedText_data();
    void refusedText();
    void nothingToPaste();
};

void TestChannelClipboard::spreadsheetText() {
    ChannelTableModel model;
    model.setTexts(2, row(simplex));
    const QString expected =
        QStringLiteral("2\t145.12500\t145.12500\tNone\tNone\tHigh\tWide\tYes\tOff\tOff\tOff\t"
                       "Off\tAB1\n"
                       "3\t\t\t\t\t\t\t\t\t\t\t\t\n");
    QCOMPARE(ChannelsToText(model, 2, 3), expected);
    std::unique_ptr<QMimeData> data(ChannelsToMimeData(model, 2, 3));
    QCOMPARE(data->text(), expected);
    QVERIFY(data->hasFormat(QLatin1String(ChannelMimeType)));
}

void TestChannelClipboard::ownFormRoundTrip_data() {
    QTest::addColumn<int>("pasteLanguage");
    QTest::addColumn<QStringList>("expected");
    // A channel whose Tx was cleared stays without Tx and Enc; an empty row stays empty.
    const QString withoutTx =
        QStringLiteral("438.50000||88.5||Mid|Wide|Yes|Beat Shift2|Off|On|Scramble|Z");
    QTest::newRow("same language")
        << int(English) << QStringList{simplex, repeater, withoutTx, empty};
    QTest::newRow("after a switch to Chinese")
        << int(Chinese)
        << QStringList{
               simplexChinese,
               QStringLiteral("446.00625|441.00625|D023N|67.0|低|窄带|否|拍频偏移1|开|开|压扩|* "
                              "+_-"),
               QStringLiteral("438.50000||88.5||中|宽带|是|拍频偏移2|关|开|扰频|Z"), empty};
}

void TestChannelClipboard::ownFormRoundTrip() {
    QFETCH(int, pasteLanguage);
    QFETCH(QStringList, expected);
    ChannelTableModel model;
    model.setTexts(5, row(simplex));
    model.setTexts(6, row(repeater));
    model.setTexts(
        7, row(QStringLiteral("438.50000||88.5||Mid|Wide|Yes|Beat Shift2|Off|On|Scramble|Z")));
    std::unique_ptr<QMimeData> data(ChannelsToMimeData(model, 5, 8));
    const ClipboardChannels read = ReadClipboardChannels(*data, pasteLanguage);
    QVERIFY(read.ok);
    QCOMPARE(compactAll(read.channels), expected);
}

// Another program may put anything under the program's format; it is checked like text and
// the text form is used when it does not pass.
void TestChannelClipboard::ownFormChecked() {
    QMimeData data;
    data.setData(QLatin1String(ChannelMimeType),
                 R"({"language":0,"channels":[["999","","","","","","","","","","",""]]})");
    QVERIFY(!ReadClipboardChannels(data, English).ok);
    data.setText(QStringLiteral("1\t145.125\t\t\t\t\t\t\t\t\t\t\tab1\n"));
    const ClipboardChannels read = ReadClipboardChannels(data, English);
    QVERIFY(read.ok);
    QCOMPARE(compactAll(read.channels), QStringList{simplex});
}

void TestChannelClipboard::pastedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected");
    const QString header = ChannelCsvHeader(English).join(u'\t');
    const QString line13 =
        QStringLiteral("9\t145.12500\t145.12500\tNone\tNone\tHigh\tWide\tYes\tOff\tOff\tOff\tOff\t"
                       "AB1");
    const QString line12 = line13.mid(2);
    QTest::newRow("numbered lines") << line13 + u'\n' << int(English) << QStringList{simplex};
    QTest::newRow("twelve texts, CRLF")
        << line12 + QStringLiteral("\r\n") + line12 + QStringLiteral("\r\n") << int(English)
        << QStringList{simplex, simplex};
    QTest::newRow("header skipped")
        << header + u'\n' + line13 << int(English) << QStringList{simplex};
    QTest::newRow("Chinese header without the channel column")
        << ChannelCsvHeader(Chinese).mid(1).join(u'\t') + u'\n' + line12 << int(English)
        << QStringList{simplex};
    QTest::newRow("English words into a Chinese grid")
        << line13 << int(Chinese) << QStringList{simplexChinese};
    QTest::newRow("blank lines and an empty channel")
        << QStringLiteral("\n") + QString(11, u'\t') + QStringLiteral("\n\n") + line12 + u'\n'
        << int(English) << QStringList{empty, simplex};
    QTest::newRow("spreadsheet values completed as an import")
        << QStringLiteral("145.1231\t\t\t\t\t\t\t\t\t\t\tab1") << int(English)
        << QStringList{simplex};
}

void TestChannelClipboard::pastedText() {
    QFETCH(QString, text);
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    const ClipboardChannels read = ReadClipboardChannels(*textOnly(text), language);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(compactAll(read.channels), expected);
}

void TestChannelClipboard::refusedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString good = QStringLiteral("145.125\t\t\t\t\t\t\t\t\t\t\t\n");
    QTest::newRow("plain words") << QStringLiteral("hello world\n")
                                 << QStringLiteral("line 1 has 1 fields, not 12 or 13");
    QTest::newRow("out of band, numbered line")
        << good + QStringLiteral("2\t600\t\t\t\t\t\t\t\t\t\t\t\n")
        << QStringLiteral("line 2, column 2 (Rx Freq): 600 MHz is outside 100-550 MHz");
    QTest::newRow("not a word, twelve texts")
        << QStringLiteral("\n") + good + QStringLiteral("145.125\t\t\t\tHuge\t\t\t\t\t\t\t\n")
        << QStringLiteral("line 3, column 5 (TX Power): \"Huge\" is not one of High, Mid, Low");
    QString tooMany;
    for (int i = 0; i <= ChannelCount; ++i)
        tooMany += good;
    QTest::newRow("more channels than the radio has")
        << tooMany << QStringLiteral("more than 128 channels");
}

void TestChannelClipboard::refusedText() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    const ClipboardChannels read = ReadClipboardChannels(*textOnly(text), English);
    QVERIFY(!read.ok);
    QCOMPARE(read.error, error);
}

void TestChannelClipboard::nothingToPaste() {
    for (const QString& text : {QString(), QStringLiteral("\n\r\n")}) {
        const ClipboardChannels read = ReadClipboardChannels(*textOnly(text), English);
        QVERIFY(!read.ok);
        QVERIFY(read.error.isEmpty());
    }
    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    const ClipboardChannels read = ReadClipboardChannels(image, English);
    QVERIFY(!read.ok && read.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestChannelClipboard)
#include "tst_channelclipboard.moc"
