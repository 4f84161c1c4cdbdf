/*
 * Plays the title, settings, quit and loading-curtain paths through clicks, keys and simulated
 * time, then checks the state they leave. Most tests build a fresh ShellWorld and reach the
 * scene's objects through static instance pointers. The two StartUp tests load scenes through
 * SceneManager instead, so they register the scenes, step the frames themselves and reset it at
 * the end. Many checks hold only at a given moment of an animation, so the time advanced before
 * them is part of the test.
 */
#include "board/CardExtensions.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessageQueue.h"
#include "menus/MainMenu.h"
#include "menus/SettingsMenu.h"
#include "online/match/MultiplayerManager.h"
#include "online/menus/ForfeitMenu.h"
#include "shell/LoadingUI.h"
#include "shell/MenuSlide.h"
#include "shell/MusicManager.h"
#include "shell/SettingsManager.h"
#include "tests/shell/ShellWorld.h"

#include <vector>

namespace {

// Components already marked destroyed may still be listed, so they are left out of the count.
int CardObjects(const Scene& scene)
{
    int n = 0;
    for (Component* c : scene.AllComponents()) n += !c->IsDestroyed() && dynamic_cast<CardExtensions*>(c) ? 1 : 0;
    return n;
}

// a campaign battle under way, set up through the phase machine as the story flow does
void StartBattle(ShellWorld& s, Characters opponent)
{
    // The title has to be away before the battle, since callers take its being active afterwards
    // as the sign of a return.
    MainMenu::instance->SlideMenuOut();
    // SetupGame takes no arguments, so the opponent and the game type must be in place before it
    // runs.
    SettingsManager::instance->SetCampaignSelectedCharacter(opponent);
    BoardManager::instance->GameType = GameStartEnum::Story;
    BoardManager::instance->SetupGame();
    s.Read(4.5); // the opponent's introduction, then the deal
}

} // namespace

// The calls fall at 0 s (in), 0.5 s (out) and 0.6 s (in again), and the last check at 0.9 s. The
// second slide-in does not cancel the pending end of the slide-out, which still switches the
// panel's object off.
TEST(MenuSlide, ASlideInSoonAfterASlideOutIsVisibleAtOnceButTheSlideOutStillHidesThePanelAtItsEnd)
{
    ShellWorld s;
    MenuSlide* panel = SettingsMenu::instance->MenuSlide.Get();
    panel->AnimateSlideIn();
    s.w.Advance(0.5);
    panel->AnimateSlideOut();
    EXPECT_FALSE(panel->AnimationVisible());
    s.w.Advance(0.1);
    panel->AnimateSlideIn();
    EXPECT_TRUE(panel->AnimationVisible());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    s.w.Advance(0.3); // the slide-out's own end
    // The two states part here: AnimationVisible follows the last slide asked for, activeSelf
    // whether the object is switched on. Neither can stand in for the other.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->AnimationVisible());
    EXPECT_TRUE(Log::Contains("SettingsPanel -> AnimateSlideOut()"));
}

// Calls at 0 s and 0.5 s overlap, so each must keep its own timer: the callbacks are due at 1.0 s
// and 1.5 s.
TEST(LoadingUI, TwoCurtainsWithinTheirTimeEachRunTheirCallbackOneSecondAfterTheirCall)
{
    ShellWorld s;
    LoadingUI& ui = *LoadingUI::instance;
    GameObject* curtain = ui.LoadingScreen.Get();
    std::vector<std::pair<int, double>> ran;
    const double t0 = s.w.Now();
    ui.ShowLoadScreen([&] { ran.push_back({1, s.w.Now() - t0}); });
    EXPECT_TRUE(curtain->activeSelf());
    s.w.Advance(0.5);
    ui.ShowLoadScreen([&] { ran.push_back({2, s.w.Now() - t0}); });
    s.w.Advance(0.6);
    // At about 1.1 s only the first callback may have run; the second call neither replaces it nor
    // pulls its own forward.
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_NEAR(ran[0].second, 1.0, 0.02);
    s.w.Advance(0.5);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_NEAR(ran[1].second, 1.5, 0.02);
    // Advance takes a duration, so subtracting the time already gone aims at a moment counted from
    // t0. From about 1.6 s this advances about 0.65 s, and the rounding of earlier steps does not
    // add up.
    s.w.Advance(2.25 - (s.w.Now() - t0));
    EXPECT_TRUE(curtain->activeSelf()); // sliding out
    EXPECT_LT(curtain->transform()->localPosition.x, 0.0f);
    s.w.Advance(3.3 - (s.w.Now() - t0)); // the first use is over: the curtain is put back and hidden
    EXPECT_FALSE(curtain->activeSelf());
    s.w.Advance(3.8 - (s.w.Now() - t0)); // and so is the second
    EXPECT_FLOAT_EQ(curtain->transform()->localPosition.x, 20.0f);
    EXPECT_TRUE(Log::Contains("LoadingUI.ShowLoadScreen("));
}

