#pragma once
// Text form of the game's enumerations: every enumeration specialises EnumNames with its member
// names, indexed by value (values run 0, 1, 2, ... without gaps). The names are stored in
// preferences, read from content files and used as engine tags, so they never change.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

template <typename E>
struct EnumNames; // specialise with: TypeName (string_view) and Names (array of string_view)

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    {
        EnumNames<E>::TypeName
        } -> std::convertible_to<std::string_view>;
    EnumNames<E>::Names.size();
};

// The member name, or an empty view when the value has no member.
template <NamedEnum E>
[[nodiscard]] constexpr std::string_view MemberName(E value)
{
    const auto index = static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value));
    const auto& names = EnumNames<E>::Names;
    if (index < 0 || index >= static_cast<int64_t>(names.size())) {
        return {};
    }
    return names[static_cast<std::size_t>(index)];
}

template <NamedEnum E>
[[nodiscard]] constexpr bool IsDefined(E value)
{
    return !MemberName(value).empty();
}

// The member name; a value without a member (only reachable through a numeric text) gives its
// decimal digits, so turning a value into text never fails.
template <NamedEnum E>
[[nodiscard]] std::string ToString(E value)
{
    const std::string_view name = MemberName(value);
    if (!name.empty()) {
        return std::string(name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    template <typename FormatContext>
    auto format(E value, FormatContext& ctx) const
    {
        return fmt::formatter<std::string_view>::format(::ToString(value), ctx);
    }
};
