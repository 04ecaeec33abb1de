#include "cloneexpect.h"
#include "clonerun.h"
#include "englishwords.h"
#include "faketransport.h"
#include "inprocessradio.h"
#include "simradio.h"

#include "comm/clonesession.h"
#include "comm/serialtransport.h"
#include "comm/writeverify.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

using namespace kvm2;
using namespace kvm2::test;

Q_DECLARE_METATYPE(kvm2::CloneDirection)
Q_DECLARE_METATYPE(kvm2::sim::Fault)

namespace {

ChannelTexts Row(const QString& compact) {
    const QStringList parts = compact.split(QLatin1Char('|'));
    ChannelTexts texts;
    for (int c = ColRx; c < GridColumnCount; ++c)
        texts[c] = parts.at(c - 1);
    return texts;
}

ChannelTexts Channel(const QString& rx, const QString& tx, const QString& name) {
    return Row(
        QStringLiteral("%1|%2|None|88.5|High|Wide|Yes|Off|Off|Off|Off|%3").arg(rx, tx, name));
}

// Random bytes between the records, and a few channels of a UHF radio, channel 128 among them.
RadioImage WriteSource(quint32 seed) {
    RadioImage image = RandomImage(seed);
    for (int n = 1; n <= ChannelCount; ++n)
        for (int k = 0; k < ChannelRecordSize; ++k)
            image.set(ChannelAddress(n) + k, RadioImage::Erased);
    EncodeChannelTexts(
        image, 1,
        Channel(QStringLiteral("446.00625"), QStringLiteral("446.00625"), QStringLiteral("PMR1")),
        English);
    EncodeChannelTexts(
        image, 19,
        Channel(QStringLiteral("439.20000"), QStringLiteral("431.60000"), QStringLiteral("RPT")),
        English);
    EncodeChannelTexts(
        image, 57,
        Channel(QStringLiteral("480.00000"), QStringLiteral("480.00000"), QStringLiteral("OUT")),
        English);
    EncodeChannelTexts(
        image, 100,
        Channel(QStringLiteral("465.00000"), QStringLiteral("475.00000"), QStringLiteral("TXOUT")),
        English);
    EncodeChannelTexts(
        image, 127,
        Channel(QStringLiteral("400.00000"), QStringLiteral("400.00000"), QStringLiteral("LOW")),
        English);
    EncodeChannelTexts(
        image, 128,
        Channel(QStringLiteral("470.95000"), QStringLiteral("462.55000"), QStringLiteral("LAST8")),
        English);
    return image;
}

// A radio that reports this band (100 kHz units) in its access-code answer.
sim::RadioSettings RadioAt(int lower, int upper) {
    sim::RadioSettings settings;
    settings.bandLower = std::uint16_t(lower);
    settings.bandUpper = std::uint16_t(upper);
    return settings;
}

// A read into the image, or a write of the source image.
void Prepare(CloneSession& session, CloneDirection direction, RadioImage& image,
             const RadioImage& source) {
    const GridFrequencies grid = ImageFrequencies(source);
    if (direction == CloneDirection::Read)
        session.prepareRead(image);
    else
        session.prepareWrite(BuildTransferCopy(source, grid.rx), grid);
}

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

} // namespace

class TestCloneSession : public QObject {
    Q_OBJECT
private slots:
    void init();

    // The protocol's frames and numbers.
    void frames_data();
    void frames();
    void writeFramesCarryTheTransferCopy();
    void finalSteps();
    void stepNames_data();
    void stepNames();
    void percent_data();
    void percent();
    void transferCopyOfAnImageWithoutChannels();
    void transferCopyOfAnImageWithChannels();
    void fitToBand_data();
    void fitToBand();
    void verifyDifferences_data();
    void verifyDifferences();
    void verifyDifferenceList_data();
    void verifyDifferenceList();

    // The session over a simulated radio in this process.
    void fullRead_data();
    void fullRead();
    void fullWrite_data();
    void fullWrite();
    void writeFitsTheRadiosBand();
    void accessCodeAnswer_data();
    void accessCodeAnswer();
    void faultThenRetry_data();
    void faultThenRetry();
    void cancelAtStep40KeepsChannels1To39();
    void failedWriteNeverCompletes();
    void readBackAfterAWrite_data();
    void readBackAfterAWrite();

    // What the user reads, in Chinese.
    void stepNamesInChinese_data();
    void stepNamesInChinese();
    void failuresInChinese_data();
    void failuresInChinese();
    void bandFitNotesInChinese();
    void portFailuresInChinese_data();
    void portFailuresInChinese();

    // Serial ports.
    void busyPort();
    void missingPort();
    void portWithoutPermission();
    void openFailureText_data();
    void openFailureText();

    // Paths no radio takes.
    void cancelBeforeAnyTransfer_data();
    void cancelBeforeAnyTransfer();
    void cancelSendsDoneOnTheReopenedPort();
    void extraBytesBeforeTheAnswer();
    void rejectedReadAnswerStoresNothing();
    void incompleteAnswer();
    void answersWhileFailedAreIgnored();
    void lostLink();
    void retryOnAPortThatWillNotOpen();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCloneSession::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestCloneSession::frames_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("replyLength");
    const auto read = CloneDirection::Read;
    const auto write = CloneDirection::Write;
    QTest::newRow("read: access code") << read << 0 << QByteArray("KAVOTU") << 18;
    QTest::newRow("read: channel 1") << read << 1 << Hex("520EA000") << 15;
    QTest::newRow("read: channel 2") << read << 2 << Hex("520EA00E") << 15;
    QTest::newRow("read: channel 18") << read << 18 << Hex("520EA0EE") << 15;
    QTest::newRow("read: channel 19") << read << 19 << Hex("520EA200") << 15;
    QTest::newRow("read: channel 126") << read << 126 << Hex("520EACEE") << 15;
    QTest::newRow("read: channel 127") << read << 127 << Hex("520EAE00") << 15;
    QTest::newRow("read: channel 128") << read << 128 << Hex("520EAE0E") << 15;
    QTest::newRow("read: settings row") << read << 129 << Hex("5210AE90") << 17;
    QTest::newRow("read: mirror and fixed rows") << read << 130 << Hex("5220AEB0") << 33;
    QTest::newRow("read: terminator") << read << 131 << QByteArray("DONE") << 0;
    QTest::newRow("write: access code") << write << 0 << QByteArray("KAVOTU") << 18;
    QTest::newRow("write: block 0") << write << 1 << Hex("5710A000") << 1;
    QTest::newRow("write: block 15") << write << 16 << Hex("5710A0F0") << 1;
    QTest::newRow("write: block 16") << write << 17 << Hex("5710A200") << 1;
    QTest::newRow("write: block 111") << write << 112 << Hex("5710ACF0") << 1;
    QTest::newRow("write: block 112") << write << 113 << Hex("5710AE00") << 1;
    QTest::newRow("write: end of channel 128") << write << 114 << Hex("570CAE10") << 1;
    QTest::newRow("write: settings row") << write << 115 << Hex("5710AE90") << 1;
    QTest::newRow("write: fixed bytes") << write << 116 << Hex("5703AED3090A1B") << 1;
    QTest::newRow("write: terminator") << write << 117 << QByteArray("DONE") << 0;
}

