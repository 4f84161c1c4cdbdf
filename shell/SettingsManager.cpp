/*
 * Keeps stored settings in optionals that start empty and are filled by the first read or write.
 * The helper templates and functions hold the caching rule, while the getters and setters supply
 * the cache, the key and the default. Enumerations are stored as text, booleans as 1 or 0 and
 * volumes as floats. A read never writes its default to the store.
 */
#include "shell/SettingsManager.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "rules/EnumParser.h"

namespace {

constexpr const char* CampaignPlayerName = "Agent Alfie";

// The fallback is text and is parsed just like a stored value, so it must spell a member of the
// enumeration. Parsing comes before the assignment: if it throws, the cache stays empty and the
// next read tries again.
template <class E>
E ReadEnum(std::optional<E>& cache, const char* key, const char* fallback)
{
    if (!cache) cache = EnumParser::Parse<E>(PlayerPrefs::GetString(key, fallback));
    return *cache;
}

// An empty or missing text gives the default without asking the parser.
template <class E>
E ReadEnumOrDefault(std::optional<E>& cache, const char* key, E fallback)
{
    // The default is cached as well, so later reads no longer ask the store.
    if (!cache) {
        const std::string text = PlayerPrefs::GetString(key, "");
        cache = text.empty() ? fallback : EnumParser::Parse<E>(text);
    }
    return *cache;
}

template <class E>
bool WriteEnum(std::optional<E>& cache, const char* key, E value)
{
    // An empty cache means the stored text is not known yet, so a first write always goes through,
    // even if the store already holds the same value. The result tells the caller whether the
    // store was written.
    const bool store = !cache || *cache != value;
    if (store) PlayerPrefs::SetString(key, ToString(value));
    cache = value;
    return store;
}

bool ReadBool(std::optional<bool>& cache, const char* key)
{
    // A missing key gives 0, so a switch that was never stored reads as false.
    if (!cache) cache = PlayerPrefs::GetInt(key, 0) == 1;
    return *cache;
}

void WriteBool(std::optional<bool>& cache, const char* key, bool value)
{
    if (!cache || *cache != value) PlayerPrefs::SetInt(key, value ? 1 : 0);
    cache = value;
}

float ReadFloat(std::optional<float>& cache, const char* key, float fallback)
{
    if (!cache) cache = PlayerPrefs::GetFloat(key, fallback);
    return *cache;
}

void WriteFloat(std::optional<float>& cache, const char* key, float value)
{
    // The comparison is exact: 0.65 over a cached 0.65 is skipped, while any other value, however
    // close, is stored.
    if (!cache || *cache != value) PlayerPrefs::SetFloat(key, value);
    cache = value;
}

} // namespace

void SettingsManager::Awake()
{
    isPaused = false;
    ClaimInstance();
}

std::string SettingsManager::PlayerName()
{
    // The fixed name comes back whatever SetPlayerName stored; the playerName cache only spares
    // repeated writes of the same text.
    return CampaignPlayerName;
}

void SettingsManager::SetPlayerName(const std::string& value)
{
    if (!playerName || *playerName != value) PlayerPrefs::SetString(PREF_PLAYERNAME, value);
    playerName = value;
}

DifficultyEnum SettingsManager::Difficulty()
{
    return ReadEnum(difficulty, PREF_DIFFICULTY, "Easy");
}
void SettingsManager::SetDifficulty(DifficultyEnum value)
{
    WriteEnum(difficulty, PREF_DIFFICULTY, value);
}

Characters SettingsManager::MultiplayerAvatar()
{
    return ReadEnumOrDefault(multiplayerAvatar, PREF_MULTIPLAYER_AVATAR, Characters::Secret_Agent_Alfie);
}
void SettingsManager::SetMultiplayerAvatar(Characters value)
{
    WriteEnum(multiplayerAvatar, PREF_MULTIPLAYER_AVATAR, value);
}

