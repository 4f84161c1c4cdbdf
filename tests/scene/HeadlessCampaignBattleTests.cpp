#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "drivers/Autoplayer.h"
#include "drivers/HeadlessCampaignBattle.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "rules/MyExtensions.h"
#include "rules/RulesLog.h"
#include "rules/RulesOnlyBattle.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tags a side's card object can carry, in the hand or in one of three battle slots. A card
// that moves from one to the other is found under a new tag but is still the same object.
constexpr Tag PlayerTags[] = {Tag::PlayerHandInstance, Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3};
constexpr Tag EnemyTags[] = {Tag::EnemyHandInstance, Tag::EnemyCard1, Tag::EnemyCard2, Tag::EnemyCard3};

// Follows every card object of one side and the side's card count, frame by frame. A card leaves
// its place the moment the rules take it off the board (its object loses the side's tags, then
// moves off or home and goes). The count falls only through deaths: a card that goes home is put
// in the discard pile as it leaves, so the count stays.
class SideLedger {
public:
    explicit SideLedger(bool enemy) : enemy(enemy) { }

    void AfterFrame(Scene& scene)
    {
        const GameBoard* board = GameBoard::instance;
        if (!board || !board->Player || !board->Enemy) return;
        int deathsNow = 0;
        int returnsNow = 0;
        for (auto it = tracked.begin(); it != tracked.end();) {
            if (!it->first.Get() || !OnSide(*it->first.Get())) {
                if (it->second->IsDead()) ++deathsNow;
                else ++returnsNow;
                it = tracked.erase(it);
            } else {
                ++it;
            }
        }
        for (Tag tag : enemy ? EnemyTags : PlayerTags) {
            for (GameObject* o : scene.FindGameObjectsWithTag(ToString(tag))) {
                const CardExtensions* view = o->GetComponent<CardExtensions>();
                if (!view || !view->Card() || o->IsDestroyPending()) continue;
                bool known = false;
                for (const auto& entry : tracked) known = known || entry.first.Get() == o;
                if (!known) tracked.emplace_back(o, view->Card());
            }
        }
        const int count = (enemy ? board->Enemy : board->Player)->TotalCardCount();
        const char* side = enemy ? "enemy" : "player";
        if (last >= 0) {
            EXPECT_EQ(last - count, deathsNow) << side << " count changed without as many deaths at " << scene.time();
        }
        deaths += deathsNow;
        returns += returnsNow;
        last = count;
    }

    int deaths = 0;
    int returns = 0;
    int last = -1;

private:
    [[nodiscard]] bool OnSide(const GameObject& o) const
    {
        for (Tag tag : enemy ? EnemyTags : PlayerTags)
            if (o.tag == ToString(tag)) return true;
        return false;
    }

    bool enemy;
    std::vector<std::pair<Ref<GameObject>, std::shared_ptr<Card>>> tracked;
};

} // namespace

class CampaignBattleThroughGestures : public ::testing::TestWithParam<Characters> { };

TEST_P(CampaignBattleThroughGestures, EndsWithALoserOutOfCardsAndCountsFallOnlyThroughDeaths)
{
    HeadlessWorld w; // private data directory and log
    MyExtensions::SeedRandom(20261223);
    SideLedger player(false), enemy(true);
    int64_t gestures = 0;
    HeadlessCampaignBattle battle;
    battle.AfterFrame = [&](Scene& scene) {
        player.AfterFrame(scene);
        enemy.AfterFrame(scene);
        // Copied out on each frame, so the last value is still at hand after Play returns.
        if (const Autoplayer* a = scene.FindObjectOfType<Autoplayer>()) gestures = a->Gestures();
    };
    const BattleOutcome o = battle.Play(GetParam());

    ASSERT_TRUE(o.Finished) << "stuck after " << o.VirtualSeconds << " s";
    // The side that lost must have no cards left, and the next line asks that the winner still has
    // some.
    EXPECT_EQ(o.PlayerWon ? o.EnemyCards : o.PlayerCards, 0);
    EXPECT_GT(o.PlayerWon ? o.PlayerCards : o.EnemyCards, 0);
    EXPECT_GT(player.deaths + enemy.deaths, 0);
    // every placement and every attack of the local side was a gesture
    const int playerAttacks = Log::Count("Attack: \tPlayer:");
    EXPECT_GT(playerAttacks, 0);
    // Three placements at the least come on top of the attacks, so 10 attacks need 13 gestures or
    // more.
    EXPECT_GE(gestures, playerAttacks + 3);
    EXPECT_EQ(o.Attacks, o.Turns);
}