void TestCloneSession::frames() {
    QFETCH(CloneDirection, direction);
    QFETCH(int, step);
    QFETCH(QByteArray, frame);
    QFETCH(int, replyLength);
    const RadioImage copy = RandomImage(7);
    const QByteArray actual = CloneFrame(direction, step, copy);
    // Write frames carry data after their four header bytes; the fixed bytes are part of the row.
    QCOMPARE(actual.left(frame.size()).toHex(' '), frame.toHex(' '));
    QCOMPARE(ReplyLength(direction, step), replyLength);
}

void TestCloneSession::writeFramesCarryTheTransferCopy() {
    const RadioImage copy = RandomImage(8);
    const QByteArray bytes = copy.toByteArray();
    for (int step = 1; step <= 113; ++step) {
        const int block = step - 1;
        const int address = 512 * (block / 16) + 16 * (block % 16);
        const QByteArray frame = CloneFrame(CloneDirection::Write, step, copy);
        QCOMPARE(frame.size(), 20);
        QCOMPARE(frame.mid(4).toHex(), bytes.mid(address, 16).toHex());
    }
    QCOMPARE(CloneFrame(CloneDirection::Write, 114, copy).mid(4).toHex(),
             bytes.mid(0xE10, 12).toHex());
    QCOMPARE(CloneFrame(CloneDirection::Write, 115, copy).mid(4).toHex(),
             bytes.mid(0xE90, 16).toHex());
    // Not taken from the image.
    QCOMPARE(CloneFrame(CloneDirection::Write, 116, copy).size(), 7);
}

void TestCloneSession::finalSteps() {
    QCOMPARE(FinalStep(CloneDirection::Read), 131);
    QCOMPARE(FinalStep(CloneDirection::Write), 117);
    FakeTransport transport;
    CloneSession session(transport);
    RadioImage image;
    session.prepareRead(image);
    QCOMPARE(session.finalStep(), 131);
    QCOMPARE(session.progressMaximum(), 130);
    session.prepareWrite(image, GridFrequencies());
    QCOMPARE(session.finalStep(), 117);
    QCOMPARE(session.progressMaximum(), 116);
}

void TestCloneSession::stepNames_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("name");
    QTest::newRow("access code") << CloneDirection::Read << 0 << "the access code";
    QTest::newRow("read channel 57") << CloneDirection::Read << 57 << "the read of channel 57";
    QTest::newRow("read settings") << CloneDirection::Read << 129 << "the read of 0xE90-0xE9F";
    QTest::newRow("read mirror") << CloneDirection::Read << 130 << "the read of 0xEB0-0xECF";
    QTest::newRow("write block 17") << CloneDirection::Write << 18 << "the write of 0x210-0x21F";
    QTest::newRow("write tail") << CloneDirection::Write << 114
                                << "the write of the end of channel 128 (0xE10-0xE1B)";
    QTest::newRow("write fixed") << CloneDirection::Write << 116
                                 << "the write of the fixed bytes at 0xED3";
    QTest::newRow("terminator") << CloneDirection::Write << 117 << "the terminator DONE";
}

void TestCloneSession::stepNames() {
    QFETCH(CloneDirection, direction);
    QFETCH(int, step);
    QFETCH(QString, name);
    QCOMPARE(CloneStepName(direction, step).text(English), name);
}

void TestCloneSession::percent_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0 << 130 << "0%";
    QTest::newRow("first read step") << 1 << 130 << "1%";
    QTest::newRow("half of a read") << 65 << 130 << "50%";
    QTest::newRow("a third rounds down") << 43 << 130 << "33%";
    QTest::newRow("two thirds round up") << 87 << 130 << "67%";
    QTest::newRow("end of a read") << 130 << 130 << "100%";
    QTest::newRow("half of a write") << 58 << 116 << "50%";
    QTest::newRow("a half rounds up") << 1 << 8 << "13%";
    QTest::newRow("end of a write") << 116 << 116 << "100%";
}

void TestCloneSession::percent() {
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(QString, text);
    QCOMPARE(FormatPercent(value, maximum), text);
}

void TestCloneSession::transferCopyOfAnImageWithoutChannels() {
    RadioImage image;
    InitImage(image);
    image.set(0xE91, 0x53);
    const RadioImage before = image;
    std::array<QString, ChannelCount> rx;
    const RadioImage copy = BuildTransferCopy(image, rx);
    QCOMPARE(copy.at(0xE91), std::uint8_t(0x00));
    RadioImage rest = copy;
    rest.set(0xE91, 0x53);
    QVERIFY2(FirstDifference(rest, before).isEmpty(), qPrintable(FirstDifference(rest, before)));
    QCOMPARE(image.at(0xE91), std::uint8_t(0x53));
}

void TestCloneSession::transferCopyOfAnImageWithChannels() {
    RadioImage image = RandomImage(11);
    std::array<QString, ChannelCount> rx;
    rx[127] = QStringLiteral("145.50000");
    const RadioImage copy = BuildTransferCopy(image, rx);
    QVERIFY2(FirstDifference(copy, image).isEmpty(), qPrintable(FirstDifference(copy, image)));
}

void TestCloneSession::fitToBand_data() {
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<QString>("outcome"); // kept, erased or "tx on rx"
    QTest::newRow("inside a VHF band") << "145.00000"
                                       << "145.60000" << 1360 << 1740 << "kept";
    QTest::newRow("174.9 under 174.0: same MHz") << "174.90000"
                                                 << "174.90000" << 1360 << 1740 << "kept";
    QTest::newRow("174.5 under 174.0") << "174.50000"
                                       << "174.50000" << 1360 << 1740 << "kept";
    QTest::newRow("175.0 above 174.0") << "175.00000"
                                       << "175.00000" << 1360 << 1740 << "erased";
    QTest::newRow("135.9 below 136.0") << "135.90000"
                                       << "135.90000" << 1360 << 1740 << "erased";
    QTest::newRow("136.0 at 136.0") << "136.00000"
                                    << "136.00000" << 1360 << 1740 << "kept";
    QTest::newRow("136.x below 136.5: only whole MHz count")
        << "136.40000"
        << "136.40000" << 1365 << 1740 << "erased";
    QTest::newRow("174.x under 174.5") << "174.90000"
                                       << "174.90000" << 1360 << 1745 << "kept";
    QTest::newRow("empty channel") << ""
                                   << "" << 1360 << 1740 << "erased";
    QTest::newRow("empty channel, band from 0") << ""
                                                << "" << 0 << 1740 << "kept";
    QTest::newRow("tx above the band") << "173.00000"
                                       << "178.00000" << 1360 << 1740 << "tx on rx";
    QTest::newRow("tx below the band") << "136.50000"
                                       << "130.00000" << 1360 << 1740 << "tx on rx";
    QTest::newRow("tx 174.9 under 174.0") << "170.00000"
                                          << "174.90000" << 1360 << 1740 << "kept";
    QTest::newRow("tx empty") << "440.00000"
                              << "" << 4000 << 4700 << "tx on rx";
    QTest::newRow("UHF top") << "470.99375"
                             << "470.99375" << 4000 << 4700 << "kept";
    QTest::newRow("UHF above") << "471.00000"
                               << "471.00000" << 4000 << 4700 << "erased";
    QTest::newRow("VHF channel in a UHF radio") << "145.00000"
                                                << "145.00000" << 4000 << 4700 << "erased";
}

