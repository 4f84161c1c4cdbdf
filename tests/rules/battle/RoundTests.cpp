/*
 * Checks how one Round settles a fight between two cards, and its handling of absent moves and its
 * text. The table-driven cases build two fresh cards, let them fight and compare both results with
 * the damage left pending on each card.
 */
#include <gtest/gtest.h>

#include <memory>

#include "rules/ArgumentExceptions.h"
#include "rules/Card.h"
#include "rules/Round.h"

namespace {

// One fight and its expected end. The name becomes part of the test's name, so it must consist of
// letters, digits and underscores.
struct FightCase {
    const char* name;
    int attackerAttack, attackerHealth;
    int victimAttack, victimHealth;
    bool victimAsleep;
    RoundResultStatus attackerResult, victimResponse;
    int damageToVictim, damageToAttacker;
};

class CombatRule : public ::testing::TestWithParam<FightCase> { };

// The higher attack decides, and it lands in full: 5 against 3 leaves 5 pending on the victim, not
// the difference of 2. At 4 against 4 both take 4, whatever their health.
TEST_P(CombatRule, StrongerStrikesEqualsTradeSleepersNeverStrikeBack)
{
    const FightCase& c = GetParam();
    Card attacker(c.attackerAttack, c.attackerHealth, CardSuit::Health, DeckType::Lieutenant_Luna);
    Card victim(c.victimAttack, c.victimHealth, CardSuit::Health, DeckType::Secret_Agent_Alfie);
    // Sleep is exhaustion, and it must be set before Fight, which reads it.
    if (c.victimAsleep) {
        victim.Exhaust(1);
    }
    Round round;
    round.Fight(attacker, victim);
    EXPECT_EQ(round.AttackerResult, c.attackerResult);
    EXPECT_EQ(round.VictimResponse, c.victimResponse);
    EXPECT_EQ(victim.PendingDamage(), c.damageToVictim);
    EXPECT_EQ(attacker.PendingDamage(), c.damageToAttacker);
}

// A sleeper with attack 2 takes 5 and gives nothing. When the attacker has 0 attack, a sleeper
// with health still reports DealDamage but inflicts 0; one without health reports NoAction.
INSTANTIATE_TEST_SUITE_P(
    Cases, CombatRule,
    ::testing::Values(
        FightCase{"Stronger_5_5_vs_3_3", 5, 5, 3, 3, false, RoundResultStatus::DealDamage, RoundResultStatus::NoAction, 5, 0},
        FightCase{"Weaker_3_3_vs_5_5", 3, 3, 5, 5, false, RoundResultStatus::ForcesSleep, RoundResultStatus::DealDamage, 0, 5},
        FightCase{"Equal_4_4_vs_4_6", 4, 4, 4, 6, false, RoundResultStatus::DealDamage, RoundResultStatus::DealDamage, 4, 4},
        FightCase{"SleepingVictim_5_5_vs_2_7", 5, 5, 2, 7, true, RoundResultStatus::DealDamage, RoundResultStatus::NoAction, 5,
                  0},
        // a 0/9 Scratching Post against a sleeping card: both scratch, nobody is hurt
        FightCase{"ZeroAttackVsSleeper", 0, 9, 3, 3, true, RoundResultStatus::DealDamage, RoundResultStatus::DealDamage, 0, 0},
        FightCase{"ZeroAttackVsSleeperWithoutHealth", 0, 9, 3, 0, true, RoundResultStatus::DealDamage,
                  RoundResultStatus::NoAction, 0, 0}),
    [](const ::testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

// Both moves are absent and the exception names the attacker, so that argument is checked first.
TEST(Round, PlayMoveRefusesAbsentMovesByName)
{
    Round round;
    try {
        round.PlayMove(std::nullopt, std::nullopt);
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "attacker");
    }
}

// The two parts run together as "ForcesSleepVictimResponse"; the comparison is exact, so adding a
// separator would fail it.
TEST(Round, TextWithoutMovesNamesBothResultsWithoutSeparator)
{
    Round round;
    round.AttackerResult = RoundResultStatus::ForcesSleep;
    round.VictimResponse = RoundResultStatus::NoAction;
    EXPECT_EQ(round.ToString(), "AttackerResult: ForcesSleepVictimResponse: NoAction");
}

} // namespace
