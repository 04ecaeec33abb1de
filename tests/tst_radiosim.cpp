#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "sim/radioline.h"
#include "sim/radiomemory.h"
#include "sim/simulatedradio.h"
#include "storage/datafile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

using namespace kvm2;
using namespace kvm2::sim;

Q_DECLARE_METATYPE(kvm2::sim::Fault)

namespace {

const QByteArray AccessCode = QByteArrayLiteral("KAVOTU");
const QByteArray Terminator = QByteArrayLiteral("DONE");
const QByteArray LeaveAdjust = QByteArrayLiteral("done");

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

QByteArray readRequest(int n, int radioAddress) {
    return bytes({'R', n, radioAddress >> 8, radioAddress & 0xFF});
}

QByteArray writeRequest(int radioAddress, const QByteArray& data) {
    return bytes({'W', int(data.size()), radioAddress >> 8, radioAddress & 0xFF}) + data;
}

QByteArray memoryBytes(const RadioImage& memory, int imageAddress, int n) {
    return memory.toByteArray().mid(imageAddress, n);
}

// What the radio answers to a read of the demo memory.
QByteArray demoReadAnswer(int n, int radioAddress) {
    return bytes({Ack}) + memoryBytes(DemoMemory(), radioAddress - RadioBaseAddress, n);
}

QByteArray accessAnswer(int lower, int upper) {
    return QByteArray("KV-M2\0V1.07\0\0\0", 14) +
           bytes({lower >> 8, lower & 0xFF, upper >> 8, upper & 0xFF});
}

const QByteArray DemoAccessAnswer = accessAnswer(4000, 4700);

// Every frame the stream completes, with what the radio did.
std::vector<Reaction> frames(SimulatedRadio& radio, const QByteArray& stream) {
    std::vector<Reaction> out;
    for (const char byte : stream) {
        Reaction reaction = radio.receive(std::uint8_t(byte));
        if (!reaction.frame.isEmpty())
            out.push_back(reaction);
    }
    return out;
}

QByteArrayList answers(SimulatedRadio& radio, const QByteArray& stream) {
    QByteArrayList out;
    for (const Reaction& reaction : frames(radio, stream))
        out.append(reaction.answer);
    return out;
}

QByteArray allBytes(const std::vector<Transmission>& transmissions) {
    QByteArray out;
    for (const Transmission& t : transmissions)
        if (t.kind == Transmission::Kind::Bytes)
            out += t.bytes;
    return out;
}

RadioSettings demoSettings() {
    return RadioSettings{};
}

#ifdef Q_OS_UNIX
// The PC's end of the simulator's pseudo-terminal, opened the way a serial port is.
class Port {
public:
    explicit Port(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios settings{};
        if (fd_ >= 0 && ::tcgetattr(fd_, &settings) == 0) {
            ::cfmakeraw(&settings);
            settings.c_cflag |= CSTOPB | CLOCAL | CREAD;
            ::cfsetispeed(&settings, B2400);
            ::cfsetospeed(&settings, B2400);
            ::tcsetattr(fd_, TCSANOW, &settings);
        }
    }
    ~Port() { close(); }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    // Sends a frame into an empty receive buffer and collects up to count answer bytes.
    QByteArray exchange(const QByteArray& frame, int count, bool* hungUp = nullptr) {
        ::tcflush(fd_, TCIFLUSH);
        if (::write(fd_, frame.constData(), size_t(frame.size())) != frame.size())
            return {};
        return receive(count, hungUp);
    }

    QByteArray receive(int count, bool* hungUp = nullptr) {
        QByteArray in;
        QDeadlineTimer deadline(5000);
        while (in.size() < count && !deadline.hasExpired()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                in.append(buffer, n);
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                if (hungUp)
                    *hungUp = true;
                break;
            }
        }
        return in;
    }

private:
    int fd_ = -1;
};

// kvm2-radio-sim as a child process, with the device path it prints.
class SimProcess {
public:
    explicit SimProcess(const QStringList& arguments) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(KVM2_RADIO_SIM_PATH), arguments);
        QDeadlineTimer deadline(10000);
        while (!process.canReadLine() && process.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            process.waitForReadyRead(100);
        device = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~SimProcess() {
        process.terminate();
        process.waitForFinished(10000);
    }

    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    void signal(int signalNumber) { ::kill(pid_t(process.processId()), signalNumber); }

    bool finished() { return process.waitForFinished(10000); }

    QProcess process;
    QString device;
};
#endif

} // namespace

class TestRadioSim : public QObject {
    Q_OBJECT
private slots:
    void accessCodeAnswer_data();
    void accessCodeAnswer();
    void readFrames_data();
    void readFrames();
    void writeThenRead();
    void ignoredFrames_data();
    void ignoredFrames();
    void sessionsStartAndEnd();
    void tuningValueBytes_data();
    void tuningValueBytes();
    void testModeStore_data();
    void testModeStore();
    void adjustWithoutStoreKeepsStoredValue();
    void frameLengths_data();
    void frameLengths();
    void faults_data();
    void faults();
    void echo_data();
    void echo();
    void arrivalInPieces_data();
    void arrivalInPieces();
    void noiseBeforeFrames_data();
    void noiseBeforeFrames();
    void pacing_data();
    void pacing();
    void demoMemory();
    void bandForModelByte_data();
    void bandForModelByte();
#ifdef Q_OS_UNIX
    void executableSession_data();
    void executableSession();
    void executableImageAndBand();
    void executablePacing_data();
    void executablePacing();
    void executableHangUp();
    void executableQuitsAfterSessions();
    void executableRunsSeveralRadios();
    void executableRejectsBadOptions_data();
    void executableRejectsBadOptions();
    void executableVersion();
#endif
};

