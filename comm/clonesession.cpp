#include "comm/clonesession.h"

#include "comm/transport.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/textvalue.h"

#include <algorithm>
#include <cmath>

namespace kvm2 {

namespace {

constexpr int SendDelayMs = 1;
constexpr int AnswerStartMs = 800;
constexpr int AfterTerminatorMs = 100;
constexpr int AnswerGiveUpMs = 300;
constexpr int RetryPauseMs = 30;
constexpr int CancelPauseMs = 300;
constexpr int FailureReportMs = 1;

constexpr int AccessAnswerLength = 18;
// Band limits outside the frequencies any radio of the family covers, or the wrong way round,
// come from a garbled answer: fitting the data to them would empty every channel.
constexpr int LowestBandLimit = 1000;  // 100.0 MHz
constexpr int HighestBandLimit = 5500; // 550.0 MHz
constexpr int RadioAddressBase = 0xA000;

// The last 12 bytes of channel 128's record lie in row 0xE1, which neither the channel blocks
// nor the settings row cover.
constexpr int Channel128TailAddress = 0xE10;
constexpr int Channel128TailLength = 12;
constexpr int FixedBytesAddress = 0xED3;
constexpr std::uint8_t FixedBytes[] = {0x09, 0x0A, 0x1B};

const QByteArray AccessCode = QByteArrayLiteral("KAVOTU");
const QByteArray Terminator = QByteArrayLiteral("DONE");

constexpr int ReadChannelSteps = ChannelCount;         // steps 1-128
constexpr int ReadSettingsStep = ReadChannelSteps + 1; // 129
constexpr int ReadMirrorStep = ReadChannelSteps + 2;   // 130
constexpr int WriteBlockCount = 113;                   // steps 1-113
constexpr int WriteTailStep = WriteBlockCount + 1;     // 114
constexpr int WriteSettingsStep = WriteBlockCount + 2; // 115
constexpr int WriteFixedStep = WriteBlockCount + 3;    // 116

// A data step moves `count` bytes at an image address; the write of the fixed bytes carries
// data of its own.
struct DataStep {
    int imageAddress = 0;
    int count = 0;
};

DataStep ReadStep(int step) {
    if (step >= 1 && step <= ReadChannelSteps)
        return {ChannelAddress(step), ChannelRecordSize};
    if (step == ReadSettingsStep)
        return {ImageAddress::FeatureRow, 16};
    return {ImageAddress::FeatureMirrorRow, 32};
}

DataStep WriteStep(int step) {
    if (step >= 1 && step <= WriteBlockCount) {
        const int block = step - 1;
        return {512 * (block / 16) + 16 * (block % 16), 16};
    }
    if (step == WriteTailStep)
        return {Channel128TailAddress, Channel128TailLength};
    if (step == WriteSettingsStep)
        return {ImageAddress::FeatureRow, 16};
    return {FixedBytesAddress, static_cast<int>(sizeof FixedBytes)};
}

QByteArray RequestHeader(char command, const DataStep& data) {
    const int radioAddress = RadioAddressBase + data.imageAddress;
    QByteArray frame;
    frame.append(command);
    frame.append(static_cast<char>(data.count));
    frame.append(static_cast<char>(radioAddress >> 8));
    frame.append(static_cast<char>(radioAddress & 0xFF));
    return frame;
}

std::uint8_t ByteAt(const QByteArray& bytes, qsizetype i) {
    return static_cast<std::uint8_t>(bytes.at(i));
}

int BandLimitAt(const QByteArray& accessAnswer, qsizetype i) {
    return ByteAt(accessAnswer, i) << 8 | ByteAt(accessAnswer, i + 1);
}

QString BandText(int limit) {
    return QString::number(limit / 10.0, 'f', 1);
}

QString Hex3(int address) {
    return QStringLiteral("0x") +
           QString::number(address, 16).toUpper().rightJustified(3, QLatin1Char('0'));
}

QString ByteRange(const DataStep& data) {
    return QStringLiteral("%1-%2").arg(Hex3(data.imageAddress),
                                       Hex3(data.imageAddress + data.count - 1));
}

} // namespace

int FinalStep(CloneDirection direction) {
    return direction == CloneDirection::Read ? ReadMirrorStep + 1 : WriteFixedStep + 1;
}

QByteArray CloneFrame(CloneDirection direction, int step, const RadioImage& transferCopy) {
    if (step == 0)
        return AccessCode;
    if (step >= FinalStep(direction))
        return Terminator;
    if (direction == CloneDirection::Read)
        return RequestHeader('R', ReadStep(step));
    const DataStep data = WriteStep(step);
    QByteArray frame = RequestHeader('W', data);
    if (step == WriteFixedStep)
        frame.append(reinterpret_cast<const char*>(FixedBytes), sizeof FixedBytes);
    else
        frame.append(reinterpret_cast<const char*>(transferCopy.data() + data.imageAddress),
                     data.count);
    return frame;
}

int ReplyLength(CloneDirection direction, int step) {
    if (step == 0)
        return AccessAnswerLength;
    if (step >= FinalStep(direction))
        return 0;
    return direction == CloneDirection::Read ? ReadStep(step).count + 1 : 1;
}

QString CloneStepName(CloneDirection direction, int step) {
    if (step == 0)
        return QStringLiteral("the access code");
    if (step >= FinalStep(direction))
        return QStringLiteral("the terminator DONE");
    if (direction == CloneDirection::Read) {
        if (step <= ReadChannelSteps)
            return QStringLiteral("the read of channel %1").arg(step);
        return QStringLiteral("the read of %1").arg(ByteRange(ReadStep(step)));
    }
    const DataStep data = WriteStep(step);
    if (step == WriteTailStep)
        return QStringLiteral("the write of the end of channel 128 (%1)").arg(ByteRange(data));
    if (step == WriteFixedStep)
        return QStringLiteral("the write of the fixed bytes at %1").arg(Hex3(data.imageAddress));
    return QStringLiteral("the write of %1").arg(ByteRange(data));
}

GridFrequencies ImageFrequencies(const RadioImage& image) {
    GridFrequencies grid;
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelTexts texts = DecodeChannelTexts(image, n, English);
        grid.rx[n - 1] = texts[ColRx];
        grid.tx[n - 1] = texts[ColTx];
    }
    return grid;
}

