#pragma once
// The backend's secrets: session tickets, player ids and password hashes, all from libsodium.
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

} // namespace backend
