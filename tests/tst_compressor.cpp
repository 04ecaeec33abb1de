/*
 * Exercises byte-removal compression against hand-worked byte strings and round trips. One pass
 * takes out the most frequent byte value and writes a 3-byte length of the code area, then the
 * removed value, its 3-byte count and the position codes, then the remaining bytes in their old
 * order. CompressData repeats such passes while they are accepted and appends the number kept as
 * one final byte; DecompressData reads that byte and undoes as many passes. These calls rewrite
 * their buffer in place, so the tests work on copies and compare with the untouched input, also
 * after a refusal.
 */
#include "core/radioimage.h"
#include "storage/compressor.h"
#include "storage/datafile.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace kvm2;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals
// merely separate header, codes and remaining bytes.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

QByteArray repeated(int count, int value) {
    return QByteArray(count, char(value));
}

// count consecutive byte values from first up, each once.
QByteArray ascending(int first, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(first + i));
    return bytes;
}

// The fixed seed yields the same bytes on every run, so a failure can be reproduced. The array
// starts uninitialized, which is why the loop has to write every element.
QByteArray randomBytes(int count, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// count times 0xAA, each followed by six other bytes, so every 0xAA needs a flag byte of its
// own and the pass output is 7 bytes longer than its input. The other bytes cycle through 12
// values, each occurring about count / 2 times.
QByteArray isolatedAA(int count) {
    QByteArray bytes;
    int filler = 0;
    for (int i = 0; i < count; ++i) {
        bytes.append(char(0xAA));
        for (int k = 0; k < 6; ++k)
            bytes.append(char(1 + filler++ % 12));
    }
    return bytes;
}

// Reads a 3-byte big-endian number, so 00 04 4C gives 1100. The quint8 casts matter where char is
// signed: a byte such as 0xAA would otherwise sign-extend and set all the upper bits. The caller
// must ensure that at + 2 lies inside the array.
int countField(const QByteArray& bytes, int at) {
    return (quint8(bytes.at(at)) << 16) | (quint8(bytes.at(at + 1)) << 8) |
           quint8(bytes.at(at + 2));
}

// 14 + 15 = 29 bytes, 17 of them 0xAA: two full groups of seven, then nine other bytes before the
// next 0xAA, then a mixed end.
QByteArray workedExampleInput() {
    return repeated(14, 0xAA) + hex("010203040506070809 AAAA0BAA0C0D");
}

// Takes a plain function pointer, to which lambdas without captures convert. With nullptr the
// plain form is built from a default-constructed image.
QByteArray plainFormOf(void (*prepare)(RadioImage&)) {
    RadioImage image;
    if (prepare)
        prepare(image);
    return BuildPlainForm(image);
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// _data, which supplies its rows. Renaming one half of a pair breaks the link, and QFETCH then
// finds no data.
class TestCompressor : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void passCodes_data();
    void passCodes();
    void tieGoesToHighestValue_data();
    void tieGoesToHighestValue();
    void acceptanceRule_data();
    void acceptanceRule();
    void compressDataFile_data();
    void compressDataFile();
    void roundTrip_data();
    void roundTrip();
    void passCountLimit();
    void decompressPass_data();
    void decompressPass();
    void decompressionSizeCap_data();
    void decompressionSizeCap();
    void decompressData_data();
    void decompressData();
};

void TestCompressor::workedExample() {
    const QByteArray input = workedExampleInput();
    QCOMPARE(input.size(), 29);
    // Code area 8 is 1 byte for 0xAA, 3 for the count and 4 codes; 0x11 is the 17 removed bytes.
    // 7F 7F stand for 14 of them, 82 for nine literals followed by one. 50 is binary 1010000, read
    // from the left: 0xAA, 0B, 0xAA. The count is then used up, so 0C 0D are copied as the tail.
    // In all 3 + 8 + 12 = 23 bytes.
    const QByteArray pass1 = hex("000008 AA 000011 7F7F8250 010203040506070809 0B0C0D");

    QByteArray buffer = input;
    QVERIFY(CompressPass(buffer));
    QCOMPARE(buffer, pass1);
    // Removing the four 0x00 bytes would give 27 bytes, more than 23 + 1.
    QVERIFY(!CompressPass(buffer));
    QCOMPARE(buffer, pass1);

    QByteArray file = input;
    QVERIFY(CompressData(file));
    // The refused second pass is not counted, so the final byte is 1.
    QCOMPARE(file, pass1 + '\x01');
    QCOMPARE(file.size(), 24);
    QVERIFY(DecompressData(file));
    QCOMPARE(file, input);
}

// A code with the top bit clear describes seven positions, bit 6 first, where a set bit means the
// removed value. Codes 0x80 to 0xFE mean (code - 0x80) + 7 literals followed by one removed value,
// so 0xFE covers 133 literals. 0xFF means 134 literals with no removed value after them, and the
// next code starts afresh. The ascending runs stay below 0xAA, so they never contain the removed
// value by accident.
void TestCompressor::passCodes_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("134 positions without b: 0xFF, then a new group")
        << ascending(0x00, 134) + repeated(14, 0xAA)
        << hex("000007 AA 00000E FF 7F7F") + ascending(0x00, 134);
    QTest::newRow("133 positions without b, then b: 0xFE")
        << ascending(0x00, 133) + repeated(15, 0xAA)
        << hex("000007 AA 00000F FE 7F7F") + ascending(0x00, 133);
    // 142 literals split into 134 for 0xFF and 8 for 0x81, which also accounts for the first 0xAA.
    // The other 14 fill two 7F bytes, making 15 = 0x0F.
    QTest::newRow("0xFF group followed by a run code")
        << ascending(0x00, 142) + repeated(15, 0xAA)
        << hex("000008 AA 00000F FF 81 7F7F") + ascending(0x00, 142);
    QTest::newRow("seven positions without b, then b: run code 0x80 only")
        << ascending(0x01, 7) + repeated(15, 0xAA)
        << hex("000007 AA 00000F 80 7F7F") + ascending(0x01, 7);
    QTest::newRow("ten positions without b, then b: the run counts the first seven too")
        << ascending(0x01, 10) + repeated(15, 0xAA)
        << hex("000007 AA 00000F 83 7F7F") + ascending(0x01, 10);
    QTest::newRow("b in the seventh position closes the group")
        << ascending(0x01, 6) + repeated(15, 0xAA)
        << hex("000007 AA 00000F 01 7F7F") + ascending(0x01, 6);
    // Each seven-byte block is 0xAA in every other position, binary 1010101 = 0x55, and holds four
    // of them: 3 * 4 = 12 = 0x0C.
    QTest::newRow("b and literals alternating inside groups")
        << hex("AA01AA02AA03AA AA01AA02AA03AA AA01AA02AA03AA")
        << hex("000007 AA 00000C 555555 010203 010203 010203");
    // The sixteenth 0xAA sits in the third position of the last group. No code follows it, so the
    // seven closing literals need none although they reach beyond that group.
    QTest::newRow("last b inside a group: final flag byte, then tail literals")
        << repeated(14, 0xAA) + hex("AA01AA") + ascending(0x02, 7)
        << hex("000007 AA 000010 7F7F50 01") + ascending(0x02, 7);
}

