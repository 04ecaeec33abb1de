#include "comm/cloneframes.h"

#include "comm/radioprotocol.h"
#include "core/channelcodec.h"

namespace kvm2 {

namespace {

// The last 12 bytes of channel 128's record lie in row 0xE1, which neither the channel blocks
// nor the settings row cover.
constexpr int Channel128TailAddress = 0xE10;
constexpr int Channel128TailLength = 12;
constexpr int FixedBytesAddress = 0xED3;
constexpr std::uint8_t FixedBytes[] = {0x09, 0x0A, 0x1B};

constexpr int ReadChannelSteps = ChannelCount;         // steps 1-128
constexpr int ReadSettingsStep = ReadChannelSteps + 1; // 129
constexpr int ReadMirrorStep = ReadChannelSteps + 2;   // 130
constexpr int WriteBlockCount = 113;                   // steps 1-113
constexpr int WriteTailStep = WriteBlockCount + 1;     // 114
constexpr int WriteSettingsStep = WriteBlockCount + 2; // 115
constexpr int WriteFixedStep = WriteBlockCount + 3;    // 116

// A write step moves 16 bytes of a block, the end of channel 128, the settings row, or the
// fixed bytes, which carry data of their own.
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

QString Hex3(int address) {
    return QStringLiteral("0x") +
           QString::number(address, 16).toUpper().rightJustified(3, QLatin1Char('0'));
}

QString ByteRange(const DataStep& data) {
    return QStringLiteral("%1-%2").arg(Hex3(data.imageAddress),
                                       Hex3(data.imageAddress + data.count - 1));
}

} // namespace

DataStep ReadStep(int step) {
    if (step >= 1 && step <= ReadChannelSteps)
        return {ChannelAddress(step), ChannelRecordSize};
    if (step == ReadSettingsStep)
        return {ImageAddress::FeatureRow, 16};
    return {ImageAddress::FeatureMirrorRow, 32};
}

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
    return direction == CloneDirection::Read ? ReadStep(step).count + 1 : AckAnswerLength;
}

Message CloneStepName(CloneDirection direction, int step) {
    if (step == 0)
        return Message(TextId::StepAccessCode);
    if (step >= FinalStep(direction))
        return Message(TextId::StepTerminator);
    if (direction == CloneDirection::Read) {
        if (step <= ReadChannelSteps)
            return Message(TextId::StepReadChannel, {QString::number(step)});
        return Message(TextId::StepReadBytes, {ByteRange(ReadStep(step))});
    }
    const DataStep data = WriteStep(step);
    if (step == WriteTailStep)
        return Message(TextId::StepWriteChannelEnd,
                       {QString::number(ChannelCount), ByteRange(data)});
    if (step == WriteFixedStep)
        return Message(TextId::StepWriteFixedBytes, {Hex3(data.imageAddress)});
    return Message(TextId::StepWriteBytes, {ByteRange(data)});
}

} // namespace kvm2
