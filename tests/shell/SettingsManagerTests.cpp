/*
 * Checks how settings are cached in memory, written to PlayerPrefs and read back. A read takes the
 * stored value or a default and keeps it; a write goes to the store only when it differs from what
 * memory holds. The tests therefore often go around the manager and touch PlayerPrefs directly, to
 * tell the cached value from the stored one. Other tests cover the single shared instance, the
 * pause flag and the static helpers for raw booleans.
 */
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "rules/ArgumentExceptions.h"
#include "shell/SettingsManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

// The world must stay the first member: members are initialised in order of declaration, and the
// manager is created in that world's scene.
struct SettingsWorld {
    HeadlessWorld w;
    SettingsManager* settings = w.scene().CreateObject("Settings")->AddComponent<SettingsManager>();
};

} // namespace

TEST(SettingsManager, AFreshInstallationReadsTheDefaults)
{
    SettingsWorld s;
    SettingsManager& m = *s.settings;
    EXPECT_FLOAT_EQ(m.VolumeSFX(), 0.65f);
    EXPECT_FLOAT_EQ(m.VolumeMusic(), 0.5f);
    EXPECT_EQ(m.UIScale(), UIScale::_2X);
    EXPECT_EQ(m.Language(), Language::English);
    EXPECT_EQ(m.CampaignProgressCharacter(), Characters::None);
    EXPECT_FALSE(m.CampaignCompleted());
    EXPECT_EQ(m.MultiplayerAvatar(), Characters::Secret_Agent_Alfie);
    EXPECT_EQ(m.MultiplayerStage(), Stage::Headquarters);
    EXPECT_EQ(m.Difficulty(), DifficultyEnum::Easy);
    EXPECT_EQ(m.DeckType(), DeckType::None);
    EXPECT_EQ(m.CampaignSelectedCharacter(), Characters::None);
    EXPECT_FALSE(m.IsPaused());
    EXPECT_FALSE(PlayerPrefs::HasKey("VOLUME_MUSIC")); // reading stores nothing
}

TEST(SettingsManager, AWriteIsStoredOnlyWhenItDiffersFromMemory)
{
    {
        SettingsWorld s;
        s.settings->SetVolumeMusic(0.5f); // nothing in memory yet: stored even though it is the default
        EXPECT_TRUE(PlayerPrefs::HasKey("VOLUME_MUSIC"));
        // Removing the key behind the manager's back makes a second store visible: if the next
        // call wrote again, the key would return.
        PlayerPrefs::DeleteKey("VOLUME_MUSIC");
        s.settings->SetVolumeMusic(0.5f); // same as memory: not stored again
        EXPECT_FALSE(PlayerPrefs::HasKey("VOLUME_MUSIC"));
        s.settings->SetVolumeMusic(0.25f);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VOLUME_MUSIC"), 0.25f);
    }
    {
        // A new world starts without the 0.25 stored above, so this read finds no key and caches
        // the default. Writing 0.5 then equals memory and stores nothing, unlike the first write
        // in the block above.
        SettingsWorld s;
        EXPECT_FLOAT_EQ(s.settings->VolumeMusic(), 0.5f); // cached by the read
        s.settings->SetVolumeMusic(0.5f);
        EXPECT_FALSE(PlayerPrefs::HasKey("VOLUME_MUSIC"));
    }
}

TEST(SettingsManager, StoredValuesSurviveARestartInTheirStoredForms)
{
    SettingsWorld s;
    s.settings->SetUIScale(UIScale::_3X);
    s.settings->SetCampaignCompleted(true);
    s.settings->SetMultiplayerStage(Stage::Tropics);
    s.settings->SetCampaignSelectedCharacter(Characters::Major_Mittens);
    // Enums are stored by member name and booleans as 1 or 0, so renaming a member would make old
    // saves unreadable.
    EXPECT_EQ(PlayerPrefs::GetString("UISCALE"), "_3X");
    EXPECT_EQ(PlayerPrefs::GetInt("CAMPAIGN_COMPLETED"), 1);

    // The old manager has to be gone before the next is created, because a second one beside a
    // living one is removed. Reloading the preferences then makes the values come from the store
    // rather than from what was set in this run.
    s.w.scene().Destroy(s.settings->gameObject());
    s.w.Frame();
    PlayerPrefs::Reload();
    SettingsManager* next = s.w.scene().CreateObject("Settings")->AddComponent<SettingsManager>();
    EXPECT_EQ(SettingsManager::instance, next);
    EXPECT_EQ(next->UIScale(), UIScale::_3X);
    EXPECT_TRUE(next->CampaignCompleted());
    EXPECT_EQ(next->MultiplayerStage(), Stage::Tropics);
    EXPECT_EQ(next->CampaignSelectedCharacter(), Characters::None); // never stored
}

