#pragma once
// The player's preferences and campaign progress, kept in the engine's preference store, and
// the game-wide pause flag. Each stored setting is read once, on first use, and then served
// from memory; a write reaches the store only when it differs from what is in memory.
//
// Sections: lifecycle · pause · settings · raw booleans
#include <optional>
#include <string>

#include "engine/SingleInstance.h"
#include "rules/Characters.h"
#include "rules/DeckType.h"
#include "rules/DifficultyEnum.h"
#include "rules/Language.h"
#include "rules/Stage.h"
#include "rules/UIScale.h"

class SettingsManager : public SingleInstance<SettingsManager> {
public:
    // preference keys
    static constexpr const char* PREF_PLAYERNAME = "PLAYERNAME";
    static constexpr const char* PREF_DIFFICULTY = "DIFFICULTY";
    static constexpr const char* PREF_MULTIPLAYER_AVATAR = "MULTIPLAYER_AVATAR";
    static constexpr const char* PREF_MULTIPLAYER_STAGE = "MULTIPLAYER_STAGE";
    static constexpr const char* PREF_CAMPAIGN_PROGRESS_CHARACTER = "CAMPAIGN_PROGRESS_CHARACTER";
    static constexpr const char* PREF_CAMPAIGN_COMPLETED = "CAMPAIGN_COMPLETED";
    static constexpr const char* PREF_DECKTYPE = "DECKTYPE";
    static constexpr const char* PREF_ENHANCED_CARDS = "ENHANCED_CARDS";
    static constexpr const char* PREF_ABILITIES = "ABILITIES";
    static constexpr const char* PREF_LANGUAGE = "LANGUAGE";
    static constexpr const char* PREF_VOLUME_SFX = "VOLUME_SFX";
    static constexpr const char* PREF_VOLUME_MUSIC = "VOLUME_MUSIC";
    static constexpr const char* PREF_UISCALE = "UISCALE";

    // lifecycle
    void Awake() override;

    // pause: set while a modal panel is open; board and menu input ignore the pointer then
    [[nodiscard]] bool IsPaused() const { return isPaused; }
    // The one pause check of every gesture: false when the scene has no settings store.
    [[nodiscard]] static bool Paused() { return instance && instance->IsPaused(); }
    void GlobalPause() { isPaused = true; }
    void GlobalUnPause() { isPaused = false; }

    // settings (a read of an enumeration whose stored text names no member throws
    // ArgumentException and caches nothing)
    [[nodiscard]] std::string PlayerName(); // always "Agent Alfie": the campaign hero's name
    void SetPlayerName(const std::string& value);
    [[nodiscard]] DifficultyEnum Difficulty();
    void SetDifficulty(DifficultyEnum value);
    [[nodiscard]] Characters MultiplayerAvatar();
    void SetMultiplayerAvatar(Characters value);
    [[nodiscard]] Stage MultiplayerStage();
    void SetMultiplayerStage(Stage value);
    [[nodiscard]] Characters CampaignProgressCharacter();
    void SetCampaignProgressCharacter(Characters value);
    [[nodiscard]] Characters CampaignSelectedCharacter() const { return campaignSelectedCharacter; } // memory only
    void SetCampaignSelectedCharacter(Characters value) { campaignSelectedCharacter = value; }
    [[nodiscard]] bool CampaignCompleted();
    void SetCampaignCompleted(bool value);
    [[nodiscard]] ::DeckType DeckType();
    void SetDeckType(::DeckType value);
    [[nodiscard]] bool EnhancedCardsEnabled();
    void SetEnhancedCardsEnabled(bool value);
    [[nodiscard]] bool AbilitiesEnabled();
    void SetAbilitiesEnabled(bool value);
    [[nodiscard]] ::Language Language();
    void SetLanguage(::Language value);
    [[nodiscard]] float VolumeSFX(); // 0..1
    void SetVolumeSFX(float value);
    [[nodiscard]] float VolumeMusic(); // 0..1
    void SetVolumeMusic(float value);
    [[nodiscard]] ::UIScale UIScale();
    void SetUIScale(::UIScale value);

    // raw booleans: 1 for true, anything else false; saved at once, without comparing
    static void SavePreferencesBool(const std::string& Key, bool Value);
    [[nodiscard]] static bool LoadPreferencesBool(const std::string& Key);

private:
    bool isPaused = false;
    Characters campaignSelectedCharacter = Characters::None;

    std::optional<std::string> playerName; // last name written
    std::optional<DifficultyEnum> difficulty;
    std::optional<Characters> multiplayerAvatar;
    std::optional<Stage> multiplayerStage;
    std::optional<Characters> campaignProgressCharacter;
    std::optional<bool> campaignCompleted;
    std::optional<::DeckType> deckType;
    std::optional<bool> enhancedCardsEnabled;
    std::optional<bool> abilitiesEnabled;
    std::optional<::Language> language;
    std::optional<float> volumeSFX;
    std::optional<float> volumeMusic;
    std::optional<::UIScale> uiScale;
};
