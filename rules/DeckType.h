#pragma once
// Whose deck a card or player belongs to; selects the deck composition.

#include <cstdint>

#include "rules/EnumNames.h"

enum class DeckType : int32_t {
    None = 0,
    Debug_SingleCard = 1, // a deck of one 4/4 card, for trying things out
    Lieutenant_Luna = 2,
    Secret_Agent_Alfie = 3,
    Major_Mittens = 4,
    Private_Princess = 5,
    Special_Ops_Oscar = 6,
    Sergeant_Snowball = 7,
    Captain_Cuddles = 8,
    Commander_Catrat = 9,
};

template <>
struct EnumNames<DeckType> {
    static constexpr std::string_view TypeName = "DeckType";
    static constexpr std::array<std::string_view, 10> Names{
        "None",
        "Debug_SingleCard",
        "Lieutenant_Luna",
        "Secret_Agent_Alfie",
        "Major_Mittens",
        "Private_Princess",
        "Special_Ops_Oscar",
        "Sergeant_Snowball",
        "Captain_Cuddles",
        "Commander_Catrat",
    };
};
static_assert(EnumNames<DeckType>::Names.size() == static_cast<std::size_t>(DeckType::Commander_Catrat) + 1);