void TestCompressor::passCodes() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QByteArray buffer = input;
    QVERIFY(CompressPass(buffer));
    QCOMPARE(buffer, output);
    QVERIFY(DecompressPass(buffer));
    QCOMPARE(buffer, input);
}

void TestCompressor::tieGoesToHighestValue_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("count");

    // Counts of 1100 and more keep the pass whatever its size, so its choice stays visible.
    QTest::newRow("0x00 and 0xFF equally often")
        << repeated(1100, 0x00) + repeated(1100, 0xFF) << 0xFF << 1100;
    // 0x43 is higher but occurs once less, so only 0x41 and 0x42 tie and 0x42 wins.
    QTest::newRow("highest of the tied values, not of all values")
        << repeated(1200, 0x41) + repeated(1200, 0x42) + repeated(1199, 0x43) << 0x42 << 1200;
    QTest::newRow("one most frequent value beats higher runners-up")
        << repeated(1201, 0x01) + repeated(1200, 0xFE) + repeated(1200, 0xFF) << 0x01 << 1201;
}

void TestCompressor::tieGoesToHighestValue() {
    QFETCH(QByteArray, input);
    QFETCH(int, removed);
    QFETCH(int, count);
    QByteArray buffer = input;
    QVERIFY(CompressPass(buffer));
    QCOMPARE(quint8(buffer.at(3)), quint8(removed));
    QCOMPARE(countField(buffer, 4), count);
    // The size is the length field, the code area and every input byte that was not removed. This
    // checks the layout without spelling out thousands of code bytes.
    QCOMPARE(buffer.size(), 3 + countField(buffer, 0) + input.size() - count);
    QVERIFY(DecompressPass(buffer));
    QCOMPARE(buffer, input);
}

