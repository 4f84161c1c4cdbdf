/*
 * Checks how ability cards change the attack and health of the cards in play. Pass runs one round
 * over two sides: it gathers what both sides lend, then applies the gathered effects to each side.
 * Cards keep their effects between passes, so several tests call Pass again on the same cards to
 * see what is added, kept or taken away. The last test calls ApplyEffectToAllCards directly to
 * watch the order of its steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rules/Card.h"
#include "rules/AbilityRules.h"

namespace {

std::unique_ptr<Card> Make(CardSuit suit, int attack, int health)
{
    return std::make_unique<Card>(attack, health, suit, DeckType::Secret_Agent_Alfie);
}

// One side's pass as the board runs it: collect from the lenders, then apply to the side.
void Pass(const std::vector<Card*>& own, const std::vector<Card*>& other)
{
    std::vector<CardSuit> ownEffects;
    std::vector<CardSuit> otherEffects;
    // The second argument collects what the lenders give their own side, the third what they send
    // across, so the lists swap places between the two calls. Both calls must come before any
    // applying, because a Water Gun in other adds to ownEffects.
    AbilityRules::CollectEffects(other, otherEffects, ownEffects);
    AbilityRules::CollectEffects(own, ownEffects, otherEffects);
    AbilityRules::ApplyEffectToAllCards(otherEffects, other, nullptr);
    AbilityRules::ApplyEffectToAllCards(ownEffects, own, nullptr);
}

TEST(AbilityRules, CatnipRaisesTheOtherCardsOfItsSideOnly)
{
    auto catnip = Make(CardSuit::Catnip, 2, 4);
    auto three = Make(CardSuit::Health, 3, 3);
    auto five = Make(CardSuit::Health, 5, 5);
    Pass({catnip.get(), three.get(), five.get()}, {});
    EXPECT_EQ(three->CurrentAttack(), 5);
    EXPECT_EQ(five->CurrentAttack(), 7);
    EXPECT_EQ(catnip->CurrentAttack(), 2);
}

TEST(AbilityRules, TwoCatnipsGiveOnce)
{
    auto a = Make(CardSuit::Catnip, 2, 4);
    auto b = Make(CardSuit::Catnip, 2, 4);
    auto plain = Make(CardSuit::Health, 1, 1);
    Pass({a.get(), b.get(), plain.get()}, {});
    // Both cards lend Catnip, yet attack goes from 1 to 3 and not to 5: equal effects on one side
    // do not stack.
    EXPECT_EQ(plain->CurrentAttack(), 3);
}

TEST(AbilityRules, WaterGunLowersTheOpposingSideNeverBelowZeroAndSparesWaterGuns)
{
    auto gun = Make(CardSuit::WaterGun, 6, 5);
    auto ownPlain = Make(CardSuit::Health, 4, 4);
    auto one = Make(CardSuit::Health, 1, 1);
    auto five = Make(CardSuit::Health, 5, 5);
    auto theirGun = Make(CardSuit::WaterGun, 6, 5);
    Pass({one.get(), five.get(), theirGun.get()}, {gun.get(), ownPlain.get()});
    // Lowering by 2 would take attack 1 to -1, but it stops at 0.
    EXPECT_EQ(one->CurrentAttack(), 0);
    EXPECT_EQ(five->CurrentAttack(), 3);
    EXPECT_EQ(theirGun->CurrentAttack(), 6) << "a Water Gun is untouched by the opposing one";
    EXPECT_EQ(ownPlain->CurrentAttack(), 2) << "the other gun lowers this side in turn";
    EXPECT_EQ(gun->CurrentAttack(), 6);
}

TEST(AbilityRules, ASleepingLenderStopsLendingButStillReceives)
{
    auto catnip = Make(CardSuit::Catnip, 2, 4);
    auto cheese = Make(CardSuit::Cheese, 7, 7);
    auto plain = Make(CardSuit::Health, 3, 3);
    Pass({catnip.get(), cheese.get(), plain.get()}, {});
    EXPECT_EQ(plain->CurrentAttack(), 5);
    // A sleeping Catnip is no longer collected, so the next pass takes its effect off and the
    // plain card falls from 5 back to 3.
    catnip->Exhaust(2);
    Pass({catnip.get(), cheese.get(), plain.get()}, {});
    EXPECT_EQ(plain->CurrentAttack(), 3);
    EXPECT_EQ(catnip->ActiveAbilities(), std::vector<CardSuit>{CardSuit::Cheese}) << "sleepers receive their side's effects";
}

TEST(AbilityRules, CheeseGivesThreeEachTimeItIsAddedAndKeepsItWhenRemoved)
{
    auto cheese = Make(CardSuit::Cheese, 7, 7);
    auto plain = Make(CardSuit::Health, 3, 3);
    Pass({cheese.get(), plain.get()}, {});
    Pass({cheese.get(), plain.get()}, {});
    EXPECT_EQ(plain->CurrHealth(), 6) << "a continuing effect is not added again";
    // With its only lender asleep the Cheese effect goes, but the 3 health it gave stays. Because
    // the effect is gone, the second Cheese counts as a new addition and takes 6 to 9.
    cheese->Exhaust(2);
    Pass({cheese.get(), plain.get()}, {});
    EXPECT_EQ(plain->CurrHealth(), 6);
    auto second = Make(CardSuit::Cheese, 7, 7);
    Pass({cheese.get(), plain.get(), second.get()}, {});
    EXPECT_EQ(plain->CurrHealth(), 9);
}

TEST(AbilityRules, ADyingLenderLendsNothingAndAnUnrevealedHiddenCardCountsAsAlive)
{
    auto catnip = Make(CardSuit::Catnip, 2, 4);
    auto plain = Make(CardSuit::Health, 3, 3);
    // Pending damage that equals the health of 4 is enough to stop the lending.
    catnip->AddPendingDamage(4);
    Pass({catnip.get(), plain.get()}, {});
    EXPECT_EQ(plain->CurrentAttack(), 3);
    EXPECT_FALSE(AbilityRules::Lends(*catnip));
    EXPECT_TRUE(AbilityRules::Lends(*Make(CardSuit::LitterBox, Card::HiddenValue, Card::HiddenValue)));
}

TEST(AbilityRules, AllRemovalsHappenBeforeAnyAdditionAndReportEachChange)
{
    auto a = Make(CardSuit::Health, 3, 3);
    auto b = Make(CardSuit::Health, 4, 4);
    a->AddAbilityEffect(CardSuit::Catnip);
    b->AddAbilityEffect(CardSuit::ScratchingPost);
    std::vector<std::pair<std::size_t, std::vector<CardSuit>>> seen;
    const std::vector<Card*> cards{a.get(), b.get()};
    // The callback gets the card's index at the moment of each change, so copying the abilities
    // there records the state in between: both cards are empty before either gets WaterGun.
    AbilityRules::ApplyEffectToAllCards({CardSuit::WaterGun}, cards,
                                        [&](std::size_t i) { seen.emplace_back(i, cards[i]->ActiveAbilities()); });
    ASSERT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[0], (std::pair<std::size_t, std::vector<CardSuit>>{0, {}}));
    EXPECT_EQ(seen[1], (std::pair<std::size_t, std::vector<CardSuit>>{1, {}}));
    EXPECT_EQ(seen[2], (std::pair<std::size_t, std::vector<CardSuit>>{0, {CardSuit::WaterGun}}));
    EXPECT_EQ(seen[3], (std::pair<std::size_t, std::vector<CardSuit>>{1, {CardSuit::WaterGun}}));
}

} // namespace