void TestRadioSim::accessCodeAnswer_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<QByteArray>("limitBytes");
    QTest::newRow("UHF 400-470") << 4000 << 4700 << bytes({0x0F, 0xA0, 0x12, 0x5C});
    QTest::newRow("VHF 136-174") << 1360 << 1740 << bytes({0x05, 0x50, 0x06, 0xCC});
    QTest::newRow("435.5-438.1") << 4355 << 4381 << bytes({0x11, 0x03, 0x11, 0x1D});
}

void TestRadioSim::accessCodeAnswer() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(QByteArray, limitBytes);
    RadioSettings settings;
    settings.bandLower = std::uint16_t(lower);
    settings.bandUpper = std::uint16_t(upper);
    SimulatedRadio radio(DemoMemory(), settings);
    const QByteArrayList got = answers(radio, AccessCode);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.front().size(), 18);
    QCOMPARE(got.front().mid(14), limitBytes);
    QCOMPARE(got.front(), accessAnswer(lower, upper));
}

void TestRadioSim::readFrames_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("address");
    QTest::newRow("channel 1") << 14 << 0xA000;
    QTest::newRow("channel 19") << 14 << 0xA200;
    QTest::newRow("channel 128") << 14 << 0xAE0E;
    QTest::newRow("feature row") << 16 << 0xAE90;
    QTest::newRow("mirror and fixed rows") << 32 << 0xAEB0;
    QTest::newRow("last byte") << 1 << 0xAFFF;
    QTest::newRow("whole first row") << 255 << 0xA000;
}

void TestRadioSim::readFrames() {
    QFETCH(int, n);
    QFETCH(int, address);
    SimulatedRadio radio(DemoMemory(), demoSettings());
    const QByteArrayList got = answers(radio, AccessCode + readRequest(n, address));
    QCOMPARE(got, (QByteArrayList{DemoAccessAnswer, demoReadAnswer(n, address)}));
}

void TestRadioSim::writeThenRead() {
    SimulatedRadio radio(DemoMemory(), demoSettings());
    const QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray fixed = bytes({0x09, 0x0A, 0x1B});
    const QByteArrayList got =
        answers(radio, AccessCode + writeRequest(0xA010, block) + writeRequest(0xAED3, fixed) +
                           readRequest(16, 0xA010) + readRequest(3, 0xAED3) + Terminator);
    QCOMPARE(got, (QByteArrayList{DemoAccessAnswer, bytes({Ack}), bytes({Ack}),
                                  bytes({Ack}) + block, bytes({Ack}) + fixed, QByteArray()}));
    RadioImage expected = DemoMemory();
    for (int i = 0; i < block.size(); ++i)
        expected.set(0x010 + i, std::uint8_t(block.at(i)));
    for (int i = 0; i < fixed.size(); ++i)
        expected.set(0xED3 + i, std::uint8_t(fixed.at(i)));
    QVERIFY(radio.memory() == expected);
}

void TestRadioSim::ignoredFrames_data() {
    QTest::addColumn<QByteArray>("prelude");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("read past the memory end") << QByteArray() << readRequest(16, 0xAFF8);
    QTest::newRow("read below the memory") << QByteArray() << readRequest(1, 0x9FFF);
    QTest::newRow("read of no bytes") << QByteArray() << readRequest(0, 0xA000);
    QTest::newRow("write past the memory end")
        << QByteArray() << writeRequest(0xAFFF, bytes({0x11, 0x22}));
    QTest::newRow("write below the memory") << QByteArray() << writeRequest(0x1000, bytes({0x11}));
    QTest::newRow("write of no bytes") << QByteArray() << writeRequest(0xA000, QByteArray());
    QTest::newRow("value read of an unknown item") << QByteArray() << bytes({'T', 15, 0x02, 0x00});
    QTest::newRow("value read with a wrong tail") << QByteArray() << bytes({'T', 3, 0x02, 0x01});
    QTest::newRow("adjust of an unknown item") << QByteArray() << bytes({'A', 15, 0x00, 0x00});
    QTest::newRow("store of three bytes") << LeaveAdjust << bytes({'W', 3, 0xAE, 0xE2, 0x01, 0x02});
    QTest::newRow("store outside the tuning row")
        << LeaveAdjust << bytes({'W', 1, 0xAD, 0xE2, 0xC8, 0x00});
}

void TestRadioSim::ignoredFrames() {
    QFETCH(QByteArray, prelude);
    QFETCH(QByteArray, frame);
    SimulatedRadio radio(DemoMemory(), demoSettings());
    frames(radio, AccessCode + prelude);
    const std::vector<Reaction> got = frames(radio, frame);
    QCOMPARE(got.size(), size_t(1));
    QCOMPARE(got.front().frame, frame);
    QVERIFY(got.front().ignored);
    QCOMPARE(got.front().answer, QByteArray());
    QVERIFY(radio.memory() == DemoMemory());
    // The frame was taken whole: the next one is understood.
    QCOMPARE(answers(radio, readRequest(2, 0xA000)), QByteArrayList{demoReadAnswer(2, 0xA000)});
}

