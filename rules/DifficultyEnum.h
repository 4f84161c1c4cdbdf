#pragma once
// Stored difficulty; the computer opponent plays the same way at every level.

#include <cstdint>

#include "rules/EnumNames.h"

enum class DifficultyEnum : int32_t {
    Easy = 0,
    Medium = 1,
    Impossible = 2,
};

template <>
struct EnumNames<DifficultyEnum> {
    static constexpr std::string_view TypeName = "DifficultyEnum";
    static constexpr std::array<std::string_view, 3> Names{
        "Easy",
        "Medium",
        "Impossible",
    };
};
static_assert(EnumNames<DifficultyEnum>::Names.size() == static_cast<std::size_t>(DifficultyEnum::Impossible) + 1);
