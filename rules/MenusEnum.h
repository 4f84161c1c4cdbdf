/*
 * Numbers the menus from 0 without gaps and lists their names in the same order, so Names[3]
 * belongs to Quickplay.
 */
#pragma once
// The menus of the shell.

#include <cstdint>

#include "rules/EnumNames.h"

enum class MenusEnum : int32_t {
    None = 0,
    Main = 1,
    Story = 2,
    Quickplay = 3,
    Options = 4,
    CharacterSheet = 5,
    LunaIntroduction = 6,
    Multiplayer = 7,
};

template <>
struct EnumNames<MenusEnum> {
    static constexpr std::string_view TypeName = "MenusEnum";
    static constexpr std::array<std::string_view, 8> Names{
        "None", "Main", "Story", "Quickplay", "Options", "CharacterSheet", "LunaIntroduction", "Multiplayer",
    };
};
// Compares the count only; two swapped names would still compile.
static_assert(EnumNames<MenusEnum>::Names.size() == static_cast<std::size_t>(MenusEnum::Multiplayer) + 1);