TEST(SettingsManager, StoredTextsAreParsedBack)
{
    SettingsWorld s;
    // These go in before the first read of each setting; a value the manager had already cached
    // would hide them.
    PlayerPrefs::SetString("UISCALE", "_1X");
    PlayerPrefs::SetString("CAMPAIGN_PROGRESS_CHARACTER", "Sergeant_Snowball");
    PlayerPrefs::SetString("MULTIPLAYER_STAGE", "");
    PlayerPrefs::SetInt("CAMPAIGN_COMPLETED", 2);
    EXPECT_EQ(s.settings->UIScale(), UIScale::_1X);
    EXPECT_EQ(s.settings->CampaignProgressCharacter(), Characters::Sergeant_Snowball);
    EXPECT_EQ(s.settings->MultiplayerStage(), Stage::Headquarters); // an empty text is the default
    EXPECT_FALSE(s.settings->CampaignCompleted());                  // only 1 is true
}

TEST(SettingsManager, AStoredNameOfNoMemberThrowsAndIsTriedAgainNextTime)
{
    SettingsWorld s;
    PlayerPrefs::SetString("LANGUAGE", "Klingon");
    // The failed parse must leave nothing in the cache, or the corrected text stored next would
    // not be seen by the second read.
    EXPECT_THROW((void)s.settings->Language(), ArgumentException);
    PlayerPrefs::SetString("LANGUAGE", "Spanish");
    EXPECT_EQ(s.settings->Language(), Language::Spanish);
}

TEST(SettingsManager, TheCampaignProgressIsLoggedOnlyWhenStored)
{
    SettingsWorld s;
    s.settings->SetCampaignProgressCharacter(Characters::Private_Princess);
    // The repeat equals memory, so it is neither stored nor logged, and the count below stays at
    // 1.
    s.settings->SetCampaignProgressCharacter(Characters::Private_Princess);
    EXPECT_EQ(Log::Count("SettingsManager.instance.CampaignProgressCharacter set to Private_Princess"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("CAMPAIGN_PROGRESS_CHARACTER"), "Private_Princess");
}

TEST(SettingsManager, ThePlayerNameAlwaysReadsAsTheCampaignHero)
{
    SettingsWorld s;
    s.settings->SetPlayerName("Bob");
    // The getter does not return the stored name: "Bob" reaches the preferences, yet the reading
    // stays the fixed hero name.
    EXPECT_EQ(s.settings->PlayerName(), "Agent Alfie");
    EXPECT_EQ(PlayerPrefs::GetString("PLAYERNAME"), "Bob");
}

TEST(SettingsManager, ASecondInstanceGoesAndThePauseFlagToggles)
{
    SettingsWorld s;
    GameObject* other = s.w.scene().CreateObject("Settings2");
    other->AddComponent<SettingsManager>();
    // The frame gives the duplicate time to be removed; the first manager must remain the shared
    // instance.
    s.w.Frame();
    EXPECT_EQ(SettingsManager::instance, s.settings);
    EXPECT_EQ(s.w.scene().Find("Settings2"), nullptr);
    s.settings->GlobalPause();
    EXPECT_TRUE(SettingsManager::instance->IsPaused());
    s.settings->GlobalUnPause();
    EXPECT_FALSE(SettingsManager::instance->IsPaused());
}

TEST(SettingsManager, RawBooleansAreSavedWithoutComparing)
{
    // No manager is created here, since both helpers are static and work on the preferences alone.
    HeadlessWorld w;
    SettingsManager::SavePreferencesBool("TUTORIAL_SEEN", true);
    EXPECT_TRUE(SettingsManager::LoadPreferencesBool("TUTORIAL_SEEN"));
    SettingsManager::SavePreferencesBool("TUTORIAL_SEEN", false);
    // The fallback of 7 tells a stored 0 from a missing key: had false been saved by deleting the
    // key, this would read 7.
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_SEEN", 7), 0);
    EXPECT_FALSE(SettingsManager::LoadPreferencesBool("NEVER_SET"));
}
