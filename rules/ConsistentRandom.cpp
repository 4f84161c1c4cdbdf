/*
 * Turns a 32-bit seed into a repeatable sequence. The constructor fills SeedArray and places two
 * indices; InternalSample then combines two entries, stores the result back and advances both
 * indices. The public draws scale or cut these raw samples, so the number and order of calls
 * decide every later result.
 */
#include "rules/ConsistentRandom.h"

#include <bit>
#include <chrono>

#include "rules/ArgumentExceptions.h"

namespace {

// 32-bit two's-complement wrapping, which the seeding relies on.
constexpr int32_t Wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// The difference is formed in 64 bits because signed 32-bit overflow is undefined in C++.
constexpr int32_t Sub(int32_t a, int32_t b)
{
    return Wrap(static_cast<int64_t>(a) - b);
}

constexpr int32_t Add(int32_t a, int32_t b)
{
    return Wrap(static_cast<int64_t>(a) + b);
}

// The double nearest to 1 / 2147483647. Sample multiplies by it; dividing by 2147483647 instead
// rounds differently for some samples and would break agreement with other devices.
constexpr double InverseMBig = std::bit_cast<double>(uint64_t{0x3E00000000200000});

int32_t TickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return Wrap(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace

ConsistentRandom::ConsistentRandom() : ConsistentRandom(TickCount()) { }

ConsistentRandom::ConsistentRandom(int32_t seed)
{
    // INT32_MIN has no positive counterpart, so INT32_MAX stands in. Seeds 5 and -5 give the same
    // sequence.
    const int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
    int32_t mj = Sub(MSEED, subtraction);
    SeedArray[55] = mj;
    int32_t mk = 1;
    for (int32_t i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 to 54 reaches each of the entries 1 to 54 once: 21,
        // 42, 8 and so on. Entry 55 was set above.
        const int32_t ii = (21 * i) % 55;
        SeedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) {
            mk = Add(mk, MBIG);
        }
        mj = SeedArray[ii];
    }
    for (int32_t k = 1; k < 5; ++k) {
        for (int32_t i = 1; i < 56; ++i) {
            // The partner index stays within 1 to 55: i = 1 gives 32, i = 24 gives 55, i = 25
            // gives 1.
            SeedArray[i] = Sub(SeedArray[i], SeedArray[1 + (i + 30) % 55]);
            if (SeedArray[i] < 0) {
                SeedArray[i] = Add(SeedArray[i], MBIG);
            }
        }
    }
    inext = 0;
    // The first draw therefore combines entries 1 and 22.
    inextp = 21;
}

int32_t ConsistentRandom::InternalSample()
{
    int32_t a = inext + 1;
    if (a >= 56) {
        a = 1;
    }
    int32_t b = inextp + 1;
    if (b >= 56) {
        b = 1;
    }
    int32_t r = Sub(SeedArray[a], SeedArray[b]);
    // Keeps the result below MBIG, so Sample stays below 1. A difference of -1 becomes 2147483646.
    if (r == MBIG) {
        r = MBIG - 1;
    } else if (r < 0) {
        r = Add(r, MBIG);
    }
    SeedArray[a] = r;
    inext = a;
    inextp = b;
    return r;
}

double ConsistentRandom::Sample()
{
    return static_cast<double>(InternalSample()) * InverseMBig;
}

// Uses two samples, the second only for the sign. The shift moves -2147483646 to 2147483646 onto 0
// to 4294967292, so the quotient stays below 1.
double ConsistentRandom::GetSampleForLargeRange()
{
    int32_t s = InternalSample();
    if (InternalSample() % 2 == 0) {
        s = -s;
    }
    double d = static_cast<double>(s);
    d += 2147483646.0;
    d /= 4294967293.0;
    return d;
}

int32_t ConsistentRandom::Next()
{
    return InternalSample();
}

int32_t ConsistentRandom::Next(int32_t minValue, int32_t maxValue)
{
    if (minValue > maxValue) {
        throw ArgumentOutOfRangeException("minValue", "'minValue' cannot be greater than maxValue.");
    }
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    // For Next(1, 7) the range is 6; a sample of 0.5 scales to 3 and gives 4. A range above MBIG
    // takes two samples instead of one.
    if (range <= MBIG) {
        const auto scaled = static_cast<int32_t>(Sample() * static_cast<double>(range));
        return Wrap(static_cast<int64_t>(scaled) + minValue);
    }
    const auto scaled = static_cast<int64_t>(GetSampleForLargeRange() * static_cast<double>(range));
    return Wrap(scaled + minValue);
}

void ConsistentRandom::NextBytes(std::span<std::uint8_t> buffer)
{
    for (std::uint8_t& byte : buffer) {
        byte = static_cast<std::uint8_t>(InternalSample() & 0xFF);
    }
}