void TestRadioSim::sessionsStartAndEnd() {
    SimulatedRadio radio(DemoMemory(), demoSettings());
    const QByteArray read = readRequest(14, 0xA000);
    std::vector<Reaction> got = frames(radio, read + AccessCode + read + Terminator + read);
    // Before the access code and after the terminator the read is no frame at all.
    QCOMPARE(got.size(), size_t(3));
    QCOMPARE(got[0].answer, DemoAccessAnswer);
    QCOMPARE(got[1].answer, demoReadAnswer(14, 0xA000));
    QCOMPARE(got[2].frame, Terminator);
    QCOMPARE(got[2].answer, QByteArray());
    QVERIFY(got[2].sessionEnded);
    QCOMPARE(answers(radio, AccessCode + read),
             (QByteArrayList{DemoAccessAnswer, demoReadAnswer(14, 0xA000)}));
}

void TestRadioSim::tuningValueBytes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("d1");
    QTest::addColumn<int>("d2");
    QTest::newRow("max deviation 300") << 3 << 300 << 0x1A << 0x60;
    QTest::newRow("max deviation 0") << 5 << 0 << 0x3F << 0xE0;
    QTest::newRow("max deviation 511") << 6 << 511 << 0x00 << 0x00;
    QTest::newRow("RF low power 200") << 2 << 200 << 0xC8 << 0x00;
    QTest::newRow("QT deviation 77") << 8 << 77 << 0x4D << 0x00;
}

void TestRadioSim::tuningValueBytes() {
    QFETCH(int, code);
    QFETCH(int, value);
    QFETCH(int, d1);
    QFETCH(int, d2);
    const auto got = TuningValueBytes(code, value);
    QCOMPARE(int(got[0]), d1);
    QCOMPARE(int(got[1]), d2);
    QCOMPARE(TuningValue(code, std::uint8_t(d1), std::uint8_t(d2)), value);
}

void TestRadioSim::testModeStore_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("valueBytes");
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<int>("address");
    QTest::newRow("max deviation 300, low 25K")
        << 3 << bytes({0x1A, 0x60}) << bytes({'W', 2, 0xAE, 0xE6, 0x1A, 0x60}) << 0xEE6;
    QTest::newRow("max deviation 0, high 12.5K")
        << 6 << bytes({0x3F, 0xE0}) << bytes({'W', 2, 0xAE, 0xEC, 0x3F, 0xE0}) << 0xEEC;
    QTest::newRow("RF low power 200")
        << 2 << bytes({0xC8, 0x00}) << bytes({'W', 1, 0xAE, 0xE4, 0xC8, 0x00}) << 0xEE4;
    QTest::newRow("QT deviation, high 25K")
        << 8 << bytes({0x5A, 0x00}) << bytes({'W', 1, 0xAE, 0xEF, 0x5A, 0x00}) << 0xEEF;
    QTest::newRow("DQT deviation, high 12.5K")
        << 14 << bytes({0x21, 0x00}) << bytes({'W', 1, 0xAE, 0xF5, 0x21, 0x00}) << 0xEF5;
}

void TestRadioSim::testModeStore() {
    QFETCH(int, code);
    QFETCH(QByteArray, valueBytes);
    QFETCH(QByteArray, store);
    QFETCH(int, address);
    const RadioImage demo = DemoMemory();
    const int size = TuningSize(code);
    QCOMPARE(TuningAddress(code), address);
    const QByteArray stored = memoryBytes(demo, address, size) + QByteArray(2 - size, '\0');
    const QByteArray valueRead = bytes({'T', code, 0x02, 0x00});
    SimulatedRadio radio(demo, demoSettings());
    const QByteArrayList got =
        answers(radio, AccessCode + valueRead + bytes({'A', code}) + valueBytes + LeaveAdjust +
                           store + Terminator + AccessCode + valueRead);
    QCOMPARE(got, (QByteArrayList{DemoAccessAnswer, bytes({Ack}) + stored, bytes({Ack}),
                                  bytes({Ack}), bytes({Ack}), QByteArray(), DemoAccessAnswer,
                                  bytes({Ack}) + valueBytes}));
    QCOMPARE(memoryBytes(radio.memory(), address, size), valueBytes.left(size));
    // The byte after a one-byte value is another item's.
    QCOMPARE(memoryBytes(radio.memory(), address + size, 1), memoryBytes(demo, address + size, 1));
}

void TestRadioSim::adjustWithoutStoreKeepsStoredValue() {
    SimulatedRadio radio(DemoMemory(), demoSettings());
    const QByteArray valueRead = bytes({'T', 3, 0x02, 0x00});
    const QByteArrayList got =
        answers(radio, AccessCode + valueRead + bytes({'A', 3, 0x3F, 0xE0}) + valueRead +
                           LeaveAdjust + valueRead + Terminator + AccessCode + valueRead);
    // The demo radio's Max Deviation is 300; while adjusting it runs with the adjusted 0.
    const QByteArray demoValue = bytes({Ack, 0x1A, 0x60});
    QCOMPARE(got,
             (QByteArrayList{DemoAccessAnswer, demoValue, bytes({Ack}), bytes({Ack, 0x3F, 0xE0}),
                             bytes({Ack}), demoValue, QByteArray(), DemoAccessAnswer, demoValue}));
    QVERIFY(radio.memory() == DemoMemory());
}

