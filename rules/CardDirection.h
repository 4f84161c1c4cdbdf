/*
 * Gives the two facings of a card object and their text names.
 */
#pragma once
// Which way a new card object faces.

#include <cstdint>

#include "rules/EnumNames.h"

enum class CardDirection : int32_t {
    Up = 0,
    Down = 1,
};

template <>
struct EnumNames<CardDirection> {
    static constexpr std::string_view TypeName = "CardDirection";
    // Indexed by value, so the order must follow the enumeration.
    static constexpr std::array<std::string_view, 2> Names{
        "Up",
        "Down",
    };
};
static_assert(EnumNames<CardDirection>::Names.size() == static_cast<std::size_t>(CardDirection::Down) + 1);
