/*
 * The scales go down as the numbers go up: _3X is 0 and _1X is 2, and Names follows that order.
 */
#pragma once
// Interface scale.

#include <cstdint>

#include "rules/EnumNames.h"

enum class UIScale : int32_t {
    _3X = 0,
    _2X = 1,
    _1X = 2,
};

template <>
struct EnumNames<UIScale> {
    static constexpr std::string_view TypeName = "UIScale";
    static constexpr std::array<std::string_view, 3> Names{
        "_3X",
        "_2X",
        "_1X",
    };
};
static_assert(EnumNames<UIScale>::Names.size() == static_cast<std::size_t>(UIScale::_1X) + 1);