Stage SettingsManager::MultiplayerStage()
{
    return ReadEnumOrDefault(multiplayerStage, PREF_MULTIPLAYER_STAGE, Stage::Headquarters);
}
void SettingsManager::SetMultiplayerStage(Stage value)
{
    WriteEnum(multiplayerStage, PREF_MULTIPLAYER_STAGE, value);
}

Characters SettingsManager::CampaignProgressCharacter()
{
    return ReadEnum(campaignProgressCharacter, PREF_CAMPAIGN_PROGRESS_CHARACTER, "None");
}
void SettingsManager::SetCampaignProgressCharacter(Characters value)
{
    // Logged only when the value went to the store, so setting the same character twice in a row
    // leaves one line.
    if (WriteEnum(campaignProgressCharacter, PREF_CAMPAIGN_PROGRESS_CHARACTER, value)) {
        Log::Info("SettingsManager.instance.CampaignProgressCharacter set to " + ToString(value));
    }
}

bool SettingsManager::CampaignCompleted()
{
    return ReadBool(campaignCompleted, PREF_CAMPAIGN_COMPLETED);
}
void SettingsManager::SetCampaignCompleted(bool value)
{
    WriteBool(campaignCompleted, PREF_CAMPAIGN_COMPLETED, value);
}

::DeckType SettingsManager::DeckType()
{
    return ReadEnum(deckType, PREF_DECKTYPE, "None");
}
void SettingsManager::SetDeckType(::DeckType value)
{
    WriteEnum(deckType, PREF_DECKTYPE, value);
}

bool SettingsManager::EnhancedCardsEnabled()
{
    return ReadBool(enhancedCardsEnabled, PREF_ENHANCED_CARDS);
}
void SettingsManager::SetEnhancedCardsEnabled(bool value)
{
    WriteBool(enhancedCardsEnabled, PREF_ENHANCED_CARDS, value);
}

bool SettingsManager::AbilitiesEnabled()
{
    return ReadBool(abilitiesEnabled, PREF_ABILITIES);
}
void SettingsManager::SetAbilitiesEnabled(bool value)
{
    WriteBool(abilitiesEnabled, PREF_ABILITIES, value);
}

::Language SettingsManager::Language()
{
    return ReadEnum(language, PREF_LANGUAGE, "English");
}
void SettingsManager::SetLanguage(::Language value)
{
    WriteEnum(language, PREF_LANGUAGE, value);
}

float SettingsManager::VolumeSFX()
{
    // The default is a step of the settings panel's ladder and lights five of its eight pips.
    return ReadFloat(volumeSFX, PREF_VOLUME_SFX, 0.65f);
}
void SettingsManager::SetVolumeSFX(float value)
{
    WriteFloat(volumeSFX, PREF_VOLUME_SFX, value);
}

float SettingsManager::VolumeMusic()
{
    return ReadFloat(volumeMusic, PREF_VOLUME_MUSIC, 0.5f);
}
void SettingsManager::SetVolumeMusic(float value)
{
    WriteFloat(volumeMusic, PREF_VOLUME_MUSIC, value);
}

::UIScale SettingsManager::UIScale()
{
    // The underscore belongs to the member's name; the default has to parse like the text that
    // SetUIScale stores.
    return ReadEnum(uiScale, PREF_UISCALE, "_2X");
}
void SettingsManager::SetUIScale(::UIScale value)
{
    WriteEnum(uiScale, PREF_UISCALE, value);
}

// Goes past the cached settings: a value saved here under one of the PREF_ keys would not change a
// copy already held in memory.
void SettingsManager::SavePreferencesBool(const std::string& Key, bool Value)
{
    PlayerPrefs::SetInt(Key, Value ? 1 : 0);
}

bool SettingsManager::LoadPreferencesBool(const std::string& Key)
{
    return PlayerPrefs::GetInt(Key, 0) == 1;
}
