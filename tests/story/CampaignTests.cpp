// The campaign's progress as the player meets it: what a won or lost battle does to the saved
// frontier, how the map shows it, and what the battle button does on a locked icon.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/UIRect.h"
#include "flow/BoardManager.h"
#include "rules/CampaignOrder.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "shell/SettingsManager.h"
#include "story/PlayerMapUIManager.h"
#include "story/StoryModeManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets its own world with the game and match scenes, and works through the two managers
// kept here. A test writes the progress through settings, acts through BoardManager or by tapping
// the map, and reads the result back.
class Campaign : public ::testing::Test {
protected:
    HeadlessWorld w;
    SettingsManager* settings = nullptr;
    PlayerMapUIManager* map = nullptr;

    void SetUp() override
    {
        {
            // The inner block closes the build scope before the first frame. The instances are
            // read after that frame, and a missing one ends the test here instead of at a null
            // pointer later.
            Scene::BuildScope scope(w.scene());
            GameScene::Build(w.scene());
            MatchScene::Build(w.scene());
        }
        w.Frame();
        settings = SettingsManager::instance;
        map = PlayerMapUIManager::instance;
        ASSERT_TRUE(settings && map && BoardManager::instance);
    }

    // The progress is stored before the map is enabled, so that the map opens on it. A test may
    // call this again while the map is still open, to show another state.
    void OpenMapAt(Characters frontier, bool completed)
    {
        settings->SetCampaignProgressCharacter(frontier);
        settings->SetCampaignCompleted(completed);
        map->Enable(true);
        w.Frame();
    }

