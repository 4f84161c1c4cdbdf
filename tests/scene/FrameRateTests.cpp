// Two devices of a match run at different frame rates; a replay may run at a third. A battle
// must come out the same at each, line for line in the rules' log.
#include "drivers/HeadlessCampaignBattle.h"
#include "engine/Log.h"
#include "rules/MyExtensions.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view PhaseLine = "===> ProgressGamePhases: ";
// what the rules decided: deals, placements, attacks and their results, deaths, turn switches
constexpr std::string_view MoveLines[] = {"FillHand: ", "EnemyCardPlaced: ", "Attack: ", "ATTACKER: ",
                                          "Destroy: ",  "SwitchPlayerTurn ", "Board:",   "=> ProcessAbilityCards"};

struct RuleRecord {
    BattleOutcome Outcome;
    std::vector<std::string> Moves;      // the move lines alone, in order
    std::vector<std::string> WithPhases; // the move lines and the phase lines, interleaved as they came
};

RuleRecord PlayAt(Characters opponent, int frameRate)
{
    HeadlessWorld w;
    MyExtensions::SeedRandom(20261224);
    HeadlessCampaignBattle battle;
    battle.FrameRate = frameRate;
    RuleRecord r;
    r.Outcome = battle.Play(opponent);
    for (const LogEntry& e : Log::Captured()) {
        const std::string_view text = e.Text;
        bool move = false;
        for (std::string_view prefix : MoveLines) move = move || text.starts_with(prefix);
        if (move) r.Moves.push_back(e.Text);
        if (move || text.starts_with(PhaseLine)) r.WithPhases.push_back(e.Text);
    }
    return r;
}

void ExpectSameBattle(const RuleRecord& a, const RuleRecord& b, const std::string& label)
{
    ASSERT_TRUE(a.Outcome.Finished && b.Outcome.Finished) << label;
    EXPECT_EQ(a.Outcome.PlayerWon, b.Outcome.PlayerWon) << label;
    EXPECT_EQ(a.Outcome.Attacks, b.Outcome.Attacks) << label;
    EXPECT_EQ(a.Outcome.Turns, b.Outcome.Turns) << label;
    EXPECT_EQ(a.Outcome.PlayerCards, b.Outcome.PlayerCards) << label;
    EXPECT_EQ(a.Outcome.EnemyCards, b.Outcome.EnemyCards) << label;
    EXPECT_GT(a.Moves.size(), 20u) << label;
    EXPECT_EQ(a.Moves, b.Moves) << label;
}

constexpr Characters Opponents[] = {Characters::Major_Mittens, Characters::Commander_Catrat};

} // namespace

TEST(FrameRate, ABattlesResultAndRuleLinesAreTheSameAt20And60And144FramesPerSecond)
{
    for (Characters opponent : Opponents) {
        const RuleRecord reference = PlayAt(opponent, 60);
        for (int rate : {20, 144}) {
            const std::string label = ToString(opponent) + " at " + std::to_string(rate) + " fps";
            const RuleRecord other = PlayAt(opponent, rate);
            ExpectSameBattle(reference, other, label);
            // at and above the fixed-step rate (50 a second) the phase lines keep their places too
            if (rate >= 50) {
                EXPECT_EQ(reference.WithPhases, other.WithPhases) << label;
            }
        }
    }
}

// Below 50 frames a second a frame runs two or three fixed steps before the message queue's
// Update; the phase machine takes one step for each turn of the queue, so a phase that posts its
// messages and moves on (Enemy_FillHand, Enemy_DeployToBattle offline) is not followed by the
// next phase before the queue has served them, as at 60 frames a second.
TEST(FrameRate, BelowTheFixedStepRateThePhaseLinesKeepTheirPlacesAmongTheMoves)
{
    for (Characters opponent : Opponents) {
        const RuleRecord reference = PlayAt(opponent, 60);
        const RuleRecord slow = PlayAt(opponent, 20);
        ExpectSameBattle(reference, slow, ToString(opponent) + " at 20 fps");
        EXPECT_EQ(reference.WithPhases, slow.WithPhases) << ToString(opponent) << " at 20 fps";
    }
}
