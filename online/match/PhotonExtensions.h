#pragma once
// Stand-in for the online match's random sources until it lands: outside a room every player
// draws from the shared source.
#include <memory>

#include "rules/MyExtensions.h"
#include "rules/RandomNumbers.h"

class Player;

class PhotonExtensions {
public:
    [[nodiscard]] static std::shared_ptr<RandomNumbers> GetRandom(const Player& /*player*/) { return MyExtensions::Random(); }
    [[nodiscard]] static std::shared_ptr<RandomNumbers> GetRoomRandom() { return MyExtensions::Random(); }
};
