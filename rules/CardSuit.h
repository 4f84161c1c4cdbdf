#pragma once
// The kind of a card.

#include <cstdint>

#include "rules/EnumNames.h"

enum class CardSuit : int32_t {
    LitterBox = 0,      // ability card with hidden values, resolved to random values when it first fights
    Catnip = 1,         // ability card: raises the attack of its side's other cards
    ScratchingPost = 2, // ability card: a human attacking that side must strike it
    WaterGun = 3,       // ability card: lowers the attack of the opposing side's cards
    CopyCat = 4,        // ability card with hidden values, copies the card it fights
    Cheese = 5,         // ability card: adds health to its side's other cards
    DropHere = 6,       // no deck contains it; the card view draws no art for it
    Health = 7,         // plain card with equal attack and health 1-9
    None = 8,           // no kind; no deck contains it
};

template <>
struct EnumNames<CardSuit> {
    static constexpr std::string_view TypeName = "CardSuit";
    static constexpr std::array<std::string_view, 9> Names{
        "LitterBox", "Catnip", "ScratchingPost", "WaterGun", "CopyCat", "Cheese", "DropHere", "Health", "None",
    };
};
static_assert(EnumNames<CardSuit>::Names.size() == static_cast<std::size_t>(CardSuit::None) + 1);
