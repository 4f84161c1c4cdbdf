#pragma once
// How the local side is played when nobody plays it: the Autoplayer's choices (through gestures
// in a full run) and the rules-only battle's (straight into the battle core) are these two
// functions, so both play the same battle.
//
// Unrevealed values are guessed to be 5. Hand cards and slots are examined in order and a later
// one wins only when it is strictly better, so ties go to the first.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/BattleChoices.h"
#include "rules/Card.h"
#include "rules/Tag.h"

class AutoplayPolicy {
public:
    struct Placement {
        int32_t HandIndex; // among the cards offered, in hand order
        Tag Slot;          // PlayerCard1 .. PlayerCard3
    };
    struct Attack {
        Tag Attacker; // PlayerCard1 .. PlayerCard3
        Tag Victim;   // EnemyCard1 .. EnemyCard3
    };

    // The strongest of the offered hand cards (null: not offered, it cannot be dragged) into the
    // first open player slot (open: shown and empty); weakest plays to lose.
    [[nodiscard]] static std::optional<Placement> ChoosePlacement(const std::vector<const Card*>& hand,
                                                                  const std::array<bool, 3>& slotOpen, bool weakest = false);

    // The best exchange for an awake player card that can attack (canAttack, in slot order); an
    // awake Scratching Post of the opponent takes every attack. worst plays to lose.
    [[nodiscard]] static std::optional<Attack> ChooseAttack(const BattleSlots& slots, const std::array<bool, 3>& canAttack,
                                                            bool worst = false);

    // How good it is for attacker a to hit victim v, by the combat rule: the stronger attack
    // strikes, equal attacks strike each other, a sleeping victim never strikes back.
    [[nodiscard]] static int32_t Score(const Card& a, const Card& v);
};
