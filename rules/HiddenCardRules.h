#pragma once
// The hidden values of LitterBox and CopyCat cards, resolved once at their first fight, on plain
// cards. Both devices of an online match resolve in the same order from the same per-player
// sources, so the values agree.

#include "rules/Card.h"
#include "rules/RandomNumbers.h"

enum class HiddenReveal : int32_t {
    None = 0,      // not a hidden card, or already revealed
    LitterBox = 1, // drew its values
    CopyCat = 2,   // copied the card it fights
};

class HiddenCardRules {
public:
    [[nodiscard]] static bool IsUnrevealed(const Card& c);

    // Normally the attacker resolves first. An unrevealed CopyCat attacking an unrevealed
    // LitterBox would copy values that do not exist yet, so there the LitterBox draws first and
    // the CopyCat copies what it drew.
    [[nodiscard]] static bool ResolveVictimFirst(const Card& attacker, const Card& victim);

    // Resolves source if it is an unrevealed hidden card: a LitterBox makes one draw from its
    // owner's source, a CopyCat copies target as it is now. Nothing is drawn otherwise.
    static HiddenReveal Resolve(Card& source, const Card& target, RandomNumbers& ownerSource);
};
