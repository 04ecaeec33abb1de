#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"
#include "tests/randomchannels.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace kvm2;

Q_DECLARE_METATYPE(kvm2::ChannelTexts)

namespace {

QByteArray recordBytes(const RadioImage& image, int n) {
    return image.toByteArray().mid(ChannelAddress(n), ChannelRecordSize);
}

void setRecord(RadioImage& image, int n, const QByteArray& bytes) {
    for (int k = 0; k < ChannelRecordSize; ++k)
        image.set(ChannelAddress(n) + k, std::uint8_t(bytes.at(k)));
}

// Grid texts from a compact "Rx|Tx|Dec|Enc|Power|W/N|Scan|Beat|BCL|VOX|Option|Name" form.
ChannelTexts row(const QString& compact) {
    const QStringList parts = compact.split(QLatin1Char('|'));
    if (parts.size() != GridColumnCount - 1)
        qFatal("bad test row %s", qPrintable(compact));
    ChannelTexts t;
    for (int c = ColRx; c < GridColumnCount; ++c)
        t[c] = parts.at(c - 1);
    return t;
}

} // namespace

class TestChannelCodec : public QObject {
    Q_OBJECT
private slots:
    void channelAddress_data();
    void channelAddress();
    void encodeOntoErasedRecord_data();
    void encodeOntoErasedRecord();
    void tones_data();
    void tones();
    void decodeThenCommit_data();
    void decodeThenCommit();
    void decodeOddRecords_data();
    void decodeOddRecords();
    void randomRecordsDecodeIntoEditableTexts();
    void beatShiftTwoOverShiftOne();
    void emptyTxKeepsTheTxBytes();
    void chineseWords();
    void encodeTouchesOnlyItsRecord();
    void roundFrequency_data();
    void roundFrequency();
    void typedTones_data();
    void typedTones();
    void seededImagesEncodeAsBefore_data();
    void seededImagesEncodeAsBefore();
    void recordsSurviveTheirTexts();
};

void TestChannelCodec::channelAddress_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("address");
    QTest::newRow("1") << 1 << 0x000;
    QTest::newRow("18") << 18 << 0x0EE;
    QTest::newRow("19") << 19 << 0x200;
    QTest::newRow("126") << 126 << 0xCEE;
    QTest::newRow("127") << 127 << 0xE00;
    QTest::newRow("128") << 128 << 0xE0E;
}

void TestChannelCodec::channelAddress() {
    QFETCH(int, channel);
    QFETCH(int, address);
    QCOMPARE(ChannelAddress(channel), address);
    // A record never crosses a 256-byte boundary.
    QCOMPARE(address / 256, (address + ChannelRecordSize - 1) / 256);
}

void TestChannelCodec::encodeOntoErasedRecord_data() {
    QTest::addColumn<ChannelTexts>("texts");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ChannelTexts>("decoded");

    const ChannelTexts simplex =
        row("145.12500|145.12500|None|None|High|Wide|Yes|Off|Off|Off|Off|");
    QTest::newRow("new channel defaults")
        << simplex << QByteArray::fromHex("05abe5000ae00000fe6effffffff") << simplex;

    QTest::newRow("6.25 kHz, Tx below, every option set")
        << row("446.00625|441.00625|88.5|None|Low|Narrow|No|Beat Shift1|On|On|Compand|AB 1")
        << QByteArray::fromHex("116c010032a008004c492cca01fc")
        << row("446.00625|441.00625|88.5|67.0|Low|Narrow|No|Beat Shift1|On|On|Compand|AB 1");

    QTest::newRow("Tx above, mid power, scrambler, shift 2")
        << row("145.00000|145.60000|None|None|Mid|Wide|Yes|Beat Shift2|Off|Off|Scramble|RPT")
        << QByteArray::fromHex("05aae00006600000b56e71a7bffc")
        << row("145.00000|145.60000|None|None|Mid|Wide|Yes|Beat Shift2|Off|Off|Scramble|RPT");

    QTest::newRow("name on an empty channel")
        << row("|||||||||||A") << QByteArray::fromHex("ffffffffffffffffffff2ffffffc")
        << ChannelTexts();

    QTest::newRow("unknown words fall back")
        << row("145.12500|145.12500|88.6|bogus|?|?|?|?|?|?|?|")
        << QByteArray::fromHex("05abe5000ae00000fd6effffffff")
        << row("145.12500|145.12500|None|None|Mid|Wide|Yes|Off|Off|Off|Off|");
}

