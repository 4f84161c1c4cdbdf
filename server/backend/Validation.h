#pragma once
// What the backend accepts as a user name, an e-mail address and a password.
#include <string>
#include <string_view>

namespace backend {

inline constexpr size_t UsernameMin = 3, UsernameMax = 20;
inline constexpr size_t PasswordMin = 6, PasswordMax = 100;
inline constexpr size_t EmailMax = 254;

// 3 to 20 letters, digits, '_', '-' or '.'
[[nodiscard]] bool IsValidUsername(std::string_view name);
// one '@' between a non-empty local part and a dotted domain, no spaces or control characters
[[nodiscard]] bool IsValidEmail(std::string_view email);
[[nodiscard]] bool IsValidPassword(std::string_view password);
// user names are unique regardless of letter case
[[nodiscard]] std::string UsernameKey(std::string_view name);

} // namespace backend
