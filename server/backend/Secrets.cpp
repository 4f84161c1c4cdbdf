/*
 * Makes and checks the backend's secrets with libsodium: session tickets, password hashes, the
 * relay report key and player ids. Tickets and passwords have one-way hashes for storage, while
 * the report key is kept as hex in a file that only its owner may access. Each function first
 * calls InitSodium, so callers need no setup order.
 */
#include "server/backend/Secrets.h"

#include "server/backend/Storage.h"
#include "server/common/RelayToken.h"

#include <array>
#include <semaphore>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>

namespace backend {
namespace {

void InitSodium()
{
    // Runs once even with several threads; sodium_init returns 1 when already initialised, hence
    // the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

std::string NewSessionTicket()
{
    InitSodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    // The encoded length counts the closing NUL: 32 bytes give 43 characters plus that one, which
    // is dropped.
    text.pop_back();
    return text;
}

// Unsalted, so the same ticket gives the same 64 hex digits and can be looked up by them.
std::string HashSessionTicket(std::string_view ticket)
{
    InitSodium();
    std::array<unsigned char, 32> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(ticket.data()), ticket.size(), nullptr,
                       0);
    std::string hex(hash.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    hex.pop_back();
    return hex;
}

std::string HashPassword(std::string_view password)
{
    InitSodium();
    // each hash takes 64 MiB for a moment: two at a time keep a burst of registrations from exhausting memory
    static std::counting_semaphore<2> slots(2);
    slots.acquire();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    const int result = crypto_pwhash_str(out.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Released before the result is tested, so a failed hash does not keep its slot.
    slots.release();
    if (result != 0) throw std::runtime_error("password hashing ran out of memory");
    // The text ends at its NUL and carries salt and cost settings, so PasswordMatches needs
    // nothing else.
    return out.data();
}

bool PasswordMatches(const std::string& hash, std::string_view password)
{
    InitSodium();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string LoadOrCreateRelayReportKey(const std::filesystem::path& dir)
{
    InitSodium();
    const auto file = dir / RelayReportKeyFileName;
    if (!std::filesystem::exists(file)) {
        std::array<unsigned char, 32> bytes{};
        randombytes_buf(bytes.data(), bytes.size());
        std::string hex(bytes.size() * 2 + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
        hex.pop_back();
        sodium_memzero(bytes.data(), bytes.size());
        relay_token::WriteFileAtomically(file, hex + "\n", 0600);
        return hex;
    }
    struct stat info { };
    // Any group or other permission bit is refused: 0640 fails, 0600 passes.
    if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        throw std::runtime_error(file.string() + " is readable by others; make it mode 0600");
    std::string key = relay_token::ReadFile(file);
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    if (key.size() != 64 || key.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::runtime_error(file.string() + " does not hold a key of 64 hex digits");
    return key;
}

// Two empty keys do not match, so an unset key opens nothing. For equal lengths the time taken
// does not show where they differ.
bool SameKey(std::string_view a, std::string_view b)
{
    InitSodium();
    return !a.empty() && a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomPlayFabId()
{
    InitSodium();
    std::array<unsigned char, 8> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first: byte 0x3F becomes "3F", and 8 bytes make 16 digits.
        id += Digits[b >> 4];
        id += Digits[b & 15];
    }
    return id;
}

} // namespace backend