void TestCloneSession::fitToBand() {
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(QString, outcome);
    // Channel 57 is the one under test; channel 1 always lies inside the band.
    const RadioImage image = RandomImage(12);
    GridFrequencies grid;
    const QString inside = QString::number((lower + upper) / 20) + QStringLiteral(".00000");
    for (int n = 1; n <= ChannelCount; ++n)
        grid.rx[n - 1] = grid.tx[n - 1] = inside;
    grid.rx[56] = rx;
    grid.tx[56] = tx;
    RadioImage copy = image;
    copy.set(ChannelAddress(57) + 5, 0x25);
    RadioImage expected = copy;
    const int at = ChannelAddress(57);
    if (outcome == QLatin1String("erased")) {
        for (int k = 0; k < ChannelRecordSize; ++k)
            expected.set(at + k, 0xFF);
    } else if (outcome == QLatin1String("tx on rx")) {
        expected.set(at + 3, 0x00);
        expected.set(at + 4, 0x00);
        expected.set(at + 5, 0xE5);
    }
    FitTransferCopyToBand(copy, grid, lower, upper);
    QVERIFY2(FirstDifference(copy, expected).isEmpty(),
             qPrintable(FirstDifference(copy, expected)));
}

void TestCloneSession::verifyDifferences_data() {
    QTest::addColumn<QList<int>>("changed"); // image addresses whose byte the read brings back
                                             // changed
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<bool>("settings");
    QTest::newRow("the same") << QList<int>{} << QList<int>{} << false;
    QTest::newRow("first byte of channel 1") << QList{0x000} << QList{1} << false;
    QTest::newRow("last byte of channel 18") << QList{0x0FB} << QList{18} << false;
    QTest::newRow("two bytes of one channel") << QList{0x038, 0x045} << QList{5} << false;
    QTest::newRow("channels 5 and 9") << QList{0x045, 0x070} << QList{5, 9} << false;
    QTest::newRow("channel 128 in row 0xE1") << QList{0xE1B} << QList{128} << false;
    QTest::newRow("settings row") << QList{0xE9F} << QList<int>{} << true;
    QTest::newRow("channel and settings") << QList{0xE00, 0xE90} << QList{127} << true;
    // Bytes between the records, rows 0xEB and 0xEC and the fixed bytes: no write compares them.
    QTest::newRow("after channel 18") << QList{0x0FC, 0x0FF} << QList<int>{} << false;
    QTest::newRow("rows 0xEB and 0xEC") << QList{0xEB0, 0xECF} << QList<int>{} << false;
    QTest::newRow("fixed bytes") << QList{0xED3} << QList<int>{} << false;
    QTest::newRow("row 0xEA") << QList{0xEA0} << QList<int>{} << false;
}

void TestCloneSession::verifyDifferences() {
    QFETCH(QList<int>, changed);
    QFETCH(QList<int>, channels);
    QFETCH(bool, settings);
    const RadioImage sent = RandomImage(71);
    RadioImage readBack = sent;
    for (const int address : changed)
        readBack.set(address, readBack.at(address) ^ 0x80);
    const VerifyResult result = VerifyDifferences(sent, readBack);
    QCOMPARE(result.channels, channels);
    QCOMPARE(result.settingsDiffer, settings);
    QCOMPARE(result.verified(), channels.isEmpty() && !settings);
}

void TestCloneSession::verifyDifferenceList_data() {
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("verified") << QList<int>{} << false << int(English) << QString();
    QTest::newRow("one channel") << QList{5} << false << int(English) << "channel 5";
    QTest::newRow("two channels") << QList{5, 9} << false << int(English) << "channels 5, 9";
    QTest::newRow("settings only") << QList<int>{} << true << int(English) << "optional features";
    QTest::newRow("channels and settings")
        << QList{5, 9} << true << int(English) << "channels 5, 9; optional features";
    QTest::newRow("Chinese") << QList{5, 9} << true << int(Chinese)
                             << LoadText(TextId::DifferingChannels, Chinese).arg("5, 9") + "; " +
                                    LoadText(TextId::DifferingSettings, Chinese);
}

void TestCloneSession::verifyDifferenceList() {
    QFETCH(QList<int>, channels);
    QFETCH(bool, settings);
    QFETCH(int, language);
    QFETCH(QString, text);
    VerifyResult result;
    result.channels = channels;
    result.settingsDiffer = settings;
    QCOMPARE(VerifyDifferenceList(result).text(language), text);
}

void TestCloneSession::fullRead_data() {
    QTest::addColumn<bool>("echo");
    QTest::newRow("plain cable") << false;
    QTest::newRow("echoing cable") << true;
}

void TestCloneSession::fullRead() {
    QFETCH(bool, echo);
    const RadioImage memory = RandomImage(21);
    InProcessRadio radio(memory, RadioAt(4000, 4700), echo);
    const RadioImage before = RandomImage(22);
    RadioImage image = before;
    CloneSession session(radio);
    session.prepareRead(image);
    const Run run = RunSession(session, QStringLiteral("radio"), Cancel);
    QVERIFY(run.started);
    QVERIFY2(run.failedSteps.isEmpty(), qPrintable(run.reasons.join(QLatin1Char('\n'))));
    QCOMPARE(run.completed, 1);
    QCOMPARE(run.cancelled, 0);
    QVERIFY(session.terminatorSent());
    QCOMPARE(session.cableEchoes(), echo);
    QVERIFY(!radio.isOpen());
    const RadioImage expected = ExpectedRead(before, memory);
    QVERIFY2(FirstDifference(image, expected).isEmpty(),
             qPrintable(FirstDifference(image, expected)));
    // 0 at the start, one step for each data answer; the access-code answer moves nothing.
    QList<int> steps;
    for (int value = 0; value <= 130; ++value)
        steps.append(value);
    QCOMPARE(run.progress, steps);
    QVERIFY(std::all_of(run.progressMaxima.cbegin(), run.progressMaxima.cend(),
                        [](int maximum) { return maximum == 130; }));
}

