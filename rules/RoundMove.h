#pragma once
// One side of an attack: the player and the battle card it fights with.

#include "rules/Card.h"
#include "rules/PlayerState.h"

class RoundMove {
public:
    RoundMove(PlayerState* p, ::Card* card) : Player(p), BattleCard(card) { }

    PlayerState* Player; // not owned; lives at least as long as the attack
    ::Card* BattleCard;  // not owned; the card in the slot the attack names
};
