#pragma once

// What the program and the radio say to each other, the same in the clone and the test-mode
// sessions. (The simulated radio keeps its own copy: it is the other side of the link.)

#include <QByteArray>

#include <cstdint>

namespace kvm2 {

/// Wakes the radio for a clone or the test mode.
inline const QByteArray AccessCode = QByteArrayLiteral("KAVOTU");
/// Ends a session.
inline const QByteArray Terminator = QByteArrayLiteral("DONE");

/// The radio's answer to the access code: its identity, then the band limits.
constexpr int AccessAnswerLength = 18;
/// Where in that answer the band limits lie: the lower, then the upper, each two bytes with the
/// high byte first, in 100 kHz units.
constexpr int BandLimitsOffset = 14;

/// The byte with which the radio accepts a frame.
constexpr std::uint8_t Ack = 0x06;
/// The answer to a frame that carries data to the radio: Ack alone.
constexpr int AckAnswerLength = 1;

/// The radio answers at RadioAddressBase + image address.
constexpr int RadioAddressBase = 0xA000;

/// From an accepted answer, or the port just opened, to the next frame.
constexpr int SendDelayMs = 1;
/// From "DONE" to closing the port: the radio's answer to it is not awaited.
constexpr int AfterTerminatorMs = 100;

} // namespace kvm2