void TestCloneSession::fullWrite_data() {
    QTest::addColumn<bool>("echo");
    QTest::newRow("plain cable") << false;
    QTest::newRow("echoing cable") << true;
}

void TestCloneSession::fullWrite() {
    QFETCH(bool, echo);
    const RadioImage memory = RandomImage(31);
    const RadioImage source = WriteSource(32);
    InProcessRadio radio(memory, RadioAt(4000, 4700), echo);
    const GridFrequencies grid = ImageFrequencies(source);
    const RadioImage copy = BuildTransferCopy(source, grid.rx);
    CloneSession session(radio);
    session.prepareWrite(copy, grid);
    const Run run = RunSession(session, QStringLiteral("radio"), Cancel);
    QVERIFY2(run.failedSteps.isEmpty(), qPrintable(run.reasons.join(QLatin1Char('\n'))));
    QCOMPARE(run.completed, 1);
    QCOMPARE(session.radioBandLower(), 4000);
    QCOMPARE(session.radioBandUpper(), 4700);
    QList<int> steps;
    for (int value = 0; value <= 116; ++value)
        steps.append(value);
    QCOMPARE(run.progress, steps);

    const RadioImage& written = radio.memory();
    RadioImage fitted = copy;
    FitTransferCopyToBand(fitted, grid, 4000, 4700);
    const RadioImage expected = ExpectedWrite(memory, fitted);
    QVERIFY2(FirstDifference(written, expected).isEmpty(),
             qPrintable(FirstDifference(written, expected)));
    // Channel 128 arrives whole, its last 12 bytes included.
    for (int k = 0; k < ChannelRecordSize; ++k)
        QCOMPARE(written.at(0xE0E + k), source.at(0xE0E + k));
    QCOMPARE(DecodeChannelTexts(written, 128, English)[ColName], QStringLiteral("LAST8"));
    // Outside the 400-470 MHz band: erased; transmitting outside: on its receive frequency.
    QVERIFY(DecodeChannel(written, 57).empty);
    QCOMPARE(DecodeChannelTexts(written, 100, English)[ColTx], QStringLiteral("465.00000"));
    QCOMPARE(DecodeChannelTexts(written, 19, English)[ColTx], QStringLiteral("431.60000"));
    QCOMPARE(session.bandFit().sentEmpty, QList<int>{57});
    QCOMPARE(session.bandFit().transmitOnReceive, QList<int>{100});
}

void TestCloneSession::writeFitsTheRadiosBand() {
    RadioImage source;
    InitImage(source);
    EncodeChannelTexts(
        source, 1,
        Channel(QStringLiteral("174.90000"), QStringLiteral("174.90000"), QStringLiteral("TOP")),
        English);
    EncodeChannelTexts(
        source, 2,
        Channel(QStringLiteral("175.00000"), QStringLiteral("175.00000"), QStringLiteral("ABOVE")),
        English);
    EncodeChannelTexts(
        source, 3,
        Channel(QStringLiteral("135.90000"), QStringLiteral("135.90000"), QStringLiteral("BELOW")),
        English);
    EncodeChannelTexts(
        source, 4,
        Channel(QStringLiteral("146.00000"), QStringLiteral("180.00000"), QStringLiteral("TXOUT")),
        English);
    RadioImage memory;
    InitImage(memory);
    InProcessRadio radio(memory, RadioAt(1360, 1740));
    const GridFrequencies grid = ImageFrequencies(source);
    CloneSession session(radio);
    session.prepareWrite(BuildTransferCopy(source, grid.rx), grid);
    const Run run = RunSession(session, QStringLiteral("radio"), Cancel);
    QCOMPARE(run.completed, 1);
    const RadioImage& written = radio.memory();
    QCOMPARE(DecodeChannelTexts(written, 1, English)[ColRx], QStringLiteral("174.90000"));
    for (int k = 0; k < ChannelRecordSize; ++k) {
        QCOMPARE(written.at(ChannelAddress(2) + k), std::uint8_t(0xFF));
        QCOMPARE(written.at(ChannelAddress(3) + k), std::uint8_t(0xFF));
    }
    QCOMPARE(written.at(ChannelAddress(4) + 3), std::uint8_t(0x00));
    QCOMPARE(written.at(ChannelAddress(4) + 4), std::uint8_t(0x00));
    QCOMPARE(written.at(ChannelAddress(4) + 5) & 0xC0, 0xC0);
    QCOMPARE(written.at(ChannelAddress(4) + 5) & 0x3F, source.at(ChannelAddress(4) + 5) & 0x3F);
    // Empty channels are sent empty too, but only programmed ones are named.
    QCOMPARE(session.bandFit().sentEmpty, (QList<int>{2, 3}));
    QCOMPARE(session.bandFit().transmitOnReceive, QList<int>{4});
    QCOMPARE(BandFitMessages(session.bandFit(), English),
             (QStringList{QStringLiteral("2 channels lie outside the radio's band 136.0-174.0 MHz "
                                         "and were sent empty: 2, 3"),
                          QStringLiteral("1 channel transmits outside the radio's band "
                                         "136.0-174.0 MHz and was sent to transmit on its "
                                         "receive frequency: 4")}));
    QCOMPARE(BandFitMessages(session.bandFit(), Chinese).size(), 2);
    QVERIFY(BandFitMessages(BandFit(), English).isEmpty());
}

void TestCloneSession::accessCodeAnswer_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<QString>("reason"); // empty: the transfer completes
    const auto read = CloneDirection::Read;
    const auto write = CloneDirection::Write;
    const QString band = QStringLiteral("the answer to the access code gives no band a radio can "
                                        "have (%1 MHz)");
    // A read does not use the limits, so any answer lets it go on.
    QTest::newRow("read, wrong ACK") << read << "wrong-ack" << 4000 << 4700 << "";
    QTest::newRow("read, garbage") << read << "garbage" << 4000 << 4700 << "";
    QTest::newRow("read, limits of no radio") << read << "" << 0 << 65535 << "";
    QTest::newRow("write, garbage")
        << write << "garbage" << 4000 << 4700 << band.section(QLatin1Char('%'), 0, 0);
    QTest::newRow("write, short answer") << write << "short" << 4000 << 4700
                                         << "incomplete answer to the access code (9 of 18 bytes)";
    QTest::newRow("write, lower limit below 100 MHz")
        << write << "" << 999 << 1740 << band.arg(QStringLiteral("99.9-174.0"));
    QTest::newRow("write, upper limit above 550 MHz")
        << write << "" << 4000 << 5501 << band.arg(QStringLiteral("400.0-550.1"));
    QTest::newRow("write, lower above upper")
        << write << "" << 4700 << 4000 << band.arg(QStringLiteral("470.0-400.0"));
    QTest::newRow("write, lower equal to upper")
        << write << "" << 4400 << 4400 << band.arg(QStringLiteral("440.0-440.0"));
    QTest::newRow("write, 100.0-550.0 MHz") << write << "" << 1000 << 5500 << "";
}

