#pragma once
// The backend's secrets: session tickets, player ids and password hashes, all from libsodium.
#include <filesystem>
#include <string>
#include <string_view>

namespace backend {

// 32 random bytes as base64url: what the client holds
[[nodiscard]] std::string NewSessionTicket();
// BLAKE2b-256 of the ticket as hex: all the store ever keeps of it
[[nodiscard]] std::string HashSessionTicket(std::string_view ticket);
// Argon2id (libsodium's interactive limits), in libsodium's self-describing text form
[[nodiscard]] std::string HashPassword(std::string_view password);
[[nodiscard]] bool PasswordMatches(const std::string& hash, std::string_view password);

// The relay's key for its reports (bans polled, drops told): 32 random bytes as 64 hex digits and
// a newline in relay-report.key, mode 0600, made on the first start and loaded after.
inline constexpr const char* RelayReportKeyFileName = "relay-report.key";
[[nodiscard]] std::string LoadOrCreateRelayReportKey(const std::filesystem::path& dir);
// compares two keys in constant time; texts of different lengths never match
[[nodiscard]] bool SameKey(std::string_view a, std::string_view b);

} // namespace backend
