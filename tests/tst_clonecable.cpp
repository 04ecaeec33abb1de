// Whole reads and writes at the line rate of 2400 baud 8N2 through the cables radios are
// programmed with: ones that send every byte back, radios that take their time to answer,
// USB adapters that hand over what they received in bursts. Each transfer is compared byte for
// byte with what the simulated radio holds.

#include "cloneexpect.h"
#include "clonerun.h"
#include "simradio.h"

#include "comm/clonesession.h"
#include "comm/serialtransport.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

namespace {

constexpr int BandLower = 4000;
constexpr int BandUpper = 4700;

// Random bytes between the records; every channel programmed, most inside the band of
// 400-470 MHz, every 17th outside it and every 13th transmitting outside it.
RadioImage WriteSource(quint32 seed) {
    RadioImage image = RandomImage(seed);
    for (int n = 1; n <= ChannelCount; ++n) {
        const double rx = n % 17 == 0 ? 480.0 : 400.0125 + 0.5 * n;
        const double tx = n % 13 == 0 ? 490.0 : rx + 0.0125;
        ChannelTexts texts;
        const QStringList words = {QString::number(rx, 'f', 5),
                                   QString::number(tx, 'f', 5),
                                   QStringLiteral("None"),
                                   QStringLiteral("88.5"),
                                   n % 2 ? QStringLiteral("High") : QStringLiteral("Low"),
                                   QStringLiteral("Wide"),
                                   QStringLiteral("Yes"),
                                   QStringLiteral("Off"),
                                   QStringLiteral("Off"),
                                   QStringLiteral("Off"),
                                   QStringLiteral("Off"),
                                   QStringLiteral("CH%1").arg(n)};
        for (int c = ColRx; c < GridColumnCount; ++c)
            texts[c] = words.at(c - ColRx);
        EncodeChannelTexts(image, n, texts, English);
    }
    return image;
}

// Cables and radios: simulator options, and whether the cable echoes.
void AddCableRows() {
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<bool>("echo");
    const QString echo = QStringLiteral("--echo");
    const QString latency = QStringLiteral("--latency");
    const QString burst = QStringLiteral("--burst");
    QTest::newRow("plain cable") << QStringList() << false;
    QTest::newRow("echo") << QStringList{echo} << true;
    QTest::newRow("echo, radio answers after 6 ms")
        << QStringList{echo, latency, QStringLiteral("6")} << true;
    QTest::newRow("echo, radio answers after 15 ms")
        << QStringList{echo, latency, QStringLiteral("15")} << true;
    QTest::newRow("echo, radio answers after 120 ms")
        << QStringList{echo, latency, QStringLiteral("120")} << true;
    QTest::newRow("USB adapter, 16 ms bursts") << QStringList{burst, QStringLiteral("16")} << false;
    QTest::newRow("echoing USB adapter, 16 ms bursts")
        << QStringList{echo, burst, QStringLiteral("16")} << true;
}

} // namespace

class TestCloneCable : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readThroughCable_data() { AddCableRows(); }
    void readThroughCable();
    void writeThroughCable_data() { AddCableRows(); }
    void writeThroughCable();

private:
    // Starts the paced simulator on this memory with the cable's options.
    bool startRadio(const RadioImage& memory, const QStringList& line);

    std::unique_ptr<QTemporaryDir> dir_;
    SimRadio sim_;
    QString dump_;
};

void TestCloneCable::init() {
    sim_.stop();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    dump_ = dir_->filePath(QStringLiteral("dump.dat"));
}

bool TestCloneCable::startRadio(const RadioImage& memory, const QStringList& line) {
    const QString file = dir_->filePath(QStringLiteral("radio.dat"));
    return SaveImageFile(file, memory) &&
           sim_.start(QStringList{QStringLiteral("--image"), file, QStringLiteral("--dump"), dump_,
                                  QStringLiteral("--band-lower"), QStringLiteral("400"),
                                  QStringLiteral("--band-upper"), QStringLiteral("470")} +
                      line);
}

void TestCloneCable::readThroughCable() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, line);
    QFETCH(bool, echo);
    const RadioImage memory = RandomImage(201);
    QVERIFY(startRadio(memory, line));
    const RadioImage before = RandomImage(202);
    RadioImage image = before;
    SerialTransport transport;
    CloneSession session(transport);
    session.prepareRead(image);
    const Run run = RunSession(session, sim_.device(), Cancel);
    QVERIFY2(run.failedSteps.isEmpty(), qPrintable(run.reasons.join(QLatin1Char('\n'))));
    QCOMPARE(run.completed, 1);
    QCOMPARE(session.cableEchoes(), echo);
    const RadioImage expected = ExpectedRead(before, memory);
    QVERIFY2(FirstDifference(image, expected).isEmpty(),
             qPrintable(FirstDifference(image, expected)));
}

void TestCloneCable::writeThroughCable() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    QFETCH(QStringList, line);
    QFETCH(bool, echo);
    const RadioImage memory = RandomImage(211);
    QVERIFY(startRadio(memory, line));
    const RadioImage source = WriteSource(212);
    const GridFrequencies grid = ImageFrequencies(source);
    const RadioImage copy = BuildTransferCopy(source, grid.rx);
    SerialTransport transport;
    CloneSession session(transport);
    session.prepareWrite(copy, grid);
    const Run run = RunSession(session, sim_.device(), Cancel);
    QVERIFY2(run.failedSteps.isEmpty(), qPrintable(run.reasons.join(QLatin1Char('\n'))));
    QCOMPARE(run.completed, 1);
    QCOMPARE(session.cableEchoes(), echo);
    QVERIFY(sim_.stop());
    RadioImage fitted = copy;
    FitTransferCopyToBand(fitted, grid, BandLower, BandUpper);
    const RadioImage expected = ExpectedWrite(memory, fitted);
    const RadioImage written = LoadImageFile(dump_);
    QCOMPARE(session.bandFit().sentEmpty.size(), 7);
    QVERIFY2(FirstDifference(written, expected).isEmpty(),
             qPrintable(FirstDifference(written, expected)));
}

QTEST_GUILESS_MAIN(TestCloneCable)
#include "tst_clonecable.moc"