void TestCloneSession::accessCodeAnswer() {
    QFETCH(CloneDirection, direction);
    QFETCH(QString, fault);
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(QString, reason);
    sim::RadioSettings settings = RadioAt(lower, upper);
    settings.faultFrame = 0;
    if (fault == QLatin1String("wrong-ack"))
        settings.fault = sim::Fault::WrongAck;
    else if (fault == QLatin1String("garbage"))
        settings.fault = sim::Fault::Garbage;
    else if (fault == QLatin1String("short"))
        settings.fault = sim::Fault::ShortAnswer;
    const RadioImage memory = RandomImage(41);
    InProcessRadio radio(memory, settings);
    RadioImage image;
    const RadioImage source = WriteSource(42);
    CloneSession session(radio);
    Prepare(session, direction, image, source);
    const Run run = RunSession(session, QStringLiteral("radio"), Cancel);
    if (reason.isEmpty()) {
        QVERIFY2(run.failedSteps.isEmpty(), qPrintable(run.reasons.join(QLatin1Char('\n'))));
        QCOMPARE(run.completed, 1);
        return;
    }
    QCOMPARE(run.failedSteps, QList<int>{0});
    QVERIFY2(run.reasons.value(0).startsWith(reason), qPrintable(run.reasons.value(0)));
    QCOMPARE(run.completed, 0);
    QCOMPARE(run.cancelled, 1);
    QVERIFY(!session.dataSent());
    // Nothing reached the radio: no channel was fitted to a band it does not have.
    QVERIFY2(FirstDifference(radio.memory(), memory).isEmpty(),
             qPrintable(FirstDifference(radio.memory(), memory)));
}

void TestCloneSession::faultThenRetry_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::addColumn<sim::Fault>("fault");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("reason");
    const auto read = CloneDirection::Read;
    const auto write = CloneDirection::Write;
    QTest::newRow("read, no answer")
        << read << sim::Fault::NoAnswer << 57 << "no answer to the read of channel 57";
    QTest::newRow("read, wrong ACK") << read << sim::Fault::WrongAck << 1
                                     << "no acknowledgement in the answer to the read of channel 1";
    QTest::newRow("read, garbage") << read << sim::Fault::Garbage << 130
                                   << "no acknowledgement in the answer to the read of 0xEB0-0xECF";
    QTest::newRow("read, short answer")
        << read << sim::Fault::ShortAnswer << 129
        << "incomplete answer to the read of 0xE90-0xE9F (8 of 17 bytes)";
    QTest::newRow("read, hang-up")
        << read << sim::Fault::HangUp << 20 << "lost connection during the read of channel 20";
    QTest::newRow("write, no answer")
        << write << sim::Fault::NoAnswer << 1 << "no answer to the write of 0x000-0x00F";
    QTest::newRow("write, wrong ACK")
        << write << sim::Fault::WrongAck << 114
        << "no acknowledgement in the answer to the write of the end of channel 128";
    QTest::newRow("write, garbage")
        << write << sim::Fault::Garbage << 116
        << "no acknowledgement in the answer to the write of the fixed bytes";
    QTest::newRow("write, hang-up")
        << write << sim::Fault::HangUp << 60 << "lost connection during the write of 0x6B0-0x6BF";
}

void TestCloneSession::faultThenRetry() {
    QFETCH(CloneDirection, direction);
    QFETCH(sim::Fault, fault);
    QFETCH(int, frame);
    QFETCH(QString, reason);
    const RadioImage memory = RandomImage(51);
    sim::RadioSettings settings = RadioAt(4000, 4700);
    settings.fault = fault;
    settings.faultFrame = frame;
    settings.faultOnce = true;
    InProcessRadio radio(memory, settings);
    const RadioImage before = RandomImage(52);
    RadioImage image = before;
    const RadioImage source = WriteSource(53);
    CloneSession session(radio);
    Prepare(session, direction, image, source);

    bool dataSentAtFailure = false;
    const Run run = RunSession(session, QStringLiteral("radio"), [&](CloneSession& s, int) {
        dataSentAtFailure = s.dataSent();
        QVERIFY(s.receiveBlocked());
        s.retry();
    });
    QCOMPARE(run.failedSteps, QList<int>{frame});
    QVERIFY2(run.reasons.value(0).startsWith(reason), qPrintable(run.reasons.value(0)));
    QCOMPARE(run.completed, 1);
    QCOMPARE(run.cancelled, 0);
    // The retry starts over on the port opened again: the progress goes back to 0.
    QCOMPARE(run.progress.count(0), 2);
    QCOMPARE(radio.opened.size(), 2);
    // Every write fault here comes after a data frame; a read never sends data.
    const bool write = direction == CloneDirection::Write;
    QCOMPARE(dataSentAtFailure, write);
    QCOMPARE(session.dataSent(), write);
    if (direction == CloneDirection::Read) {
        const RadioImage expected = ExpectedRead(before, memory);
        QVERIFY2(FirstDifference(image, expected).isEmpty(),
                 qPrintable(FirstDifference(image, expected)));
    } else {
        const RadioImage expected = ExpectedWrite(memory, session.transferCopy());
        QVERIFY2(FirstDifference(radio.memory(), expected).isEmpty(),
                 qPrintable(FirstDifference(radio.memory(), expected)));
    }
}

void TestCloneSession::cancelAtStep40KeepsChannels1To39() {
    const RadioImage memory = RandomImage(61);
    sim::RadioSettings settings = RadioAt(4000, 4700);
    settings.fault = sim::Fault::NoAnswer;
    settings.faultFrame = 40;
    InProcessRadio radio(memory, settings);
    const RadioImage before = RandomImage(62);
    RadioImage image = before;
    CloneSession session(radio);
    session.prepareRead(image);
    const Run run = RunSession(session, QStringLiteral("radio"), Cancel);
    QCOMPARE(run.failedSteps, QList<int>{40});
    QCOMPARE(run.cancelled, 1);
    QCOMPARE(run.completed, 0);
    QVERIFY(!radio.isOpen());
    for (int n = 1; n <= ChannelCount; ++n) {
        const RadioImage& expected = n < 40 ? memory : before;
        for (int k = 0; k < ChannelRecordSize; ++k)
            QCOMPARE(image.at(ChannelAddress(n) + k), expected.at(ChannelAddress(n) + k));
    }
    for (int a = 0xE90; a <= 0xECF; ++a)
        QCOMPARE(image.at(a), before.at(a));
}

