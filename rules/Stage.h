/*
 * Numbers the battle locations, names them in the same order and maps a stage to its character.
 * The mapping is constexpr, so it can also be used at compile time.
 */
#pragma once
// The battle locations (board backgrounds).

#include <cstdint>

#include "rules/Characters.h"
#include "rules/EnumNames.h"

enum class Stage : int32_t {
    None = 0,
    Headquarters = 1,
    Meowntains = 2,
    Catnip_Forest = 3,
    City = 4,
    Catscades = 5,
    Tropics = 6,
    Catrat = 7,
};

template <>
struct EnumNames<Stage> {
    static constexpr std::string_view TypeName = "Stage";
    static constexpr std::array<std::string_view, 8> Names{
        "None", "Headquarters", "Meowntains", "Catnip_Forest", "City", "Catscades", "Tropics", "Catrat",
    };
};
static_assert(EnumNames<Stage>::Names.size() == static_cast<std::size_t>(Stage::Catrat) + 1);

// The character a stage belongs to; Secret_Agent_Alfie has no stage.
[[nodiscard]] constexpr Characters GetCharacterFromStage(Stage stage)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a stage added without a character.
    switch (stage) {
    case Stage::Headquarters:
        return Characters::Lieutenant_Luna;
    case Stage::Meowntains:
        return Characters::Major_Mittens;
    case Stage::Catnip_Forest:
        return Characters::Private_Princess;
    case Stage::City:
        return Characters::Special_Ops_Oscar;
    case Stage::Catscades:
        return Characters::Sergeant_Snowball;
    case Stage::Tropics:
        return Characters::Captain_Cuddles;
    case Stage::Catrat:
        return Characters::Commander_Catrat;
    case Stage::None:
        break;
    }
    // Reached for Stage::None and for a number outside the enum, which matches no case.
    return Characters::None;
}