void TestCompressor::acceptanceRule_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("outputSize");

    // Seven equal bytes become 3 + 4 + 1 = 8. Six also need one flag byte and come to 8, which is
    // two more than the input and over the allowance.
    QTest::newRow("one byte longer than the input is kept") << repeated(7, 0xAA) << true << 8;
    QTest::newRow("two bytes longer is rejected") << repeated(6, 0xAA) << false << 0;
    QTest::newRow("longer, b 1099 times: rejected") << isolatedAA(1099) << false << 0;
    // The 1100 flag bytes exactly replace the 1100 removed bytes, so the 7 header bytes are the
    // whole growth. That exceeds the one-byte allowance, and only the count of 1100 gets the pass
    // accepted.
    QTest::newRow("longer, b 1100 times: kept") << isolatedAA(1100) << true << 7 * 1100 + 7;
}

void TestCompressor::acceptanceRule() {
    QFETCH(QByteArray, input);
    QFETCH(bool, kept);
    QFETCH(int, outputSize);
    QByteArray buffer = input;
    QCOMPARE(CompressPass(buffer), kept);
    if (!kept) {
        // A rejected pass has to leave the buffer as it was, because CompressData stores that
        // content when no further pass is kept.
        QCOMPARE(buffer, input);
        return;
    }
    QCOMPARE(buffer.size(), outputSize);
    QVERIFY(DecompressPass(buffer));
    QCOMPARE(buffer, input);
}

void TestCompressor::compressDataFile_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("empty input") << QByteArray() << hex("00");
    QTest::newRow("single byte") << hex("42") << hex("4200");
    // The first pass gives 8 bytes and is kept. A second would remove the four 0x00 bytes and need
    // 7 + 1 + 4 = 12 bytes, so it is refused and the count stays 1.
    QTest::newRow("a pass one byte longer is counted")
        << repeated(7, 0xAA) << hex("000005 AA 000007 7F 01");
    QTest::newRow("no pass kept: the input and 0x00")
        << repeated(6, 0xAA) << repeated(6, 0xAA) + hex("00");
}

void TestCompressor::compressDataFile() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, file);
    QByteArray buffer = input;
    QVERIFY(CompressData(buffer));
    QCOMPARE(buffer, file);
    QVERIFY(DecompressData(buffer));
    QCOMPARE(buffer, input);
}

