#pragma once

#include <cstdint>

namespace qhjx {

// The drills' pseudo-random numbers: x with 0 <= x < 1, and a reseed from
// the clock. Tests put a fixed sequence in its place.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual float next() = 0;
};

class ClockRandom final : public RandomSource {
public:
    // Seeded from the clock at the start, so that a drill that never
    // reseeds still differs from run to run.
    ClockRandom();
    void reseed() override;
    float next() override;

private:
    // SplitMix64: a full period of 2^64 and a seed that is just a number, so
    // that a drill reseeding at every tick costs nothing.
    std::uint64_t state_;
};

} // namespace qhjx
