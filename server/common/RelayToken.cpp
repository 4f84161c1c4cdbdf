/*
 * Makes and checks signed relay tokens and keeps the Ed25519 key pair behind them on disk. A token
 * is "v1.", the base64 of a JSON payload, a dot and the base64 of the signature. Sign builds it;
 * Verify splits it, checks the signature and only then reads the claims, while Decode reads them
 * with no signature check. The secret key file is the source of truth, from which the public file
 * is rebuilt when it is missing or differs.
 */
#include "server/common/RelayToken.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace relay_token {
namespace {

constexpr std::string_view Prefix = "v1.";
constexpr int B64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

// sodium_init returns 1 when it has already run, so calling this at each entry point is harmless;
// only a negative value is a failure.
void InitSodium()
{
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string EncodeB64(const unsigned char* data, size_t size)
{
    // ENCODED_LEN counts the terminating zero: a 64-byte signature needs 87, of which 86
    // characters remain.
    std::string out(sodium_base64_ENCODED_LEN(size, B64), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, B64);
    out.resize(out.size() - 1); // the terminating zero
    return out;
}

std::optional<std::vector<unsigned char>> DecodeB64(std::string_view text)
{
    // Four characters give three bytes, so this is always large enough; the real size is set at
    // the end.
    std::vector<unsigned char> out(text.size() * 3 / 4 + 3);
    size_t size = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &size, &end, B64) != 0) return std::nullopt;
    // Because an end pointer is passed, libsodium reports success even when it stopped at a
    // foreign character. Only this comparison rejects the leftover text.
    if (end != text.data() + text.size()) return std::nullopt;
    out.resize(size);
    return out;
}

// Views into the token given to Split, valid only as long as its memory is.
struct Parts {
    std::string_view Signed;  // "v1." + B64(payload)
    std::string_view Payload; // B64(payload)
    std::string_view Signature;
};

// "v1.abc.sig" gives Signed "v1.abc", Payload "abc" and Signature "sig". URL-safe base64 has no
// dot, so a further one means a malformed token. The length limit comes first, before any decoding
// work.
std::optional<Parts> Split(std::string_view token)
{
    if (token.size() > 4096 || token.substr(0, Prefix.size()) != Prefix) return std::nullopt;
    const size_t dot = token.find('.', Prefix.size());
    if (dot == std::string_view::npos || token.find('.', dot + 1) != std::string_view::npos) return std::nullopt;
    return Parts{token.substr(0, dot), token.substr(Prefix.size(), dot - Prefix.size()), token.substr(dot + 1)};
}

std::optional<Claims> ParsePayload(std::string_view b64)
{
    const auto bytes = DecodeB64(b64);
    if (!bytes) return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the next check.
    const auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto sub = json.find("sub");
    const auto app = json.find("app");
    const auto iat = json.find("iat");
    const auto exp = json.find("exp");
    // Types are checked before get, which would throw on a mismatch. A time written as 1.5 or as a
    // string is refused.
    if (sub == json.end() || !sub->is_string() || app == json.end() || !app->is_string() || iat == json.end() ||
        !iat->is_number_integer() || exp == json.end() || !exp->is_number_integer())
        return std::nullopt;
    return Claims{sub->get<std::string>(), app->get<std::string>(), iat->get<int64_t>(), exp->get<int64_t>()};
}

// Accepts the line end that LoadOrCreateKeyPair writes after the 64 digits. The path serves only
// the error message.
PublicKey ParsePublicHex(const std::string& text, const std::filesystem::path& file)
{
    std::string hex = text;
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
    PublicKey key{};
    size_t size = 0;
    if (hex.size() != 64 || sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &size, nullptr) != 0 ||
        size != key.size())
        throw std::runtime_error(file.string() + " does not hold a 64-character hex public key");
    return key;
}

} // namespace

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// Written under a temporary name and renamed, so a crash never leaves half a key.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view data, unsigned mode)
{
    const std::string temp = file.string() + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL insists on a new file, which is why a leftover temporary one is unlinked first.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("cannot write " + temp);
    // fchmod is needed because the umask can take bits from open's mode: 0644 under umask 077
    // would become 0600. A short write counts as failure, and fsync puts the data on disk before
    // the rename makes it visible.
    bool ok =
        ::fchmod(fd, mode) == 0 && ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size()) && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when an earlier
    // step failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot write " + file.string());
    }
}

const char* ToString(VerifyError error)
{
    switch (error) {
    case VerifyError::None:
        return "None";
    case VerifyError::Malformed:
        return "Malformed";
    case VerifyError::BadSignature:
        return "BadSignature";
    case VerifyError::Expired:
        return "Expired";
    case VerifyError::WrongApp:
        return "WrongApp";
    case VerifyError::WrongSubject:
        return "WrongSubject";
    }
    return "Unknown";
}

