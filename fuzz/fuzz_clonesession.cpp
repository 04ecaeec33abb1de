// libFuzzer target: a read or a write of the clone session over a fake link, the radio's
// answers taken from the input.
//
// Input: one byte of mode, bit 0 a write (otherwise a read), bit 1 a cable that sends every
// frame back ahead of its answer, bit 2 a radio that is waited out by the session's own
// timers when it leaves an answer unfinished. Without bit 2 the link drops when the session
// has not sent its next frame 50 ms after the last byte came, so that such inputs stay fast.
// Then, for each frame the session sends before "DONE": a byte with the answer's length, a
// byte with the size of the first of the two bursts the bytes (echo included) come in (0: one
// burst), then the answer's bytes. When the input runs out the link drops, so every frame
// takes a byte at least and an input's length bounds its steps.
//
// A failed step ends the run with cancel(). The checks: a frame goes out only after the
// answer to the one before it was accepted; a read stores the data bytes of an answer that
// starts with ACK, where the frame asked for them, and nothing else; a write sends no data
// frame unless the access-code answer gave a band a radio can have; and the session sends a
// frame or ends within 5 s of its last frame.
// Built with KVM2_FUZZ_SEED_WRITER it is instead a small program that writes inputs of whole
// transfers and of typical failures into a directory.

#include "comm/clonesession.h"
#include "comm/radioprotocol.h"

#include "core/channelcodec.h"
#include "core/modelbands.h"
#include "core/radioimage.h"
#include "fuzz/seedimage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ModeWrite = 0x01;
constexpr int ModeEcho = 0x02;
constexpr int ModePatient = 0x04;

// The band any radio can have, in the access-code answer's units.
constexpr int LowestBandLimit = kvm2::LowestBandMHz * kvm2::BandLimitUnitsPerMHz;
constexpr int HighestBandLimit = kvm2::HighestBandMHz * kvm2::BandLimitUnitsPerMHz;

std::uint8_t ByteAt(const QByteArray& bytes, qsizetype i) {
    return static_cast<std::uint8_t>(bytes.at(i));
}

// The image address of the data a read or write frame moves: its radio address less the
// radio address of image byte 0, which the frame of channel 1 gives.
int FrameImageAddress(const QByteArray& frame) {
    const auto radioAddress = [](const QByteArray& f) { return ByteAt(f, 2) << 8 | ByteAt(f, 3); };
    static const int base =
        radioAddress(kvm2::CloneFrame(kvm2::CloneDirection::Read, 1, kvm2::RadioImage())) -
        kvm2::ChannelAddress(1);
    return radioAddress(frame) - base;
}

} // namespace

#ifdef KVM2_FUZZ_SEED_WRITER

#include "fuzz/seedwriter.h"

#include <QDir>
#include <QFile>