void TestChannelCodec::encodeOntoErasedRecord() {
    QFETCH(ChannelTexts, texts);
    QFETCH(QByteArray, bytes);
    QFETCH(ChannelTexts, decoded);
    RadioImage image;
    EncodeChannelTexts(image, 7, texts, English);
    QCOMPARE(recordBytes(image, 7).toHex(), bytes.toHex());
    ChannelTexts expected = decoded;
    expected[ColChannel] = QStringLiteral("7");
    QCOMPARE(DecodeChannelTexts(image, 7, English), expected);
}

void TestChannelCodec::tones_data() {
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("enc");
    QTest::addColumn<int>("toneType");
    QTest::addColumn<int>("decByte");
    QTest::addColumn<int>("encByte");
    QTest::addColumn<QString>("decBack");
    QTest::addColumn<QString>("encBack");
    QTest::newRow("none none") << "None"
                               << "None" << 6 << 0 << 0 << "None"
                               << "None";
    QTest::newRow("none ctcss") << "None"
                                << "254.1" << 0 << 0 << 49 << "None"
                                << "254.1";
    QTest::newRow("none dcs") << "None"
                              << "D017N" << 2 << 0 << 0 << "None"
                              << "D017N";
    QTest::newRow("ctcss none") << "88.5"
                                << "None" << 1 << 8 << 0 << "88.5"
                                << "67.0";
    QTest::newRow("dcs none") << "D023N"
                              << "None" << 4 << 1 << 0 << "D023N"
                              << "67.0";
    QTest::newRow("ctcss ctcss") << "67.0"
                                 << "100.0" << 1 << 0 << 12 << "67.0"
                                 << "100.0";
    QTest::newRow("dcs ctcss") << "D025N"
                               << "71.9" << 4 << 2 << 2 << "D025N"
                               << "71.9";
    QTest::newRow("ctcss dcs") << "67.0"
                               << "D017I" << 5 << 0 << 107 << "67.0"
                               << "D017I";
    QTest::newRow("dcs dcs") << "D023I"
                             << "D754N" << 3 << 108 << 106 << "D023I"
                             << "D754N";
    QTest::newRow("last inverted code") << "D754I"
                                        << "D754I" << 3 << 213 << 213 << "D754I"
                                        << "D754I";
    QTest::newRow("empty texts") << ""
                                 << "" << 6 << 0 << 0 << "None"
                                 << "None";
}

void TestChannelCodec::tones() {
    QFETCH(QString, dec);
    QFETCH(QString, enc);
    QFETCH(int, toneType);
    QFETCH(int, decByte);
    QFETCH(int, encByte);
    QFETCH(QString, decBack);
    QFETCH(QString, encBack);
    RadioImage image;
    ChannelTexts t = row("145.12500|145.12500|None|None|High|Wide|Yes|Off|Off|Off|Off|");
    t[ColDec] = dec;
    t[ColEnc] = enc;
    EncodeChannelTexts(image, 1, t, English);
    const QByteArray b = recordBytes(image, 1);
    QCOMPARE(int(std::uint8_t(b.at(9)) & 0x07), toneType);
    QCOMPARE(int(std::uint8_t(b.at(6))), decByte);
    QCOMPARE(int(std::uint8_t(b.at(7))), encByte);
    const ChannelTexts back = DecodeChannelTexts(image, 1, English);
    QCOMPARE(back[ColDec], decBack);
    QCOMPARE(back[ColEnc], encBack);
}

