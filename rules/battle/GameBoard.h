#pragma once
// Stand-in for the board rules until they land: the players and the calls the queue makes.
#include "engine/SingleInstance.h"
#include "rules/battle/Player.h"

#include <memory>
#include <string>

class GameBoard : public SingleInstance<GameBoard> {
public:
    std::shared_ptr<::Player> Player;
    std::shared_ptr<::Player> Enemy;
    std::shared_ptr<::Player> CurrentPlayer;

    void Awake() override { ClaimInstance(); }

    void SwitchPlayerTurn() {}
    void ProcessAbilityCards() {}
    void PlaceAIBattleCards(const std::shared_ptr<::Player>& /*p*/, float /*delay*/, bool /*faceUp*/, bool /*synchronous*/) {}
    void PlaceAIFirstHandBattleCards(float /*delay*/, bool /*faceUp*/, bool /*synchronous*/) {}
    [[nodiscard]] std::string ToString() const { return "Board:\t"; }
};
