#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "rules/BattleCore.h"
#include "rules/Characters.h"
#include "rules/MyExtensions.h"
#include "rules/RulesOnlyBattle.h"
#include "tests/rules/RulesLogCapture.h"

namespace {

class RulesOnlyCampaignBattle : public ::testing::TestWithParam<Characters> { };

// A whole battle through the battle core alone ends with one side out of cards, every decision of
// both sides accepted, and a second run from the same seed repeats it rule line for rule line.
TEST_P(RulesOnlyCampaignBattle, EndsWithALoserOutOfCardsAndRepeatsFromItsSeed)
{
    std::vector<std::pair<RulesLog::Level, std::string>> first;
    RulesOnlyOutcome o;
    {
        RulesLogCapture log;
        MyExtensions::SeedRandom(20261223);
        RulesOnlyBattle battle;
        o = battle.Play(GetParam());
        first = log.Lines;
    }
    ASSERT_TRUE(o.Finished) << "still going after " << o.Turns << " turns";
    EXPECT_EQ(o.PlayerWon ? o.EnemyCards : o.PlayerCards, 0);
    EXPECT_GT(o.PlayerWon ? o.PlayerCards : o.EnemyCards, 0);
    EXPECT_GT(o.Attacks, 0);
    EXPECT_LE(o.Attacks, o.Turns);
    const bool refused = std::any_of(first.begin(), first.end(),
                                     [](const auto& line) { return line.second.find("refused") != std::string::npos; });
    EXPECT_FALSE(refused) << "a decision of the policy or the computer was refused";

    RulesLogCapture again;
    MyExtensions::SeedRandom(20261223);
    RulesOnlyBattle replay;
    const RulesOnlyOutcome r = replay.Play(GetParam());
    EXPECT_EQ(r.PlayerWon, o.PlayerWon);
    EXPECT_EQ(r.Attacks, o.Attacks);
    EXPECT_EQ(r.Turns, o.Turns);
    EXPECT_EQ(again.Lines, first);
}

INSTANTIATE_TEST_SUITE_P(EachCampaignOpponent, RulesOnlyCampaignBattle,
                         ::testing::Values(Characters::Major_Mittens, Characters::Private_Princess, Characters::Special_Ops_Oscar,
                                           Characters::Sergeant_Snowball, Characters::Captain_Cuddles,
                                           Characters::Commander_Catrat),
                         [](const ::testing::TestParamInfo<Characters>& info) { return ToString(info.param); });

std::shared_ptr<Card> Plain(int32_t attack, int32_t health)
{
    return std::make_shared<Card>(attack, health, CardSuit::Health, DeckType::Secret_Agent_Alfie);
}

// The hands keep the board's gaps: a deal fills the first free slot, the computer's placement
// leaves its slot empty, a human's placement moves every later slot down one (a gap included).
TEST(RulesOnlyTable, HandsKeepTheBoardsGapsAndOrder)
{
    RulesOnlyTable table;
    std::vector<std::shared_ptr<Card>> cards;
    for (int32_t i = 1; i <= 5; ++i) {
        cards.push_back(Plain(i, i));
        table.Deal(true, cards.back(), 0.0f, 0);
    }
    PlacementLook computer;
    table.Place(true, 1, Tag::EnemyCard1, computer); // the 2, from the second slot
    table.Place(true, 2, Tag::EnemyCard2, computer); // the 4: the hand reads 1 3 4 5
    EXPECT_EQ(table.CardIn(Tag::EnemyCard1), cards[1].get());
    EXPECT_EQ(table.CardIn(Tag::EnemyCard2), cards[3].get());
    const auto dealt = Plain(9, 9);
    table.Deal(true, dealt, 0.0f, 0); // into the first gap, before the 3
    ASSERT_EQ(table.HandCount(true), 4);
    EXPECT_EQ(table.HandCard(true, 1), dealt.get());
    EXPECT_EQ(table.HandCard(true, 2), cards[2].get());

    PlacementLook human;
    human.CloseGap = true;
    table.Place(true, 0, Tag::EnemyCard3, human); // slots were 1 9 3 _ 5: now 9 3 _ 5 _
    ASSERT_EQ(table.HandCount(true), 3);
    EXPECT_EQ(table.HandCard(true, 0), dealt.get());
    const auto last = Plain(8, 8);
    table.Deal(true, last, 0.0f, 0); // the gap stayed where it moved to: between the 3 and the 5
    EXPECT_EQ(table.HandCard(true, 2), last.get());
    EXPECT_EQ(table.HandCard(true, 3), cards[4].get());

    table.Remove(Tag::EnemyCard1);
    EXPECT_EQ(table.CardIn(Tag::EnemyCard1), nullptr);
    EXPECT_EQ(table.HandCard(true, 7), nullptr);
}

} // namespace