void TestCompressor::roundTrip_data() {
    QTest::addColumn<QByteArray>("input");

    QTest::newRow("erased image plain form") << plainFormOf(nullptr);
    QTest::newRow("fresh image plain form")
        << plainFormOf([](RadioImage& image) { InitImage(image); });
    QTest::newRow("random image plain form") << plainFormOf([](RadioImage& image) {
        QRandomGenerator generator(7);
        for (int a = 0; a < RadioImage::Size; ++a)
            image.set(a, std::uint8_t(generator.bounded(256)));
    });
    QTest::newRow("worked example") << workedExampleInput();
    QTest::newRow("random 20000 bytes") << randomBytes(20000, 42);
    // Masking with 0x03 leaves four values, so each is frequent and passes are likely to be kept,
    // unlike with evenly spread random bytes.
    QTest::newRow("random values 0-3") << [] {
        QByteArray bytes = randomBytes(9000, 3);
        for (char& c : bytes)
            c = char(c & 0x03);
        return bytes;
    }();
    QTest::newRow("5000 equal bytes") << repeated(5000, 0x5A);
    QTest::newRow("1 MiB of zeros") << repeated(int(MaxDecompressedSize), 0x00);
    QTest::newRow("two values alternating") << hex("0F0E").repeated(1500);
    // All 256 values tie at 20, so 0xFF is chosen. The 255 literals before each one take two codes
    // (134 + 121), giving 7 + 40 + 5100 = 5147 bytes for 5120. The pass is refused, and this row
    // covers the stored form.
    QTest::newRow("ramp 0-255 twenty times") << ascending(0, 256).repeated(20);
    QTest::newRow("isolated b 1100 times") << isolatedAA(1100);
}

void TestCompressor::roundTrip() {
    QFETCH(QByteArray, input);
    QByteArray buffer = input;
    QVERIFY(CompressData(buffer));
    QVERIFY(DecompressData(buffer));
    QCOMPARE(buffer, input);
}

void TestCompressor::passCountLimit() {
    // 167 blocks of 1100 equal bytes take 256 kept passes: every block, and the flag bytes
    // that pile up, occur often enough to be removed whatever the size.
    QByteArray input;
    for (int value = 0; value < 167; ++value)
        input += repeated(1100, value);

    // Doing one of the 256 passes by hand leaves 255 for CompressData, the largest number its
    // single count byte can hold.
    QByteArray afterOnePass = input;
    QVERIFY(CompressPass(afterOnePass));
    QByteArray file = afterOnePass;
    QVERIFY(CompressData(file));
    QCOMPARE(quint8(file.back()), quint8(255));
    QVERIFY(DecompressData(file));
    QCOMPARE(file, afterOnePass);

    // From the original input all 256 passes would be needed, which the count byte cannot express.
    // CompressData then reports failure and must restore the input, not leave it partly
    // compressed.
    QByteArray buffer = input;
    QVERIFY(!CompressData(buffer));
    QCOMPARE(buffer, input);
}

void TestCompressor::decompressPass_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("output");

    // Valid passes first; the refused ones below each break one of them in a single point.
    QTest::newRow("flag bytes and tail literals")
        << hex("000006 AA 000008 7F40 010203040506") << true
        << repeated(8, 0xAA) + hex("010203040506");
    QTest::newRow("no b: literals only") << hex("000004 AA 000000 0102") << true << hex("0102");
    QTest::newRow("0xFF, then a run code") << hex("000006 AA 000001 FF80") + ascending(0, 141)
                                           << true << ascending(0, 141) + hex("AA");
    QTest::newRow("run code") << hex("000005 AA 000001 80 01020304050607") << true
                              << hex("01020304050607 AA");

    QTest::newRow("shorter than the head") << hex("000004 AA 0000") << false << QByteArray();
    QTest::newRow("code area shorter than b and n")
        << hex("000003 AA 000000 0102") << false << QByteArray();
    // After the length field 12 bytes follow, and 0x0D claims 13.
    QTest::newRow("code area one byte past the end")
        << hex("00000D AA 000008 7F40 010203040506") << false << QByteArray();
    QTest::newRow("code area far past the end")
        << hex("FFFFFF AA 000008 7F40 010203040506") << false << QByteArray();
    // 7F and 40 mark 7 + 1 = 8 removed bytes, so a count of 9 runs out of codes.
    QTest::newRow("more b than the codes hold")
        << hex("000006 AA 000009 7F40 010203040506") << false << QByteArray();
    QTest::newRow("n far larger than possible")
        << hex("000006 AA 00FFFF 7F40 010203040506") << false << QByteArray();
    // 7F alone satisfies a count of 7, leaving 40 unread. Codes and count must end together.
    QTest::newRow("code byte left unused")
        << hex("000006 AA 000007 7F40 010203040506") << false << QByteArray();
    // Seven literals are supplied, enough for the zero byte's seven positions, so the refusal can
    // come only from the zero code itself. A group without the removed value has to be written as
    // a run code.
    QTest::newRow("zero code byte")
        << hex("000006 AA 000007 007F 01020304050607") << false << QByteArray();
    QTest::newRow("run code literals past the end")
        << hex("000005 AA 000001 80 010203040506") << false << QByteArray();
    QTest::newRow("flag byte literals past the end")
        << hex("000005 AA 000001 01 0102030405") << false << QByteArray();
    // 0xFF needs 134 literals and 133 are present; the rows above are likewise one literal short,
    // 6 of 7 and 5 of 6.
    QTest::newRow("0xFF literals past the end")
        << hex("000006 AA 000001 FF40") + ascending(0, 133) << false << QByteArray();
}

