/*
 * Numbers the audio settings from 0, with NONE for no setting, and names them in the same order.
 */
#pragma once
// Which audio setting a settings-menu toggle controls.

#include <cstdint>

#include "rules/EnumNames.h"

enum class SettingsEnum : int32_t {
    NONE = 0,
    Music = 1,
    SoundFX = 2,
};

template <>
struct EnumNames<SettingsEnum> {
    static constexpr std::string_view TypeName = "SettingsEnum";
    static constexpr std::array<std::string_view, 3> Names{
        "NONE",
        "Music",
        "SoundFX",
    };
};
// An enumerator added after SoundFX must also replace it here.
static_assert(EnumNames<SettingsEnum>::Names.size() == static_cast<std::size_t>(SettingsEnum::SoundFX) + 1);
