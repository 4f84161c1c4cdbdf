/*
 * Checks the form of account input, counting lengths in bytes, and derives the key under which
 * usernames are compared.
 */
#include "server/backend/Validation.h"

#include <algorithm>

namespace backend {
namespace {

// Plain ranges keep the locale out of it, and non-ASCII letters fail.
bool IsAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsValidUsername(std::string_view name)
{
    if (name.size() < UsernameMin || name.size() > UsernameMax) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return IsAsciiAlnum(c) || c == '_' || c == '-' || c == '.'; });
}

bool IsValidEmail(std::string_view email)
{
    if (email.size() > EmailMax) return false;
    const size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view domain = email.substr(at + 1);
    const size_t dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size() || domain.find("..") != std::string_view::npos)
        return false;
    return std::none_of(email.begin(), email.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '<' || c == '>' || c == '"' || c == '\\' || c == ',' || c == ';';
    });
}

bool IsValidPassword(std::string_view password)
{
    if (password.size() < PasswordMin || password.size() > PasswordMax) return false;
    return std::none_of(password.begin(), password.end(), [](char c) { return c == '\0'; });
}

std::string UsernameKey(std::string_view name)
{
    std::string key(name);
    // Only A to Z change, so "Ann.B" and "ann.b" share one key.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

} // namespace backend