void TestCompressor::decompressPass() {
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    QFETCH(QByteArray, output);
    QByteArray buffer = input;
    QCOMPARE(DecompressPass(buffer), ok);
    // Refused rows carry an empty output that is not compared. What counts for them is that the
    // buffer still equals the input.
    QCOMPARE(buffer, ok ? output : input);
}

void TestCompressor::decompressionSizeCap_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("ok");

    QTest::newRow("exactly the limit") << int(MaxDecompressedSize) << true;
    QTest::newRow("one byte over the limit") << int(MaxDecompressedSize) + 1 << false;
}

// The cap applies when decompressing: CompressPass accepts the oversized input, and its result is
// then refused.
void TestCompressor::decompressionSizeCap() {
    QFETCH(int, size);
    QFETCH(bool, ok);
    const QByteArray input = repeated(size, 'A');
    QByteArray pass = input;
    QVERIFY(CompressPass(pass));
    // Seven equal bytes share one flag byte, so the pass shrinks to about a seventh. This shows
    // that the cap is judged by the size the data would expand to, not by the size of the
    // compressed buffer.
    QVERIFY(pass.size() < size / 6);

    QByteArray buffer = pass;
    QCOMPARE(DecompressPass(buffer), ok);
    QCOMPARE(buffer, ok ? input : pass);

    QByteArray file = pass + '\x01';
    QCOMPARE(DecompressData(file), ok);
}

void TestCompressor::decompressData_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("output");

    const QByteArray pass1 = hex("000008 AA 000011 7F7F8250 010203040506070809 0B0C0D");
    QTest::newRow("one pass") << pass1 + hex("01") << true << workedExampleInput();
    QTest::newRow("no pass") << hex("0102 00") << true << hex("0102");
    QTest::newRow("only the pass count") << hex("00") << true << QByteArray();

    QTest::newRow("empty buffer") << QByteArray() << false << QByteArray();
    // Undoing the first pass succeeds and yields the worked example, whose leading AA AA AA is
    // then read as a code area length far beyond its 29 bytes. The failure comes after one
    // successful step, so the comparison proves that the whole buffer, count byte included, is
    // restored.
    QTest::newRow("pass count beyond the passes present")
        << pass1 + hex("02") << false << QByteArray();
    QTest::newRow("pass count 255 on one pass") << pass1 + hex("FF") << false << QByteArray();
    QTest::newRow("inconsistent pass")
        << hex("000006 AA 000009 7F40 010203040506 01") << false << QByteArray();
    QTest::newRow("plain form with a pass count")
        << plainFormOf(nullptr) + hex("01") << false << QByteArray();
}

void TestCompressor::decompressData() {
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    QFETCH(QByteArray, output);
    QByteArray buffer = input;
    QCOMPARE(DecompressData(buffer), ok);
    QCOMPARE(buffer, ok ? output : input);
}

// Supplies a main function with a QCoreApplication, so no display is needed. The moc include after
// it has to follow the class, since the generated code needs the full definition.
QTEST_GUILESS_MAIN(TestCompressor)
#include "tst_compressor.moc"
