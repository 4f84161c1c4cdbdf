/*
 * Numbers the outcomes a side can have in an attack and names them in the same order.
 */
#pragma once
// Outcome of one side of an attack.

#include <cstdint>

#include "rules/EnumNames.h"

enum class RoundResultStatus : int32_t {
    DealDamage = 0,
    ForcesSleep = 1,
    NoAction = 2,
};

template <>
struct EnumNames<RoundResultStatus> {
    static constexpr std::string_view TypeName = "RoundResultStatus";
    static constexpr std::array<std::string_view, 3> Names{
        "DealDamage",
        "ForcesSleep",
        "NoAction",
    };
};
// The last enumerator sets the expected count: 2 + 1 = 3 names.
static_assert(EnumNames<RoundResultStatus>::Names.size() == static_cast<std::size_t>(RoundResultStatus::NoAction) + 1);