void TestChannelCodec::decodeThenCommit_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Odd but legal bits: step code 1, bit 4 set, shift direction 00 with stale offset
    // bytes, tone type 7 with tone bytes, option 0, power 3, a blank inside the name and
    // the two spare bits of byte 13 set.
    QTest::newRow("normalised bits") << QByteArray::fromHex("05abe512342505093f3f2ff33fff")
                                     << QByteArray::fromHex("05abe5000ae00000fe6e2ccffffc");
    QTest::newRow("ctcss pair clears bit 3") << QByteArray::fromHex("116c010032a008014c492cca01fc")
                                             << QByteArray::fromHex("116c010032a008014c412cca01fc");
    QTest::newRow("no name clears the name bytes")
        << QByteArray::fromHex("05abe5000ae00000fe6eff123456")
        << QByteArray::fromHex("05abe5000ae00000fe6effffffff");
    QTest::newRow("already normal comes back bit for bit")
        << QByteArray::fromHex("116c010032a008004c412cca01fc")
        << QByteArray::fromHex("116c010032a008004c412cca01fc");
    // The row of an empty channel shows nothing, so a stored name does not survive.
    QTest::newRow("empty record is erased whole")
        << QByteArray::fromHex("ff0102030405060708090a0b0c0d")
        << QByteArray::fromHex("ffffffffffffffffffffffffffff");
}

void TestChannelCodec::decodeThenCommit() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    RadioImage image;
    setRecord(image, 128, before);
    EncodeChannelTexts(image, 128, DecodeChannelTexts(image, 128, English), English);
    QCOMPARE(recordBytes(image, 128).toHex(), after.toHex());
}

void TestChannelCodec::decodeOddRecords_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("enc");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty whatever follows")
        << QByteArray::fromHex("ff00000000000000000000000000") << ""
        << ""
        << ""
        << ""
        << "";
    QTest::newRow("direction 00 reads simplex")
        << QByteArray::fromHex("05abe51234050000fe6effffffff") << "145.12500"
        << "145.12500"
        << "None"
        << "None"
        << "";
    QTest::newRow("tone type 7 ignores tone bytes")
        << QByteArray::fromHex("05abe5000ae00509fe6fffffffff") << "145.12500"
        << "145.12500"
        << "None"
        << "None"
        << "";
    QTest::newRow("ctcss byte past the table")
        << QByteArray::fromHex("05abe5000ae03c3cfe69ffffffff") << "145.12500"
        << "145.12500"
        << "None"
        << "None"
        << "";
    QTest::newRow("dcs byte past the table")
        << QByteArray::fromHex("05abe5000ae0d6d6fe6bffffffff") << "145.12500"
        << "145.12500"
        << "None"
        << "None"
        << "";
    QTest::newRow("huge Rx count")
        << QByteArray::fromHex("feffe5000ae00000fe6effffffff") << "6527.92500"
        << "6527.92500"
        << "None"
        << "None"
        << "";
    QTest::newRow("offset below zero")
        << QByteArray::fromHex("0001e0ffffbf0000fe6effffffff") << "0.10000"
        << "0.00000"
        << "None"
        << "None"
        << "";
    QTest::newRow("remainder past 100 kHz")
        << QByteArray::fromHex("05abff000ae00000fe6effffffff") << "145.25500"
        << "145.25500"
        << "None"
        << "None"
        << "";
    QTest::newRow("name codes without characters")
        << QByteArray::fromHex("05abe5000ae00000fe6ea6aaaaa8") << "145.12500"
        << "145.12500"
        << "None"
        << "None"
        << "";
}