void TestCloneSession::failedWriteNeverCompletes() {
    sim::RadioSettings settings = RadioAt(4000, 4700);
    settings.fault = sim::Fault::WrongAck;
    settings.faultFrame = 50;
    RadioImage memory;
    InitImage(memory);
    InProcessRadio radio(memory, settings);
    const RadioImage source = WriteSource(71);
    const GridFrequencies grid = ImageFrequencies(source);
    CloneSession session(radio);
    session.prepareWrite(BuildTransferCopy(source, grid.rx), grid);
    int failures = 0;
    const Run run = RunSession(session, QStringLiteral("radio"), [&failures](CloneSession& s, int) {
        if (++failures < 3)
            s.retry();
        else
            s.cancel();
    });
    QCOMPARE(run.failedSteps, (QList<int>{50, 50, 50}));
    QCOMPARE(run.completed, 0);
    QCOMPARE(run.cancelled, 1);
    QVERIFY(!session.terminatorSent());
}

void TestCloneSession::readBackAfterAWrite_data() {
    QTest::addColumn<int>("corruptFrame"); // 0: the radio stores every write as sent
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<bool>("settings");
    QTest::newRow("stored as sent") << 0 << QList<int>{} << false;
    QTest::newRow("corrupt block of channel 5") << 5 << QList{5} << false;
    QTest::newRow("corrupt end of channel 128") << 114 << QList{128} << false;
    QTest::newRow("corrupt settings row") << 115 << QList<int>{} << true;
    QTest::newRow("corrupt fixed bytes") << 116 << QList<int>{} << false;
}

void TestCloneSession::readBackAfterAWrite() {
    QFETCH(int, corruptFrame);
    QFETCH(QList<int>, channels);
    QFETCH(bool, settings);
    sim::RadioSettings radioSettings = RadioAt(4000, 4700);
    if (corruptFrame > 0) {
        radioSettings.fault = sim::Fault::Corrupt;
        radioSettings.faultFrame = corruptFrame;
    }
    InProcessRadio radio(RandomImage(81), radioSettings);
    // Channels 57 and 100 lie outside the band: the comparison is with what was sent.
    const RadioImage source = WriteSource(82);
    const GridFrequencies grid = ImageFrequencies(source);
    CloneSession session(radio);
    session.prepareWrite(BuildTransferCopy(source, grid.rx), grid);
    QCOMPARE(RunSession(session, QStringLiteral("radio"), Cancel).completed, 1);
    const RadioImage sent = session.transferCopy();
    QCOMPARE(session.bandFit().sentEmpty, QList<int>{57});

    RadioImage readBack;
    session.prepareRead(readBack);
    const Run verify = RunSession(session, QStringLiteral("radio"), Cancel);
    QVERIFY2(verify.failedSteps.isEmpty(), qPrintable(verify.reasons.join(QLatin1Char('\n'))));
    QCOMPARE(verify.completed, 1);
    QCOMPARE(verify.progressMaxima.last(), 130);
    const VerifyResult result = VerifyDifferences(sent, readBack);
    QCOMPARE(result.channels, channels);
    QCOMPARE(result.settingsDiffer, settings);
}

void TestCloneSession::stepNamesInChinese_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::newRow("read") << CloneDirection::Read;
    QTest::newRow("write") << CloneDirection::Write;
}

void TestCloneSession::stepNamesInChinese() {
    QFETCH(CloneDirection, direction);
    // "DONE" is what goes over the wire, in every language.
    for (int step = 0; step <= FinalStep(direction); ++step)
        KVM2_VERIFY_NO_ENGLISH(CloneStepName(direction, step).text(Chinese), {"DONE"});
}

void TestCloneSession::failuresInChinese_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::addColumn<sim::Fault>("fault");
    QTest::addColumn<int>("frame");
    const auto read = CloneDirection::Read;
    const auto write = CloneDirection::Write;
    QTest::newRow("no answer to the access code") << read << sim::Fault::NoAnswer << 0;
    QTest::newRow("no answer to a channel's read") << read << sim::Fault::NoAnswer << 57;
    QTest::newRow("no acknowledgement of a read") << read << sim::Fault::WrongAck << 1;
    QTest::newRow("incomplete answer to a read") << read << sim::Fault::ShortAnswer << 129;
    QTest::newRow("lost connection during a read") << read << sim::Fault::HangUp << 20;
    QTest::newRow("no band in the access-code answer") << write << sim::Fault::Garbage << 0;
    QTest::newRow("incomplete access-code answer") << write << sim::Fault::ShortAnswer << 0;
    QTest::newRow("no answer to a block's write") << write << sim::Fault::NoAnswer << 1;
    QTest::newRow("no acknowledgement of the end of channel 128")
        << write << sim::Fault::WrongAck << 114;
    QTest::newRow("no acknowledgement of the fixed bytes") << write << sim::Fault::Garbage << 116;
    QTest::newRow("lost connection during a write") << write << sim::Fault::HangUp << 60;
}

void TestCloneSession::failuresInChinese() {
    QFETCH(CloneDirection, direction);
    QFETCH(sim::Fault, fault);
    QFETCH(int, frame);
    sim::RadioSettings settings = RadioAt(4000, 4700);
    settings.fault = fault;
    settings.faultFrame = frame;
    InProcessRadio radio(RandomImage(91), settings);
    RadioImage image;
    CloneSession session(radio);
    Prepare(session, direction, image, WriteSource(92));
    QSignalSpy failed(&session, &CloneSession::stepFailed);
    const QString device = QStringLiteral("/dev/ttyUSB0");
    QCOMPARE(RunSession(session, device, Cancel).failedSteps, QList<int>{frame});
    const Message reason = failed.at(0).at(1).value<Message>();
    KVM2_VERIFY_NO_ENGLISH(reason.text(Chinese), (QStringList{device, "MHz"}));
    // The same reason in English: the check tells the two apart.
    QVERIFY(!EnglishWords(reason.text(English), {device, "MHz"}).isEmpty());
}

void TestCloneSession::bandFitNotesInChinese() {
    // Channels 57 and 100 lie outside 400-470 MHz: one is sent empty, one transmits on Rx.
    InProcessRadio radio(RandomImage(93), RadioAt(4000, 4700));
    RadioImage image;
    CloneSession session(radio);
    Prepare(session, CloneDirection::Write, image, WriteSource(94));
    QCOMPARE(RunSession(session, QStringLiteral("radio"), Cancel).completed, 1);
    const QStringList notes = BandFitMessages(session.bandFit(), Chinese);
    QCOMPARE(notes.size(), 2);
    for (const QString& note : notes)
        KVM2_VERIFY_NO_ENGLISH(note, {"MHz"});
}

