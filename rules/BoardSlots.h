#pragma once
// The board's slots by name, for both sides: the battle slots by their card tags and the hand
// slots by their object names. The local side is the "Player" side, the opponent (the computer
// or the remote human) the "Enemy" side; an online move names slots by index, 0 to 2 in the
// sender's own row, which these map back to tags.

#include <array>
#include <cstdint>
#include <string>

#include "rules/Tag.h"

namespace BoardSlots {

// battle slots, in slot order 1, 2, 3
inline constexpr std::array<Tag, 3> PlayerBattleTags{Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3};
inline constexpr std::array<Tag, 3> EnemyBattleTags{Tag::EnemyCard1, Tag::EnemyCard2, Tag::EnemyCard3};

[[nodiscard]] constexpr const std::array<Tag, 3>& BattleTags(bool enemy)
{
    return enemy ? EnemyBattleTags : PlayerBattleTags;
}

// 0, 1, 2 for a battle tag of that side; -1 for any other tag.
[[nodiscard]] constexpr int32_t BattleIndex(Tag tag, bool enemy)
{
    const std::array<Tag, 3>& tags = BattleTags(enemy);
    for (int32_t i = 0; i < 3; ++i) {
        if (tags[static_cast<std::size_t>(i)] == tag) {
            return i;
        }
    }
    return -1;
}

// The battle tag of that side's slot index; None outside 0 to 2.
[[nodiscard]] constexpr Tag BattleTag(bool enemy, int32_t index)
{
    return index >= 0 && index <= 2 ? BattleTags(enemy)[static_cast<std::size_t>(index)] : Tag::None;
}

[[nodiscard]] constexpr bool IsBattleTag(Tag tag, bool enemy)
{
    return BattleIndex(tag, enemy) >= 0;
}

// hand slots, numbered from 1: "Hand1" … "Hand5" for the local side, "EnemyHand1" … for the
// opponent. A hand card takes the name of the slot it rests in, so these names also find the
// cards when a hand closes its gap.
inline constexpr int32_t HandSlotCount = 5;

[[nodiscard]] inline std::string HandSlotName(bool enemy, int32_t number)
{
    return (enemy ? "EnemyHand" : "Hand") + std::to_string(number);
}

} // namespace BoardSlots
