#include "batch/uniformrandom.h"

namespace kvm2 {

namespace {
constexpr std::uint32_t Multiplier = 0x43FD43FD;
constexpr std::uint32_t Increment = 0xC39EC3;
constexpr std::uint32_t Modulus = 1u << 24;
} // namespace

float UniformRandom::next() {
    state_ = (state_ * Multiplier + Increment) & (Modulus - 1);
    // 24 bits fit a float's mantissa, so r is exact and never reaches 1.
    return float(state_) / float(Modulus);
}

UniformRandom& ProgramRandom() {
    static UniformRandom random;
    return random;
}

} // namespace kvm2
