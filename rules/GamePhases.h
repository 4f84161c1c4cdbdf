/*
 * Numbers the phases of a match and gives their text names. The player's fill, deploy and attack
 * phases are 2 to 4 and the enemy's 6 to 8, with Board_ResolveRound at 5 between them.
 */
#pragma once
// Phases of a match.

#include <cstdint>

#include "rules/EnumNames.h"

enum class GamePhases : int32_t {
    EmptyBoard = 0,
    InitialSetup = 1,
    Player_FillHand = 2,
    Player_DeployToBattle = 3,
    Player_AttackOpponent = 4,
    Board_ResolveRound = 5,
    Enemy_FillHand = 6,
    Enemy_DeployToBattle = 7,
    Enemy_AttackOpponent = 8,
    FlipCoin = 9,
};

template <>
struct EnumNames<GamePhases> {
    static constexpr std::string_view TypeName = "GamePhases";
    // Read row by row: Player_AttackOpponent ends the first row at index 4 and Board_ResolveRound
    // starts the second at 5.
    static constexpr std::array<std::string_view, 10> Names{
        "EmptyBoard",         "InitialSetup",   "Player_FillHand",      "Player_DeployToBattle", "Player_AttackOpponent",
        "Board_ResolveRound", "Enemy_FillHand", "Enemy_DeployToBattle", "Enemy_AttackOpponent",  "FlipCoin",
    };
};
static_assert(EnumNames<GamePhases>::Names.size() == static_cast<std::size_t>(GamePhases::FlipCoin) + 1);
