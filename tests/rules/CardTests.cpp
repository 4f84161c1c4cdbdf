/*
 * Pins down the rules of a single card: which values it may be built with, how attack and health
 * follow from stored values, effects, sleep and pending damage, and how the two suits with hidden
 * values get real ones. Plain and Hidden build the cards, the tests put them through steps a game
 * would take, and results are read back through getters or ToString. Draws come from a
 * RandomNumbers with a fixed seed, so the LitterBox values are exact. Log lines are read through a
 * RulesLogCapture, which must exist before the calls it records.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "rules/Card.h"
#include "rules/InvalidCardException.h"
#include "rules/RandomNumbers.h"
#include "tests/rules/RulesLogCapture.h"

namespace {

// At least one of the two values must lie in 1 to 9, or the constructor throws before the test
// reaches its own checks.
Card Plain(int32_t attack, int32_t health)
{
    return Card(attack, health, CardSuit::Health, DeckType::Secret_Agent_Alfie);
}

// HiddenValue is accepted for both numbers because only the Health suit is range-checked; passing
// CardSuit::Health here would throw.
Card Hidden(CardSuit suit)
{
    return Card(Card::HiddenValue, Card::HiddenValue, suit, DeckType::Major_Mittens);
}

} // namespace

TEST(Card, PlainCardNeedsOneValueInOneToNine)
{
    struct Case {
        int32_t attack;
        int32_t health;
        CardSuit suit;
        bool valid;
    };
    // One value in range is enough: 10/9 passes on its health, and 0/5 passes although its attack
    // is 0. In -1/10 both values miss the range, one on either side.
    const Case cases[] = {
        {0, 5, CardSuit::Health, true},
        {5, 0, CardSuit::Health, true},
        {1, 1, CardSuit::Health, true},
        {9, 9, CardSuit::Health, true},
        {10, 9, CardSuit::Health, true},
        {0, 0, CardSuit::Health, false},
        {10, 12, CardSuit::Health, false},
        {-1, 10, CardSuit::Health, false},
        // only plain cards are checked
        {0, 9, CardSuit::ScratchingPost, true},
        {Card::HiddenValue, Card::HiddenValue, CardSuit::LitterBox, true},
        {0, 0, CardSuit::None, true},
    };
    for (const Case& c : cases) {
        if (c.valid) {
            EXPECT_NO_THROW(Card(c.attack, c.health, c.suit, DeckType::None)) << c.attack << "/" << c.health;
        } else {
            EXPECT_THROW(Card(c.attack, c.health, c.suit, DeckType::None), InvalidCardException) << c.attack << "/" << c.health;
        }
    }
}

TEST(Card, CurrentAttackAppliesEffectsInOrderAndNeverGoesBelowZero)
{
    struct Case {
        int32_t attack;
        std::vector<CardSuit> effects;
        int32_t exhaust;
        int32_t expected;
    };
    // Catnip adds 2 and Water Gun takes 2. Attack 1 with both runs 1 - 2 + 2 = 1; flooring after
    // the first step would give 0 + 2 = 2. Cheese, ScratchingPost and LitterBox leave attack
    // alone. In the last two rows sleep overrides the rest: 9 with Catnip would be 11 but reads 0.
    const Case cases[] = {
        {3, {CardSuit::Catnip, CardSuit::WaterGun}, 0, 3},
        {3, {CardSuit::WaterGun}, 0, 1},
        {1, {CardSuit::WaterGun}, 0, 0},
        {1, {CardSuit::WaterGun, CardSuit::Catnip}, 0, 1}, // the sum is clamped, not each step
        {3, {CardSuit::Catnip}, 0, 5},
        {4, {CardSuit::Cheese, CardSuit::ScratchingPost, CardSuit::LitterBox}, 0, 4},
        {9, {CardSuit::Catnip}, 1, 0},
        {9, {}, 2, 0},
    };
    for (const Case& c : cases) {
        // The fixed health of 4 keeps construction valid whatever attack the row uses.
        Card card = Plain(c.attack, 4);
        for (const CardSuit effect : c.effects) {
            card.AddAbilityEffect(effect);
        }
        // A count of 0 leaves the card awake, so the first six rows can share this call.
        card.Exhaust(c.exhaust);
        EXPECT_EQ(card.CurrentAttack(), c.expected) << card.ToString();
    }
}

TEST(Card, TextShowsHealthAfterPendingDamageThenAttackThenSuit)
{
    Card awake = Plain(5, 5);
    EXPECT_EQ(awake.ToString(), "[5/5_Health]");

    Card sleeping = Plain(5, 5);
    // The caret marks a sleeping card, and attack prints as 0 because the text uses the current
    // attack, not the stored 5. The turns left are not part of the text, so 2 and 1 look alike.
    sleeping.Exhaust(2);
    EXPECT_EQ(sleeping.ToString(), "[^5/0_Health]");
    sleeping.Exhaust(1);
    EXPECT_EQ(sleeping.ToString(), "[^5/0_Health]");

    Card damaged = Plain(5, 5);
    damaged.AddPendingDamage(2);
    EXPECT_EQ(damaged.ToString(), "[3/5_Health]");
    damaged.SetHealth(-4); // health below 0 reads as 0, then the pending damage comes off
    // The text itself is not floored: 0 - 2 prints as -2.
    EXPECT_EQ(damaged.ToString(), "[-2/5_Health]");

    // Unrevealed values print as 0 rather than as HiddenValue.
    EXPECT_EQ(Hidden(CardSuit::LitterBox).ToString(), "[0/0_LitterBox]");
    EXPECT_EQ(Card(0, 9, CardSuit::ScratchingPost, DeckType::None).ToString(), "[9/0_ScratchingPost]");
}

TEST(Card, UnrevealedCardsNeverCountAsDead)
{
    for (const CardSuit suit : {CardSuit::LitterBox, CardSuit::CopyCat}) {
        Card hidden = Hidden(suit);
        // Taken literally, a hidden health is already below 0 and 9 pending points lower it
        // further, so both death checks depend on the card being recognised as unrevealed.
        hidden.AddPendingDamage(9);
        EXPECT_FALSE(hidden.IsDead());
        EXPECT_FALSE(hidden.IsDeadWithPendingDmg());
    }
    // Only those two suits hide their values: a plain card at -50 is simply dead.
    Card plain = Plain(3, 3);
    plain.SetHealth(Card::HiddenValue);
    EXPECT_TRUE(plain.IsDead());
}

TEST(Card, PendingDamageKillsBeforeItIsProcessed)
{
    RandomNumbers random(0);
    Card box = Hidden(CardSuit::LitterBox);
    // The box has to be revealed first, since an unrevealed one does not count as dead and the
    // checks below would fail.
    box.ResolveLitterBox(random);
    box.SetHealth(3);
    box.AddPendingDamage(3);
    EXPECT_TRUE(box.IsDeadWithPendingDmg());
    EXPECT_FALSE(box.IsDead());
    // Moves the pending points into health, 3 - 3 = 0, and clears them so that they cannot be
    // subtracted twice.
    box.ProcessPendingDamage();
    EXPECT_TRUE(box.IsDead());
    EXPECT_EQ(box.PendingDamage(), 0);
    EXPECT_EQ(box.CurrHealth(), 0);
}

TEST(Card, CheeseAddsCurrentHealthEachTimeItIsAdded)
{
    Card card = Plain(4, 4);
    EXPECT_TRUE(card.AddAbilityEffect(CardSuit::Cheese));
    // Cheese is a gain of 3 written into current health, unlike Catnip and Water Gun, whose change
    // goes away with the effect. Removing it takes nothing back, and adding it again lifts 7 to
    // 10. Full health stays 4, so current health may exceed it.
    EXPECT_EQ(card.CurrHealth(), 7);
    EXPECT_EQ(card.DefaultHealth(), 4);
    EXPECT_TRUE(card.RemoveAbilityEffect(CardSuit::Cheese));
    EXPECT_EQ(card.CurrHealth(), 7);
    EXPECT_TRUE(card.AddAbilityEffect(CardSuit::Cheese));
    EXPECT_EQ(card.CurrHealth(), 10);
}

TEST(Card, AbilityEffectsAreUniqueAndNeverOfTheCardsOwnKind)
{
    RulesLogCapture log;
    Card catnip(2, 4, CardSuit::Catnip, DeckType::Private_Princess);
    EXPECT_FALSE(catnip.AddAbilityEffect(CardSuit::Catnip));
    EXPECT_FALSE(catnip.RemoveAbilityEffect(CardSuit::Catnip));
    EXPECT_FALSE(catnip.RemoveAbilityEffect(CardSuit::WaterGun));
    // Refused calls return false and write nothing, so the log holds only changes that took place.
    EXPECT_TRUE(log.Lines.empty());

    Card card(3, 4, CardSuit::Health, DeckType::Commander_Catrat);
    EXPECT_TRUE(card.AddAbilityEffect(CardSuit::Catnip));
    EXPECT_FALSE(card.AddAbilityEffect(CardSuit::Catnip));
    EXPECT_TRUE(card.AddAbilityEffect(CardSuit::WaterGun));
    EXPECT_EQ(card.ActiveAbilities(), (std::vector<CardSuit>{CardSuit::Catnip, CardSuit::WaterGun}));
    EXPECT_TRUE(card.RemoveAbilityEffect(CardSuit::Catnip));
    EXPECT_EQ(card.ActiveAbilities(), (std::vector<CardSuit>{CardSuit::WaterGun}));

    // The text is taken after the effect is applied.
    ASSERT_EQ(log.Lines.size(), 3u);
    // Health comes first in the text: 4/5 is health 4 and attack 3 + 2. Water Gun brings the
    // attack to 3, and removing Catnip leaves 3 - 2 = 1. The deck named is that of the card
    // receiving the effect.
    EXPECT_EQ(log.Lines[0].second, "Catnip : Add ability Commander_Catrat against [4/5_Health]");
    EXPECT_EQ(log.Lines[1].second, "WaterGun : Add ability Commander_Catrat against [4/3_Health]");
    EXPECT_EQ(log.Lines[2].second, "Catnip : Remove ability Commander_Catrat against [4/1_Health]");
    EXPECT_EQ(log.Lines[0].first, RulesLog::Level::Info);
}

TEST(Card, SleepCountsDownAndWakesExactlyOnce)
{
    Card card = Plain(5, 5);
    card.Exhaust(2);
    EXPECT_TRUE(card.Exhausted());
    // Each call takes one turn off and returns true only on the step from 1 to 0. At 0 the count
    // stays put, so an awake card is not reported as returning again.
    EXPECT_FALSE(card.ReturnExhaustedCardToPlayer());
    EXPECT_EQ(card.ExhaustNum(), 1);
    EXPECT_TRUE(card.ReturnExhaustedCardToPlayer());
    EXPECT_EQ(card.ExhaustNum(), 0);
    EXPECT_FALSE(card.Exhausted());
    EXPECT_FALSE(card.ReturnExhaustedCardToPlayer());
    EXPECT_EQ(card.ExhaustNum(), 0);
}

TEST(Card, LitterBoxResolvesToOneDrawFromOneToEight)
{
    RandomNumbers random(0); // the first Next(1, 9) of seed 0 is 6
    Card box = Hidden(CardSuit::LitterBox);
    // The first sample of seed 0, 1559595546, is about 0.726 of the full range; times 8 and cut to
    // a whole number that is 5, and the minimum 1 makes it 6. The one draw fills both attack and
    // health.
    box.ResolveLitterBox(random);
    EXPECT_EQ(random.NumbersGenerated(), 1);
    EXPECT_TRUE(box.AbilityRevealed());
    EXPECT_EQ(box.DefaultHealth(), 6);
    EXPECT_EQ(box.CurrHealth(), 6);
    EXPECT_EQ(box.DefaultAttack(), 6);
}

TEST(Card, CopyCatCopiesTheCardAsItIsNow)
{
    Card target = Plain(4, 6);
    target.AddAbilityEffect(CardSuit::Catnip);
    target.SetHealth(2);
    Card copy = Hidden(CardSuit::CopyCat);
    // Full health 6 and current health 2 are taken over separately, while the attack copied is the
    // current one, 4 + 2 = 6, not the stored 4.
    copy.ResolveCopyCat(target);
    EXPECT_EQ(copy.DefaultHealth(), 6);
    EXPECT_EQ(copy.CurrHealth(), 2);
    EXPECT_EQ(copy.CurrentAttack(), 6);
    EXPECT_TRUE(copy.AbilityRevealed());

    // Its own effects apply on top of the copied attack; a sleeping target gives attack 0.
    Card soaked = Hidden(CardSuit::CopyCat);
    // An effect added while the card is still hidden is kept and applied to the copied 6, giving
    // 4.
    soaked.AddAbilityEffect(CardSuit::WaterGun);
    soaked.ResolveCopyCat(target);
    EXPECT_EQ(soaked.CurrentAttack(), 4);
    target.Exhaust(2);
    Card sleepy = Hidden(CardSuit::CopyCat);
    sleepy.ResolveCopyCat(target);
    EXPECT_EQ(sleepy.DefaultAttack(), 0);
}

TEST(Card, CopyCatAgainstCopyCatIsNineNine)
{
    // The other card's values make no difference, whether unrevealed, 2/2 or already 9/9, so two
    // CopyCats can be resolved in either order.
    for (const int32_t values : {Card::HiddenValue, 2, 9}) {
        Card other(values, values, CardSuit::CopyCat, DeckType::None);
        Card copy = Hidden(CardSuit::CopyCat);
        copy.ResolveCopyCat(other);
        EXPECT_EQ(copy.ToString(), "[9/9_CopyCat]");
        EXPECT_EQ(copy.DefaultHealth(), 9);
    }
}

TEST(Card, CopyCatCannotCopyAnUnrevealedLitterBox)
{
    Card copy = Hidden(CardSuit::CopyCat);
    // There is nothing to copy yet, so the LitterBox must be resolved before the CopyCat. The
    // failed call leaves the CopyCat unrevealed.
    EXPECT_THROW(copy.ResolveCopyCat(Hidden(CardSuit::LitterBox)), InvalidCardException);
    EXPECT_FALSE(copy.AbilityRevealed());
}

TEST(Card, FullHealthMustLieInOneToNine)
{
    const std::pair<int32_t, bool> cases[] = {{0, false}, {1, true}, {9, true}, {10, false}, {-50, false}};
    for (const auto& [value, valid] : cases) {
        Card card = Plain(5, 5);
        if (valid) {
            card.SetMaxHealth(value);
            EXPECT_EQ(card.DefaultHealth(), value);
        } else {
            // A refused value leaves the earlier full health of 5 in place.
            EXPECT_THROW(card.SetMaxHealth(value), InvalidCardException) << value;
            EXPECT_EQ(card.DefaultHealth(), 5);
        }
    }
}

TEST(Card, CopyStartsFreshFromTheDefaults)
{
    RandomNumbers random(0);
    Card box = Hidden(CardSuit::LitterBox);
    box.ResolveLitterBox(random);
    box.AddAbilityEffect(CardSuit::Catnip);
    box.AddPendingDamage(2);
    box.SetHealth(1);
    box.Exhaust(2);
    // The copy takes suit, deck and default values, here the drawn 6/6. Health 1, the pending 2,
    // the sleep, the Catnip and the revealed flag stay behind, so copying is no way to carry a
    // card's current state along.
    const Card copy(box);
    EXPECT_EQ(copy.ToString(), "[6/6_LitterBox]");
    EXPECT_FALSE(copy.AbilityRevealed());
    EXPECT_TRUE(copy.ActiveAbilities().empty());
    EXPECT_EQ(copy.DeckType(), DeckType::Major_Mittens);

    const Card hiddenCopy(Hidden(CardSuit::CopyCat));
    EXPECT_EQ(hiddenCopy.DefaultHealth(), Card::HiddenValue);
    EXPECT_FALSE(hiddenCopy.IsDeadWithPendingDmg());
}

TEST(Card, ComparesByCurrentAttackNotIdentity)
{
    const Card a = Plain(5, 5);
    const Card b = Plain(5, 5);
    const Card c = Plain(5, 2);
    const Card weak = Plain(2, 8);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a != c);
    EXPECT_TRUE(a > weak);
    EXPECT_TRUE(weak < a);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    // Equal cards must hash alike for hashed containers to work, so health, which differs between
    // these two, cannot enter the hash.
    EXPECT_EQ(a.GetHashCode(), c.GetHashCode());
    EXPECT_EQ(std::hash<Card>{}(a), a.GetHashCode());

    // Two null pointers count as equal, and a null pointer differs from a card on either side.
    EXPECT_TRUE(Card::Equals(nullptr, nullptr));
    EXPECT_FALSE(Card::Equals(&a, nullptr));
    EXPECT_FALSE(Card::Equals(nullptr, &a));
    EXPECT_TRUE(Card::Equals(&a, &b));
    EXPECT_FALSE(Card::Equals(&a, &weak));
}