void TestCloneSession::portFailuresInChinese_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("allowed"); // besides the port's name
    // The command to type and the group stay as they are; the serial layer's words are left out.
    QTest::newRow("no such device") << "missing" << QStringList();
    QTest::newRow("held by another program") << "busy" << QStringList();
    QTest::newRow("refused to this account")
        << "denied" << QStringList{QStringLiteral("sudo usermod -aG dialout $USER"), "dialout"};
    // A failure the program has no words of its own for is named in the system's.
    QTest::newRow("any other failure") << "other" << QStringList{"Input/output error"};
}

void TestCloneSession::portFailuresInChinese() {
    QFETCH(QString, port);
    QFETCH(QStringList, allowed);
    const QString portName = QStringLiteral("COM4");
    Message failure;
    if (port == QLatin1String("missing")) {
        SerialTransport transport;
        QVERIFY(!transport.open(path(QStringLiteral("no-such-port")), RadioLine));
        failure = transport.openFailureMessage(portName);
    } else if (port == QLatin1String("denied")) {
        failure = SerialOpenFailure(QStringLiteral("Permission denied"), QStringLiteral("dialout"));
    } else {
        FakeTransport transport;
        transport.openSucceeds = false;
        transport.failure = port == QLatin1String("busy") ? Transport::OpenFailure::InUse
                                                          : Transport::OpenFailure::Other;
        transport.openError = QStringLiteral("Input/output error");
        QVERIFY(!transport.open(QStringLiteral("/dev/ttyUSB0"), RadioLine));
        failure = transport.openFailureMessage(portName);
    }
    KVM2_VERIFY_NO_ENGLISH(failure.text(Chinese), allowed + QStringList{portName});
    QVERIFY(!EnglishWords(failure.text(English), {portName}).isEmpty());
}

void TestCloneSession::busyPort() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast")}));
    SerialTransport holder;
    QVERIFY(holder.open(sim.device(), RadioLine));
    SerialTransport transport;
    CloneSession session(transport);
    RadioImage image;
    session.prepareRead(image);
    QSignalSpy openFailed(&session, &CloneSession::openFailed);
    QVERIFY(!session.start(sim.device()));
    QCOMPARE(openFailed.count(), 1);
    const QString message = openFailed.at(0).at(0).toString();
    QVERIFY(!message.isEmpty());
    // Joining a group would not help here.
    QVERIFY2(!message.contains(QLatin1String("group")), qPrintable(message));
}

void TestCloneSession::missingPort() {
    const QString device = path(QStringLiteral("no-such-port"));
    QSerialPort reference(device);
    QVERIFY(!reference.open(QIODevice::ReadWrite));
    SerialTransport transport;
    CloneSession session(transport);
    RadioImage image;
    session.prepareRead(image);
    QSignalSpy openFailed(&session, &CloneSession::openFailed);
    QSignalSpy progress(&session, &CloneSession::progressChanged);
    QVERIFY(!session.start(device));
    QCOMPARE(openFailed.count(), 1);
    QCOMPARE(openFailed.at(0).at(0).toString(), reference.errorString());
    QCOMPARE(progress.count(), 0);
    QVERIFY(!transport.isOpen());
}

void TestCloneSession::portWithoutPermission() {
#ifndef Q_OS_LINUX
    QSKIP("the group hint is given on Linux only");
#else
    // A file this account may not open; the superuser passes every permission bit, but not the
    // mode of a read-only kernel setting.
    QString device = path(QStringLiteral("locked-port"));
    QFile file(device);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::Permissions()));
    if (file.open(QIODevice::ReadWrite)) {
        file.close();
        device = QStringLiteral("/proc/sys/kernel/ostype");
    }
    QSerialPort reference(device);
    QVERIFY(!reference.open(QIODevice::ReadWrite));
    QCOMPARE(reference.error(), QSerialPort::PermissionError);
    SerialTransport transport;
    QVERIFY(!transport.open(device, RadioLine));
    const QString group = QFileInfo(device).group();
    QCOMPARE(transport.errorString(),
             SerialOpenFailure(reference.errorString(), group).text(English));
    QVERIFY2(transport.errorString().contains(QStringLiteral("group \"%1\"").arg(group)),
             qPrintable(transport.errorString()));
    // In Chinese too, with the command to type as it is.
    KVM2_VERIFY_NO_ENGLISH(
        transport.openFailureMessage(QStringLiteral("COM4")).text(Chinese),
        (QStringList{QStringLiteral("sudo usermod -aG %1 $USER").arg(group), group}));
#endif
}

void TestCloneSession::openFailureText_data() {
    QTest::addColumn<QString>("serialError");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("text");
    QTest::newRow("no hint") << "No such file or directory"
                             << ""
                             << "No such file or directory";
    QTest::newRow("dialout")
        << "Permission denied"
        << "dialout"
        << "Permission denied\nAdd your account to the group \"dialout\" (sudo usermod -aG "
           "dialout $USER), then log out and log in again.";
    QTest::newRow("uucp") << "Permission denied"
                          << "uucp"
                          << "Permission denied\nAdd your account to the group \"uucp\" (sudo "
                             "usermod -aG uucp $USER), then log out and log in again.";
}

void TestCloneSession::openFailureText() {
    QFETCH(QString, serialError);
    QFETCH(QString, group);
    QFETCH(QString, text);
    QCOMPARE(SerialOpenFailure(serialError, group).text(English), text);
}

void TestCloneSession::cancelBeforeAnyTransfer_data() {
    QTest::addColumn<bool>("tryToStart");
    QTest::newRow("never started") << false;
    QTest::newRow("the port would not open") << true;
}

void TestCloneSession::cancelBeforeAnyTransfer() {
    QFETCH(bool, tryToStart);
    FakeTransport transport;
    transport.openSucceeds = false;
    CloneSession session(transport);
    RadioImage image;
    session.prepareRead(image);
    QSignalSpy cancelled(&session, &CloneSession::cancelled);
    if (tryToStart)
        QVERIFY(!session.start(QStringLiteral("fake")));
    transport.openSucceeds = true;
    session.cancel();
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(transport.opened.isEmpty());
    QVERIFY(transport.written.isEmpty());
}

void TestCloneSession::cancelSendsDoneOnTheReopenedPort() {
    FakeTransport transport;
    CloneSession session(transport);
    RadioImage image;
    session.prepareRead(image);
    QSignalSpy cancelled(&session, &CloneSession::cancelled);
    QVERIFY(session.start(QStringLiteral("fake")));
    QTRY_COMPARE(transport.written.size(), 1);
    QCOMPARE(transport.written.at(0), QByteArray("KAVOTU"));
    QCOMPARE(transport.lastSettings.text(), QStringLiteral("2400 8N2"));
    QCOMPARE(session.replyLength(), 18);
    session.cancel();
    QCOMPARE(session.replyLength(), 0);
    QCOMPARE(transport.opened, (QStringList{QStringLiteral("fake"), QStringLiteral("fake")}));
    QCOMPARE(transport.written.last(), QByteArray("DONE"));
    QVERIFY(transport.isOpen());
    QTRY_COMPARE(cancelled.count(), 1);
    QVERIFY(!transport.isOpen());
    QCOMPARE(transport.written.size(), 2);
}

