#include "drills/engine/random.h"

#include <chrono>

namespace qhjx {

namespace {

std::uint32_t clockSeed()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now ^ (now >> 32));
}

} // namespace

ClockRandom::ClockRandom() : engine_(clockSeed()) {}

void ClockRandom::reseed()
{
    engine_.seed(clockSeed());
}

float ClockRandom::next()
{
    // 24 random bits make every float of [0, 1) with a step of 2^-24, and never 1.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

} // namespace qhjx