std::string Sign(const Claims& claims, const SecretKey& secret)
{
    InitSodium();
    const nlohmann::json payload = {
        {"sub", claims.Subject}, {"app", claims.App}, {"iat", claims.IssuedAt}, {"exp", claims.ExpiresAt}};
    // dump throws if the subject or app is not valid UTF-8.
    const std::string text = payload.dump();
    std::string token = std::string(Prefix) + EncodeB64(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    // The signature covers the encoded text with its prefix, not the JSON, so Verify can check the
    // received bytes as they are and the version is signed too.
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                         secret.data());
    return token + "." + EncodeB64(signature.data(), signature.size());
}

VerifyError Verify(std::string_view token, const PublicKey& key, std::string_view expectedApp, std::string_view expectedSubject,
                   int64_t nowSeconds, Claims* claims)
{
    InitSodium();
    const auto parts = Split(token);
    if (!parts) return VerifyError::Malformed;
    const auto signature = DecodeB64(parts->Signature);
    if (!signature || signature->size() != crypto_sign_BYTES) return VerifyError::Malformed;
    // the signature first: nothing of an unsigned payload is trusted, not even its shape
    if (crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(parts->Signed.data()),
                                    parts->Signed.size(), key.data()) != 0)
        return VerifyError::BadSignature;
    const auto decoded = ParsePayload(parts->Payload);
    if (!decoded) return VerifyError::Malformed;
    // Filled before the checks below, so a caller also gets the claims with Expired, WrongApp and
    // WrongSubject. With Malformed or BadSignature they stay untouched.
    if (claims) *claims = *decoded;
    // The expiry second itself is already too late: a token with exp 1000 passes at 999 and fails
    // at 1000.
    if (decoded->ExpiresAt <= nowSeconds) return VerifyError::Expired;
    if (decoded->App != expectedApp) return VerifyError::WrongApp;
    // An empty expectedSubject accepts any subject; an empty expectedApp has no such meaning.
    if (!expectedSubject.empty() && decoded->Subject != expectedSubject) return VerifyError::WrongSubject;
    return VerifyError::None;
}

std::optional<Claims> Decode(std::string_view token)
{
    const auto parts = Split(token);
    if (!parts) return std::nullopt;
    return ParsePayload(parts->Payload);
}

std::string ToHex(const PublicKey& key)
{
    std::string hex(key.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
    hex.pop_back();
    return hex;
}

PublicKey LoadPublicKey(const std::filesystem::path& file)
{
    return ParsePublicHex(ReadFile(file), file);
}

// Creates the pair on first use, otherwise loads the secret key and derives the public one. Throws
// rather than replace a secret file that is unreadable or of the wrong size, since a new key would
// invalidate all tokens already signed.
KeyPair LoadOrCreateKeyPair(const std::filesystem::path& dir)
{
    InitSodium();
    const auto secretFile = dir / SecretKeyFileName;
    const auto publicFile = dir / PublicKeyFileName;
    KeyPair pair;
    if (!std::filesystem::exists(secretFile)) {
        crypto_sign_keypair(pair.Public.data(), pair.Secret.data());
        // The secret is written first: if the process dies before the public file follows, the
        // next start derives that from it.
        WriteFileAtomically(secretFile, std::string_view(reinterpret_cast<const char*>(pair.Secret.data()), pair.Secret.size()),
                            0600);
        WriteFileAtomically(publicFile, ToHex(pair.Public) + "\n", 0644);
        return pair;
    }
    struct stat info { };
    // 077 selects the group and other bits, so mode 0640 leaves 040 and is refused, while 0600
    // leaves 0.
    if (::stat(secretFile.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        throw std::runtime_error(secretFile.string() + " is readable by others; make it mode 0600");
    const std::string secret = ReadFile(secretFile);
    if (secret.size() != pair.Secret.size()) throw std::runtime_error(secretFile.string() + " does not hold a 64-byte key");
    std::copy(secret.begin(), secret.end(), pair.Secret.begin());
    crypto_sign_ed25519_sk_to_pk(pair.Public.data(), pair.Secret.data());
    // the public file is derived, so a lost or stale one is simply written again
    const bool publicMatches = std::filesystem::exists(publicFile) && [&] {
        try {
            // A damaged public file throws here and counts as not matching, so it is rewritten
            // instead of stopping the start.
            return LoadPublicKey(publicFile) == pair.Public;
        } catch (const std::runtime_error&) {
            return false;
        }
    }();
    if (!publicMatches) WriteFileAtomically(publicFile, ToHex(pair.Public) + "\n", 0644);
    return pair;
}

} // namespace relay_token
