#pragma once
// Outline colour of a raised or highlighted card.

#include <cstdint>

#include "rules/EnumNames.h"

enum class CardHighlightColor : int32_t {
    Yellow = 0, // the human's own selections
    Red = 1,    // the computer's attacks
    Grey = 2,
};

template <>
struct EnumNames<CardHighlightColor> {
    static constexpr std::string_view TypeName = "CardHighlightColor";
    static constexpr std::array<std::string_view, 3> Names{
        "Yellow",
        "Red",
        "Grey",
    };
};
static_assert(EnumNames<CardHighlightColor>::Names.size() == static_cast<std::size_t>(CardHighlightColor::Grey) + 1);
