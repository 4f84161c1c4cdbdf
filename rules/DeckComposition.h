#pragma once
// Which set of cards a new deck is built from.

#include <cstdint>

#include "rules/EnumNames.h"

enum class DeckComposition : int32_t {
    Campaign = 0, // each character's own cards; the developer switches apply
    Online = 1,   // the same 30 cards for every character
};

template <>
struct EnumNames<DeckComposition> {
    static constexpr std::string_view TypeName = "DeckComposition";
    static constexpr std::array<std::string_view, 2> Names{
        "Campaign",
        "Online",
    };
};
static_assert(EnumNames<DeckComposition>::Names.size() == static_cast<std::size_t>(DeckComposition::Online) + 1);
