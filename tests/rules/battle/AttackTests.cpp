/*
 * Sets one card against another through the board's AttackBattleCard and checks which messages the
 * attack posts, in which order, and what they leave behind once played. Sequence flattens the
 * waiting messages into strings, so a table of cases can compare whole orders at once. Waiting
 * messages have to be read before Drain, which empties the queue; health, sleep counters and
 * removed cards are mostly checked after it. The CopyCat and LitterBox tests never drain, because
 * reveals and copied values are already settled when the attack call returns.
 */
#include "tests/rules/battle/BattleBoardFixture.h"

#include <fmt/format.h>

#include "rules/CardGenerator.h"

namespace {

// An animation request becomes its animation and object name, with " sync" added when the message
// is synchronous, as in "CardLower:PlayerCard1 sync". Any other message shrinks to its type name,
// so its synchronous flag is not compared, and delays are dropped for both kinds.
std::vector<std::string> Sequence(const std::vector<Posted>& posted)
{
    std::vector<std::string> out;
    for (const Posted& p : posted) {
        if (p.Type == GlobalMessageType::AnimationRequest) {
            out.push_back(fmt::format("{0}:{1}{2}", p.Animation, p.Object, p.Synchronous ? " sync" : ""));
        } else {
            out.push_back(ToString(p.Type));
        }
    }
    return out;
}

// A sleep of 0 leaves the card awake. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct AttackCase {
    const char* name;
    int attackerAttack, attackerHealth, attackerSleep;
    int victimAttack, victimHealth, victimSleep;
    std::vector<std::string> posted;
};

class AttackBattleCard : public BattleBoardTest, public ::testing::WithParamInterface<AttackCase> { };

// The messages are compared while they still wait, so this fixes the posted order and not the
// outcome of playing them. The attacking side counts one round in every case, even when its own
// card dies.
TEST_P(AttackBattleCard, PostsScratchesDeathsAndSleepInRuleOrder)
{
    const AttackCase& c = GetParam();
    Put(Tag::PlayerCard1, Asleep(Plain(c.attackerAttack, c.attackerHealth), c.attackerSleep));
    Put(Tag::EnemyCard2, Asleep(Plain(c.victimAttack, c.victimHealth), c.victimSleep));
    board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard2);
    EXPECT_EQ(Sequence(Waiting()), c.posted);
    EXPECT_EQ(board->Player->RoundsPlayed, 1);
}

// The higher attack scratches alone: 5 against 3 hurts only the victim, 3 against 5 only the
// attacker. Equal attacks hurt both, so in the trade of 4/4 with 4/6 the attacker loses all 4
// health and the victim keeps 6 - 4 = 2. A survivor that was awake gets CardLower and then
// ExhaustReveal, and UpdateCardCount directly follows the dead card's move offscreen.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackBattleCard,
    ::testing::Values(AttackCase{"StrongerKillsAndSleeps",
                                 5,
                                 5,
                                 0,
                                 3,
                                 3,
                                 0,
                                 {"CardScratch:EnemyCard2", "UpdateCardValue:EnemyCard2 sync", "CardLower:PlayerCard1 sync",
                                  "ExhaustReveal:PlayerCard1", "CardMoveOffscreenUp:EnemyCard2 sync", "UpdateCardCount"}},
                      AttackCase{"WeakerDiesVictimSleepsUnhurt",
                                 3,
                                 3,
                                 0,
                                 5,
                                 5,
                                 0,
                                 {"CardScratch:PlayerCard1", "UpdateCardValue:PlayerCard1 sync",
                                  "CardMoveOffscreenUp:PlayerCard1 sync", "UpdateCardCount", "CardLower:EnemyCard2 sync",
                                  "ExhaustReveal:EnemyCard2"}},
                      AttackCase{"EqualAttacksTrade",
                                 4,
                                 4,
                                 0,
                                 4,
                                 6,
                                 0,
                                 {"CardScratch:EnemyCard2", "UpdateCardValue:EnemyCard2 sync", "CardScratch:PlayerCard1",
                                  "UpdateCardValue:PlayerCard1 sync", "CardMoveOffscreenUp:PlayerCard1 sync", "UpdateCardCount",
                                  "CardLower:EnemyCard2 sync", "ExhaustReveal:EnemyCard2"}},
                      AttackCase{"SleepingVictimDoesNotStrikeBack",
                                 5,
                                 5,
                                 0,
                                 2,
                                 7,
                                 1,
                                 // a victim asleep already gets no second sleep mark
                                 {"CardScratch:EnemyCard2", "UpdateCardValue:EnemyCard2 sync", "CardLower:PlayerCard1 sync",
                                  "ExhaustReveal:PlayerCard1", "CardLower:EnemyCard2 sync"}},
                      AttackCase{"ZeroAttackAgainstASleeperScratchesBoth",
                                 0,
                                 9,
                                 0,
                                 3,
                                 3,
                                 1,
                                 {"CardScratch:EnemyCard2", "UpdateCardValue:EnemyCard2 sync", "CardScratch:PlayerCard1",
                                  "UpdateCardValue:PlayerCard1 sync", "CardLower:PlayerCard1 sync", "ExhaustReveal:PlayerCard1",
                                  "CardLower:EnemyCard2 sync"}}),
    [](const ::testing::TestParamInfo<AttackCase>& info) { return std::string(info.param.name); });