RadioImage BuildTransferCopy(const RadioImage& image,
                             const std::array<QString, ChannelCount>& rxTexts) {
    RadioImage copy = image;
    const bool noChannel = std::all_of(rxTexts.cbegin(), rxTexts.cend(),
                                       [](const QString& text) { return text.isEmpty(); });
    // Work mode lives in bits 1-0; the whole byte is set, selecting VFO mode.
    if (noChannel)
        copy.set(ImageAddress::FeatureRow + 1, 0x00);
    return copy;
}

BandFit FitTransferCopyToBand(RadioImage& copy, const GridFrequencies& grid, int lower, int upper) {
    BandFit fit;
    fit.lower = lower;
    fit.upper = upper;
    // Whole MHz against limits in 100 kHz units: mhz < lower / 10 exactly when 10 * mhz < lower.
    const auto outside = [lower, upper](const QString& text) {
        const double mhz = std::floor(NumericValue(text));
        return 10.0 * mhz < lower || 10.0 * mhz > upper;
    };
    for (int n = 1; n <= ChannelCount; ++n) {
        const int address = ChannelAddress(n);
        if (outside(grid.rx[n - 1])) {
            for (int k = 0; k < ChannelRecordSize; ++k)
                copy.set(address + k, RadioImage::Erased);
            if (!grid.rx[n - 1].isEmpty())
                fit.sentEmpty.append(n);
        } else if (outside(grid.tx[n - 1])) {
            copy.set(address + 3, 0x00);
            copy.set(address + 4, 0x00);
            copy.set(address + 5, copy.at(address + 5) | 0xC0);
            fit.transmitOnReceive.append(n);
        }
    }
    return fit;
}

QStringList BandFitMessages(const BandFit& fit, int language) {
    QStringList lines;
    const auto say = [&](const QList<int>& channels, TextId manyText, TextId oneText) {
        if (channels.isEmpty())
            return;
        QStringList numbers;
        for (const int n : channels)
            numbers.append(QString::number(n));
        lines.append(LoadText(channels.size() == 1 ? oneText : manyText, language)
                         .arg(QString::number(channels.size()), BandText(fit.lower),
                              BandText(fit.upper), numbers.join(QStringLiteral(", "))));
    };
    say(fit.sentEmpty, TextId::SentEmpty, TextId::OneSentEmpty);
    say(fit.transmitOnReceive, TextId::TransmitOnReceive, TextId::OneTransmitOnReceive);
    return lines;
}

bool PlausibleBandLimits(int lower, int upper) {
    return lower >= LowestBandLimit && upper <= HighestBandLimit && lower < upper;
}

int CompletionPercent(int value, int maximum) {
    if (maximum <= 0 || value <= 0)
        return 0;
    return static_cast<int>((200LL * value + maximum) / (2LL * maximum));
}

QString FormatPercent(int value, int maximum) {
    return QStringLiteral("%1%").arg(CompletionPercent(value, maximum));
}

