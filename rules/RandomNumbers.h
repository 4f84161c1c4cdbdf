#pragma once
// One random source of the rules: a ConsistentRandom with its optional seed and a count of the
// draws made through it, which lets tools and tests see how far a source has been used.

#include <cstdint>
#include <optional>

#include "rules/ConsistentRandom.h"

class RandomNumbers {
public:
    RandomNumbers(); // unseeded: seeded from the tick count, Seed() is 0
    explicit RandomNumbers(int32_t seed);

    [[nodiscard]] int32_t Seed() const { return seed.value_or(0); }
    [[nodiscard]] int32_t NumbersGenerated() const { return numbersGenerated; }

    // min inclusive, max exclusive. The draw is counted before the bounds are checked.
    int32_t Next(int32_t min, int32_t max);

    // Starts over from a seed, as a new source of that seed would; for tools that must repeat a run.
    void Reseed(int32_t newSeed);

private:
    std::optional<int32_t> seed;
    ConsistentRandom random;
    int32_t numbersGenerated = 0;
};