// Runs each of the four situations with the button and with Escape, eight fresh worlds in all,
// because both ways must act alike. The title quits, a round under way asks through the forfeit
// panel and stays online, an empty online board leaves multiplayer at once, and a campaign battle
// goes back to the title.
TEST(QuitGameButton, ActsBySituation)
{
    enum class Situation { Title, OnlineRound, OnlineEmptyBoard, CampaignBattle };
    for (Situation situation :
         {Situation::Title, Situation::OnlineRound, Situation::OnlineEmptyBoard, Situation::CampaignBattle}) {
        for (bool escape : {false, true}) {
            ShellWorld s;
            // The quit request is static and outlives the ShellWorld, so one left by the title
            // case would spoil the next.
            Application::ClearQuit();
            MultiplayerManager& online = *MultiplayerManager::instance;
            if (situation == Situation::CampaignBattle) StartBattle(s, Characters::Major_Mittens);
            if (situation == Situation::OnlineRound || situation == Situation::OnlineEmptyBoard) {
                MainMenu::instance->SlideMenuOut();
                online.SetIsPlayingMultiplayer(true);
                // The two online situations differ in this step alone, which moves the board on to
                // the player's attack phase.
                if (situation == Situation::OnlineRound) BoardManager::instance->ProgressGamePhases(4);
            }
            if (escape) s.Key(KeyCode::Escape);
            else s.Click("QuitGameButton");
            // An enum class does not stream by itself, so its number labels a failure: 2 is the
            // online empty board.
            const int which = static_cast<int>(situation);
            // Comparing with the condition also checks that the effect is absent in the other
            // situations.
            EXPECT_EQ(Application::QuitRequested(), situation == Situation::Title) << which;
            EXPECT_EQ(Log::Contains("!!! Application.Quit()"), situation == Situation::Title) << which;
            EXPECT_EQ(ForfeitMenu::instance->IsShown(), situation == Situation::OnlineRound) << which;
            EXPECT_EQ(online.IsPlayingMultiplayer(), situation == Situation::OnlineRound) << which;
            EXPECT_EQ(MainMenu::instance->IsActive(), situation == Situation::Title || situation == Situation::CampaignBattle)
                << which;
            Application::ClearQuit();
        }
    }
}

// On the bare title Escape asks to quit, so with the panel open the one key press must be used up
// by closing it.
TEST(QuitGameButton, EscapeFirstClosesAnOpenSettingsPanel)
{
    ShellWorld s;
    Application::ClearQuit();
    s.Click("SettingsButton");
    s.Key(KeyCode::Escape);
    EXPECT_FALSE(SettingsMenu::instance->IsOpen());
    EXPECT_FALSE(Application::QuitRequested());
}

TEST(MainMenu, ReturningToTheTitleMidBattleLeavesNoCardsAndTheTitleShown)
{
    ShellWorld s;
    StartBattle(s, Characters::Special_Ops_Oscar);
    // Without cards on the board and the title away at this point, the checks after the return
    // would hold trivially.
    ASSERT_GT(CardObjects(s.w.scene()), 0);
    ASSERT_FALSE(MainMenu::instance->IsActive());
    MusicManager& music = *MusicManager::instance;
    EXPECT_EQ(music.Current(), music.Oscar.Get());
    // Opening the settings pauses the game, so this detour lets the last check show that no pause
    // is left behind.
    s.Click("SettingsButton");
    s.Key(KeyCode::Escape); // closes the settings
    s.Click("QuitGameButton");
    s.w.Advance(5.0); // nothing the battle had queued deals new cards on the title
    EXPECT_EQ(CardObjects(s.w.scene()), 0);
    EXPECT_TRUE(MainMenu::instance->IsActive());
    EXPECT_TRUE(s.Shown("StoryButton"));
    EXPECT_EQ(BoardManager::instance->CurrentGamePhase(), GamePhases::EmptyBoard);
    EXPECT_TRUE(GlobalMessageQueue::instance->IsEmpty());
    EXPECT_EQ(music.Current(), music.MainMusic.Get());
    EXPECT_FALSE(SettingsManager::instance->IsPaused());
}

