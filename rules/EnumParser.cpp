/*
 * Does the text work behind EnumParser::Parse. ParseValue trims the text, looks for an exact
 * member name and then tries a decimal number; when it returns nothing, Parse throws with the
 * message from Describe.
 */
#include "rules/EnumParser.h"

#include <fmt/format.h>

namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsWhiteSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsWhiteSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Decimal digits with an optional sign, in 32-bit range; anything else is not a number.
std::optional<int32_t> ParseDecimal(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Rejects a lone sign.
    if (s.empty()) {
        return std::nullopt;
    }
    int64_t magnitude = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Stops long digit strings before the 64-bit value can overflow. 2147483648 itself must
        // pass here, because -2147483648 is valid; without the minus sign it is refused below.
        if (magnitude > int64_t{1} << 31) {
            return std::nullopt;
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> EnumParser::ParseValue(std::string_view s, const std::string_view* names, std::size_t count)
{
    const std::string_view text = Trim(s);
    if (text.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i] == text) {
            return static_cast<int32_t>(i);
        }
    }
    // The number is not compared with count: "42" gives 42 even for an enumeration of ten names.
    return ParseDecimal(text);
}

std::string EnumParser::Describe(std::string_view s, std::string_view typeName)
{
    if (Trim(s).empty()) {
        return fmt::format("Cannot read a {0} from an empty text \"{1}\"", typeName, s);
    }
    return fmt::format("Requested value \"{0}\" is not a {1}", s, typeName);
}