void TestCloneSession::extraBytesBeforeTheAnswer() {
    FakeTransport transport;
    CloneSession session(transport);
    RadioImage image;
    session.prepareRead(image);
    QSignalSpy progress(&session, &CloneSession::progressChanged);
    QVERIFY(session.start(QStringLiteral("fake")));
    QTRY_COMPARE(transport.written.size(), 1);
    transport.receive(QByteArray(25, '\x06'));
    QTRY_COMPARE(transport.written.size(), 2);
    // The request echoed by the cable, then the answer: ACK and channel 1's record.
    const QByteArray record = Hex("11223344556677889900AABBCCDD");
    transport.receive(transport.written.at(1) + QByteArray(1, '\x06') + record);
    QTRY_COMPARE(transport.written.size(), 3);
    QCOMPARE(image.toByteArray().mid(ChannelAddress(1), 14).toHex(), record.toHex());
    QCOMPARE(progress.last().at(0).toInt(), 1);
    session.cancel();
}

void TestCloneSession::rejectedReadAnswerStoresNothing() {
    FakeTransport transport;
    CloneSession session(transport);
    RadioImage image;
    const RadioImage before = image;
    session.prepareRead(image);
    QSignalSpy failed(&session, &CloneSession::stepFailed);
    QVERIFY(session.start(QStringLiteral("fake")));
    QTRY_COMPARE(transport.written.size(), 1);
    transport.receive(QByteArray(18, 'x'));
    QTRY_COMPARE(transport.written.size(), 2);
    // ACK first, but not first of the last 15 bytes.
    transport.receive(QByteArray(1, '\x06') + QByteArray(15, '\x11'));
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toInt(), 1);
    QCOMPARE(failed.at(0).at(1).value<Message>().text(English),
             QStringLiteral("no acknowledgement in the answer to the read of channel 1"));
    QVERIFY2(FirstDifference(image, before).isEmpty(), qPrintable(FirstDifference(image, before)));
    session.cancel();
}

void TestCloneSession::incompleteAnswer() {
    FakeTransport transport;
    CloneSession session(transport);
    RadioImage image;
    session.prepareRead(image);
    QSignalSpy failed(&session, &CloneSession::stepFailed);
    QVERIFY(session.start(QStringLiteral("fake")));
    QTRY_COMPARE(transport.written.size(), 1);
    transport.receive(QByteArray(18, 'x'));
    QTRY_COMPARE(transport.written.size(), 2);
    transport.receive(QByteArray(10, '\x06'));
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toInt(), 1);
    QCOMPARE(failed.at(0).at(1).value<Message>().text(English),
             QStringLiteral("incomplete answer to the read of channel 1 (10 of 15 bytes)"));
    QCOMPARE(transport.written.size(), 2);
    session.cancel();
}

void TestCloneSession::answersWhileFailedAreIgnored() {
    FakeTransport transport;
    CloneSession session(transport);
    RadioImage image;
    const RadioImage before = image;
    session.prepareRead(image);
    QSignalSpy failed(&session, &CloneSession::stepFailed);
    QSignalSpy progress(&session, &CloneSession::progressChanged);
    QVERIFY(session.start(QStringLiteral("fake")));
    QTRY_COMPARE(transport.written.size(), 1);
    transport.receive(QByteArray(18, 'x'));
    QTRY_COMPARE(transport.written.size(), 2);
    QTRY_COMPARE(failed.count(), 1); // no answer to channel 1
    QVERIFY(session.receiveBlocked());
    // A late answer while the owner decides changes nothing and sends nothing.
    transport.receive(QByteArray(1, '\x06') + QByteArray(14, '\x22'));
    QTest::qWait(100);
    QCOMPARE(transport.written.size(), 2);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(session.cloneStep(), 1);
    QVERIFY2(FirstDifference(image, before).isEmpty(), qPrintable(FirstDifference(image, before)));
    // Retry: a new port, from the access code.
    session.retry();
    QCOMPARE(progress.last().at(0).toInt(), 0);
    QCOMPARE(session.progressValue(), 0);
    QCOMPARE(session.cloneStep(), 0);
    QTRY_COMPARE(transport.written.size(), 3);
    QCOMPARE(transport.written.at(2), QByteArray("KAVOTU"));
    QCOMPARE(transport.opened.size(), 2);
    QVERIFY(!session.receiveBlocked());
    session.cancel();
}

void TestCloneSession::lostLink() {
    FakeTransport transport;
    CloneSession session(transport);
    RadioImage image;
    session.prepareWrite(image, GridFrequencies());
    QSignalSpy failed(&session, &CloneSession::stepFailed);
    QVERIFY(session.start(QStringLiteral("fake")));
    QTRY_COMPARE(transport.written.size(), 1);
    transport.dropLink(QStringLiteral("The connection to fake was lost."));
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toInt(), 0);
    QCOMPARE(failed.at(0).at(1).value<Message>().text(English),
             QStringLiteral("lost connection during the access code: The connection to fake "
                            "was lost."));
    session.cancel();
}

void TestCloneSession::retryOnAPortThatWillNotOpen() {
    FakeTransport transport;
    CloneSession session(transport);
    RadioImage image;
    session.prepareRead(image);
    QSignalSpy failed(&session, &CloneSession::stepFailed);
    QSignalSpy openFailed(&session, &CloneSession::openFailed);
    QSignalSpy cancelled(&session, &CloneSession::cancelled);
    QVERIFY(session.start(QStringLiteral("fake")));
    QTRY_COMPARE(transport.written.size(), 1);
    transport.dropLink(QStringLiteral("gone"));
    QTRY_COMPARE(failed.count(), 1);
    transport.openSucceeds = false;
    session.retry();
    QTRY_COMPARE(openFailed.count(), 1);
    QCOMPARE(openFailed.at(0).at(0).toString(), transport.openError);
    QVERIFY(session.receiveBlocked());
    // Still waiting for a decision: a second retry is allowed, and so is a cancel.
    session.retry();
    QTRY_COMPARE(openFailed.count(), 2);
    session.cancel();
    QCOMPARE(openFailed.count(), 3);
    QTRY_COMPARE(cancelled.count(), 1);
    QCOMPARE(transport.written, QList<QByteArray>{QByteArray("KAVOTU")});
}

QTEST_GUILESS_MAIN(TestCloneSession)
#include "tst_clonesession.moc"