void TestRadioSim::frameLengths_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("stored");
    const QByteArray read = readRequest(1, 0xA000);
    const QByteArray readAnswer = demoReadAnswer(1, 0xA000);
    QTest::newRow("store frame after done has six bytes")
        << LeaveAdjust + bytes({'W', 1, 0xAE, 0xE2, 0xC8, 0x00}) + read
        << QByteArrayList{bytes({Ack}), bytes({Ack}), readAnswer} << 0xEE2
        << bytes({0xC8}) + memoryBytes(DemoMemory(), 0xEE3, 1);
    QTest::newRow("store padding may be any byte")
        << LeaveAdjust + bytes({'W', 1, 0xAE, 0xE2, 0xC8, 'R'}) + read
        << QByteArrayList{bytes({Ack}), bytes({Ack}), readAnswer} << 0xEE2
        << bytes({0xC8}) + memoryBytes(DemoMemory(), 0xEE3, 1);
    QTest::newRow("clone write of one byte has five bytes")
        << bytes({'W', 1, 0xAE, 0xE2, 0xC8}) + read << QByteArrayList{bytes({Ack}), readAnswer}
        << 0xEE2 << bytes({0xC8}) + memoryBytes(DemoMemory(), 0xEE3, 1);
    QTest::newRow("only the frame right after done is a store frame")
        << LeaveAdjust + read + bytes({'W', 1, 0xAE, 0xE2, 0xC8}) + read
        << QByteArrayList{bytes({Ack}), readAnswer, bytes({Ack}), readAnswer} << 0xEE2
        << bytes({0xC8}) + memoryBytes(DemoMemory(), 0xEE3, 1);
}

void TestRadioSim::frameLengths() {
    QFETCH(QByteArray, stream);
    QFETCH(QByteArrayList, expected);
    QFETCH(int, address);
    QFETCH(QByteArray, stored);
    SimulatedRadio radio(DemoMemory(), demoSettings());
    frames(radio, AccessCode);
    QCOMPARE(answers(radio, stream), expected);
    QCOMPARE(memoryBytes(radio.memory(), address, int(stored.size())), stored);
}

void TestRadioSim::faults_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("once");
    QTest::addColumn<QList<int>>("struck");
    // Frames of the stream: 0-4 one session (access code, read, write, read, terminator),
    // 5-6 a second session (access code, read).
    QTest::newRow("no answer at the access code") << Fault::NoAnswer << 0 << false << QList{0, 5};
    QTest::newRow("no answer at a read") << Fault::NoAnswer << 1 << false << QList{1, 6};
    QTest::newRow("no answer once") << Fault::NoAnswer << 1 << true << QList{1};
    QTest::newRow("wrong ack at a write") << Fault::WrongAck << 2 << false << QList{2};
    QTest::newRow("wrong ack at a read, once") << Fault::WrongAck << 1 << true << QList{1};
    QTest::newRow("wrong ack at the access code has no ack to spoil")
        << Fault::WrongAck << 0 << false << QList<int>{};
    QTest::newRow("garbage at a read") << Fault::Garbage << 1 << false << QList{1, 6};
    QTest::newRow("garbage at a write") << Fault::Garbage << 2 << false << QList{2};
    QTest::newRow("garbage at the access code") << Fault::Garbage << 0 << true << QList{0};
    QTest::newRow("short answer at the access code")
        << Fault::ShortAnswer << 0 << false << QList{0, 5};
    QTest::newRow("short answer at a read") << Fault::ShortAnswer << 1 << true << QList{1};
    QTest::newRow("hang-up at a read") << Fault::HangUp << 3 << false << QList{3};
    QTest::newRow("frame beyond the session") << Fault::NoAnswer << 9 << false << QList<int>{};
    // The reads after a corrupt store see it.
    QTest::newRow("corrupt at a write") << Fault::Corrupt << 2 << false << QList{2, 3, 6};
    QTest::newRow("corrupt at a read has nothing to store")
        << Fault::Corrupt << 1 << false << QList<int>{};
}

void TestRadioSim::faults() {
    QFETCH(Fault, fault);
    QFETCH(int, frame);
    QFETCH(bool, once);
    QFETCH(QList<int>, struck);
    const QByteArray stream = AccessCode + readRequest(14, 0xA000) +
                              writeRequest(0xA000, bytes({0x55})) + readRequest(2, 0xA000) +
                              Terminator + AccessCode + readRequest(14, 0xA000);
    SimulatedRadio healthy(DemoMemory(), demoSettings());
    const std::vector<Reaction> normal = frames(healthy, stream);
    RadioSettings settings;
    settings.fault = fault;
    settings.faultFrame = frame;
    settings.faultOnce = once;
    SimulatedRadio radio(DemoMemory(), settings);
    const std::vector<Reaction> got = frames(radio, stream);
    QCOMPARE(got.size(), size_t(7));
    for (int i = 0; i < 7; ++i) {
        const QByteArray& answer = got[i].answer;
        const QByteArray& usual = normal[i].answer;
        if (!struck.contains(i)) {
            QCOMPARE(answer, usual);
            QVERIFY(!got[i].hangUp);
            continue;
        }
        switch (fault) {
        case Fault::NoAnswer:
            QCOMPARE(answer, QByteArray());
            break;
        case Fault::WrongAck:
            QCOMPARE(answer, bytes({Nak}) + usual.mid(1));
            break;
        case Fault::Garbage:
            QCOMPARE(answer.size(), usual.size());
            QVERIFY(!answer.contains(char(Ack)));
            break;
        case Fault::ShortAnswer:
            QCOMPARE(answer, usual.left(usual.size() / 2));
            break;
        case Fault::HangUp:
            QVERIFY(got[i].hangUp);
            QCOMPARE(answer, QByteArray());
            break;
        case Fault::Corrupt: {
            // Acknowledged as usual; the byte stored at 0x000 has bit 0 flipped.
            QByteArray seen = usual;
            if (i != frame)
                seen[1] = char(usual.at(1) ^ 0x01);
            QCOMPARE(answer, seen);
            break;
        }
        case Fault::None:
            QFAIL("row without a fault");
        }
    }
    // Other faults spoil only the answer: the write went into the memory all the same. A
    // corrupt store keeps the byte with bit 0 flipped.
    const bool corrupted = fault == Fault::Corrupt && struck.contains(2);
    QCOMPARE(int(radio.memory().at(0x000)), corrupted ? 0x54 : 0x55);
    QCOMPARE(radio.memory().toByteArray().mid(1), healthy.memory().toByteArray().mid(1));
}

