/*
 * Pairs the language numbers with their names by position, so a language added at the end needs
 * its name there too.
 */
#pragma once
// Text language.

#include <cstdint>

#include "rules/EnumNames.h"

enum class Language : int32_t {
    English = 0,
    Spanish = 1,
};

template <>
struct EnumNames<Language> {
    static constexpr std::string_view TypeName = "Language";
    static constexpr std::array<std::string_view, 2> Names{
        "English",
        "Spanish",
    };
};
static_assert(EnumNames<Language>::Names.size() == static_cast<std::size_t>(Language::Spanish) + 1);
