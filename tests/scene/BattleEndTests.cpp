// The end of a battle as the player meets it: the result panel says who won, the log records
// it, and the button, Escape or Return start the battle again.
#include "board/BattleResultPanel.h"
#include "drivers/Autoplayer.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "flow/BoardManager.h"
#include "rules/MyExtensions.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "shell/SettingsManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The Game scene with the autoplayer on the player's side, a campaign battle against opponent
// started.
class BattleEnd : public ::testing::Test {
protected:
    HeadlessWorld w;

    // The seed comes first, so that building and dealing draw the same numbers on each run.
    // StartCampaign takes no arguments, so the opponent and the game type must be set before it is
    // called.
    void Start(Characters opponent)
    {
        MyExtensions::SeedRandom(7);
        {
            // The inner braces end this scope before the first frame runs, with the whole scene
            // and the autoplayer in place.
            Scene::BuildScope scope(w.scene());
            GameScene::Build(w.scene());
            MatchScene::Build(w.scene());
            w.scene().CreateObject("Autoplayer")->AddComponent<Autoplayer>();
        }
        w.Frame();
        SettingsManager::instance->SetCampaignSelectedCharacter(opponent);
        BoardManager::instance->GameType = GameStartEnum::Story;
        BoardManager::instance->StartCampaign();
    }
    // Dereferences the panel's instance, so it may be called only after Start has built the scene.
    static BattleResultPanel& Panel() { return *BattleResultPanel::instance; }
    // Allows up to 30 * 60 = 1800 seconds of game time and returns false if the panel has not
    // appeared by then.
    bool PlayToTheEnd()
    {
        return w.RunUntil([] { return Panel().IsShown(); }, 30 * 60.0);
    }
    // a new battle has been dealt and is under way
    bool Restarted()
    {
        // "Game Created" is logged once by Start and again by the restart, hence 2. The count
        // alone could be met too early, so the player must also hold cards and the phase must have
        // left EmptyBoard.
        return w.RunUntil(
            [] {
                const GameBoard* b = GameBoard::instance;
                return Log::Count("Game Created") == 2 && b && b->Player && b->Player->TotalCardCount() > 0 &&
                    BoardManager::instance->CurrentGamePhase() != GamePhases::EmptyBoard;
            },
            20.0);
    }
};

} // namespace

// The win is the outcome of seed 7 with the autoplayer's choices. A change that uses random
// numbers differently can alter the battle and so this expectation.
TEST_F(BattleEnd, AWonBattleShowsItsOutcomeAndLogsTheWinner)
{
    Start(Characters::Captain_Cuddles);
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(Panel().Title->text, "You win!");
    // The panel writes the name with a space, while the log keeps the underscore.
    EXPECT_EQ(Panel().Detail->text, "Captain Cuddles has no cards left.");
    EXPECT_EQ(Panel().ButtonLabel->text, "Play again");
    EXPECT_EQ(Log::Count("Battle over: the player won against Captain_Cuddles"), 1);
    // it stays until the player acts
    w.Advance(30.0);
    EXPECT_TRUE(Panel().IsShown());
    // Still 1 after 30 seconds, so no new battle began by itself.
    EXPECT_EQ(Log::Count("Game Created"), 1);
}

// Show is called directly, with an opponent other than the one being fought. The wording follows
// its arguments and not the running battle, and Lieutenant_Luna gets the tutorial's text.
TEST_F(BattleEnd, TheTutorialsEndSaysItsLessonsAreDone)
{
    Start(Characters::Major_Mittens);
    Panel().Show(true, Characters::Lieutenant_Luna);
    EXPECT_EQ(Panel().Title->text, "You win!");
    EXPECT_EQ(Panel().Detail->text, "Lieutenant Luna's lessons are done.");
}

// No battle is played to its end here, so the log line must come from Show itself.
TEST_F(BattleEnd, ALostBattleSaysWhoWon)
{
    Start(Characters::Commander_Catrat);
    Panel().Show(false, Characters::Commander_Catrat);
    EXPECT_EQ(Panel().Title->text, "You lose");
    EXPECT_EQ(Panel().Detail->text, "You have no cards left.\nCommander Catrat wins this one.");
    EXPECT_TRUE(Log::Contains("Battle over: Commander_Catrat won against the player"));
}

enum class WayBack { Button, Escape, Return };

class BattleEndWayBack : public BattleEnd, public ::testing::WithParamInterface<WayBack> { };

// Each way back must close the panel, deal a new battle against the same opponent and let that one
// reach its own result.
TEST_P(BattleEndWayBack, StartsTheSameBattleAgain)
{
    Start(Characters::Major_Mittens);
    ASSERT_TRUE(PlayToTheEnd());
    switch (GetParam()) {
    case WayBack::Button: {
        GameObject* button = w.scene().Find("Button");
        ASSERT_NE(button, nullptr);
        // Press and release fall on the same point, the button's position, which makes a click.
        w.PressAt(button->transform()->position());
        w.ReleaseAt(button->transform()->position());
        break;
    }
    case WayBack::Escape:
    case WayBack::Return:
        // The key is only noticed when a frame runs, so Frame must follow.
        w.scene().Pointer().KeyDown(GetParam() == WayBack::Escape ? KeyCode::Escape : KeyCode::Return);
        w.Frame();
        break;
    }
    EXPECT_FALSE(Panel().IsShown());
    // Waiting for the new deal first keeps the second PlayToTheEnd from starting on a board that
    // is still empty.
    ASSERT_TRUE(Restarted());
    EXPECT_EQ(SettingsManager::instance->CampaignSelectedCharacter(), Characters::Major_Mittens);
    EXPECT_TRUE(Log::Contains("Playing Major_Mittens again"));
    // and that one ends in front of the player too
    ASSERT_TRUE(PlayToTheEnd());
    // One line from each of the two battles.
    EXPECT_EQ(Log::Count("Battle over: the player won against Major_Mittens"), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, BattleEndWayBack, ::testing::Values(WayBack::Button, WayBack::Escape, WayBack::Return),
                         [](const ::testing::TestParamInfo<WayBack>& info) {
                             return std::string(info.param == WayBack::Button       ? "Button"
                                                    : info.param == WayBack::Escape ? "Escape"
                                                                                    : "Return");
                         });

// The same key that restarts the battle in the tests above must leave the panel open while the
// game is paused.
TEST_F(BattleEnd, APausedGameIgnoresTheWayBack)
{
    Start(Characters::Major_Mittens);
    ASSERT_TRUE(PlayToTheEnd());
    SettingsManager::instance->GlobalPause();
    w.scene().Pointer().KeyDown(KeyCode::Escape);
    w.Frame();
    EXPECT_TRUE(Panel().IsShown());
}