TEST(MainMenu, TheStoryButtonStartsTheTutorialAndABattleEndReturnsToTheTitle)
{
    ShellWorld s;
    s.Click("StoryButton");
    EXPECT_FALSE(MainMenu::instance->IsActive());
    EXPECT_EQ(SettingsManager::instance->CampaignSelectedCharacter(), Characters::Lieutenant_Luna);
    ASSERT_TRUE(s.ReadUntil([] { return BoardManager::instance->IsTutorial; }, 30.0));
    // the end-of-battle panel's way back leads to the title behind the curtain
    BoardManager::instance->EndCampaign_Lose();
    s.w.Frame();
    s.Key(KeyCode::Escape);
    // The curtain runs its callback one second after its call, so 1.5 s leaves room for the title
    // to come up behind it.
    s.w.Advance(1.5);
    EXPECT_TRUE(MainMenu::instance->IsActive());
    EXPECT_EQ(CardObjects(s.w.scene()), 0);
}

// The first run changes the settings and the second reads them back. The world stands outside the
// loop so that both runs share one data folder.
TEST(StartUp, TheFirstSceneLoadsGameBehindItsDisplayAndSettingsSurviveARestart)
{
    HeadlessWorld w; // a private data folder
    Screen::SetSize(1280, 720);
    for (int run = 0; run < 2; ++run) {
        PlayerPrefs::Reload(); // a fresh process reads the file
        SceneManager::Reset();
        MenuScene::RegisterScenes();
        SceneManager::LoadScene(0);
        // Clears the first run's lines, which would otherwise satisfy the second run's log checks.
        Log::ClearCapture();
        float lastProgress = 0.0f;
        int frames = 0;
        // The limit of 20 frames turns a load that never finishes into a failed assertion instead
        // of a hang. The instance is tested first because it may be null until the menu exists.
        while (!(MainMenu::instance && MainMenu::instance->IsActive()) && frames < 20) {
            SceneManager::Frame(1.0 / 60.0);
            ++frames;
        }
        ASSERT_TRUE(MainMenu::instance && MainMenu::instance->IsActive());
        EXPECT_EQ(SceneManager::LoadedSceneNames(), std::vector<std::string>{"Game"});
        EXPECT_TRUE(Log::Contains("LoadManager.Start()"));
        EXPECT_TRUE(Log::Contains("  loadedScenes.Add(Start)"));
        EXPECT_TRUE(Log::Contains("  LoadingScreenPro.LoadScene(Game)"));
        (void)lastProgress;
        Scene& game = *SceneManager::ActiveScene();
        if (run == 0) {
            ASSERT_TRUE(ScreenOpener::Click(game, "SettingsButton"));
            SceneManager::Frame(0.5);
            SceneManager::Frame(1.0 / 60.0);
            ASSERT_TRUE(ScreenOpener::Click(game, "MusicVolumeUp"));
            SceneManager::Frame(1.0 / 60.0);
            ASSERT_TRUE(ScreenOpener::Click(game, "_3X"));
            SceneManager::Frame(1.0 / 60.0);
            // One step up the volume ladder from the default 0.5.
            EXPECT_FLOAT_EQ(SettingsManager::instance->VolumeMusic(), 0.65f);
        } else {
            EXPECT_FLOAT_EQ(SettingsManager::instance->VolumeMusic(), 0.65f);
            EXPECT_FLOAT_EQ(MusicManager::instance->CurrentVolume(), 0.65f);
            EXPECT_EQ(SettingsManager::instance->UIScale(), UIScale::_3X);
            EXPECT_FLOAT_EQ(game.Find("ParentPivotTopLeft")->transform()->localScale.x, 0.16f);
        }
    }
    SceneManager::Reset();
}

