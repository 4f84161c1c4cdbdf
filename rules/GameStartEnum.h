/*
 * Tells the kinds of match apart, with NONE as the zero value, and gives their text names.
 */
#pragma once
// Kind of match.

#include <cstdint>

#include "rules/EnumNames.h"

enum class GameStartEnum : int32_t {
    NONE = 0,
    Story = 1,
    Endless = 2,
    Multiplayer = 3,
};

template <>
struct EnumNames<GameStartEnum> {
    static constexpr std::string_view TypeName = "GameStartEnum";
    static constexpr std::array<std::string_view, 4> Names{
        "NONE",
        "Story",
        "Endless",
        "Multiplayer",
    };
};
// A member added after Multiplayer has to take its place in this check.
static_assert(EnumNames<GameStartEnum>::Names.size() == static_cast<std::size_t>(GameStartEnum::Multiplayer) + 1);