void TestRadioSim::echo_data() {
    QTest::addColumn<bool>("echo");
    QTest::newRow("echo") << true;
    QTest::newRow("no echo") << false;
}

void TestRadioSim::echo() {
    QFETCH(bool, echo);
    SimulatedRadio radio(DemoMemory(), demoSettings());
    LineSettings settings;
    settings.byteTimeNs = 0;
    settings.echo = echo;
    RadioLine line(radio, settings);
    const QByteArray read = readRequest(14, 0xA000);
    const QByteArray noise = QByteArrayLiteral("ATI1\r");
    const QByteArray expected = (echo ? noise + AccessCode : QByteArray()) + DemoAccessAnswer +
                                (echo ? read : QByteArray()) + demoReadAnswer(14, 0xA000) +
                                (echo ? Terminator : QByteArray());
    QByteArray got;
    for (const QByteArray& frame : {noise, AccessCode, read, Terminator})
        got += allBytes(line.receive(frame, 0));
    QCOMPARE(got, expected);
}

void TestRadioSim::arrivalInPieces_data() {
    QTest::addColumn<int>("pieceSize");
    QTest::newRow("all at once") << 1000;
    QTest::newRow("one byte at a time") << 1;
    QTest::newRow("pieces of three") << 3;
    QTest::newRow("pieces of seven") << 7;
}

void TestRadioSim::arrivalInPieces() {
    QFETCH(int, pieceSize);
    const QByteArray valueRead = bytes({'T', 0, 0x02, 0x00});
    const QByteArray stream = AccessCode + readRequest(14, 0xA000) + readRequest(16, 0xAE90) +
                              writeRequest(0xA100, QByteArray(16, '\x42')) +
                              readRequest(32, 0xA0F8) + Terminator + AccessCode + valueRead +
                              bytes({'A', 0, 0x10, 0x00}) + LeaveAdjust +
                              bytes({'W', 1, 0xAE, 0xE2, 0x10, 0x00}) + Terminator;
    const QByteArray expected =
        DemoAccessAnswer + demoReadAnswer(14, 0xA000) + demoReadAnswer(16, 0xAE90) + bytes({Ack}) +
        demoReadAnswer(8, 0xA0F8) + QByteArray(16, '\x42') + QByteArray(8, '\xFF') +
        DemoAccessAnswer + bytes({Ack}) + memoryBytes(DemoMemory(), 0xEE2, 1) + bytes({0x00}) +
        bytes({Ack, Ack, Ack});
    SimulatedRadio radio(DemoMemory(), demoSettings());
    LineSettings settings;
    settings.byteTimeNs = 0;
    RadioLine line(radio, settings);
    QByteArray got;
    for (int at = 0; at < stream.size(); at += pieceSize)
        got += allBytes(line.receive(stream.mid(at, pieceSize), at));
    QCOMPARE(got, expected);
    QCOMPARE(int(radio.memory().at(0xEE2)), 0x10);
}

void TestRadioSim::noiseBeforeFrames_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("discarded");
    QTest::addColumn<QByteArrayList>("expected");
    const QByteArray read = readRequest(14, 0xA000);
    const QByteArray probe = QByteArrayLiteral("ATI1\r");
    const QByteArrayList session{DemoAccessAnswer, demoReadAnswer(14, 0xA000)};
    QTest::newRow("probe before the session") << probe + AccessCode + read << probe << session;
    // Inside a session "ATI1" reads as an adjust frame of no known item.
    QTest::newRow("probe inside the session")
        << AccessCode + probe + read << QByteArrayLiteral("\r")
        << QByteArrayList{DemoAccessAnswer, QByteArray(), demoReadAnswer(14, 0xA000)};
    // How "ATI1\r" at 19200 baud looks to a UART listening at 2400.
    const QByteArray garbled = bytes({0x00, 0xF8, 0x80, 0xFE, 0x78, 0x00});
    QTest::newRow("probe at the wrong baud rate")
        << garbled + AccessCode + read << garbled << session;
    QTest::newRow("broken-off access code")
        << QByteArrayLiteral("KAV") + AccessCode + read << QByteArrayLiteral("KAV") << session;
    QTest::newRow("access code inside noise") << QByteArrayLiteral("KKAKAVOKAVOTKAVOTU") + read
                                              << QByteArrayLiteral("KKAKAVOKAVOT") << session;
    QTest::newRow("noise that starts like the terminator")
        << AccessCode + QByteArrayLiteral("DOX") + read << QByteArrayLiteral("DOX") << session;
}

void TestRadioSim::noiseBeforeFrames() {
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, discarded);
    QFETCH(QByteArrayList, expected);
    SimulatedRadio radio(DemoMemory(), demoSettings());
    QByteArray dropped;
    QByteArrayList got;
    for (const char byte : stream) {
        const Reaction reaction = radio.receive(std::uint8_t(byte));
        dropped += reaction.discarded;
        if (!reaction.frame.isEmpty())
            got.append(reaction.answer);
    }
    QCOMPARE(dropped, discarded);
    QCOMPARE(got, expected);
}