// Played through, the attack takes 5 from the victim's 7 health and leaves 2. The victim's counter
// stays at the 1 it started with, while the awake attacker falls asleep with 2.
TEST_F(BattleBoardTest, ASleepingVictimIsLoweredAfterASecondAndKeepsItsCounter)
{
    Put(Tag::PlayerCard1, Plain(5, 5));
    Put(Tag::EnemyCard2, Asleep(Plain(2, 7), 1));
    board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard2);
    // Indexes 2 and 4 are the two CardLower requests, as in the SleepingVictimDoesNotStrikeBack
    // case: the attacker's comes without delay, the sleeping victim's one second later. A message
    // added before them shifts both indexes.
    const std::vector<Posted> posted = Waiting();
    EXPECT_FLOAT_EQ(posted[2].Delay, 0.0f);
    EXPECT_FLOAT_EQ(posted[4].Delay, 1.0f);
    Drain();
    EXPECT_EQ(CardAt(Tag::EnemyCard2).CurrHealth(), 2);
    EXPECT_EQ(CardAt(Tag::EnemyCard2).ExhaustNum(), 1);
    EXPECT_EQ(CardAt(Tag::PlayerCard1).ExhaustNum(), 2);
}

// Equal attacks of 4 kill the 4/4 attacker and leave the 4/6 victim asleep with 2 health. The
// side's total must fall by exactly one, both in the posted count and after the queue has played.
TEST_F(BattleBoardTest, PlayedOutAttackRemovesTheDeadAndCountsItOnce)
{
    Put(Tag::PlayerCard1, Plain(4, 4));
    Put(Tag::EnemyCard2, Plain(4, 6));
    // Taken after both cards stand in their slots, so the difference measured below comes from the
    // attack alone.
    const int alfieBefore = board->Player->TotalCardCount();
    board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard2);
    // Index 5 follows from the EqualAttacksTrade order: two messages for each scratched card, then
    // the move offscreen, then the count. The reference points into the queue, so it must not be
    // used after Drain has emptied it.
    const GlobalMessage& count = queue->PriorityQueue[0][5];
    ASSERT_EQ(count.Type, GlobalMessageType::UpdateCardCount);
    EXPECT_EQ(*count.Param<int>("count"), alfieBefore - 1);
    Drain();
    EXPECT_EQ(ui->GetBattleCardInstance(Tag::PlayerCard1), nullptr);
    EXPECT_EQ(board->Player->TotalCardCount(), alfieBefore - 1) << "a killed card goes to no pile";
    EXPECT_EQ(CardAt(Tag::EnemyCard2).CurrHealth(), 2);
    EXPECT_TRUE(CardAt(Tag::EnemyCard2).Exhausted());
}

// An attack of 0 on a sleeper still posts a scratch for both cards, as the table's last case
// shows. Playing those scratches must leave 9 and 3 health: the attacker deals 0, and the sleeping
// victim's 3 attack is not struck back.
TEST_F(BattleBoardTest, ZeroAttackScratchesChangeNoHealth)
{
    Put(Tag::PlayerCard1, Ability(CardSuit::ScratchingPost, 0, 9));
    Put(Tag::EnemyCard2, Asleep(Plain(3, 3), 1));
    board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard2);
    Drain();
    EXPECT_EQ(CardAt(Tag::PlayerCard1).CurrHealth(), 9);
    EXPECT_EQ(CardAt(Tag::EnemyCard2).CurrHealth(), 3);
}

// With either slot empty the attack stops before it posts anything or counts a round, and leaves
// only an error in the log. SetUp clears the captured log, so the entry must come from this call.
TEST_F(BattleBoardTest, AnAttackOnAnEmptySlotChangesNothing)
{
    Put(Tag::PlayerCard1, Plain(5, 5));
    board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard3);
    EXPECT_TRUE(Waiting().empty());
    EXPECT_EQ(board->Player->RoundsPlayed, 0);
    EXPECT_TRUE(Log::Contains("AttackBattleCard: no card in PlayerCard1 or EnemyCard3", LogLevel::Error));
}