INSTANTIATE_TEST_SUITE_P(EachCampaignOpponent, CampaignBattleThroughGestures,
                         ::testing::Values(Characters::Major_Mittens, Characters::Private_Princess, Characters::Special_Ops_Oscar,
                                           Characters::Sergeant_Snowball, Characters::Captain_Cuddles,
                                           Characters::Commander_Catrat),
                         [](const ::testing::TestParamInfo<Characters>& info) { return ToString(info.param); });

TEST(TutorialBattleThroughGestures, RunsItsThreeLessonsInTheMiddleSlotAndEndsWon)
{
    HeadlessWorld w;
    MyExtensions::SeedRandom(5);
    // Counts the frames in which each slot holds a card, not the cards played there.
    int slotsUsed[3] = {0, 0, 0};
    HeadlessCampaignBattle battle;
    battle.AfterFrame = [&](Scene&) {
        if (!UIManager::instance) return;
        if (UIManager::instance->PlayerCard1()) ++slotsUsed[0];
        if (UIManager::instance->PlayerCard2()) ++slotsUsed[1];
        if (UIManager::instance->PlayerCard3()) ++slotsUsed[2];
    };
    const BattleOutcome o = battle.Play(Characters::Lieutenant_Luna);
    ASSERT_TRUE(o.Finished) << "stuck after " << o.VirtualSeconds << " s";
    EXPECT_TRUE(o.PlayerWon);
    EXPECT_TRUE(Log::Contains(">>> StartTutorial <<<"));
    EXPECT_TRUE(Log::Contains("Game Created [Tutorial]\n"));
    // Neither count can be negative, so a sum of 0 means both outer slots stayed empty.
    EXPECT_EQ(slotsUsed[0] + slotsUsed[2], 0);
    EXPECT_GT(slotsUsed[1], 0);
    EXPECT_EQ(Log::Count("Attack: \tPlayer:"), 3); // one per lesson, and the opponent never attacks
    EXPECT_EQ(o.Attacks, 3);
}

TEST(CampaignBattleLimit, ABattleStillRunningAtTheLimitIsReportedUnfinished)
{
    HeadlessWorld w;
    MyExtensions::SeedRandom(5);
    HeadlessCampaignBattle battle;
    const BattleOutcome o = battle.Play(Characters::Commander_Catrat, 5.0);
    EXPECT_FALSE(o.Finished);
    EXPECT_GE(o.VirtualSeconds, 5.0);
    // The battle stops a little past its limit rather than exactly on it, so a small overshoot is
    // allowed.
    EXPECT_LT(o.VirtualSeconds, 5.1);
}

// Presentation draws nothing of its own: a battle played with every animation, sound and gesture
// and the same battle played by the rules alone, from the same seed, write the same rule lines and
// end alike, and leave the shared source at the same point.
TEST(PresentationOnAndOff, ABattleWritesTheSameRuleLines)
{
    for (const Characters opponent : {Characters::Major_Mittens, Characters::Commander_Catrat}) {
        SCOPED_TRACE(ToString(opponent));
        HeadlessWorld w;
        std::vector<std::string> shown, bare;
        std::vector<std::string>* into = &shown;
        RulesLog::SetSink([&into](RulesLog::Level level, std::string_view text) {
            into->emplace_back(text);
            Log::Write(static_cast<LogLevel>(level), text);
        });
        MyExtensions::SeedRandom(77);
        HeadlessCampaignBattle battle;
        const BattleOutcome full = battle.Play(opponent);
        const int32_t drawsShown = MyExtensions::Random()->NumbersGenerated();

        into = &bare;
        MyExtensions::SeedRandom(77);
        const int32_t before = MyExtensions::Random()->NumbersGenerated();
        RulesOnlyBattle rulesOnly;
        const RulesOnlyOutcome o = rulesOnly.Play(opponent);
        const int32_t drawsBare = MyExtensions::Random()->NumbersGenerated() - before;
        RulesLog::SetSink([](RulesLog::Level level, std::string_view text) { Log::Write(static_cast<LogLevel>(level), text); });

        ASSERT_TRUE(full.Finished);
        ASSERT_TRUE(o.Finished);
        EXPECT_EQ(o.PlayerWon, full.PlayerWon);
        EXPECT_EQ(o.Attacks, full.Attacks);
        EXPECT_EQ(o.Turns, full.Turns);
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(bare, shown);
        EXPECT_EQ(drawsBare, drawsShown);
    }
}

