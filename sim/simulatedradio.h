#pragma once

#include "core/radioimage.h"

#include <QByteArray>

#include <array>
#include <bitset>
#include <cstdint>
#include <random>

namespace kvm2::sim {

constexpr std::uint8_t Ack = 0x06;
/// Sent in place of ACK by the wrong-ack fault.
constexpr std::uint8_t Nak = 0x15;
/// Radio address of image address 0.
constexpr int RadioBaseAddress = 0xA000;

/// What the radio can be told to get wrong at one frame.
/// Corrupt acknowledges a write frame but stores its first data byte with bit 0 flipped.
enum class Fault { None, NoAnswer, WrongAck, Garbage, ShortAnswer, HangUp, Corrupt };

struct RadioSettings {
    std::uint16_t bandLower = 4000; ///< 100 kHz units, as the access-code answer carries it
    std::uint16_t bandUpper = 4700;
    Fault fault = Fault::None;
    int faultFrame = 0;     ///< frame number inside a session; the access code is frame 0
    bool faultOnce = false; ///< inject at the first session that reaches faultFrame only
};

/// What one received byte made the radio do.
struct Reaction {
    QByteArray discarded;      ///< bytes dropped because no frame can start with them
    QByteArray frame;          ///< the frame this byte completed; empty when none
    bool ignored = false;      ///< the frame was malformed or outside the memory: no answer
    QByteArray answer;         ///< bytes the radio sends back
    bool hangUp = false;       ///< the radio drops the line instead of answering
    bool sessionEnded = false; ///< the frame was the terminator
};

/// The radio's side of the clone and test-mode protocols over its 4 KB memory. Outside a
/// session only the access code is heard; bytes that start no frame are dropped; frames that
/// are malformed or reach outside the memory are taken whole and get no answer.
class SimulatedRadio {
public:
    SimulatedRadio(const RadioImage& memory, const RadioSettings& settings);

    /// Takes the next byte from the line.
    Reaction receive(std::uint8_t byte);

    const RadioImage& memory() const { return memory_; }

private:
    enum class Check { Incomplete, Complete, Invalid };
    Check check() const;
    void act(const QByteArray& frame, Reaction& reaction);
    void actInSession(const QByteArray& frame, bool storeFrame, Reaction& reaction);
    void injectFault(const QByteArray& frame, Reaction& reaction);
    QByteArray accessAnswer() const;
    QByteArray garbage(int length);

    RadioImage memory_;
    RadioSettings settings_;
    QByteArray pending_;
    bool inSession_ = false;
    bool storeFrameNext_ = false; ///< the previous frame was "done": a "W" is a store frame
    int frameNumber_ = 0;
    bool faultArmed_ = false;
    std::array<std::array<std::uint8_t, 2>, 15> adjusted_{};
    std::bitset<15> isAdjusted_;
    std::minstd_rand garbageSource_;
};

/// Test-mode tuning item codes 0-14.
constexpr int TuningCodeCount = 15;

/// Image address where the value of a tuning code is stored.
int TuningAddress(int code);

/// Bytes the stored value takes: 2 for the Max Deviation codes 3-6, else 1.
int TuningSize(int code);

/// The value bytes D1, D2 that carry a tuning value.
std::array<std::uint8_t, 2> TuningValueBytes(int code, int value);

/// The tuning value that the value bytes D1, D2 carry.
int TuningValue(int code, std::uint8_t d1, std::uint8_t d2);

} // namespace kvm2::sim
