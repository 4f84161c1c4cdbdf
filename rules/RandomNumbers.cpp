/*
 * Forwards draws to the wrapped generator while counting them; reseeding replaces the seed, the
 * generator and the count together.
 */
#include "rules/RandomNumbers.h"

RandomNumbers::RandomNumbers() = default;

RandomNumbers::RandomNumbers(int32_t seed) : seed(seed), random(seed) { }

int32_t RandomNumbers::Next(int32_t min, int32_t max)
{
    ++numbersGenerated;
    return random.Next(min, max);
}

void RandomNumbers::Reseed(int32_t newSeed)
{
    seed = newSeed;
    random = ConsistentRandom(newSeed);
    numbersGenerated = 0;
}