CloneSession::CloneSession(Transport& transport, QObject* parent)
    : QObject(parent), transport_(transport), receiver_(transport) {
    for (QTimer* timer : {&sendTimer_, &overtimeTimer_, &answerTimer_, &pauseTimer_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    sendTimer_.setInterval(SendDelayMs);
    answerTimer_.setInterval(AnswerGiveUpMs);
    connect(&sendTimer_, &QTimer::timeout, this, &CloneSession::onSendTimer);
    connect(&overtimeTimer_, &QTimer::timeout, this, &CloneSession::onOvertime);
    connect(&answerTimer_, &QTimer::timeout, this, &CloneSession::onAnswerTimeout);
    connect(&pauseTimer_, &QTimer::timeout, this, &CloneSession::onPauseTimer);
    connect(&receiver_, &AnswerReceiver::answerStarted, this, &CloneSession::onAnswerStarted);
    connect(&receiver_, &AnswerReceiver::answered, this, &CloneSession::acceptAnswer);
    connect(&transport_, &Transport::errorOccurred, this, &CloneSession::onTransportError);
}

void CloneSession::prepareRead(RadioImage& target) {
    direction_ = CloneDirection::Read;
    readTarget_ = &target;
    resetTransferState();
}

void CloneSession::prepareWrite(const RadioImage& transferCopy, const GridFrequencies& grid) {
    direction_ = CloneDirection::Write;
    readTarget_ = nullptr;
    transferCopy_ = transferCopy;
    grid_ = grid;
    bandFit_ = BandFit();
    resetTransferState();
}

void CloneSession::resetTransferState() {
    finalStep_ = FinalStep(direction_);
    cloneStep_ = 0;
    replyLength_ = 0;
    terminatorSent_ = false;
    dataSent_ = false;
    progress_ = 0;
    phase_ = Phase::Idle;
    started_ = false;
}

bool CloneSession::start(const QString& device) {
    if (!open(device))
        return false;
    begin();
    return true;
}

bool CloneSession::open(const QString& device) {
    if (phase_ != Phase::Idle && phase_ != Phase::Closed)
        return false;
    device_ = device;
    transport_.close();
    if (!transport_.open(device_, RadioLine)) {
        phase_ = Phase::Idle;
        emit openFailed(transport_.errorString());
        return false;
    }
    phase_ = Phase::Idle;
    return true;
}

void CloneSession::closePort() {
    if (phase_ == Phase::Idle && !started_)
        transport_.close();
}

void CloneSession::begin() {
    if (phase_ != Phase::Idle || !transport_.isOpen())
        return;
    transport_.clear(Transport::Buffers::Both);
    started_ = true;
    cloneStep_ = 0;
    terminatorSent_ = false;
    progress_ = 0;
    phase_ = Phase::Sending;
    sendTimer_.start();
    emit progressChanged(progress_, progressMaximum());
}

void CloneSession::retry() {
    if (phase_ != Phase::Failed)
        return;
    progress_ = 0;
    cloneStep_ = 0;
    transport_.close();
    phase_ = Phase::Reopening;
    pauseTimer_.start(RetryPauseMs);
    emit progressChanged(progress_, progressMaximum());
}

void CloneSession::cancel() {
    if (phase_ == Phase::Closed || phase_ == Phase::Cancelling)
        return;
    for (QTimer* timer : {&sendTimer_, &overtimeTimer_, &answerTimer_, &pauseTimer_})
        timer->stop();
    receiver_.stop();
    replyLength_ = 0;
    transport_.close();
    if (!started_) {
        // The radio was never woken: there is no transfer to end.
        phase_ = Phase::Closed;
        emit cancelled();
        return;
    }
    phase_ = Phase::Cancelling;
    pauseTimer_.start(CancelPauseMs);
    if (!transport_.open(device_, RadioLine)) {
        emit openFailed(transport_.errorString());
        return;
    }
    transport_.clear(Transport::Buffers::Both);
    transport_.write(Terminator);
}

void CloneSession::onSendTimer() {
    if (phase_ != Phase::Sending)
        return;
    replyLength_ = ReplyLength(direction_, cloneStep_);
    // Counted before the write: a frame that went out only in part may have reached the radio.
    dataSent_ = dataSent_ || (direction_ == CloneDirection::Write && cloneStep_ >= 1);
    const QByteArray frame = CloneFrame(direction_, cloneStep_, transferCopy_);
    if (!transport_.write(frame)) {
        failStep(QStringLiteral("cannot send %1: %2")
                     .arg(CloneStepName(direction_, cloneStep_), transport_.errorString()));
        return;
    }
    // Only bytes that arrive after the frame belong to its answer; whether the cable echoes is
    // learnt anew at every access code, so a retry on another cable learns it again.
    receiver_.expect(frame, replyLength_, cloneStep_ == 0,
                     [this](const QByteArray& answer) { return answerAcceptable(answer); });
    if (cloneStep_ == finalStep_) {
        terminatorSent_ = true;
        phase_ = Phase::Finishing;
        overtimeTimer_.start(AfterTerminatorMs);
    } else {
        phase_ = Phase::Waiting;
        overtimeTimer_.start(AnswerStartMs);
    }
}

void CloneSession::onAnswerStarted() {
    if (phase_ != Phase::Waiting)
        return;
    overtimeTimer_.stop();
    answerTimer_.start();
}

void CloneSession::onAnswerTimeout() {
    if (phase_ != Phase::Waiting)
        return;
    const int received = receiver_.answerBytes();
    receiver_.stop();
    const QString step = CloneStepName(direction_, cloneStep_);
    failStep(received < replyLength_
                 ? QStringLiteral("incomplete answer to %1 (%2 of %3 bytes)")
                       .arg(step)
                       .arg(received)
                       .arg(replyLength_)
                 : QStringLiteral("the answer to %1 did not come to an end").arg(step));
}

bool CloneSession::answerAcceptable(const QByteArray& answer) const {
    if (cloneStep_ == 0)
        return direction_ == CloneDirection::Read ||
               PlausibleBandLimits(BandLimitAt(answer, 14), BandLimitAt(answer, 16));
    if (direction_ == CloneDirection::Write)
        return ByteAt(answer, answer.size() - 1) == Ack;
    return ByteAt(answer, 0) == Ack;
}

void CloneSession::acceptAnswer(const QByteArray& answer) {
    if (phase_ != Phase::Waiting)
        return;
    answerTimer_.stop();
    if (cloneStep_ == 0) {
        radioBandLower_ = BandLimitAt(answer, 14);
        radioBandUpper_ = BandLimitAt(answer, 16);
        if (direction_ == CloneDirection::Write) {
            if (!answerAcceptable(answer)) {
                failStep(QStringLiteral("the answer to the access code gives no band a radio can "
                                        "have (%1-%2 MHz)")
                             .arg(BandText(radioBandLower_), BandText(radioBandUpper_)));
                return;
            }
            bandFit_ =
                FitTransferCopyToBand(transferCopy_, grid_, radioBandLower_, radioBandUpper_);
        }
        advance(false);
        return;
    }
    const QString refused = QStringLiteral("no acknowledgement in the answer to %1")
                                .arg(CloneStepName(direction_, cloneStep_));
    if (!answerAcceptable(answer)) {
        failStep(refused);
        return;
    }
    if (direction_ == CloneDirection::Read) {
        const DataStep data = ReadStep(cloneStep_);
        for (int k = 0; k < data.count; ++k)
            readTarget_->set(data.imageAddress + k, ByteAt(answer, 1 + k));
    }
    advance(true);
}

void CloneSession::advance(bool moveProgress) {
    ++cloneStep_;
    phase_ = Phase::Sending;
    sendTimer_.start();
    if (moveProgress) {
        ++progress_;
        emit progressChanged(progress_, progressMaximum());
    }
}

void CloneSession::failStep(const QString& reason) {
    sendTimer_.stop();
    receiver_.stop();
    answerTimer_.stop();
    failureReason_ = reason;
    phase_ = Phase::Failed;
    // Reported from the overtime timer, never from inside a transport signal, so the owner
    // may open a modal question or call retry() and cancel() at once.
    overtimeTimer_.start(FailureReportMs);
}

void CloneSession::onOvertime() {
    sendTimer_.stop();
    switch (phase_) {
    case Phase::Finishing:
        transport_.close();
        phase_ = Phase::Closed;
        emit completed();
        return;
    case Phase::Waiting:
        receiver_.stop();
        answerTimer_.stop();
        failureReason_ =
            QStringLiteral("no answer to %1").arg(CloneStepName(direction_, cloneStep_));
        phase_ = Phase::Failed;
        break;
    case Phase::Failed:
        break;
    default:
        return;
    }
    emit stepFailed(cloneStep_, failureReason_);
}

void CloneSession::onPauseTimer() {
    if (phase_ == Phase::Cancelling) {
        transport_.close();
        phase_ = Phase::Closed;
        emit cancelled();
        return;
    }
    if (phase_ != Phase::Reopening)
        return;
    if (!transport_.open(device_, RadioLine)) {
        phase_ = Phase::Failed;
        emit openFailed(transport_.errorString());
        return;
    }
    transport_.clear(Transport::Buffers::Both);
    terminatorSent_ = false;
    phase_ = Phase::Sending;
    sendTimer_.start();
}

void CloneSession::onTransportError(const QString& message) {
    if (phase_ != Phase::Sending && phase_ != Phase::Waiting)
        return;
    failStep(QStringLiteral("lost connection during %1: %2")
                 .arg(CloneStepName(direction_, cloneStep_), message));
}

} // namespace kvm2
