// Golden values were worked out from the generator's algorithm by hand and with an independent
// implementation; a drift in any step (seeding, sampling, scaling) changes them.

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "rules/ArgumentExceptions.h"
#include "rules/ConsistentRandom.h"
#include "rules/MyExtensions.h"
#include "rules/RandomNumbers.h"

namespace {

// A new generator is made on each call, so a list always starts at the first sample and a longer
// list begins with the values of a shorter one.
std::vector<int32_t> Draws(int32_t seed, int count)
{
    ConsistentRandom random(seed);
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        values.push_back(random.Next());
    }
    return values;
}

// A fixed mix of bounds, so a pair of generators must agree through every branch.
std::vector<int32_t> MixedDraws(int32_t seed)
{
    // Each round takes 12 samples: one for each of the seven narrower ranges, two for each of the
    // two wide ones, and one for the plain Next. Twenty rounds make 240.
    const std::pair<int32_t, int32_t> bounds[] = {
        {0, 1}, {1, 9}, {0, 30}, {-5, 5}, {INT32_MIN, INT32_MAX}, {3, 3}, {0, INT32_MAX}, {-1, INT32_MAX}, {7, 1000},
    };
    ConsistentRandom random(seed);
    std::vector<int32_t> values;
    for (int round = 0; round < 20; ++round) {
        for (const auto& [min, max] : bounds) {
            values.push_back(random.Next(min, max));
        }
        values.push_back(random.Next());
    }
    return values;
}

} // namespace

TEST(ConsistentRandom, FirstDrawsOfKnownSeeds)
{
    // The later tests refer back to these samples of seed 0 to show how many samples a call has
    // used.
    EXPECT_EQ(Draws(0, 5), (std::vector<int32_t>{1559595546, 1755192844, 1649316166, 1198642031, 442452829}));
    EXPECT_EQ(Draws(1, 3), (std::vector<int32_t>{534011718, 237820880, 1002897798}));
    EXPECT_EQ(Draws(42, 3), (std::vector<int32_t>{1434747710, 302596119, 269548474}));
    // The seeding constant itself: the first seed value is 0.
    EXPECT_EQ(Draws(161803398, 3), (std::vector<int32_t>{1639093931, 386245568, 1693263304}));
    // -2147483648 has no absolute value and is read as 2147483647; the wrapping in the seeding
    // shows in the third draw.
    EXPECT_EQ(Draws(INT32_MIN, 3), (std::vector<int32_t>{1559595546, 1755192844, 1649316172}));
}

TEST(ConsistentRandom, SeedsThatMeetGiveTheSameSequence)
{
    const std::pair<int32_t, int32_t> pairs[] = {{5, 5}, {5, -5}, {INT32_MIN, INT32_MAX}, {-123456789, 123456789}};
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(MixedDraws(a), MixedDraws(b)) << a << " and " << b;
    }
    // Guards against a mix that would agree for unrelated seeds as well.
    EXPECT_NE(MixedDraws(5), MixedDraws(6));
}

TEST(ConsistentRandom, SampleMultipliesByTheNearestDoubleToOneOverMBig)
{
    // The 16th sample of seed 0 is 65212616. Scaled to the whole range by multiplying with the
    // constant it gives 65212615; dividing by 2147483647 would give 65212616.
    ConsistentRandom random(0);
    int32_t last = 0;
    for (int i = 0; i < 16; ++i) {
        // This range still takes one sample per call, so the loop ends on the 16th sample and can
        // be set against the raw one below.
        last = random.Next(0, INT32_MAX);
    }
    EXPECT_EQ(last, 65212615);
    EXPECT_EQ(Draws(0, 16).back(), 65212616);
}

TEST(ConsistentRandom, LargeRangesUseTwoSamplesEach)
{
    ConsistentRandom whole(0);
    // The three results follow samples 1, 3 and 5 of seed 0, 1559595546, 1649316166 and 442452829,
    // apart from sign and a small shift from scaling. With one sample per call they would follow
    // 1, 2 and 3.
    EXPECT_EQ(whole.Next(INT32_MIN, INT32_MAX), -1559595548);
    EXPECT_EQ(whole.Next(INT32_MIN, INT32_MAX), 1649316165);
    EXPECT_EQ(whole.Next(INT32_MIN, INT32_MAX), 442452828);

    // A range of exactly 2^31 is the smallest large one.
    ConsistentRandom justOver(0);
    // The width, INT32_MAX + 1, no longer fits in int32_t, so it has to be worked out in a wider
    // type.
    EXPECT_EQ(justOver.Next(-1, INT32_MAX), 293944049);
    EXPECT_EQ(justOver.Next(-1, INT32_MAX), 1898399906);
    EXPECT_EQ(justOver.Next(-1, INT32_MAX), 1294968237);
}

TEST(ConsistentRandom, FixedAnswersStillAdvanceTheState)
{
    // A width of 0 or 1 leaves a single possible answer, but a shortcut that skipped the sample
    // would shift the draws that follow.
    const std::pair<int32_t, int32_t> bounds[] = {{0, 1}, {3, 3}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}};
    for (const auto& [min, max] : bounds) {
        ConsistentRandom random(0);
        EXPECT_EQ(random.Next(min, max), min);
        EXPECT_EQ(random.Next(min, max), min);
        EXPECT_EQ(random.Next(), 1649316166) << min << ", " << max; // the third sample of seed 0
    }
}