namespace {

using kvm2::CloneDirection;

QByteArray AccessAnswer(int lower, int upper) {
    QByteArray answer(kvm2::BandLimitsOffset, '\0');
    for (const int limit : {lower, upper}) {
        answer.append(static_cast<char>(limit >> 8));
        answer.append(static_cast<char>(limit & 0xFF));
    }
    return answer;
}

// The answer of a radio holding image to a step's frame.
QByteArray RadioAnswer(CloneDirection direction, int step, const kvm2::RadioImage& image) {
    if (step == 0)
        return AccessAnswer(1360, 4800);
    QByteArray answer(1, static_cast<char>(kvm2::Ack));
    if (direction == CloneDirection::Read) {
        const int address = FrameImageAddress(kvm2::CloneFrame(direction, step, image));
        answer.append(reinterpret_cast<const char*>(image.data() + address),
                      kvm2::ReplyLength(direction, step) - 1);
    }
    return answer;
}

void AppendAnswer(QByteArray& input, const QByteArray& answer, int firstBurst = 0) {
    input.append(static_cast<char>(answer.size()));
    input.append(static_cast<char>(firstBurst));
    input.append(answer);
}

// A whole transfer. With stray bytes the answers to the first three frames come after two
// bytes of noise; each such answer waits out the quiet time, so the others come clean.
QByteArray Transfer(int mode, bool stray, int firstBurst) {
    const CloneDirection direction =
        mode & ModeWrite ? CloneDirection::Write : CloneDirection::Read;
    const kvm2::RadioImage image = kvm2::fuzz::SeedImage();
    QByteArray input(1, static_cast<char>(mode));
    for (int step = 0; step < kvm2::FinalStep(direction); ++step) {
        const QByteArray noise = stray && step < 3 ? QByteArrayLiteral("\x15\x00") : QByteArray();
        AppendAnswer(input, noise + RadioAnswer(direction, step, image), firstBurst);
    }
    return input;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<QDir> corpus = kvm2::fuzz::CorpusFolder(argc, argv);
    if (!corpus)
        return 2;
    const QDir& dir = *corpus;

    QByteArray noBand(1, static_cast<char>(ModeWrite));
    AppendAnswer(noBand, AccessAnswer(HighestBandLimit, LowestBandLimit));
    QByteArray noAck(1, '\0');
    AppendAnswer(noAck, AccessAnswer(1360, 4800));
    AppendAnswer(noAck, QByteArray(kvm2::ReplyLength(CloneDirection::Read, 1), '\x15'));
    QByteArray shortAnswer(1, static_cast<char>(ModePatient));
    AppendAnswer(shortAnswer, AccessAnswer(1360, 4800).left(10));

    const struct {
        const char* name;
        QByteArray input;
    } seeds[] = {
        {"read", Transfer(0, false, 0)},
        {"read-echo-bursts", Transfer(ModeEcho, true, 3)},
        {"write", Transfer(ModeWrite, false, 0)},
        {"write-echo-bursts", Transfer(ModeWrite | ModeEcho, true, 5)},
        {"write-no-band", noBand},
        {"read-no-ack", noAck},
        {"read-short-answer", shortAnswer},
    };
    for (const auto& seed : seeds) {
        QFile file(dir.filePath(QString::fromLatin1(seed.name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.input) != seed.input.size()) {
            std::fprintf(stderr, "%s: %s\n", seed.name, qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}

#else

#include "tests/faketransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

constexpr int StallMs = 50;
constexpr int WatchdogMs = 5000;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_clonesession: %s\n", what);
    std::abort();
}

// The fake link, telling the run about every frame the session sends.
class AnsweringLink : public kvm2::test::FakeTransport {
public:
    std::function<void(const QByteArray&)> onWrite;

    bool write(const QByteArray& bytes) override {
        if (!FakeTransport::write(bytes))
            return false;
        onWrite(bytes);
        return true;
    }
};

class Run {
public:
    explicit Run(const QByteArray& input)
        : input_(input), mode_(ByteAt(input, 0)), session_(link_) {
        if (mode_ & ModeWrite) {
            const kvm2::RadioImage image = kvm2::fuzz::SeedImage();
            const kvm2::GridFrequencies grid = kvm2::ImageFrequencies(image);
            session_.prepareWrite(kvm2::BuildTransferCopy(image, grid.rx), grid);
        } else {
            target_.fill(0x5A);
            stored_ = target_;
            session_.prepareRead(target_);
        }
        link_.onWrite = [this](const QByteArray& frame) { onFrame(frame); };
        QObject::connect(&session_, &kvm2::CloneSession::completed, [this] { onCompleted(); });
        QObject::connect(&session_, &kvm2::CloneSession::stepFailed, [this] {
            checkpoint();
            ending_ = true;
            session_.cancel();
            loop_.quit();
        });
        QObject::connect(&session_, &kvm2::CloneSession::openFailed,
                         [] { Fail("the fake link did not open"); });
        for (QTimer* timer : {&burstTimer_, &watchdog_, &drop_})
            timer->setSingleShot(true);
        QObject::connect(&burstTimer_, &QTimer::timeout, [this] { deliverBurst(); });
        watchdog_.setInterval(WatchdogMs);
        QObject::connect(&watchdog_, &QTimer::timeout,
                         [] { Fail("the session neither sent a frame nor ended for 5 s"); });
        QObject::connect(&drop_, &QTimer::timeout,
                         [this] { link_.dropLink(QStringLiteral("the cable is gone")); });
    }

    void exec() {
        if (!session_.start(QStringLiteral("fake")))
            Fail("the session did not start");
        watchdog_.start();
        loop_.exec();
    }

private:
    bool writing() const { return mode_ & ModeWrite; }

    void onFrame(const QByteArray& frame) {
        if (ending_)
            return;
        checkpoint();
        const int step = session_.cloneStep();
        if (step != accepted_)
            Fail("a frame went out before the answer to the one before it was accepted");
        const bool dataFrame = step >= 1 && step < session_.finalStep();
        if (writing() && dataFrame && !bandKnown_)
            Fail("a write sent data without a band from the access-code answer");
        if (step == 0)
            bandKnown_ = false;

        frame_ = frame;
        frameStep_ = step;
        replyLength_ = session_.replyLength();
        answered_ = false;
        delivered_.clear();
        bursts_.clear();
        drop_.stop();
        watchdog_.start();
        if (step == session_.finalStep())
            return;
        if (position_ >= input_.size()) {
            drop_.start(0);
            return;
        }

        const int length = ByteAt(input_, position_++);
        const int firstBurst = position_ < input_.size() ? ByteAt(input_, position_++) : 0;
        const QByteArray answer = input_.mid(position_, length);
        position_ += answer.size();
        const QByteArray wire = (mode_ & ModeEcho ? frame : QByteArray()) + answer;
        if (firstBurst > 0 && firstBurst < wire.size())
            bursts_ = {wire.left(firstBurst), wire.mid(firstBurst)};
        else
            bursts_ = {wire};
        burstTimer_.start(0);
    }

    // Each burst in an event loop pass of its own, as a serial port hands them over.
    void deliverBurst() {
        if (ending_ || bursts_.isEmpty())
            return;
        checkpoint();
        const QByteArray burst = bursts_.takeFirst();
        delivered_ += burst;
        link_.receive(burst);
        if (!bursts_.isEmpty())
            burstTimer_.start(0);
        else if (!(mode_ & ModePatient))
            drop_.start(StallMs);
    }

    // Called before each event the run causes: whatever the session did since the last one
    // was done with the bytes delivered so far for the current frame.
    void checkpoint() {
        const bool accepted =
            frameStep_ >= 0 && !answered_ && session_.cloneStep() == frameStep_ + 1;
        kvm2::RadioImage expected = stored_;
        if (accepted) {
            answered_ = true;
            ++accepted_;
            if (delivered_.size() < replyLength_)
                Fail("an answer was accepted before all its bytes came");
            checkAnswer(delivered_.right(replyLength_), expected);
        }
        if (!writing()) {
            if (target_ != expected)
                Fail("a read changed the image other than by storing an accepted answer");
            stored_ = target_;
        }
    }

    void checkAnswer(const QByteArray& answer, kvm2::RadioImage& expected) {
        if (frameStep_ == 0) {
            if (!writing())
                return;
            if (replyLength_ != kvm2::AccessAnswerLength)
                Fail("the access code waits for an answer without band limits");
            const int lower = ByteAt(answer, kvm2::BandLimitsOffset) << 8 |
                              ByteAt(answer, kvm2::BandLimitsOffset + 1);
            const int upper = ByteAt(answer, kvm2::BandLimitsOffset + 2) << 8 |
                              ByteAt(answer, kvm2::BandLimitsOffset + 3);
            if (lower < LowestBandLimit || upper > HighestBandLimit || lower >= upper)
                Fail("a write went on from an access-code answer without a band a radio has");
            bandKnown_ = true;
            return;
        }
        if (answer.isEmpty() || ByteAt(answer, writing() ? answer.size() - 1 : 0) != kvm2::Ack)
            Fail("an answer without ACK was accepted");
        if (writing())
            return;
        const int address = FrameImageAddress(frame_);
        const int count = ByteAt(frame_, 1);
        if (count != replyLength_ - 1 || address < 0 || address + count > kvm2::RadioImage::Size)
            Fail("a read frame asks for other bytes than its answer holds");
        for (int k = 0; k < count; ++k)
            expected.set(address + k, ByteAt(answer, 1 + k));
    }

    void onCompleted() {
        checkpoint();
        if (frameStep_ != session_.finalStep() || accepted_ != session_.finalStep())
            Fail("the session completed without an accepted answer to every step");
        loop_.quit();
    }

    const QByteArray input_;
    const int mode_;
    qsizetype position_ = 1;

    AnsweringLink link_;
    kvm2::RadioImage target_;
    kvm2::RadioImage stored_; ///< the read target as the accepted answers left it
    kvm2::CloneSession session_;
    QEventLoop loop_;
    QTimer burstTimer_;
    QTimer watchdog_;
    QTimer drop_; ///< the link drops: the input has ended, or the session is stuck in an answer

    QByteArray frame_;
    int frameStep_ = -1;
    int replyLength_ = 0;
    bool answered_ = false;
    QList<QByteArray> bursts_; ///< the bursts of frame_'s answer still to come
    QByteArray delivered_;     ///< the bytes delivered since frame_ went out
    int accepted_ = 0;
    bool bandKnown_ = false;
    bool ending_ = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Run run(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    run.exec();
    return 0;
}

#endif
