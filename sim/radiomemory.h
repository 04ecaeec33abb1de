#pragma once

#include "core/radioimage.h"

#include <cstdint>

namespace kvm2::sim {

/// A band in 100 kHz units, as the radio reports it.
struct BandLimits {
    std::uint16_t lower;
    std::uint16_t upper;
};

/// The band of the radio that a memory's model byte describes (its low nibble is the model).
BandLimits BandForModelByte(std::uint8_t modelByte);

/// The memory of the demo radio: a UHF set (400-470 MHz) with a dozen programmed channels
/// and its tuning values.
RadioImage DemoMemory();

/// How many channels the demo memory programs, from channel 1 on.
constexpr int DemoChannelCount = 12;

} // namespace kvm2::sim