    // A press and release at the centre of an interface element, as a finger would.
    void Tap(GameObject* o)
    {
        // A null object or one without an area fails the assertion. That leaves only this helper,
        // and the calling test goes on with its next line.
        const UIRect* area = o ? o->GetComponent<UIRect>() : nullptr;
        ASSERT_TRUE(area && area->ScreenRect());
        // The rectangle holds a corner in x and y and the size in z and w. For example {100, 40,
        // 60, 20} is tapped at {130, 50}.
        const glm::vec4 r = *area->ScreenRect();
        w.scene().Pointer().PointerDown({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
        w.scene().Pointer().PointerUp({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
        w.Frame();
    }
    // The text must equal a whole log entry; a part of one does not count.
    static bool Logged(const std::string& text)
    {
        for (const LogEntry& e : Log::Captured())
            if (e.Text == text) return true;
        return false;
    }
    // Finds the part of an icon that takes taps. An icon without one gives null, which Tap reports
    // as a failure.
    GameObject* TouchOf(Characters c)
    {
        for (UIRect* area : map->Icon(c)->gameObject()->GetComponentsInChildren<UIRect>())
            if (area->gameObject()->name == "Touch") return area->gameObject();
        return nullptr;
    }
};

TEST_F(Campaign, AWinMovesTheFrontierOnlyWhenTheFrontierWasBeatenAndSavesItAtOnce)
{
    struct Case {
        Characters frontier, played;
        Characters after;
        bool completed;
    };
    // Playing the frontier moves it one opponent on. Commander_Catrat has no successor, so that
    // win leaves the frontier and sets the completed flag instead. Secret_Agent_Alfie neither
    // moves nor completes anything, and neither does replaying an earlier opponent.
    const Case cases[] = {
        {Characters::Lieutenant_Luna, Characters::Lieutenant_Luna, Characters::Major_Mittens, false},
        {Characters::Major_Mittens, Characters::Major_Mittens, Characters::Private_Princess, false},
        {Characters::Private_Princess, Characters::Private_Princess, Characters::Special_Ops_Oscar, false},
        {Characters::Special_Ops_Oscar, Characters::Special_Ops_Oscar, Characters::Captain_Cuddles, false},
        {Characters::Captain_Cuddles, Characters::Captain_Cuddles, Characters::Sergeant_Snowball, false},
        {Characters::Sergeant_Snowball, Characters::Sergeant_Snowball, Characters::Commander_Catrat, false},
        {Characters::Commander_Catrat, Characters::Commander_Catrat, Characters::Commander_Catrat, true},
        {Characters::Secret_Agent_Alfie, Characters::Secret_Agent_Alfie, Characters::Secret_Agent_Alfie, false},
        // an earlier opponent played again
        {Characters::Captain_Cuddles, Characters::Major_Mittens, Characters::Captain_Cuddles, false},
        {Characters::Commander_Catrat, Characters::Lieutenant_Luna, Characters::Commander_Catrat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.frontier) + " beaten by playing " + ToString(c.played));
        // The cases share one world, so the flag set by the Commander_Catrat win must be cleared
        // before the next case.
        settings->SetCampaignCompleted(false);
        settings->SetCampaignProgressCharacter(c.frontier);
        settings->SetCampaignSelectedCharacter(c.played);
        BoardManager::instance->EndCampaign_Win();
        EXPECT_EQ(settings->CampaignProgressCharacter(), c.after);
        EXPECT_EQ(settings->CampaignCompleted(), c.completed);
        // what a crash right now would leave: the file on disk, read afresh
        PlayerPrefs::Reload();
        // After the reload the values come from storage, so a frontier that moved must have been
        // saved before EndCampaign_Win returned. The flag is stored as the number 1 or 0.
        EXPECT_EQ(PlayerPrefs::GetString(SettingsManager::PREF_CAMPAIGN_PROGRESS_CHARACTER), ToString(c.after));
        EXPECT_EQ(PlayerPrefs::GetInt(SettingsManager::PREF_CAMPAIGN_COMPLETED), c.completed ? 1 : 0);
    }
}

TEST_F(Campaign, ALossNeverMovesTheFrontier)
{
    // The last opponent is included because a win there sets the completed flag, which a loss must
    // leave alone.
    for (Characters frontier : {Characters::Lieutenant_Luna, Characters::Sergeant_Snowball, Characters::Commander_Catrat}) {
        settings->SetCampaignProgressCharacter(frontier);
        settings->SetCampaignSelectedCharacter(frontier);
        BoardManager::instance->EndCampaign_Lose();
        EXPECT_EQ(settings->CampaignProgressCharacter(), frontier);
        EXPECT_FALSE(settings->CampaignCompleted());
    }
}

TEST_F(Campaign, TheMapShowsBeatenIconsAndTrailsGreenAndTheFrontierYellowAndPulsing)
{
    OpenMapAt(Characters::Special_Ops_Oscar, false);
    const int frontier = CampaignOrder::IndexOf(Characters::Special_Ops_Oscar);
    for (int i = 0; i < static_cast<int>(CampaignOrder::Steps.size()); ++i) {
        const Characters c = CampaignOrder::Steps[static_cast<size_t>(i)].Opponent;
        SCOPED_TRACE(ToString(c));
        PlayerMapIconExtension* icon = map->Icon(c);
        // Three states by position: before the frontier green, at it yellow, after it the icon's
        // own default colour. With Special_Ops_Oscar as frontier, Luna, Mittens and Princess are
        // green.
        const Color ring = i < frontier ? map->Green : (i == frontier ? map->Yellow : icon->DefaultColor);
        EXPECT_EQ(icon->RingColor(), ring);
        EXPECT_EQ(icon->Playable, i <= frontier);
        EXPECT_EQ(icon->Animating(), i == frontier);
        // An opponent may have no trail, and is then skipped. Otherwise both directions are
        // checked: green for a beaten opponent, some other colour for the rest.
        if (SpriteRenderer* trail = map->PathFrom(c)) {
            EXPECT_EQ(trail->color == map->Green, i < frontier);
        }
    }
    // Nothing has been tapped yet, so opening the map must select the frontier by itself.
    EXPECT_EQ(map->CharacterSelected(), Characters::Special_Ops_Oscar);
    EXPECT_EQ(map->StartBattleButtonText->text, "Battle");
    EXPECT_EQ(map->StartBattleButton->sprite, map->MapButton_Enabled);
    EXPECT_TRUE(map->StartBattleButtonShine->activeSelf());

    Tap(TouchOf(Characters::Lieutenant_Luna)); // her icon replays the tutorial
    EXPECT_EQ(map->CharacterSelected(), Characters::Lieutenant_Luna);
    EXPECT_EQ(map->StartBattleButtonText->text, "Tutorial");
}

TEST_F(Campaign, ACompletedCampaignShowsAllSevenBeatenWithCatratSelected)
{
    // The frontier stays on the last opponent after the final win, so only the completed flag
    // tells this map from the one opened at the end of the test.
    OpenMapAt(Characters::Commander_Catrat, true);
    for (const CampaignOrder::Step& s : CampaignOrder::Steps) {
        SCOPED_TRACE(ToString(s.Opponent));
        EXPECT_EQ(map->Icon(s.Opponent)->RingColor(), map->Green);
        EXPECT_FALSE(map->Icon(s.Opponent)->Animating());
        EXPECT_TRUE(map->Icon(s.Opponent)->Playable);
    }
    EXPECT_EQ(map->CharacterSelected(), Characters::Commander_Catrat);

    // reached but not yet beaten, the last opponent is the pulsing frontier
    OpenMapAt(Characters::Commander_Catrat, false);
    EXPECT_EQ(map->Icon(Characters::Commander_Catrat)->RingColor(), map->Yellow);
    EXPECT_TRUE(map->Icon(Characters::Commander_Catrat)->Animating());
}

TEST_F(Campaign, TheBattleButtonOfALockedIconIsLockedAndStartsNothing)
{
    OpenMapAt(Characters::Major_Mittens, false);
    Tap(TouchOf(Characters::Sergeant_Snowball));
    EXPECT_EQ(map->CharacterSelected(), Characters::Sergeant_Snowball);
    EXPECT_EQ(map->StartBattleButtonText->text, "Locked");
    EXPECT_EQ(map->StartBattleButton->sprite, map->MapButton_Disabled);
    EXPECT_FALSE(map->StartBattleButtonShine->activeSelf());

    // Cleared so that the check for a started story sees only what the tap on the button logs.
    Log::ClearCapture();
    Tap(map->StartBattleButton->gameObject());
    EXPECT_FALSE(map->BackButton->activeSelf());
    EXPECT_TRUE(map->IsEnabled());
    // The map's selection and the campaign's selected character are separate. Tapping an icon
    // changes the first, while the second stays None until the button of a playable icon is
    // pressed.
    EXPECT_EQ(settings->CampaignSelectedCharacter(), Characters::None);
    EXPECT_FALSE(Logged("StoryMode_Continue"));

    // the unlocked frontier's button starts its road: the character sheet talk
    Tap(TouchOf(Characters::Major_Mittens));
    Tap(map->StartBattleButton->gameObject());
    EXPECT_EQ(settings->CampaignSelectedCharacter(), Characters::Major_Mittens);
    EXPECT_TRUE(Logged("CharacterSheet_In"));
}

} // namespace
