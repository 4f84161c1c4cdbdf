#pragma once
// Keys of the tooltip texts.

#include <cstdint>

#include "rules/EnumNames.h"

enum class TooltipType : int32_t {
    Player_Deck = 0, // the player's deck
    Enemy_Deck = 1,  // the enemy's deck
    Card_Slot = 2,   // the text of every empty battle slot
    Card_Slot1 = 3,  // player battle slot 1, while empty
    Card_Slot2 = 4,  // player battle slot 2, while empty
    Card_Slot3 = 5,  // player battle slot 3, while empty
    CardSuit = 6,    // set on card faces; combined with the card's suit
    CardSuit_Health = 7,
    CardSuit_LitterBox = 8,
    CardSuit_Catnip = 9,
    CardSuit_ScratchingPost = 10,
    CardSuit_WaterGun = 11,
    CardSuit_CopyCat = 12,
    CardSuit_Cheese = 13,
    CardSuit_Sleeping = 14, // any exhausted card
};

template <>
struct EnumNames<TooltipType> {
    static constexpr std::string_view TypeName = "TooltipType";
    static constexpr std::array<std::string_view, 15> Names{
        "Player_Deck",
        "Enemy_Deck",
        "Card_Slot",
        "Card_Slot1",
        "Card_Slot2",
        "Card_Slot3",
        "CardSuit",
        "CardSuit_Health",
        "CardSuit_LitterBox",
        "CardSuit_Catnip",
        "CardSuit_ScratchingPost",
        "CardSuit_WaterGun",
        "CardSuit_CopyCat",
        "CardSuit_Cheese",
        "CardSuit_Sleeping",
    };
};
static_assert(EnumNames<TooltipType>::Names.size() == static_cast<std::size_t>(TooltipType::CardSuit_Sleeping) + 1);