void TestRadioSim::pacing_data() {
    QTest::addColumn<qint64>("latencyNs");
    QTest::addColumn<bool>("echo");
    QTest::addColumn<qint64>("burstNs");
    QTest::addColumn<qint64>("secondPieceNs");
    QTest::addColumn<QList<qint64>>("due");
    QTest::addColumn<QList<int>>("sizes");
    const qint64 t = WireByteTimeNs;
    const qint64 ms = 1000000;
    // The request R 1 A000 arrives at 0 (and its last byte at secondPieceNs when given);
    // the answer is two bytes, ACK and the data byte.
    QTest::newRow("at wire speed") << qint64(0) << false << qint64(0) << qint64(0)
                                   << QList<qint64>{5 * t, 6 * t} << QList<int>{1, 1};
    QTest::newRow("with latency") << 2 * ms << false << qint64(0) << qint64(0)
                                  << QList<qint64>{5 * t + 2 * ms, 6 * t + 2 * ms}
                                  << QList<int>{1, 1};
    QTest::newRow("with echo") << qint64(0) << true << qint64(0) << qint64(0)
                               << QList<qint64>{t, 2 * t, 3 * t, 4 * t, 5 * t, 6 * t}
                               << QList<int>{1, 1, 1, 1, 1, 1};
    QTest::newRow("last byte late") << qint64(0) << false << qint64(0) << qint64(100 * t)
                                    << QList<qint64>{102 * t, 103 * t} << QList<int>{1, 1};
    // A byte time is 4.58 ms: echo at 4.6, 9.2, 13.8, 18.3 ms, answer at 22.9 and 27.5 ms.
    QTest::newRow("16 ms bursts with echo") << qint64(0) << true << 16 * ms << qint64(0)
                                            << QList<qint64>{16 * ms, 32 * ms} << QList<int>{3, 3};
    QTest::newRow("16 ms bursts") << qint64(0) << false << 16 * ms << qint64(0)
                                  << QList<qint64>{32 * ms} << QList<int>{2};
}

void TestRadioSim::pacing() {
    QFETCH(qint64, latencyNs);
    QFETCH(bool, echo);
    QFETCH(qint64, burstNs);
    QFETCH(qint64, secondPieceNs);
    QFETCH(QList<qint64>, due);
    QFETCH(QList<int>, sizes);
    SimulatedRadio radio(DemoMemory(), demoSettings());
    RadioLine line(radio, {WireByteTimeNs, latencyNs, echo, burstNs});
    line.receive(AccessCode, -1000 * WireByteTimeNs);
    const QByteArray read = readRequest(1, 0xA000);
    std::vector<Transmission> out;
    if (secondPieceNs == 0) {
        out = line.receive(read, 0);
    } else {
        out = line.receive(read.left(3), 0);
        QCOMPARE(allBytes(out), QByteArray());
        out = line.receive(read.mid(3), secondPieceNs);
    }
    QList<qint64> got;
    QList<int> gotSizes;
    QByteArray sent;
    for (const Transmission& transmission : out) {
        QVERIFY(transmission.kind == Transmission::Kind::Bytes);
        got.append(transmission.dueNs);
        gotSizes.append(transmission.bytes.size());
        sent += transmission.bytes;
    }
    QCOMPARE(got, due);
    QCOMPARE(gotSizes, sizes);
    QCOMPARE(sent.right(2), demoReadAnswer(1, 0xA000));
}

void TestRadioSim::demoMemory() {
    const RadioImage memory = DemoMemory();
    QCOMPARE(int(memory.at(ImageAddress::ModelByte)), 0xF4);
    QCOMPARE(memory.at(ImageAddress::BandFlag) & 0x01, 0x01);
    RadioImage fresh;
    InitImage(fresh);
    for (int row : {0xE9, 0xEB, 0xEC})
        QCOMPARE(memoryBytes(memory, row * 16, 16), memoryBytes(fresh, row * 16, 16));
    QSet<QString> names;
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelRecord channel = DecodeChannel(memory, n);
        QCOMPARE(channel.empty, n > DemoChannelCount);
        if (channel.empty)
            continue;
        const ChannelTexts texts = DecodeChannelTexts(memory, n, English);
        // Inside the demo radio's band, so a write back keeps every channel.
        for (const qint64 f : {channel.rxFreq, channel.txFreq})
            QVERIFY2(f >= 40000000 && f <= 47000000, qPrintable(texts[ColRx]));
        QVERIFY(!channel.name.isEmpty());
        names.insert(channel.name);
        // What the grid commits from these texts is the record itself.
        RadioImage again = memory;
        EncodeChannelTexts(again, n, texts, English);
        QCOMPARE(memoryBytes(again, ChannelAddress(n), ChannelRecordSize),
                 memoryBytes(memory, ChannelAddress(n), ChannelRecordSize));
    }
    QCOMPARE(names.size(), DemoChannelCount);
    for (int code = 0; code < TuningCodeCount; ++code) {
        const int address = TuningAddress(code);
        const int value = TuningValue(code, memory.at(address),
                                      TuningSize(code) == 2 ? memory.at(address + 1) : 0);
        QVERIFY(value > 0 && value < (TuningSize(code) == 2 ? 511 : 255));
    }
}