void TestChannelCodec::decodeOddRecords() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(QString, dec);
    QFETCH(QString, enc);
    QFETCH(QString, name);
    RadioImage image;
    setRecord(image, 40, bytes);
    const ChannelTexts t = DecodeChannelTexts(image, 40, English);
    QCOMPARE(t[ColRx], rx);
    QCOMPARE(t[ColTx], tx);
    QCOMPARE(t[ColDec], dec);
    QCOMPARE(t[ColEnc], enc);
    QCOMPARE(t[ColName], name);
}

void TestChannelCodec::randomRecordsDecodeIntoEditableTexts() {
    // Records from a foreign file or radio: every text must be one the grid can hold, and
    // committing it must give a record that decodes to the same texts.
    QRandomGenerator random(20101222);
    const QStringList tones = ToneTable(English);
    for (int round = 0; round < 200; ++round) {
        RadioImage image;
        for (int a = 0; a < RadioImage::Size; ++a)
            image.set(a, std::uint8_t(random.bounded(256)));
        for (int n = 1; n <= ChannelCount; ++n) {
            const ChannelTexts t = DecodeChannelTexts(image, n, English);
            if (t[ColRx].isEmpty())
                continue;
            QVERIFY(tones.contains(t[ColDec]));
            QVERIFY(tones.contains(t[ColEnc]));
            QVERIFY(t[ColName].size() <= NameCharset::MaxLength);
            for (QChar c : t[ColName])
                QVERIFY(NameCharset::code(c) != NameCharset::NoCharacter);
            RadioImage copy = image;
            EncodeChannelTexts(copy, n, t, English);
            ChannelTexts again = DecodeChannelTexts(copy, n, English);
            // A decode tone without encode tone has no form; nor has a Tx offset off the
            // Rx raster, or a count beyond 16 bits.
            if (t[ColEnc] == tones.at(0) && t[ColDec] != tones.at(0))
                again[ColEnc] = t[ColEnc];
            const qint64 rx = FrequencyValue(t[ColRx]);
            const qint64 offset = std::abs(FrequencyValue(t[ColTx]) - rx);
            const qint64 step = rx % 500 ? 625 : 500;
            if (rx < 655360000 && offset < 655360000 && offset % step == 0 &&
                FrequencyValue(t[ColTx]) > 0)
                QCOMPARE(again, t);
        }
    }
}

void TestChannelCodec::beatShiftTwoOverShiftOne() {
    RadioImage image;
    ChannelTexts t = row("145.12500|145.12500|None|None|High|Wide|Yes|Beat Shift1|Off|Off|Off|");
    EncodeChannelTexts(image, 3, t, English);
    QCOMPARE(std::uint8_t(recordBytes(image, 3).at(8)) & 0x28, 0x08);
    t[ColBeatShift] = QStringLiteral("Beat Shift2");
    EncodeChannelTexts(image, 3, t, English);
    QCOMPARE(std::uint8_t(recordBytes(image, 3).at(8)) & 0x28, 0x20);
    QCOMPARE(DecodeChannelTexts(image, 3, English)[ColBeatShift], QStringLiteral("Beat Shift2"));
}

void TestChannelCodec::emptyTxKeepsTheTxBytes() {
    RadioImage image;
    EncodeChannelTexts(
        image, 5, row("446.00625|441.00625|None|None|High|Wide|Yes|Off|Off|Off|Off|"), English);
    EncodeChannelTexts(image, 5, row("446.00625||None||High|Wide|Yes|Off|Off|Off|Off|"), English);
    QCOMPARE(recordBytes(image, 5).mid(3, 3).toHex(), QByteArray("0032a0"));
    QCOMPARE(DecodeChannelTexts(image, 5, English)[ColTx], QStringLiteral("441.00625"));
}

