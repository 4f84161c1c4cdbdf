#pragma once
// The relay admission token: the backend signs it, the relay checks it with the backend's public
// key and no call back.
//   token   = "v1." + B64(payload) + "." + B64(signature)   (B64: base64url, no padding)
//   payload = {"sub":"<player id>","app":"<relay app id>","iat":<unix s>,"exp":<unix s>}
//   signature = Ed25519 over the ASCII bytes of "v1." + B64(payload)
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace relay_token {

using PublicKey = std::array<unsigned char, 32>;
using SecretKey = std::array<unsigned char, 64>;

struct Claims {
    std::string Subject;   // the player id the relay compares with the client's "username"
    std::string App;       // the relay application id
    int64_t IssuedAt = 0;  // unix seconds
    int64_t ExpiresAt = 0; // unix seconds
};

struct KeyPair {
    PublicKey Public{};
    SecretKey Secret{};
};

enum class VerifyError : int32_t {
    None,
    Malformed,    // not three parts, bad base64 or JSON, missing fields
    BadSignature, // not signed by the key's owner, or changed after signing
    Expired,      // exp is not later than now
    WrongApp,     // signed for another relay application
    WrongSubject, // signed for another player
};
[[nodiscard]] const char* ToString(VerifyError error);

// signing (backend)
[[nodiscard]] std::string Sign(const Claims& claims, const SecretKey& secret);

// checking (relay): every check of the contract; expectedSubject empty skips the subject check
[[nodiscard]] VerifyError Verify(std::string_view token, const PublicKey& key, std::string_view expectedApp,
                                 std::string_view expectedSubject, int64_t nowSeconds, Claims* claims = nullptr);
// decodes the payload without checking anything (for logs and tests)
[[nodiscard]] std::optional<Claims> Decode(std::string_view token);

// key files: relay-token.key (64 raw bytes, mode 0600) and relay-token.pub (64 hex chars + newline)
inline constexpr const char* SecretKeyFileName = "relay-token.key";
inline constexpr const char* PublicKeyFileName = "relay-token.pub";
// Loads the pair from dir, or makes and writes it when neither file exists; throws
// std::runtime_error naming the file when one is missing, unreadable or malformed.
[[nodiscard]] KeyPair LoadOrCreateKeyPair(const std::filesystem::path& dir);
// Reads a relay-token.pub file; throws std::runtime_error naming the file when it is malformed.
[[nodiscard]] PublicKey LoadPublicKey(const std::filesystem::path& file);
[[nodiscard]] std::string ToHex(const PublicKey& key);

// a whole file; throws std::runtime_error naming it when it cannot be read
[[nodiscard]] std::string ReadFile(const std::filesystem::path& file);
// Written under a temporary name, flushed and renamed, so a crash never leaves half a key.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view data, unsigned mode);

} // namespace relay_token
