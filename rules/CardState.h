/*
 * Lists the places a card object can be in, once per side, with text names. An enemy state is the
 * matching player state plus 4: Player_InHand is 2, Enemy_InHand is 6.
 */
#pragma once
// Where a card object is; kept on the card's view.

#include <cstdint>

#include "rules/EnumNames.h"

enum class CardState : int32_t {
    None = 0,
    Player_InDeck = 1,
    Player_InHand = 2,
    Player_InBattle = 3,
    Player_Dead = 4,
    Enemy_InDeck = 5,
    Enemy_InHand = 6,
    Enemy_InBattle = 7,
    Enemy_Dead = 8,
};

template <>
struct EnumNames<CardState> {
    static constexpr std::string_view TypeName = "CardState";
    static constexpr std::array<std::string_view, 9> Names{
        "None",         "Player_InDeck", "Player_InHand",  "Player_InBattle", "Player_Dead",
        "Enemy_InDeck", "Enemy_InHand",  "Enemy_InBattle", "Enemy_Dead",
    };
};
// Compares counts only, 9 names against 8 + 1; two swapped names would still pass.
static_assert(EnumNames<CardState>::Names.size() == static_cast<std::size_t>(CardState::Enemy_Dead) + 1);
