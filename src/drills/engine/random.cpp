#include "drills/engine/random.h"

#include <chrono>

namespace qhjx {

namespace {

std::uint64_t clockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

ClockRandom::ClockRandom() : state_(clockSeed()) {}

void ClockRandom::reseed()
{
    state_ = clockSeed();
}

float ClockRandom::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    // 24 random bits make every float of [0, 1) with a step of 2^-24, and never 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

} // namespace qhjx
