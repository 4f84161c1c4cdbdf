/*
 * Holds the PortableMath functions to the exact result within one float step. Sweeps compare them
 * with the long double C functions rounded to float, using UlpsApart as the measure; a second test
 * covers signed zeros, infinities, axes and NaN, where a sweep does not go. The last test is
 * stricter and wants the exact bits for one input on which C libraries differ.
 */
#include "engine/PortableMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

// distance in float steps between two finite floats of the same sign
int64_t UlpsApart(float a, float b)
{
    // Maps the bit pattern to an integer that grows by one per float step. Negative patterns grow
    // away from zero, so they are mirrored: -0.0f gives 0 and the smallest negative float gives
    // -1. The 64-bit result keeps the later subtraction from overflowing.
    const auto key = [](float f) {
        const int32_t i = std::bit_cast<int32_t>(f);
        return i < 0 ? static_cast<int64_t>(INT32_MIN) - i : static_cast<int64_t>(i);
    };
    return std::llabs(key(a) - key(b));
}

// One function, its more precise reference and the range to sample, both ends included.
struct Sweep {
    const char* Name;
    float (*Ours)(float);
    long double (*Reference)(long double);
    float From, To;
};

} // namespace

TEST(PortableMath, StaysWithinOneStepOfTheExactValueAcrossItsRange)
{
    const Sweep sweeps[] = {
        {"Tan", PortableMath::Tan, [](long double x) { return std::tan(x); }, -1.55f, 1.55f},
        {"Tan far", PortableMath::Tan, [](long double x) { return std::tan(x); }, -2000.0f, 2000.0f},
        {"Atan", PortableMath::Atan, [](long double x) { return std::atan(x); }, -4.0f, 4.0f},
        {"Atan far", PortableMath::Atan, [](long double x) { return std::atan(x); }, -1e6f, 1e6f},
        {"Asin", PortableMath::Asin, [](long double x) { return std::asin(x); }, -1.0f, 1.0f},
    };
    // An odd number of steps over ranges symmetric about zero means that no sample lands on zero
    // itself; the next test covers it.
    constexpr int Steps = 20011;
    for (const Sweep& s : sweeps) {
        int64_t worst = 0;
        for (int i = 0; i <= Steps; ++i) {
            const float x = s.From + (s.To - s.From) * (static_cast<float>(i) / Steps);
            const float exact = static_cast<float>(s.Reference(x));
            if (!std::isfinite(exact) || std::fabs(exact) > 1e6f) continue; // next to a pole of tan
            worst = std::max(worst, UlpsApart(s.Ours(x), exact));
        }
        EXPECT_LE(worst, 1) << s.Name;
    }
    int64_t worst = 0;
    // The angle runs from -3.14 to 3999 * 0.00157 - 3.14 = 3.138, nearly a full turn, while the
    // radius cycles between 0.001 and about 262.8.
    for (int i = 0; i < 4000; ++i) {
        // every quadrant, steep and flat
        const float angle = static_cast<float>(i) * 0.00157f - 3.14f;
        const float r = 0.001f + static_cast<float>(i % 37) * 7.3f;
        const float y = r * std::sin(angle), x = r * std::cos(angle);
        // Taken from the rounded y and x, not from the angle, since those are the values Atan2
        // receives.
        const float exact = static_cast<float>(std::atan2(static_cast<long double>(y), static_cast<long double>(x)));
        worst = std::max(worst, UlpsApart(PortableMath::Atan2(y, x), exact));
    }
    EXPECT_LE(worst, 1) << "Atan2";
}

TEST(PortableMath, AgreesWithCOnZerosInfinitiesAndTheAxes)
{
    constexpr float Inf = std::numeric_limits<float>::infinity();
    const struct {
        float Y, X;
    } atan2Cases[] = {{0.0f, 1.0f}, {-0.0f, 1.0f}, {0.0f, -1.0f}, {-0.0f, -1.0f}, {0.0f, 0.0f},  {-0.0f, 0.0f},
                      {0.0f, -0.0f}, {-0.0f, -0.0f}, {1.0f, 0.0f},  {-1.0f, 0.0f}, {1.0f, -0.0f}, {2.0f, Inf},
                      {2.0f, -Inf},  {Inf, 3.0f},   {-Inf, 3.0f},  {Inf, Inf},    {-Inf, -Inf},  {-1.0f, -1.0f}};
    for (const auto& c : atan2Cases) {
        const float ours = PortableMath::Atan2(c.Y, c.X), theirs = std::atan2(c.Y, c.X);
        // The sign is compared by itself because 0.0f == -0.0f, and because the sign of a zero y
        // chooses between pi and -pi on the negative x axis.
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << c.Y << ", " << c.X;
        EXPECT_LE(UlpsApart(std::fabs(ours), std::fabs(theirs)), 1) << c.Y << ", " << c.X;
    }
    for (const float x : {0.0f, -0.0f, 1.0f, -1.0f, Inf, -Inf}) {
        EXPECT_EQ(std::signbit(PortableMath::Atan(x)), std::signbit(x)) << x;
        EXPECT_LE(UlpsApart(std::fabs(PortableMath::Atan(x)), std::fabs(std::atan(x))), 1) << x;
    }
    for (const float x : {0.0f, -0.0f, 1.0f, -1.0f}) {
        EXPECT_EQ(std::signbit(PortableMath::Asin(x)), std::signbit(x)) << x;
        EXPECT_LE(UlpsApart(std::fabs(PortableMath::Asin(x)), std::fabs(std::asin(x))), 1) << x;
    }
    // Compared as bits, since a float comparison would accept +0.0f here.
    EXPECT_EQ(std::bit_cast<uint32_t>(PortableMath::Tan(-0.0f)), std::bit_cast<uint32_t>(-0.0f));
    for (const float nan : {PortableMath::Asin(1.5f), PortableMath::Asin(-1.0001f), PortableMath::Tan(Inf),
                            PortableMath::Atan(std::numeric_limits<float>::quiet_NaN()),
                            PortableMath::Atan2(std::numeric_limits<float>::quiet_NaN(), 1.0f)})
        EXPECT_TRUE(std::isnan(nan));
}

TEST(PortableMath, RoundsTheArrowAngleThatTheCLibrariesDisagreeOn)
{
    // x86-64's atanf gives 0x3f26ad06 here and aarch64's 0x3f26ad05: one must be a step off
    const float x = std::bit_cast<float>(0x3f430c48u);
    // Computing in long double and rounding once decides which of the two neighbours is nearer.
    const float exact = static_cast<float>(std::atan(static_cast<long double>(x)));
    EXPECT_EQ(std::bit_cast<uint32_t>(PortableMath::Atan(x)), std::bit_cast<uint32_t>(exact));
}