void TestChannelCodec::chineseWords() {
    RadioImage image;
    const ChannelTexts zh =
        row(QString::fromUtf8("145.12500|145.12500|无|无|低|窄带|否|拍频偏移2|开|开|扰频|CH-1"));
    EncodeChannelTexts(image, 9, zh, Chinese);
    ChannelTexts expected = zh;
    expected[ColChannel] = QStringLiteral("9");
    QCOMPARE(DecodeChannelTexts(image, 9, Chinese), expected);
    const ChannelTexts en = DecodeChannelTexts(image, 9, English);
    QCOMPARE(en[ColPower], QStringLiteral("Low"));
    QCOMPARE(en[ColWide], QStringLiteral("Narrow"));
    QCOMPARE(en[ColBeatShift], QStringLiteral("Beat Shift2"));
    QCOMPARE(en[ColOption], QStringLiteral("Scramble"));
    QCOMPARE(en[ColDec], QStringLiteral("None"));
}

void TestChannelCodec::encodeTouchesOnlyItsRecord() {
    RadioImage image;
    InitImage(image);
    const RadioImage before = image;
    EncodeChannelTexts(image, 18,
                       row("145.12500|145.72500|D023N|88.5|High|Wide|Yes|Off|On|Off|Off|ABCDE"),
                       English);
    for (int a = 0; a < RadioImage::Size; ++a)
        if (a < ChannelAddress(18) || a >= ChannelAddress(18) + ChannelRecordSize)
            QCOMPARE(image.at(a), before.at(a));
}

void TestChannelCodec::roundFrequency_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("rowRx");
    QTest::addColumn<QString>("result");
    QTest::newRow("rx to 5 kHz") << "145.0031" << 1 << ""
                                 << "145.00500";
    QTest::newRow("rx to 6.25 kHz") << "145.0065" << 1 << ""
                                    << "145.00625";
    QTest::newRow("rx on raster") << "446.00625" << 1 << ""
                                  << "446.00625";
    QTest::newRow("rx tie goes to 5 kHz, half away from zero") << "145.0025" << 1 << ""
                                                               << "145.00500";
    QTest::newRow("tx follows 6.25 kHz rx") << "441.0031" << 2 << "446.00625"
                                            << "441.00000";
    QTest::newRow("tx follows 5 kHz rx") << "441.0031" << 2 << "446.00000"
                                         << "441.00500";
    QTest::newRow("tx half away from zero") << "145.0025" << 2 << "145.00000"
                                            << "145.00500";
    QTest::newRow("tx with empty rx uses 5 kHz") << "145.0065" << 2 << ""
                                                 << "145.00500";
    QTest::newRow("whole MHz") << "146" << 1 << ""
                               << "146.00000";
    QTest::newRow("other column unchanged") << "145.0031" << 3 << ""
                                            << "145.0031";
    QTest::newRow("name column unchanged") << "ab" << 12 << ""
                                           << "ab";
}

void TestChannelCodec::roundFrequency() {
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(QString, rowRx);
    QFETCH(QString, result);
    QCOMPARE(RoundFrequency(text, column, rowRx), result);
}

void TestChannelCodec::typedTones_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("inverted");
    using Kind = SquelchTone::Kind;
    QTest::newRow("none") << 0 << int(Kind::None) << 0 << false;
    QTest::newRow("67.0 Hz") << 1 << int(Kind::Ctcss) << 670 << false;
    QTest::newRow("88.5 Hz") << 9 << int(Kind::Ctcss) << 885 << false;
    QTest::newRow("254.1 Hz") << 50 << int(Kind::Ctcss) << 2541 << false;
    QTest::newRow("D017N") << 51 << int(Kind::Dcs) << 017 << false;
    QTest::newRow("D754N") << 157 << int(Kind::Dcs) << 0754 << false;
    QTest::newRow("D023I") << 159 << int(Kind::Dcs) << 023 << true;
    QTest::newRow("D754I") << 264 << int(Kind::Dcs) << 0754 << true;
}

