#pragma once
// One side of an attack: the player and the view of the battle card it fights with.

#include <memory>

#include "rules/battle/Player.h"

class CardExtensions;

class RoundMove {
public:
    RoundMove(std::shared_ptr<::Player> p, CardExtensions* ce) : Player(std::move(p)), CardExt(ce) { }

    std::shared_ptr<::Player> Player;
    CardExtensions* CardExt; // not owned; lives at least as long as the attack
};