TEST(LoadingUI, OneCurtainIsAcrossWhenItsCallbackRunsAndLeavesByItsEnd)
{
    ShellWorld s;
    LoadingUI& ui = *LoadingUI::instance;
    Transform* curtain = ui.LoadingScreen->transform();
    // A value far off the screen's middle, so the check below fails if the callback never runs.
    float atCallback = 99.0f;
    ui.ShowLoadScreen([&] { atCallback = curtain->localPosition.x; });
    s.w.Advance(1.05);
    EXPECT_NEAR(atCallback, 0.0f, 0.4f);
    s.w.Advance(0.85); // until 2 s it stays
    EXPECT_NEAR(curtain->localPosition.x, 0.0f, 0.4f);
    // The advances add up to 2.6 s here, with the curtain on its way out to the left, and to 3.3 s
    // at the last check, when it is hidden.
    s.w.Advance(0.7);
    EXPECT_LT(curtain->localPosition.x, -5.0f);
    s.w.Advance(0.7);
    EXPECT_FALSE(ui.LoadingScreen->activeSelf());
}

TEST(StartUp, ResetDemoForgetsTheCampaignAndStartsAgainFromTheFirstScene)
{
    HeadlessWorld w;
    Screen::SetSize(1280, 720);
    SceneManager::Reset();
    MenuScene::RegisterScenes();
    SceneManager::LoadScene(0);
    // Serves both the first start and the one after the reset, again with at most 20 frames.
    const auto titleUp = [] {
        for (int frame = 0; frame < 20 && !(MainMenu::instance && MainMenu::instance->IsActive()); ++frame)
            SceneManager::Frame(1.0 / 60.0);
        return MainMenu::instance && MainMenu::instance->IsActive();
    };
    ASSERT_TRUE(titleUp());
    // Both values differ from those of a fresh start, so finding None and false later proves the
    // reset.
    SettingsManager::instance->SetCampaignProgressCharacter(Characters::Commander_Catrat);
    SettingsManager::instance->SetCampaignCompleted(true); // a finished campaign played again
    // Good only for the clicks before the reset, which loads the scenes anew.
    Scene* first = SceneManager::ActiveScene();
    ASSERT_TRUE(ScreenOpener::Click(*first, "SettingsButton"));
    SceneManager::Frame(0.5);
    SceneManager::Frame(1.0 / 60.0);
    // The first start has already logged LoadManager.Start(), so the capture is emptied to make
    // the later check count.
    Log::ClearCapture();
    ASSERT_TRUE(ScreenOpener::Click(*first, "ResetDemoButton"));
    SceneManager::Frame(1.0 / 60.0);
    EXPECT_TRUE(Log::Contains("Reset Demo"));
    SceneManager::Frame(1.0 / 60.0); // the first scene again, which loads "Game" anew
    EXPECT_TRUE(Log::Contains("LoadManager.Start()"));
    ASSERT_TRUE(titleUp());
    EXPECT_FALSE(SettingsManager::instance->IsPaused());
    EXPECT_EQ(SettingsManager::instance->CampaignProgressCharacter(), Characters::None);
    EXPECT_EQ(PlayerPrefs::GetString("CAMPAIGN_PROGRESS_CHARACTER"), "None");
    EXPECT_FALSE(SettingsManager::instance->CampaignCompleted());
    SceneManager::Reset();
}

// Leaving in the middle of the lesson skips its normal end, so the return itself has to bring the
// hidden slots back.
TEST(MainMenu, ReturningToTheTitleMidTutorialGivesTheNextBattleItsThreeSlots)
{
    ShellWorld s;
    s.Click("StoryButton");
    ASSERT_TRUE(s.ReadUntil([] { return BoardManager::instance->IsTutorial; }, 30.0));
    s.w.Advance(2.0);
    ASSERT_FALSE(s.Shown("PlayerCardSlot1")); // the lesson plays on one slot
    s.Key(KeyCode::Escape);
    EXPECT_TRUE(MainMenu::instance->IsActive());
    EXPECT_FALSE(BoardManager::instance->IsTutorial);
    for (const char* slot : {"PlayerCardSlot1", "PlayerCardSlot2", "PlayerCardSlot3"}) EXPECT_TRUE(s.Shown(slot)) << slot;
    EXPECT_EQ(CardObjects(s.w.scene()), 0);
}