void TestRadioSim::bandForModelByte_data() {
    QTest::addColumn<int>("modelByte");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::newRow("model 0") << 0xF0 << 1500 << 1740;
    QTest::newRow("model 1") << 0xF1 << 1360 << 1500;
    QTest::newRow("model 4") << 0xF4 << 4000 << 4700;
    QTest::newRow("model 12") << 0xFC << 3700 << 3900;
    QTest::newRow("erased model byte") << 0xFF << 4000 << 4700;
}

void TestRadioSim::bandForModelByte() {
    QFETCH(int, modelByte);
    QFETCH(int, lower);
    QFETCH(int, upper);
    const BandLimits band = BandForModelByte(std::uint8_t(modelByte));
    QCOMPARE(int(band.lower), lower);
    QCOMPARE(int(band.upper), upper);
}

#ifdef Q_OS_UNIX

void TestRadioSim::executableSession_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestRadioSim::executableSession() {
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("out.dat"));
    SimProcess sim({QStringLiteral("--fast"), QStringLiteral("--dump"), dump});
    QVERIFY2(sim.device.startsWith(QLatin1String("/dev/")), qPrintable(sim.device));
    const QByteArray block = QByteArray::fromHex("0123456789abcdeffedcba9876543210");
    {
        Port port(sim.device);
        QVERIFY(port.isOpen());
        QCOMPARE(port.exchange(AccessCode, 18), DemoAccessAnswer);
        QCOMPARE(port.exchange(readRequest(14, 0xA000), 15), demoReadAnswer(14, 0xA000));
        QCOMPARE(port.exchange(readRequest(14, 0xA00E), 15), demoReadAnswer(14, 0xA00E));
    }
    // The PC opens the port afresh for each exchange; the radio stays in its session.
    for (const auto& [frame, answer] : {std::pair{writeRequest(0xA010, block), bytes({Ack})},
                                        std::pair{readRequest(16, 0xA010), bytes({Ack}) + block}}) {
        Port port(sim.device);
        QVERIFY(port.isOpen());
        QCOMPARE(port.exchange(frame, int(answer.size())), answer);
    }
    {
        Port port(sim.device);
        QCOMPARE(port.exchange(Terminator, 0), QByteArray());
    }
    QCOMPARE(sim.process.state(), QProcess::Running);
    sim.signal(signalNumber);
    QVERIFY(sim.finished());
    QCOMPARE(sim.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.process.exitCode(), 0);
    const LoadResult saved = LoadDataFile(dump);
    QCOMPARE(saved.status, LoadStatus::Ok);
    RadioImage expected = DemoMemory();
    for (int i = 0; i < block.size(); ++i)
        expected.set(0x010 + i, std::uint8_t(block.at(i)));
    QVERIFY(saved.image == expected);
}

void TestRadioSim::executableImageAndBand() {
    QTemporaryDir dir;
    RadioImage image;
    InitImage(image);
    image.set(ImageAddress::ModelByte, 0xF1);
    image.set(0x000, 0x05);
    image.set(0x001, 0xAB);
    const QString file = dir.filePath(QStringLiteral("vhf.dat"));
    QVERIFY(WriteDataFile(file, image).ok);
    for (const auto& [extra, answer] :
         {std::pair{QStringList{}, accessAnswer(1360, 1500)},
          std::pair{QStringList{QStringLiteral("--band-lower"), QStringLiteral("136"),
                                QStringLiteral("--band-upper"), QStringLiteral("174.5")},
                    accessAnswer(1360, 1745)}}) {
        SimProcess sim(QStringList{QStringLiteral("--fast"), QStringLiteral("--image"), file} +
                       extra);
        Port port(sim.device);
        QVERIFY(port.isOpen());
        QCOMPARE(port.exchange(AccessCode, 18), answer);
        QCOMPARE(port.exchange(readRequest(3, 0xA000), 4), bytes({Ack, 0x05, 0xAB, 0xFF}));
    }
}

void TestRadioSim::executablePacing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("paced") << QStringList{} << DemoAccessAnswer;
    QTest::newRow("paced with echo")
        << QStringList{QStringLiteral("--echo")} << AccessCode + DemoAccessAnswer;
    QTest::newRow("fast with echo")
        << QStringList{QStringLiteral("--fast"), QStringLiteral("--echo")}
        << AccessCode + DemoAccessAnswer;
}

void TestRadioSim::executablePacing() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    SimProcess sim(arguments);
    Port port(sim.device);
    QVERIFY(port.isOpen());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(port.exchange(AccessCode, int(expected.size())), expected);
    const qint64 elapsedMs = clock.elapsed();
    // 24 bytes at 2400 baud 8N2 take 110 ms on the wire.
    if (!arguments.contains(QStringLiteral("--fast")))
        QVERIFY2(elapsedMs >= 100, qPrintable(QString::number(elapsedMs)));
    QVERIFY2(elapsedMs < 3000, qPrintable(QString::number(elapsedMs)));
}

void TestRadioSim::executableHangUp() {
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("out.dat"));
    SimProcess sim({QStringLiteral("--fast"), QStringLiteral("--fault-frame"), QStringLiteral("2"),
                    QStringLiteral("--fault"), QStringLiteral("hang-up"), QStringLiteral("--dump"),
                    dump});
    Port port(sim.device);
    QVERIFY(port.isOpen());
    QCOMPARE(port.exchange(AccessCode, 18), DemoAccessAnswer);
    QCOMPARE(port.exchange(writeRequest(0xA000, bytes({0x77})), 1), bytes({Ack}));
    bool hungUp = false;
    QCOMPARE(port.exchange(readRequest(14, 0xA000), 15, &hungUp), QByteArray());
    QVERIFY(hungUp);
    QVERIFY(sim.finished());
    QCOMPARE(sim.process.exitCode(), 0);
    const LoadResult saved = LoadDataFile(dump);
    QCOMPARE(saved.status, LoadStatus::Ok);
    QCOMPARE(int(saved.image.at(0x000)), 0x77);
}

