#pragma once

#include <cstdint>

namespace kvm2 {

/// Uniform pseudo-random numbers 0 <= r < 1 from a 24-bit linear congruential generator,
/// x <- (x * 0x43FD43FD + 0xC39EC3) mod 2^24, r = x / 2^24, starting from x = 0x50000. It is
/// never reseeded, so every program start draws the same sequence (0.7055475, 0.5334240,
/// 0.5795186, ...) and a batch of random tones can be repeated.
class UniformRandom {
public:
    float next();

private:
    std::uint32_t state_ = 0x50000;
};

/// The generator of the running program, shared by everything that draws random numbers.
UniformRandom& ProgramRandom();

} // namespace kvm2
