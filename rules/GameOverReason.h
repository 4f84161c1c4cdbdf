#pragma once
// Why an online match ended; the online controller, the game-over screen and the analytics name it.
#include <array>
#include <cstdint>
#include <string_view>

#include "rules/EnumNames.h"

enum class GameOverReason : int32_t {
    PlayerDefeated = 0,
    PlayerOutOfTime = 1,
    PlayerDisconnected = 2,
};

template <>
struct EnumNames<GameOverReason> {
    static constexpr std::string_view TypeName = "GameOverReason";
    static constexpr std::array<std::string_view, 3> Names{"PlayerDefeated", "PlayerOutOfTime", "PlayerDisconnected"};
};
