#pragma once
// The campaign's seven opponents in map and unlock order, with the level number each reports to
// analytics: the one table the map, the progression after a win and the level id read.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/Characters.h"

namespace CampaignOrder {

struct Step {
    Characters Opponent;
    std::string_view Icon; // the map icon's name
    int32_t LevelId;       // reported with the level events
};

inline constexpr std::array<Step, 7> Steps{{
    {Characters::Lieutenant_Luna, "Luna", 0},
    {Characters::Major_Mittens, "Mittens", 1},
    {Characters::Private_Princess, "Princess", 2},
    {Characters::Special_Ops_Oscar, "Oscar", 3},
    {Characters::Captain_Cuddles, "Cuddles", 4},
    {Characters::Sergeant_Snowball, "Snowball", 5},
    {Characters::Commander_Catrat, "Catrat", 7}, // the campaign's numbering skips 6
}};

// Position in the order; -1 for a character that is no campaign opponent.
[[nodiscard]] constexpr int IndexOf(Characters c)
{
    for (size_t i = 0; i < Steps.size(); ++i)
        if (Steps[i].Opponent == c) return static_cast<int>(i);
    return -1;
}

[[nodiscard]] constexpr int32_t LevelId(Characters c)
{
    const int i = IndexOf(c);
    return i < 0 ? -1 : Steps[static_cast<size_t>(i)].LevelId;
}

// The opponent a win against c unlocks; none after the last one or for a non-opponent.
[[nodiscard]] constexpr std::optional<Characters> Next(Characters c)
{
    const int i = IndexOf(c);
    if (i < 0 || i + 1 >= static_cast<int>(Steps.size())) return std::nullopt;
    return Steps[static_cast<size_t>(i) + 1].Opponent;
}

} // namespace CampaignOrder
