#include "sim/simulatedradio.h"

#include <algorithm>

namespace kvm2::sim {

namespace {

const QByteArray AccessCode = QByteArrayLiteral("KAVOTU");
const QByteArray Terminator = QByteArrayLiteral("DONE");
const QByteArray LeaveAdjust = QByteArrayLiteral("done");

// The answer bytes before the band limits carry nothing the PC uses; a fixed identification
// keeps dumps of the traffic readable.
const QByteArray Identification = QByteArray("KV-M2\0V1.07\0\0\0", 14);

constexpr int MemoryEnd = RadioBaseAddress + RadioImage::Size;
constexpr std::uint8_t TuningRowHigh = 0xAE;

constexpr std::array<std::uint8_t, TuningCodeCount> TuningAddressLow = {
    0xE2, 0xE3, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5};

std::uint8_t byteAt(const QByteArray& bytes, int index) {
    return std::uint8_t(bytes.at(index));
}

int radioAddress(const QByteArray& frame) {
    return byteAt(frame, 2) << 8 | byteAt(frame, 3);
}

// A frame of fixed text: complete once all of it is in, invalid at the first wrong byte.
bool matchesLiteral(const QByteArray& pending, const QByteArray& literal, bool& complete) {
    if (pending.size() > literal.size() || !literal.startsWith(pending))
        return false;
    complete = pending.size() == literal.size();
    return true;
}

} // namespace

int TuningAddress(int code) {
    return (TuningRowHigh << 8 | TuningAddressLow.at(code)) - RadioBaseAddress;
}

int TuningSize(int code) {
    return code >= 3 && code <= 6 ? 2 : 1;
}

std::array<std::uint8_t, 2> TuningValueBytes(int code, int value) {
    if (TuningSize(code) == 1)
        return {std::uint8_t(value), 0};
    const int u = 511 - value;
    return {std::uint8_t(u / 8), std::uint8_t((u % 8) * 32)};
}

int TuningValue(int code, std::uint8_t d1, std::uint8_t d2) {
    if (TuningSize(code) == 1)
        return d1;
    return 511 - (d1 * 8 + d2 / 32);
}

SimulatedRadio::SimulatedRadio(const RadioImage& memory, const RadioSettings& settings)
    : memory_(memory), settings_(settings), faultArmed_(settings.fault != Fault::None) {}

Reaction SimulatedRadio::receive(std::uint8_t byte) {
    Reaction reaction;
    pending_.append(char(byte));
    // Dropping one byte at a time finds an access code hidden behind any amount of noise.
    while (!pending_.isEmpty()) {
        const Check result = check();
        if (result == Check::Incomplete)
            break;
        if (result == Check::Invalid) {
            reaction.discarded.append(pending_.front());
            pending_.remove(0, 1);
            continue;
        }
        reaction.frame = pending_;
        pending_.clear();
        act(reaction.frame, reaction);
        break;
    }
    return reaction;
}

SimulatedRadio::Check SimulatedRadio::check() const {
    bool complete = false;
    if (matchesLiteral(pending_, AccessCode, complete))
        return complete ? Check::Complete : Check::Incomplete;
    // Outside a session the radio listens for nothing but the access code.
    if (!inSession_)
        return Check::Invalid;
    int length = 0;
    switch (pending_.front()) {
    case 'R':
    case 'T':
    case 'A':
        length = 4;
        break;
    case 'W':
        // The store frame of the test mode always has six bytes, whatever its length byte says.
        if (storeFrameNext_)
            length = 6;
        else if (pending_.size() < 2)
            return Check::Incomplete;
        else
            length = 4 + byteAt(pending_, 1);
        break;
    case 'd':
        if (matchesLiteral(pending_, LeaveAdjust, complete))
            return complete ? Check::Complete : Check::Incomplete;
        return Check::Invalid;
    case 'D':
        if (matchesLiteral(pending_, Terminator, complete))
            return complete ? Check::Complete : Check::Incomplete;
        return Check::Invalid;
    default:
        return Check::Invalid;
    }
    return pending_.size() == length ? Check::Complete : Check::Incomplete;
}

void SimulatedRadio::act(const QByteArray& frame, Reaction& reaction) {
    const bool storeFrame = storeFrameNext_;
    storeFrameNext_ = false;
    if (frame == AccessCode) {
        // A retry starts over with the access code and no terminator: it opens a new session.
        inSession_ = true;
        isAdjusted_.reset();
        frameNumber_ = 0;
        reaction.answer = accessAnswer();
    } else {
        ++frameNumber_;
        actInSession(frame, storeFrame, reaction);
    }
    if (faultArmed_ && frameNumber_ == settings_.faultFrame)
        injectFault(frame, reaction);
}

void SimulatedRadio::actInSession(const QByteArray& frame, bool storeFrame, Reaction& reaction) {
    if (frame == Terminator) {
        inSession_ = false;
        isAdjusted_.reset();
        reaction.sessionEnded = true;
        return;
    }
    if (frame == LeaveAdjust) {
        // Leaving the adjustment puts the radio back on its stored values.
        isAdjusted_.reset();
        storeFrameNext_ = true;
        reaction.answer = QByteArray(1, char(Ack));
        return;
    }
    const char kind = frame.front();
    const int n = byteAt(frame, 1);
    if (kind == 'W' && storeFrame) {
        const bool valid = (n == 1 || n == 2) && byteAt(frame, 2) == TuningRowHigh;
        if (!valid) {
            reaction.ignored = true;
            return;
        }
        const int address = radioAddress(frame) - RadioBaseAddress;
        for (int i = 0; i < n; ++i)
            memory_.set(address + i, byteAt(frame, 4 + i));
        reaction.answer = QByteArray(1, char(Ack));
        return;
    }
    if (kind == 'R' || kind == 'W') {
        const int address = radioAddress(frame);
        if (n == 0 || address < RadioBaseAddress || address + n > MemoryEnd) {
            reaction.ignored = true;
            return;
        }
        const int image = address - RadioBaseAddress;
        reaction.answer = QByteArray(1, char(Ack));
        for (int i = 0; i < n; ++i) {
            if (kind == 'R')
                reaction.answer.append(char(memory_.at(image + i)));
            else
                memory_.set(image + i, byteAt(frame, 4 + i));
        }
        return;
    }
    const int code = n;
    if (code >= TuningCodeCount ||
        (kind == 'T' && (byteAt(frame, 2) != 0x02 || byteAt(frame, 3) != 0x00))) {
        reaction.ignored = true;
        return;
    }
    if (kind == 'A') {
        adjusted_[code] = {byteAt(frame, 2), byteAt(frame, 3)};
        isAdjusted_.set(code);
        reaction.answer = QByteArray(1, char(Ack));
        return;
    }
    // "T" reports the value the radio runs with: the adjusted one while adjusting.
    const int address = TuningAddress(code);
    std::array<std::uint8_t, 2> value = adjusted_[code];
    if (!isAdjusted_.test(code))
        value = {memory_.at(address), memory_.at(address + 1)};
    if (TuningSize(code) == 1)
        value[1] = 0;
    reaction.answer = QByteArray(1, char(Ack));
    reaction.answer.append(char(value[0]));
    reaction.answer.append(char(value[1]));
}

void SimulatedRadio::injectFault(const QByteArray& frame, Reaction& reaction) {
    // The radio still acts on the frame: a fault spoils what goes back on the line, or, for a
    // corrupt store, what stays in the memory.
    faultArmed_ = !settings_.faultOnce;
    switch (settings_.fault) {
    case Fault::None:
        break;
    case Fault::NoAnswer:
        reaction.answer.clear();
        break;
    case Fault::WrongAck:
        if (!reaction.answer.isEmpty() && byteAt(reaction.answer, 0) == Ack)
            reaction.answer[0] = char(Nak);
        break;
    case Fault::Garbage:
        reaction.answer = garbage(std::max<int>(1, reaction.answer.size()));
        break;
    case Fault::ShortAnswer:
        reaction.answer.truncate(reaction.answer.size() / 2);
        break;
    case Fault::HangUp:
        reaction.answer.clear();
        reaction.hangUp = true;
        break;
    case Fault::Corrupt:
        // Only a write the radio took and acknowledged leaves something to corrupt.
        if (frame.front() == 'W' && !reaction.answer.isEmpty()) {
            const int address = radioAddress(frame) - RadioBaseAddress;
            memory_.set(address, memory_.at(address) ^ 0x01);
        }
        break;
    }
}

QByteArray SimulatedRadio::accessAnswer() const {
    QByteArray answer = Identification;
    for (const std::uint16_t limit : {settings_.bandLower, settings_.bandUpper}) {
        answer.append(char(limit >> 8));
        answer.append(char(limit & 0xFF));
    }
    return answer;
}

QByteArray SimulatedRadio::garbage(int length) {
    // Never an ACK, so garbage can never pass for an accepted answer.
    QByteArray bytes;
    while (bytes.size() < length) {
        const auto byte = std::uint8_t(garbageSource_() >> 7);
        if (byte != Ack)
            bytes.append(char(byte));
    }
    return bytes;
}

} // namespace kvm2::sim