TEST(ConsistentRandom, OneToNineGivesOneToEight)
{
    ConsistentRandom random(2024);
    std::set<int32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        const int32_t value = random.Next(1, 9);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 8);
        seen.insert(value);
    }
    // Eight different values show that 1 and 8 both turn up and that the upper bound 9 is
    // excluded.
    EXPECT_EQ(seen.size(), 8u);
}

TEST(ConsistentRandom, MinAboveMaxIsAnError)
{
    ConsistentRandom random(0);
    try {
        // Equal bounds are allowed, as {3, 3} shows above, so only a minimum greater than the
        // maximum is refused.
        random.Next(2, 1);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "minValue");
    }
    EXPECT_EQ(random.Next(), 1559595546); // the failed call drew nothing
}

TEST(ConsistentRandom, NextBytesTakesTheLowByteOfOneSamplePerByte)
{
    std::array<std::uint8_t, 8> bytes{};
    ConsistentRandom random(7);
    random.NextBytes(bytes);
    std::string hex;
    for (const std::uint8_t byte : bytes) {
        hex += fmt::format("{:02x}", byte);
    }
    // The order is fixed too: 4b is the low byte of the first sample.
    EXPECT_EQ(hex, "4b6304f69562e168");

    const std::vector<int32_t> samples = Draws(7, 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i], samples[i] & 0xFF);
    }
    random.NextBytes({}); // an empty buffer draws nothing
    // Eight bytes used eight samples, so the next one is the ninth.
    EXPECT_EQ(random.Next(), Draws(7, 9).back());
}

TEST(RandomNumbers, CountsEveryDrawEvenAFailedOne)
{
    RandomNumbers random(0);
    EXPECT_EQ(random.Seed(), 0);
    EXPECT_EQ(random.NumbersGenerated(), 0);
    EXPECT_EQ(random.Next(1, 9), 6);
    // The counter counts calls, not successful draws: one good call and one refused call make 2.
    EXPECT_THROW(random.Next(9, 1), ArgumentOutOfRangeException);
    EXPECT_EQ(random.NumbersGenerated(), 2);

    EXPECT_EQ(RandomNumbers(-77).Seed(), -77);
    EXPECT_EQ(RandomNumbers().Seed(), 0);
}

TEST(MyExtensions, SharedSourceIsOneUnseededObject)
{
    // Both calls must return the same object, so draws made in one place move the sequence on for
    // the others.
    EXPECT_EQ(MyExtensions::Random().get(), MyExtensions::Random().get());
    EXPECT_EQ(MyExtensions::Random()->Seed(), 0);
}

TEST(MyExtensions, ShuffleDrawsOncePerElementAfterTheFirst)
{
    // A list of n elements takes n - 1 draws, as the last one left has nowhere to go. The empty
    // list must give 0, not -1.
    const std::pair<int, int32_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {30, 29}};
    for (const auto& [size, draws] : cases) {
        std::vector<int> list(static_cast<std::size_t>(size), 0);
        RandomNumbers random(3);
        MyExtensions::Shuffle(list, random);
        EXPECT_EQ(random.NumbersGenerated(), draws) << size;
    }
}

TEST(MyExtensions, ShuffleOrdersAreFixed)
{
    struct Case {
        int32_t seed;
        int count;
        std::string expected;
    };
    const Case cases[] = {
        {1, 10, "6 8 4 1 9 7 5 3 0 2"},
        // bounds 30, 29, ... 2: the last index is settled first
        {42, 30, "8 22 16 13 2 10 18 12 1 26 29 23 0 7 21 24 5 9 19 25 15 27 11 17 6 28 14 3 4 20"},
    };
    for (const Case& c : cases) {
        std::vector<int> list(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) {
            list[static_cast<std::size_t>(i)] = i;
        }
        RandomNumbers random(c.seed);
        // For seed 1 the first sample, 534011718, is about 0.249 of the full range, so bound 10
        // gives index 2, and the value 2 ends up last. For seed 42 the first draw with bound 30
        // gives 20, again the last number of the expected text.
        MyExtensions::Shuffle(list, random);
        EXPECT_EQ(fmt::format("{}", fmt::join(list, " ")), c.expected) << c.seed;
    }
}

TEST(RandomNumbers, ReseedingStartsOverLikeANewSourceOfThatSeed)
{
    RandomNumbers reseeded; // unseeded, some draws made
    (void)reseeded.Next(0, 100);
    // The draw made beforehand matters: it shows that Reseed resets the generator's state and the
    // counter, not just the stored seed.
    reseeded.Reseed(42);
    RandomNumbers fresh(42);
    EXPECT_EQ(reseeded.Seed(), 42);
    EXPECT_EQ(reseeded.NumbersGenerated(), 0);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(reseeded.Next(0, 1000), fresh.Next(0, 1000));
}