void TestChannelCodec::typedTones() {
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(bool, inverted);
    const SquelchTone tone = ToneAt(index);
    QCOMPARE(int(tone.kind), kind);
    if (!tone.isNone())
        QCOMPARE(tone.value, value);
    QCOMPARE(tone.inverted, inverted);
    QCOMPARE(ToneIndex(tone), index);
    // The typed tone and the table text name the same entry.
    QCOMPARE(ToneIndex(ToneText(index, English), English), index);
}

// Digests of 1000 seeded images, made by the grid-text encoder this codec replaced: each row
// decoded and committed unchanged, and random rows typed over the image in English and in
// Chinese.
void TestChannelCodec::seededImagesEncodeAsBefore_data() {
    QTest::addColumn<int>("seed");
    QTest::addColumn<QByteArray>("committed");
    QTest::addColumn<QByteArray>("typedEnglish");
    QTest::addColumn<QByteArray>("typedChinese");
    QFile golden(QStringLiteral(KVM2_TEST_DATA_DIR "/channel-roundtrip.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    int count = 0;
    while (!golden.atEnd()) {
        const QList<QByteArray> f = golden.readLine().trimmed().split(' ');
        QCOMPARE(f.size(), 4);
        QTest::addRow("seed %s", f[0].constData()) << f[0].toInt() << f[1] << f[2] << f[3];
        ++count;
    }
    QCOMPARE(count, 1000);
}

void TestChannelCodec::seededImagesEncodeAsBefore() {
    QFETCH(int, seed);
    QFETCH(QByteArray, committed);
    QFETCH(QByteArray, typedEnglish);
    QFETCH(QByteArray, typedChinese);
    const RadioImage start = test::RandomImage(std::uint64_t(seed));

    RadioImage viaRecords = start;
    for (int n = 1; n <= ChannelCount; ++n)
        EncodeChannel(viaRecords, n, DecodeChannel(start, n));
    QCOMPARE(test::ImageDigest(viaRecords), committed);

    for (int language : {English, Chinese}) {
        RadioImage viaTexts = start;
        for (int n = 1; n <= ChannelCount; ++n)
            EncodeChannelTexts(viaTexts, n, DecodeChannelTexts(start, n, language), language);
        QCOMPARE(test::ImageDigest(viaTexts), committed);

        RadioImage typed = start;
        test::SeededRandom random(std::uint64_t(seed) * 7919);
        for (int n = 1; n <= ChannelCount; ++n)
            EncodeChannelTexts(typed, n, test::RandomTexts(random, n), language);
        QCOMPARE(test::ImageDigest(typed), language == English ? typedEnglish : typedChinese);
    }

    // Once the encoder has written a record twice (a lone decode tone gains 67.0 Hz the first
    // time, which the second clears byte 9 bit 3 for), it comes back bit for bit.
    RadioImage settled = viaRecords;
    for (int n = 1; n <= ChannelCount; ++n)
        EncodeChannel(settled, n, DecodeChannel(settled, n));
    RadioImage again = settled;
    for (int n = 1; n <= ChannelCount; ++n)
        EncodeChannel(again, n, DecodeChannel(settled, n));
    QCOMPARE(again.toByteArray().toHex(), settled.toByteArray().toHex());
}

void TestChannelCodec::recordsSurviveTheirTexts() {
    for (int seed = 1; seed <= 1000; ++seed) {
        RadioImage image = test::RandomImage(std::uint64_t(seed));
        for (int n = 1; n <= ChannelCount; ++n)
            EncodeChannel(image, n, DecodeChannel(image, n));
        for (int n = 1; n <= ChannelCount; ++n) {
            const ChannelRecord record = DecodeChannel(image, n);
            for (int language : {English, Chinese}) {
                const ChannelRecord back =
                    ChannelTextsToRecord(ChannelRecordToTexts(record, language), language);
                if (back != record)
                    QFAIL(qPrintable(QStringLiteral("seed %1, channel %2, language %3")
                                         .arg(seed)
                                         .arg(n)
                                         .arg(language)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestChannelCodec)
#include "tst_channelcodec.moc"
