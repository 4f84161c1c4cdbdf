#pragma once
// The eight cat commanders.

#include <cstdint>

#include "rules/DeckType.h"
#include "rules/EnumNames.h"

enum class Characters : int32_t {
    None = 0,
    Lieutenant_Luna = 1,
    Secret_Agent_Alfie = 2,
    Major_Mittens = 3,
    Private_Princess = 4,
    Special_Ops_Oscar = 5,
    Sergeant_Snowball = 6,
    Captain_Cuddles = 7,
    Commander_Catrat = 8,
};

template <>
struct EnumNames<Characters> {
    static constexpr std::string_view TypeName = "Characters";
    static constexpr std::array<std::string_view, 9> Names{
        "None",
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
static_assert(EnumNames<Characters>::Names.size() == static_cast<std::size_t>(Characters::Commander_Catrat) + 1);

// The deck a character plays: the DeckType member of the same name. Any other value logs
// "Character not found" and gives DeckType::None.
[[nodiscard]] DeckType GetDecktype(Characters character);
