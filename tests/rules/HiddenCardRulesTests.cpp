/*
 * Checks how cards with hidden values are revealed when they meet, and that two devices reach the
 * same result. ResolveVictimFirst decides the order for an attacker and its victim; Resolve then
 * reveals one card against its opponent, using the random source passed in.
 * CopyCatAttacksLitterBox plays the pairing where order matters and returns values and draw counts
 * for comparison.
 */
#include <gtest/gtest.h>

#include <memory>

#include "rules/Card.h"
#include "rules/CardGenerator.h"
#include "rules/RandomNumbers.h"
#include "rules/HiddenCardRules.h"

namespace {

struct Resolved {
    int copyCatAttack, copyCatHealth, copyCatMaxHealth, litterBoxValue;
    // The counts matter as much as the values: a source that advanced further on one device would
    // give different numbers from then on.
    int copyCatOwnerDraws, litterBoxOwnerDraws;
};

// An unrevealed CopyCat of one player attacks an unrevealed LitterBox of the other, resolved as
// the board does it, with both players' sources seeded as one room would seed them.
Resolved CopyCatAttacksLitterBox(int32_t roomSeed)
{
    auto copyCat = CardGenerator::Create(CardSuit::CopyCat, DeckType::Lieutenant_Luna);
    auto litterBox = CardGenerator::Create(CardSuit::LitterBox, DeckType::Secret_Agent_Alfie);
    // Separate sources show which owner paid for the draw. The largest seed tested, 2147483000,
    // leaves room for the + 1.
    RandomNumbers copyCatOwner(roomSeed + 1);
    RandomNumbers litterBoxOwner(roomSeed);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(HiddenCardRules::ResolveVictimFirst(*copyCat, *litterBox));
    // With this line and the next swapped, the CopyCat would meet a card without values and throw.
    EXPECT_EQ(HiddenCardRules::Resolve(*litterBox, *copyCat, litterBoxOwner), HiddenReveal::LitterBox);
    EXPECT_EQ(HiddenCardRules::Resolve(*copyCat, *litterBox, copyCatOwner), HiddenReveal::CopyCat);
    return {copyCat->CurrentAttack(),   copyCat->CurrHealth(),           copyCat->DefaultHealth(),
            litterBox->CurrentAttack(), copyCatOwner.NumbersGenerated(), litterBoxOwner.NumbersGenerated()};
}

TEST(HiddenCardRules, CopyCatAttackingLitterBoxCopiesTheFreshDrawTheSameOnBothDevices)
{
    for (int32_t seed : {0, 7, 12345, 2147483000}) {
        const Resolved a = CopyCatAttacksLitterBox(seed);
        const Resolved b = CopyCatAttacksLitterBox(seed); // the other device
        EXPECT_GE(a.litterBoxValue, 1);
        EXPECT_LE(a.litterBoxValue, 8);
        EXPECT_EQ(a.copyCatAttack, a.litterBoxValue);
        EXPECT_EQ(a.copyCatHealth, a.litterBoxValue);
        EXPECT_EQ(a.copyCatMaxHealth, a.litterBoxValue);
        EXPECT_EQ(a.litterBoxOwnerDraws, 1) << "the LitterBox draws once from its owner's source";
        EXPECT_EQ(a.copyCatOwnerDraws, 0);
        EXPECT_EQ(a.litterBoxValue, b.litterBoxValue);
        EXPECT_EQ(a.copyCatAttack, b.copyCatAttack);
    }
}

TEST(HiddenCardRules, OnlyThatPairingResolvesTheVictimFirst)
{
    auto copyCat = CardGenerator::Create(CardSuit::CopyCat, DeckType::Lieutenant_Luna);
    auto litterBox = CardGenerator::Create(CardSuit::LitterBox, DeckType::Lieutenant_Luna);
    Card plain(5, 5, CardSuit::Health, DeckType::Lieutenant_Luna);
    // The attacker is the first argument. A LitterBox attacking a CopyCat draws its own values, so
    // the usual order works.
    EXPECT_FALSE(HiddenCardRules::ResolveVictimFirst(*litterBox, *copyCat));
    EXPECT_FALSE(HiddenCardRules::ResolveVictimFirst(*copyCat, plain));
    RandomNumbers source(3);
    HiddenCardRules::Resolve(*litterBox, plain, source);
    EXPECT_FALSE(HiddenCardRules::ResolveVictimFirst(*copyCat, *litterBox)) << "a revealed LitterBox has values to copy";
}

TEST(HiddenCardRules, TwoCopyCatsBecomeNineNine)
{
    auto a = CardGenerator::Create(CardSuit::CopyCat, DeckType::Lieutenant_Luna);
    auto b = CardGenerator::Create(CardSuit::CopyCat, DeckType::Lieutenant_Luna);
    RandomNumbers source(1);
    HiddenCardRules::Resolve(*a, *b, source);
    // The first card is already 9/9 here, and the second gets 9/9 by the fixed rule for two
    // CopyCats, so neither call draws.
    HiddenCardRules::Resolve(*b, *a, source);
    EXPECT_EQ(a->CurrentAttack(), 9);
    EXPECT_EQ(b->CurrHealth(), 9);
    EXPECT_EQ(source.NumbersGenerated(), 0);
}

TEST(HiddenCardRules, ARevealedCardIsNotResolvedAgain)
{
    auto litterBox = CardGenerator::Create(CardSuit::LitterBox, DeckType::Lieutenant_Luna);
    Card plain(5, 5, CardSuit::Health, DeckType::Lieutenant_Luna);
    RandomNumbers source(9);
    HiddenCardRules::Resolve(*litterBox, plain, source);
    // Drawing again would change the card's values and shift the later numbers of the source.
    EXPECT_EQ(HiddenCardRules::Resolve(*litterBox, plain, source), HiddenReveal::None);
    EXPECT_EQ(source.NumbersGenerated(), 1);
    // A plain card has nothing to reveal, even opposite a LitterBox.
    EXPECT_EQ(HiddenCardRules::Resolve(plain, *litterBox, source), HiddenReveal::None);
}

} // namespace
