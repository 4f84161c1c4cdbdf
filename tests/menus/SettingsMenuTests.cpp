/*
 * Checks the settings panel through its buttons: volume ladder, music switch, click sounds, pause
 * and interface scale. Each test compares what the panel shows or plays with what SettingsManager
 * holds, and the scale test also with the stored preference. Tests that need the panel open start
 * from OpenSettings; the others open it themselves, because the opening is part of what they
 * check.
 */
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "menus/SettingsMenu.h"
#include "shell/MusicManager.h"
#include "shell/SettingsManager.h"
#include "shell/SoundFXManager.h"
#include "tests/shell/ShellWorld.h"

#include <vector>

namespace {

struct OpenSettings : ShellWorld {
    OpenSettings()
    {
        Click("SettingsButton");
        w.Advance(0.5); // slid in
    }
};

} // namespace

TEST(SettingsMenu, TheVolumeButtonsClimbAndDescendTheLadderWithThePips)
{
    OpenSettings s;
    SettingsManager& store = *SettingsManager::instance;
    // Starts from the bottom, as the default 0.65 would begin in the middle of the ladder.
    store.SetVolumeSFX(0.0f);
    const std::vector<float> up{0.1f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.9f, 1.0f, 1.0f};
    for (size_t i = 0; i < up.size(); ++i) {
        s.Click("SFXVolumeUp");
        EXPECT_FLOAT_EQ(store.VolumeSFX(), up[i]) << "press " << i + 1;
        // Eight levels lie above zero, so the ninth press changes neither the volume nor the pips.
        EXPECT_EQ(s.ActivePips("SFX"), static_cast<int>(std::min<size_t>(i + 1, 8)));
    }
    const std::vector<float> down{0.9f, 0.8f, 0.65f, 0.5f, 0.35f, 0.2f, 0.1f, 0.0f, 0.0f};
    for (size_t i = 0; i < down.size(); ++i) {
        s.Click("SFXVolumeDown");
        EXPECT_FLOAT_EQ(store.VolumeSFX(), down[i]) << "press " << i + 1;
        // With nine entries this gives 7 pips after the first press (9 - 2 - 0) and 0 after the
        // eighth (9 - 2 - 7). Capping i at 7 keeps the ninth at 0 and the unsigned subtraction
        // from wrapping.
        EXPECT_EQ(s.ActivePips("SFX"), static_cast<int>(down.size() - 2 - std::min<size_t>(i, 7)));
    }
}

// The switch's 0.7 is not itself a ladder level. The steps expected from it, 0.9 up and 0.65 down,
// are the same as from 0.8. Each case needs a new world because its button moves the volume off
// 0.7.
TEST(SettingsMenu, TheMusicSwitchGivesSevenTenthsWhichStepsToTheNextLadderLevel)
{
    struct Case {
        const char* button;
        float expected;
    };
    for (const Case c : {Case{"MusicVolumeUp", 0.9f}, Case{"MusicVolumeDown", 0.65f}}) {
        OpenSettings s;
        SettingsManager& store = *SettingsManager::instance;
        s.Click("MusicSwitch"); // off
        EXPECT_FLOAT_EQ(store.VolumeMusic(), 0.0f);
        EXPECT_EQ(s.ActivePips("Music"), 0);
        s.Click("MusicSwitch"); // on again: 0.7, not the 0.5 it was
        EXPECT_FLOAT_EQ(store.VolumeMusic(), 0.7f);
        EXPECT_FLOAT_EQ(MusicManager::instance->Current()->volume, 0.7f);
        s.Click(c.button);
        EXPECT_FLOAT_EQ(store.VolumeMusic(), c.expected) << c.button;
        // the track keeps playing at the new level
        EXPECT_FLOAT_EQ(MusicManager::instance->Current()->volume, c.expected);
    }
}

TEST(SettingsMenu, TheStartUpFillPlaysNoClickAndEachLaterStepPlaysOneAtTheNewLevel)
{
    ShellWorld s;
    AudioSource* click = SoundFXManager::instance->Click3.Get();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->PlayCount(), 0);
    EXPECT_TRUE(Log::Contains("LoadPlayerPrefs: \n   CampaignProgressCharacter = None\n   Difficulty = Easy\n   VolumeMusic = "
                              "0.5\n   VolumeSFX = 0.65\n   UIScale = _2X"));
    EXPECT_FALSE(SettingsMenu::instance->LoadingPrefs());
    s.Click("SettingsButton"); // the settings button clicks too
    // This click is counted first, so that the volume step below accounts for exactly one more.
    ASSERT_EQ(click->PlayCount(), 1);
    s.w.Advance(0.5);
    s.Click("SFXVolumeUp");
    ASSERT_EQ(click->PlayCount(), 2);
    // The step goes from 0.65 to 0.8, and the click must already sound at the new level, not the
    // old one.
    EXPECT_FLOAT_EQ(click->Plays().back().Volume, 0.8f);
}

TEST(SettingsMenu, OpeningWhileAnotherPanelPausesDoesNothingAndClosingUnpauses)
{
    ShellWorld s;
    SettingsManager& store = *SettingsManager::instance;
    // Opening is refused while the pause is held, whoever holds it, so the same click works once
    // it is released.
    store.GlobalPause(); // the forfeit or join-by-code panel holds the pause
    s.Click("SettingsButton");
    EXPECT_FALSE(SettingsMenu::instance->IsOpen());
    EXPECT_FALSE(s.Shown("SettingsPanel"));
    store.GlobalUnPause();
    s.Click("SettingsButton");
    EXPECT_TRUE(SettingsMenu::instance->IsOpen());
    EXPECT_TRUE(store.IsPaused());
    s.w.Advance(0.5);
    s.Key(KeyCode::Return); // Close is the panel's default button
    EXPECT_FALSE(store.IsPaused());
    // The pause ends with the key press itself, but the panel is hidden only after its slide out
    // has had time to finish.
    s.w.Advance(0.5);
    EXPECT_FALSE(s.Shown("SettingsPanel"));
}

TEST(SettingsMenu, TheInterfaceScaleTogglesStoreAndResizePanelsAndCornerGroups)
{
    struct Case {
        const char* toggle;
        UIScale scale;
        float menu, button;
    };
    // The default scale is _2X, so both cases are real changes. Panels and corner groups have
    // separate factors: _1X gives 0.5 and 0.14, _3X gives 0.7 and 0.16.
    for (const Case c : {Case{"_1X", UIScale::_1X, 0.5f, 0.14f}, Case{"_3X", UIScale::_3X, 0.7f, 0.16f}}) {
        OpenSettings s;
        s.Click(c.toggle);
        EXPECT_EQ(SettingsManager::instance->UIScale(), c.scale) << c.toggle;
        EXPECT_FLOAT_EQ(s.w.scene().Find("SettingsPanel")->transform()->localScale.x, c.menu);
        EXPECT_FLOAT_EQ(s.w.scene().Find("ParentPivotTopRight")->transform()->localScale.x, c.button);
        EXPECT_EQ(PlayerPrefs::GetString("UISCALE"), ToString(c.scale));
    }
}
