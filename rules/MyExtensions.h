#pragma once
// The shared unseeded random source and the list shuffle of the rules.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "rules/RandomNumbers.h"

class MyExtensions {
public:
    // Created unseeded on first use and never replaced. Only rule code draws from it.
    [[nodiscard]] static const std::shared_ptr<RandomNumbers>& Random();
    // Seeds the shared source in place (holders keep the same object), so a tool's run repeats.
    static void SeedRandom(int32_t seed) { Random()->Reseed(seed); }

    // Shuffles any indexable list in place, settling the last index first: one draw per pass,
    // so n elements take n - 1 draws with bounds n, n - 1, ... 2 (none for 0 or 1 element).
    template <typename List>
    static void Shuffle(List& list, RandomNumbers& random)
    {
        auto n = static_cast<int32_t>(list.size());
        while (n > 1) {
            const int32_t k = random.Next(0, n) % n;
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};
