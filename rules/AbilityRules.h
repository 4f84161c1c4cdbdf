#pragma once
// Which effects the ability cards lend, and bringing one side's cards to exactly a set of effects,
// on plain cards. The board gathers the cards of its slots and redraws the views that changed.

#include <cstddef>
#include <functional>
#include <vector>

#include "rules/Card.h"
#include "rules/CardSuit.h"

class AbilityRules {
public:
    // Awake and alive; an unrevealed hidden card counts as alive.
    [[nodiscard]] static bool Lends(const Card& c);

    // Adds what the lending cards of one side give to their own side and to the other side, each
    // kind once, in slot order.
    static void CollectEffects(const std::vector<Card*>& side, std::vector<CardSuit>& ownSideEffects,
                               std::vector<CardSuit>& otherSideEffects);

    // Removes every effect that is not in applyEffects (all removals first), then adds each of
    // applyEffects. `changed(i)` runs after each removal or addition that took on cards[i].
    static void ApplyEffectToAllCards(const std::vector<CardSuit>& applyEffects, const std::vector<Card*>& cards,
                                      const std::function<void(std::size_t)>& changed);
};