// The draw is random, so the test checks the 1 to 8 range for health and that both cards agree,
// never a fixed value. The copy can only match if the LitterBox draws first, although the CopyCat
// is the attacker.
TEST_F(BattleBoardTest, AnUnrevealedCopyCatAttackingAnUnrevealedLitterBoxCopiesItsDraw)
{
    // These shared pointers keep both cards readable after the fight has taken them out of their
    // slots.
    const auto copyCatCard = CardGenerator::Create(CardSuit::CopyCat, DeckType::Lieutenant_Luna);
    const auto litterBoxCard = CardGenerator::Create(CardSuit::LitterBox, DeckType::Secret_Agent_Alfie);
    Put(Tag::EnemyCard1, copyCatCard);
    Put(Tag::PlayerCard3, litterBoxCard);
    board->AttackBattleCard(Tag::EnemyCard1, Tag::PlayerCard3);
    const Card& copyCat = *copyCatCard;
    const Card& litterBox = *litterBoxCard;
    EXPECT_TRUE(copyCat.AbilityRevealed());
    EXPECT_TRUE(litterBox.AbilityRevealed());
    EXPECT_GE(litterBox.DefaultHealth(), 1);
    EXPECT_LE(litterBox.DefaultHealth(), 8);
    EXPECT_EQ(copyCat.DefaultHealth(), litterBox.DefaultHealth());
    EXPECT_EQ(copyCat.DefaultAttack(), litterBox.DefaultAttack());
    const std::vector<std::string> posted = Sequence(Waiting());
    ASSERT_GE(posted.size(), 2U);
    EXPECT_EQ(posted[0], "SlotMachineReveal:PlayerCard3 sync") << "the LitterBox is revealed first";
    EXPECT_EQ(posted[1], "FlashReveal:EnemyCard1 sync");
    const auto& log = Log::Captured();
    // Gives the position of the first log entry whose whole text matches, so that two entries can
    // be compared by order.
    auto at = [&](std::string_view text) {
        return std::find_if(log.begin(), log.end(), [&](const LogEntry& e) { return e.Text == text; }) - log.begin();
    };
    EXPECT_LT(at("LitterBox Card Detected"), at("CopyCat Card Detected"));
    // equal values strike each other, and both leave their slots at once
    EXPECT_TRUE(copyCat.IsDeadWithPendingDmg());
    // No Drain has run, so the damage is still pending; the cards already count as dead by what is
    // queued against them.
    EXPECT_TRUE(litterBox.IsDeadWithPendingDmg());
    EXPECT_EQ(ui->GetBattleCardInstanceCard(Tag::EnemyCard1), nullptr);
    EXPECT_EQ(ui->GetBattleCardInstanceCard(Tag::PlayerCard3), nullptr);
}

// Here the CopyCat is the victim, yet the order stays the same: the LitterBox is revealed and
// draws, then the CopyCat copies the result. Copying first would take the values the box had
// before its draw.
TEST_F(BattleBoardTest, AnUnrevealedCopyCatAttackedByALitterBoxCopiesTheFreshDraw)
{
    const auto litterBox = CardGenerator::Create(CardSuit::LitterBox, DeckType::Secret_Agent_Alfie);
    const auto copyCat = CardGenerator::Create(CardSuit::CopyCat, DeckType::Lieutenant_Luna);
    Put(Tag::PlayerCard1, litterBox);
    Put(Tag::EnemyCard1, copyCat);
    board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard1);
    EXPECT_EQ(copyCat->DefaultHealth(), litterBox->DefaultHealth());
    const std::vector<std::string> posted = Sequence(Waiting());
    EXPECT_EQ(posted[0], "SlotMachineReveal:PlayerCard1 sync");
    EXPECT_EQ(posted[1], "FlashReveal:EnemyCard1 sync");
}

// The victim's base values are 5/6 and it carries Catnip. The copy ends at 7/6, so the effect's 2
// attack comes along with the card's own 5, while health is copied as it is.
TEST_F(BattleBoardTest, ACopyCatCopiesTheFoughtCardWithItsEffects)
{
    const auto copyCat = CardGenerator::Create(CardSuit::CopyCat, DeckType::Secret_Agent_Alfie);
    Put(Tag::PlayerCard1, copyCat);
    auto victim = Plain(5, 6);
    victim->AddAbilityEffect(CardSuit::Catnip);
    Put(Tag::EnemyCard1, victim);
    board->AttackBattleCard(Tag::PlayerCard1, Tag::EnemyCard1);
    EXPECT_EQ(copyCat->DefaultAttack(), 7);
    EXPECT_EQ(copyCat->DefaultHealth(), 6);
}

} // namespace
