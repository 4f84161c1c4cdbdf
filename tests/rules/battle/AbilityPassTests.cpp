/*
 * Checks the board's ability pass, which lends the effects of Catnip, Water Gun and Cheese to
 * other cards and takes them back. Put places cards under slot tags, ProcessAbilityCards applies
 * the effects, and CardAt reads the outcome. A lender that falls asleep or dies starts the pass by
 * itself, so those tests make no further call.
 */
#include "tests/rules/battle/BattleBoardFixture.h"

#include "board/CardFrontExtension.h"
#include "engine/TextRenderer.h"

namespace {

// Reads the number on display rather than the card's value, so a missed redraw is caught. The
// pointers are followed unchecked, so the card needs its CardExtensions and CardFront in place.
std::string AttackText(GameObject* card)
{
    return card->GetComponent<CardExtensions>()->CardFront->AttackNum->text;
}

TEST_F(BattleBoardTest, AFaceDownWaterGunLowersNothingUntilTheOpponentIsRevealed)
{
    Put(Tag::EnemyCard1, Ability(CardSuit::WaterGun, 6, 5));
    GameObject* one = Put(Tag::PlayerCard1, Plain(1, 1));
    Put(Tag::PlayerCard2, Plain(5, 5));
    Put(Tag::PlayerCard3, Ability(CardSuit::WaterGun, 6, 5));
    Put(Tag::EnemyCard2, Plain(4, 4));
    board->ProcessAbilityCards();
    EXPECT_EQ(CardAt(Tag::EnemyCard2).CurrentAttack(), 2) << "the local Water Gun always lends";
    EXPECT_EQ(CardAt(Tag::PlayerCard2).CurrentAttack(), 5);

    // From here the enemy Water Gun lends as well: 1 - 2 is floored to 0, and 5 - 2 gives 3.
    board->EnemyCardsRevealed = true;
    board->ProcessAbilityCards();
    EXPECT_EQ(CardAt(Tag::PlayerCard1).CurrentAttack(), 0);
    EXPECT_EQ(AttackText(one), "0") << "the view is redrawn at once";
    EXPECT_EQ(CardAt(Tag::PlayerCard2).CurrentAttack(), 3);
    EXPECT_EQ(CardAt(Tag::PlayerCard3).CurrentAttack(), 6) << "a Water Gun is untouched by the opposing one";
    EXPECT_EQ(CardAt(Tag::EnemyCard1).CurrentAttack(), 6) << "nor the opposing one by the local one";
}

TEST_F(BattleBoardTest, ACatnipFallingAsleepTakesItsBonusAway)
{
    GameObject* catnip = Put(Tag::PlayerCard1, Ability(CardSuit::Catnip, 2, 4));
    Put(Tag::PlayerCard2, Plain(3, 3));
    board->ProcessAbilityCards();
    ASSERT_EQ(CardAt(Tag::PlayerCard2).CurrentAttack(), 5);
    catnip->GetComponent<CardExtensions>()->ExhaustCard(2);
    EXPECT_EQ(CardAt(Tag::PlayerCard2).CurrentAttack(), 3);
}

TEST_F(BattleBoardTest, GainingAnEffectSubtractsPendingDamageAtOnce)
{
    Put(Tag::PlayerCard1, Ability(CardSuit::Catnip, 2, 4));
    auto hurt = Plain(6, 6);
    hurt->AddPendingDamage(2);
    Put(Tag::PlayerCard2, hurt);
    board->ProcessAbilityCards();
    // 6 - 2 = 4, although the Catnip gained here changes only attack.
    EXPECT_EQ(CardAt(Tag::PlayerCard2).CurrHealth(), 4);
    EXPECT_EQ(CardAt(Tag::PlayerCard2).PendingDamage(), 0);
}

TEST_F(BattleBoardTest, ALenderKilledInAnAttackStopsLendingBeforeItsAnimationsPlay)
{
    Put(Tag::PlayerCard1, Ability(CardSuit::Catnip, 2, 4));
    Put(Tag::PlayerCard2, Plain(3, 3));
    Put(Tag::EnemyCard1, Plain(9, 9));
    board->ProcessAbilityCards();
    ASSERT_EQ(CardAt(Tag::PlayerCard2).CurrentAttack(), 5);
    // Attack 9 against health 4 kills the Catnip, and its neighbour drops from 5 to 3.
    board->AttackBattleCard(Tag::EnemyCard1, Tag::PlayerCard1);
    EXPECT_EQ(CardAt(Tag::PlayerCard2).CurrentAttack(), 3);
    EXPECT_TRUE(Log::Contains("=> ProcessAbilityCards"));
}

TEST_F(BattleBoardTest, TwoCheeseCardsOverTimeGiveThreeEach)
{
    GameObject* first = Put(Tag::PlayerCard1, Ability(CardSuit::Cheese, 7, 7));
    Put(Tag::PlayerCard2, Plain(2, 2));
    board->ProcessAbilityCards();
    EXPECT_EQ(CardAt(Tag::PlayerCard2).CurrHealth(), 5);
    // Sleep ends the Cheese effect but leaves the health it gave, 2 + 3 = 5. The second Cheese
    // then counts as new and gives 5 + 3 = 8; with the first effect still active it would be a
    // duplicate.
    first->GetComponent<CardExtensions>()->ExhaustCard(2);
    Put(Tag::PlayerCard3, Ability(CardSuit::Cheese, 7, 7));
    board->ProcessAbilityCards();
    EXPECT_EQ(CardAt(Tag::PlayerCard2).CurrHealth(), 8);
}

} // namespace
