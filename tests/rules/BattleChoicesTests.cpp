/*
 * Checks which cards the computer side picks to attack with, to attack and to play from its hand.
 * Each test lays cards into the three slots of each side, with nullptr for an empty slot and an
 * exhaust count above zero for a sleeping card, and asks BattleChoices for a Tag or an index.
 * Random choices draw from a RandomNumbers passed in by the test, so a test can fix the outcome by
 * its seed and count the draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "rules/BattleChoices.h"
#include "rules/Card.h"
#include "rules/RandomNumbers.h"

namespace {

// Owns the cards a test lays out, since BattleSlots holds plain pointers. It must outlive the
// slots' use; the cards sit behind unique_ptr, so a growing vector does not move them and earlier
// pointers stay valid.
class Cards {
public:
    const Card* Plain(int attack, int health, int exhaust = 0) { return Make(attack, health, CardSuit::Health, exhaust); }
    const Card* Of(CardSuit suit, int attack, int health, int exhaust = 0) { return Make(attack, health, suit, exhaust); }

private:
    const Card* Make(int attack, int health, CardSuit suit, int exhaust)
    {
        owned.push_back(std::make_unique<Card>(attack, health, suit, DeckType::Lieutenant_Luna));
        owned.back()->Exhaust(exhaust);
        return owned.back().get();
    }
    std::vector<std::unique_ptr<Card>> owned;
};

// A source whose first draw of Next(0, 2) is the wanted coin.
RandomNumbers CoinSource(int coin)
{
    // Tries seeds in turn and returns a fresh generator for the one that fits, because the probe
    // has already spent its first draw. The search has no other exit, so coin must be 0 or 1.
    for (int32_t seed = 1;; ++seed) {
        RandomNumbers probe(seed);
        if (probe.Next(0, 2) == coin) {
            return RandomNumbers(seed);
        }
    }
}

TEST(BattleChoices, AttackerPassesOverAbilityCardsWhileAPlainCardIsAwake)
{
    Cards c;
    BattleSlots slots;
    slots.Enemy = {c.Plain(5, 5), c.Of(CardSuit::WaterGun, 6, 5), nullptr};
    // The Water Gun has the higher attack, 6 against 5, but is passed over for the plain card.
    EXPECT_EQ(BattleChoices::GetMaxEnemyBattleCard(slots), Tag::EnemyCard1);
    slots.Enemy[0] = c.Plain(5, 5, 2);
    EXPECT_EQ(BattleChoices::GetMaxEnemyBattleCard(slots), Tag::EnemyCard2) << "only ability cards are awake";
}

TEST(BattleChoices, TiesGoToTheLowestSlot)
{
    Cards c;
    BattleSlots slots;
    slots.Enemy = {c.Plain(4, 4), nullptr, c.Plain(4, 4)};
    EXPECT_EQ(BattleChoices::GetMaxEnemyBattleCard(slots), Tag::EnemyCard1);
    slots.Player = {c.Plain(3, 3), c.Plain(3, 3), nullptr};
    EXPECT_EQ(BattleChoices::GetMaxPlayerBattleCard(slots, false, 15), Tag::PlayerCard1);
}

TEST(BattleChoices, TargetIsTheSturdiestAwakeCardTheAttackerOutlasts)
{
    Cards c;
    BattleSlots slots;
    slots.Enemy = {c.Plain(5, 5), nullptr, nullptr};
    slots.Player = {c.Plain(3, 3), c.Plain(4, 4), c.Plain(6, 6)};
    RandomNumbers coin(1);
    const AttackChoice choice = BattleChoices::ChooseAttack(slots, coin);
    EXPECT_EQ(choice.Attacker, Tag::EnemyCard1);
    // The attacker has health 5, so the 6/6 is out of reach, and of the 3/3 and 4/4 left the
    // sturdier one is taken.
    EXPECT_EQ(choice.Target, Tag::PlayerCard2);
    EXPECT_EQ(coin.NumbersGenerated(), 0) << "no coin while an awake target exists";
}

struct CoinCase {
    int coin;
    Tag attacker;
    Tag target;
};

class CoinToss : public ::testing::TestWithParam<CoinCase> { };

TEST_P(CoinToss, SleepingCardHalfTheTimeElseWeakestAgainstSturdiest)
{
    Cards c;
    BattleSlots slots;
    // Both awake player cards are too strong for this 3/3 attacker, which is what brings the coin
    // into play.
    slots.Enemy = {c.Plain(3, 3), c.Plain(2, 2), nullptr}; // attacker is slot 1 (attack 3, health 3)
    slots.Player = {c.Plain(6, 6), c.Plain(9, 9), c.Plain(1, 1, 1)};
    RandomNumbers coin = CoinSource(GetParam().coin);
    const AttackChoice choice = BattleChoices::ChooseAttack(slots, coin);
    EXPECT_EQ(choice.Attacker, GetParam().attacker);
    EXPECT_EQ(choice.Target, GetParam().target);
    EXPECT_EQ(coin.NumbersGenerated(), 1);
}

// Coin 1 sends the 3/3 against the sleeping 1/1 in slot 3. Coin 0 changes the attacker too: the
// weakest enemy card, the 2/2 in slot 2, goes against the 9/9.
INSTANTIATE_TEST_SUITE_P(Coin, CoinToss,
                         ::testing::Values(CoinCase{1, Tag::EnemyCard1, Tag::PlayerCard3},
                                           CoinCase{0, Tag::EnemyCard2, Tag::PlayerCard2}));

TEST(BattleChoices, OnlySleepingHumanCardsAndCoinZeroMeansNoAttack)
{
    Cards c;
    BattleSlots slots;
    slots.Enemy = {c.Plain(2, 2), nullptr, nullptr};
    slots.Player = {c.Plain(1, 1, 1), nullptr, c.Plain(7, 7, 2)};
    RandomNumbers coin = CoinSource(0);
    const AttackChoice choice = BattleChoices::ChooseAttack(slots, coin);
    // Coin 0 asks for the sturdiest awake player card, and here both cards sleep, so no target is
    // left.
    EXPECT_EQ(choice.Target, Tag::None);
}

TEST(BattleChoices, NoAwakeEnemyCardMeansNoAttackerAndNoCoin)
{
    Cards c;
    BattleSlots slots;
    slots.Enemy = {c.Plain(5, 5, 1), c.Plain(5, 5, 2), nullptr};
    slots.Player = {c.Plain(1, 1), nullptr, nullptr};
    RandomNumbers coin(3);
    EXPECT_EQ(BattleChoices::ChooseAttack(slots, coin).Attacker, Tag::None);
    EXPECT_EQ(coin.NumbersGenerated(), 0);
}

TEST(BattleChoices, ExhaustedQueriesLookOnlyAtSleepersAndHonourTheLimit)
{
    Cards c;
    BattleSlots slots;
    slots.Player = {c.Plain(8, 8, 1), c.Plain(5, 5), c.Plain(3, 3, 2)};
    EXPECT_EQ(BattleChoices::GetMaxExhaustedPlayerBattleCard(slots, 15), Tag::PlayerCard1);
    // The limit is exclusive: at 8 the sleeping 8/8 drops out and the 3/3 is next. The awake 5/5
    // is skipped although it is stronger.
    EXPECT_EQ(BattleChoices::GetMaxExhaustedPlayerBattleCard(slots, 8), Tag::PlayerCard3);
    EXPECT_EQ(BattleChoices::GetMaxPlayerBattleCard(slots, true, 15), Tag::PlayerCard1);
    slots.Enemy = {c.Plain(4, 4), c.Plain(1, 1, 2), nullptr};
    // The 1/1 is weaker but asleep, so it is found only when the flag asks for sleepers.
    EXPECT_EQ(BattleChoices::GetMinEnemyBattleCard(slots, false), Tag::EnemyCard1);
    EXPECT_EQ(BattleChoices::GetMinEnemyBattleCard(slots, true), Tag::EnemyCard2);
}

TEST(BattleChoices, HiddenCardsAreNoAbilityCards)
{
    Cards c;
    EXPECT_FALSE(BattleChoices::IsAbilityCard(nullptr));
    EXPECT_FALSE(BattleChoices::IsAbilityCard(c.Of(CardSuit::LitterBox, -50, -50)));
    EXPECT_FALSE(BattleChoices::IsAbilityCard(c.Of(CardSuit::CopyCat, -50, -50)));
    EXPECT_TRUE(BattleChoices::IsAbilityCard(c.Of(CardSuit::Cheese, 7, 7)));
}

TEST(BattleChoices, TheHandCardIsOneDrawOverTheHandEvenAnEmptyOne)
{
    for (int32_t count : {0, 1, 3, 5}) {
        SCOPED_TRACE(count);
        RandomNumbers source(11);
        // A second generator with the same seed predicts the draw, which pins both the range asked
        // for and the number of draws.
        RandomNumbers twin(11);
        const int32_t index = BattleChoices::ChooseHandCard(count, source);
        EXPECT_EQ(index, twin.Next(0, count)) << "the same draw on every device and build";
        EXPECT_EQ(source.NumbersGenerated(), 1);
        EXPECT_GE(index, 0);
        // An empty hand still costs one draw and answers 0, so the index alone does not prove that
        // a card is there.
        EXPECT_LT(index, std::max(count, 1));
    }
}

} // namespace
