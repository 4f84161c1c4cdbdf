#pragma once
// The computer opponent's decisions over the six battle slots, on plain cards: which hand card it
// places and which of its cards attacks which of the human's. Slots are examined 1, 2, 3 and a later slot wins only when it is
// strictly better, so ties go to the lowest slot.

#include <array>

#include "rules/Card.h"
#include "rules/RandomNumbers.h"
#include "rules/Tag.h"

// The cards in the six slots; an empty slot is null. Not owned.
struct BattleSlots {
    std::array<const Card*, 3> Enemy{};  // EnemyCard1-3
    std::array<const Card*, 3> Player{}; // PlayerCard1-3
};

// One attack decided by the computer; Target None means no attack this turn.
struct AttackChoice {
    Tag Attacker = Tag::None;
    Tag Target = Tag::None;
};

class BattleChoices {
public:
    // Catnip, ScratchingPost, WaterGun or Cheese; the hidden-value cards do not count.
    [[nodiscard]] static bool IsAbilityCard(const Card* c);

    [[nodiscard]] static Tag GetMaxEnemyBattleCard(const BattleSlots& slots);
    [[nodiscard]] static Tag GetMinEnemyBattleCard(const BattleSlots& slots, bool includeExhausted);
    [[nodiscard]] static Tag GetMaxPlayerBattleCard(const BattleSlots& slots, bool includeExhausted, int32_t lessThanValue);
    [[nodiscard]] static Tag GetMaxExhaustedPlayerBattleCard(const BattleSlots& slots, int32_t lessThanValue);

    // The computer's attack for this turn. Draws the coin from `coin` exactly when no awake human
    // card is weaker than the attacker, whether or not a sleeping one exists.
    [[nodiscard]] static AttackChoice ChooseAttack(const BattleSlots& slots, RandomNumbers& coin);

    // The hand card the computer places next, uniformly among handCount cards in name order: one
    // draw, even from an empty hand (which then gives 0, an index outside it).
    [[nodiscard]] static int32_t ChooseHandCard(int32_t handCount, RandomNumbers& source);

    // The card of a battle tag in `slots`; null for an empty slot or a tag that names no slot.
    [[nodiscard]] static const Card* At(const BattleSlots& slots, Tag tag);
};
