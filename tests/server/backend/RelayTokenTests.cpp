// The relay token library both services link: what it signs checks, and every forgery,
// expiry, foreign app or player and garbled text is told apart.
#include "server/common/RelayToken.h"
#include "tests/server/support/BackendProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sodium.h>
#include <sys/stat.h>

using namespace relay_token;

namespace {

// Signs tokens with key pairs made in temporary folders and checks what Verify answers for good
// and altered ones. The time is handed in as a number of seconds, so expiry is tested without
// waiting. The last test turns to the key files themselves: their permissions, their reuse and the
// refusal of bad ones.
constexpr int64_t Now = 1798000000;

// Dir has to stay above Pair: members are initialised in the order of declaration, and Pair needs
// the folder's path. Two objects hold two unrelated key pairs.
struct Keys {
    TempDir Dir;
    KeyPair Pair = LoadOrCreateKeyPair(Dir.Path());
};

TEST(RelayToken, ASignedTokenChecksAndDecodes)
{
    Keys keys;
    const std::string token = Sign({"0123456789ABCDEF", "clawbrook-relay", Now, Now + 3600}, keys.Pair.Secret);
    EXPECT_EQ(token.rfind("v1.", 0), 0u);
    Claims claims;
    EXPECT_EQ(Verify(token, keys.Pair.Public, "clawbrook-relay", "0123456789ABCDEF", Now, &claims), VerifyError::None);
    EXPECT_EQ(claims.Subject, "0123456789ABCDEF");
    EXPECT_EQ(claims.IssuedAt, Now);
    EXPECT_EQ(claims.ExpiresAt, Now + 3600);
    // the payload is the contract's compact JSON
    const auto payload = token.substr(3, token.rfind('.') - 3);
    // Base64 turns 3 bytes into 4 characters, so a buffer as long as the text is large enough. It
    // is cut to the decoded size afterwards.
    std::string json(payload.size(), '\0');
    size_t size = 0;
    ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(json.data()), json.size(), payload.data(), payload.size(),
                                nullptr, &size, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
              0);
    json.resize(size);
    // The text is compared exactly, so the order of the keys and the lack of spaces count as well.
    // The expiry is 1798000000 + 3600 = 1798003600.
    EXPECT_EQ(json, R"({"app":"clawbrook-relay","exp":1798003600,"iat":1798000000,"sub":"0123456789ABCDEF"})");
}

TEST(RelayToken, ForgedExpiredAndForeignTokensAreRefused)
{
    Keys keys;
    Keys otherBackend;
    const Claims claims{"0123456789ABCDEF", "clawbrook-relay", Now, Now + 60};
    const std::string token = Sign(claims, keys.Pair.Secret);
    // a payload changed after signing: another player's id under the first one's signature
    const std::string other = Sign({"FEDCBA9876543210", "clawbrook-relay", Now, Now + 60}, keys.Pair.Secret);
    // Joins the second token up to its last dot to the first token's signature, dot included.
    const std::string swapped = other.substr(0, other.rfind('.')) + token.substr(token.rfind('.'));
    std::string flipped = token;
    // The new character is still valid base64, so the text decodes and only the signature is
    // wrong. The very last character is avoided because without padding it can carry bits that
    // belong to no byte.
    flipped[flipped.size() - 5] = flipped[flipped.size() - 5] == 'A' ? 'B' : 'A';
    struct Case {
        const char* What;
        std::string Token;
        std::string App;
        std::string Subject;
        int64_t At;
        VerifyError Expected;
    };
    // The swapped payload is checked for the player it names, so the signature alone is left as
    // the reason. Expiry is exclusive: a token that expires at Now + 60 is already refused at Now
    // + 60.
    const Case cases[] = {
        {"signed by another backend", Sign(claims, otherBackend.Pair.Secret), "clawbrook-relay", claims.Subject, Now,
         VerifyError::BadSignature},
        {"payload swapped", swapped, "clawbrook-relay", "FEDCBA9876543210", Now, VerifyError::BadSignature},
        {"signature changed", flipped, "clawbrook-relay", claims.Subject, Now, VerifyError::BadSignature},
        {"at its expiry", token, "clawbrook-relay", claims.Subject, Now + 60, VerifyError::Expired},
        {"for another relay", token, "other-relay", claims.Subject, Now, VerifyError::WrongApp},
        {"for another player", token, "clawbrook-relay", "FEDCBA9876543210", Now, VerifyError::WrongSubject},
        {"empty", "", "clawbrook-relay", claims.Subject, Now, VerifyError::Malformed},
        {"another version", "v2" + token.substr(2), "clawbrook-relay", claims.Subject, Now, VerifyError::Malformed},
        {"no signature", token.substr(0, token.rfind('.')), "clawbrook-relay", claims.Subject, Now, VerifyError::Malformed},
        {"a fourth part", token + ".x", "clawbrook-relay", claims.Subject, Now, VerifyError::Malformed},
        {"padded base64", token + "==", "clawbrook-relay", claims.Subject, Now, VerifyError::Malformed},
    };
    for (const Case& c : cases) EXPECT_EQ(Verify(c.Token, keys.Pair.Public, c.App, c.Subject, c.At), c.Expected) << c.What;
}

TEST(RelayToken, TheKeyPairIsMadeOnceWithOwnerOnlySecret)
{
    TempDir dir;
    const KeyPair first = LoadOrCreateKeyPair(dir.Path());
    struct stat secret {
    }, pub{};
    ASSERT_EQ(::stat((dir.Path() / SecretKeyFileName).c_str(), &secret), 0);
    ASSERT_EQ(::stat((dir.Path() / PublicKeyFileName).c_str(), &pub), 0);
    EXPECT_EQ(secret.st_mode & 0777, 0600u);
    EXPECT_EQ(pub.st_mode & 0777, 0644u);
    EXPECT_EQ(secret.st_size, 64);
    EXPECT_EQ(pub.st_size, 65);
    EXPECT_EQ(LoadPublicKey(dir.Path() / PublicKeyFileName), first.Public);
    // A second call on the same folder must read the stored pair back, not make a new one.
    const KeyPair again = LoadOrCreateKeyPair(dir.Path());
    EXPECT_EQ(again.Secret, first.Secret);

    ::chmod((dir.Path() / SecretKeyFileName).c_str(), 0644);
    // A secret key that others may read is refused with an exception, although its content is
    // unchanged.
    EXPECT_THROW((void)LoadOrCreateKeyPair(dir.Path()), std::runtime_error);
    std::ofstream(dir.Path() / "bad.pub") << "not hex\n";
    EXPECT_THROW((void)LoadPublicKey(dir.Path() / "bad.pub"), std::runtime_error);
}

} // namespace