void TestRadioSim::executableQuitsAfterSessions() {
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("out.dat"));
    const QString link = dir.filePath(QStringLiteral("radio"));
    SimProcess sim({QStringLiteral("--fast"), QStringLiteral("--quit-after-sessions"),
                    QStringLiteral("2"), QStringLiteral("--link"), link, QStringLiteral("--dump"),
                    dump});
    QCOMPARE(QFile::symLinkTarget(link), sim.device);
    {
        Port port(link);
        QVERIFY(port.isOpen());
        QCOMPARE(port.exchange(AccessCode, 18), DemoAccessAnswer);
        QCOMPARE(port.exchange(Terminator, 0), QByteArray());
    }
    Port port(link);
    QVERIFY(port.isOpen());
    QCOMPARE(port.exchange(AccessCode, 18), DemoAccessAnswer);
    QCOMPARE(port.exchange(Terminator, 0), QByteArray());
    // The port is still open: going now would hang up on the PC.
    QVERIFY(!sim.process.waitForFinished(300));
    port.close();
    QVERIFY(sim.finished());
    QCOMPARE(sim.process.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(LoadDataFile(dump).status, LoadStatus::Ok);
}

void TestRadioSim::executableRunsSeveralRadios() {
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("out.dat"));
    const QString link = dir.filePath(QStringLiteral("radio"));
    SimProcess sim({QStringLiteral("--fast"), QStringLiteral("--count"), QStringLiteral("3"),
                    QStringLiteral("--quit-after-sessions"), QStringLiteral("1"),
                    QStringLiteral("--link"), link, QStringLiteral("--dump"), dump});
    QStringList devices{sim.device};
    while (devices.size() < 3 && (sim.process.canReadLine() || sim.process.waitForReadyRead(5000)))
        devices.append(QString::fromLocal8Bit(sim.process.readLine()).trimmed());
    QCOMPARE(devices.size(), 3);
    QCOMPARE(QSet<QString>(devices.cbegin(), devices.cend()).size(), 3);
    for (int k = 1; k <= 3; ++k) {
        const QString path = link + QString::number(k);
        QCOMPARE(QFile::symLinkTarget(path), devices.at(k - 1));
        Port port(path);
        QVERIFY(port.isOpen());
        QCOMPARE(port.exchange(AccessCode, 18), DemoAccessAnswer);
        // Only the second radio is written to: each radio has a memory of its own.
        if (k == 2)
            QCOMPARE(port.exchange(writeRequest(0xA000, bytes({0x55})), 1), bytes({Ack}));
        QCOMPARE(port.exchange(Terminator, 0), QByteArray());
        // The others still run: the simulator ends once every radio has had its sessions.
        if (k < 3)
            QVERIFY(!sim.process.waitForFinished(200));
    }
    QVERIFY(sim.finished());
    QCOMPARE(sim.process.exitCode(), 0);
    for (int k = 1; k <= 3; ++k) {
        const LoadResult memory = LoadDataFile(dir.filePath(QStringLiteral("out%1.dat").arg(k)));
        QCOMPARE(memory.status, LoadStatus::Ok);
        QCOMPARE(int(memory.image.at(0x000)), k == 2 ? 0x55 : int(DemoMemory().at(0x000)));
        QVERIFY(!QFileInfo(link + QString::number(k)).isSymLink());
    }
}

void TestRadioSim::executableRejectsBadOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("unknown fault")
        << QStringList{QStringLiteral("--fault"), QStringLiteral("x"),
                       QStringLiteral("--fault-frame"), QStringLiteral("1")}
        << 2;
    QTest::newRow("fault without frame")
        << QStringList{QStringLiteral("--fault"), QStringLiteral("garbage")} << 2;
    QTest::newRow("band limit beyond what the answer carries")
        << QStringList{QStringLiteral("--band-upper"), QStringLiteral("7000")} << 2;
    QTest::newRow("no radios") << QStringList{QStringLiteral("--count"), QStringLiteral("0")} << 2;
    QTest::newRow("burst not a number")
        << QStringList{QStringLiteral("--burst"), QStringLiteral("often")} << 2;
    QTest::newRow("latency not a number")
        << QStringList{QStringLiteral("--latency"), QStringLiteral("soon")} << 2;
    QTest::newRow("stray argument") << QStringList{QStringLiteral("radio.dat")} << 2;
    QTest::newRow("missing image")
        << QStringList{QStringLiteral("--image"), QStringLiteral("/nonexistent/radio.dat")} << 1;
}

void TestRadioSim::executableRejectsBadOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QProcess process;
    process.start(QStringLiteral(KVM2_RADIO_SIM_PATH), arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QVERIFY(!process.readAllStandardError().isEmpty());
}

void TestRadioSim::executableVersion() {
    QProcess process;
    process.start(QStringLiteral(KVM2_RADIO_SIM_PATH), {QStringLiteral("--version")});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray("kvm2-radio-sim " KVM2_VERSION "\n"));
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

#endif

QTEST_GUILESS_MAIN(TestRadioSim)
#include "tst_radiosim.moc"
