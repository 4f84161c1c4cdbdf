#pragma once
// The game's own pseudo-random generator: a subtractive (lagged Fibonacci) generator after Knuth.
// Both devices of an online match shuffle and resolve the same cards from the same seed, so every
// step is fixed: 32-bit wrapping integer arithmetic and plain IEEE double multiplies and divides
// (the build turns off fused multiply-add contraction).

#include <array>
#include <cstdint>
#include <span>

class ConsistentRandom {
public:
    static constexpr int32_t MBIG = 2147483647; // modulus, the largest 32-bit signed integer
    static constexpr int32_t MSEED = 161803398; // seeding constant
    static constexpr int32_t MZ = 0;

    // creation
    ConsistentRandom(); // seeded from the system's millisecond tick count
    explicit ConsistentRandom(int32_t seed);

    // drawing
    int32_t Next(); // 0 ... 2147483646
    // minValue ... maxValue - 1 (minValue when equal); ArgumentOutOfRangeException "minValue"
    // when minValue > maxValue. Always advances the state, even when the answer is fixed.
    int32_t Next(int32_t minValue, int32_t maxValue);
    void NextBytes(std::span<std::uint8_t> buffer); // each byte the low 8 bits of one sample
    double Sample();                                // [0, 1)

private:
    int32_t InternalSample();
    double GetSampleForLargeRange();

    int32_t inext = 0;                   // index of the last entry used
    int32_t inextp = 0;                  // index of the last partner entry used
    std::array<int32_t, 56> SeedArray{}; // entries 1-55 are the state; entry 0 is never used
};
