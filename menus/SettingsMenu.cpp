/*
 * Runs the settings panel on top of SettingsManager, which holds the values: each handler writes a
 * level or scale there and then updates what the player sees. Awake claims the instance and joins
 * the return-to-title sequence; Start then fills the panel from the stored values. OpenMenu and
 * CloseMenu are a pair, the second undoing the fade and the global pause of the first.
 */
#include "menus/SettingsMenu.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "online/services/AnalyticsManager.h"
#include "rules/EnumParser.h"
#include "shell/FadeManager.h"
#include "shell/MusicManager.h"
#include "shell/ReturnToTitle.h"
#include "shell/SettingsManager.h"
#include "shell/SoundFXManager.h"

#include <fmt/format.h>

namespace {
// the nine levels, from silent to full
constexpr std::array<float, 9> Ladder{0.0f, 0.1f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.9f, 1.0f};
} // namespace

void SettingsMenu::Awake()
{
    if (!ClaimInstance()) return;
    // Leaving for the title closes the panel this way, so its fade and pause end with it.
    ReturnToTitle::Subscribe(TitleStep::SettingsMenu, this, [this] { CloseMenu(); });
    loadingPrefs = false;
}

void SettingsMenu::Start()
{
    if (instance == this) LoadPlayerPrefs();
}

// ---- panel

void SettingsMenu::OpenMenu()
{
    SettingsManager* settings = SettingsManager::instance;
    ::MenuSlide* slide = MenuSlide.Get();
    // Without a panel nothing may be paused: CloseMenu returns early in that case and would never
    // lift the pause.
    if ((settings && settings->IsPaused()) || !slide) return;
    if (AnalyticsManager::instance) AnalyticsManager::instance->FirstInteraction(AnalyticsManager::InteractionType::Settings);
    slide->AnimateSlideIn();
    if (FadeManager::instance) FadeManager::instance->FadeIn();
    if (settings) settings->GlobalPause();
}

void SettingsMenu::CloseMenu()
{
    ::MenuSlide* slide = MenuSlide.Get();
    // The return to title calls this whether or not the panel is open; the check keeps a closed
    // panel from lifting a pause that another panel set.
    if (!slide || !slide->AnimationVisible()) return;
    slide->AnimateSlideOut();
    if (FadeManager::instance) FadeManager::instance->FadeOut();
    if (SettingsManager::instance) SettingsManager::instance->GlobalUnPause();
}

bool SettingsMenu::IsOpen() const
{
    // The leading :: names the type, since inside this class plain MenuSlide is the member.
    const ::MenuSlide* slide = MenuSlide.Get();
    return slide && slide->AnimationVisible();
}

// ---- volumes

float SettingsMenu::VolumeStepUp(float v)
{
    // Bounds are tested in rising order and the first that holds decides: 0.35 fails the tests up
    // to 0.2, passes the one at 0.35 and gives 0.5. Full volume stays at 1.
    if (v <= 0.0f) return 0.1f;
    if (v <= 0.1f) return 0.2f;
    if (v <= 0.2f) return 0.35f;
    if (v <= 0.35f) return 0.5f;
    if (v <= 0.5f) return 0.65f;
    if (v <= 0.65f) return 0.8f;
    if (v <= 0.8f) return 0.9f;
    return 1.0f;
}

// Walks the ladder from the top and takes the first level strictly below v, so 0.5 gives 0.35. The
// index is tested before it is lowered, which lets the loop visit entry 0 and still stop with an
// unsigned counter.
float SettingsMenu::VolumeStepDown(float v)
{
    // one ladder step down; a level between two steps (0.7 from the switch) goes to the one below it
    for (size_t i = Ladder.size(); i-- > 0;)
        if (Ladder[i] < v) return Ladder[i];
    // No level lies below 0, so silence stays silent.
    return 0.0f;
}

void SettingsMenu::ShowPips(const std::array<Ref<GameObject>, 8>& pips, float level)
{
    for (const Ref<GameObject>& pip : pips)
        if (GameObject* o = pip.Get()) o->SetActive(false);
    // Pip i stands for ladder level i + 1, because silence lights none. At 0.7 the levels 0.1,
    // 0.2, 0.35, 0.5 and 0.65 are reached, so five pips light.
    for (size_t i = 0; i < pips.size(); ++i)
        if (level >= Ladder[i + 1])
            if (GameObject* o = pips[i].Get()) o->SetActive(true);
}

// Every music change from the buttons and the switch comes through here, which keeps the store,
// the playing music and the pips at one level.
void SettingsMenu::ApplyMusicVolume(float v)
{
    if (SettingsManager::instance) SettingsManager::instance->SetVolumeMusic(v);
    if (::MusicManager* music = MainMenuMusic.Get()) music->SetVolume(v);
    ShowPips(MusicVolume_Indicator, v);
}

void SettingsMenu::OnMusicVolumeUp()
{
    if (SettingsManager* s = SettingsManager::instance) ApplyMusicVolume(VolumeStepUp(s->VolumeMusic()));
}

void SettingsMenu::OnMusicVolumeDown()
{
    if (SettingsManager* s = SettingsManager::instance) ApplyMusicVolume(VolumeStepDown(s->VolumeMusic()));
}

void SettingsMenu::OnSFXVolumeUp()
{
    SettingsManager* s = SettingsManager::instance;
    if (!s) return;
    s->SetVolumeSFX(VolumeStepUp(s->VolumeSFX()));
    ShowPips(SFXVolume_Indicator, s->VolumeSFX());
    // No click sounds while LoadPlayerPrefs is filling the panel, as nobody pressed anything then.
    if (!loadingPrefs && SoundFXManager::instance) SoundFXManager::instance->Play_Click3(0.0f);
}

void SettingsMenu::OnSFXVolumeDown()
{
    SettingsManager* s = SettingsManager::instance;
    if (!s) return;
    s->SetVolumeSFX(VolumeStepDown(s->VolumeSFX()));
    ShowPips(SFXVolume_Indicator, s->VolumeSFX());
    if (!loadingPrefs && SoundFXManager::instance) SoundFXManager::instance->Play_Click3(0.0f);
}

// The level from before switching off is not remembered: on means 0.7 whatever it was.
void SettingsMenu::EnableMusic(bool enable)
{
    ApplyMusicVolume(enable ? 0.7f : 0.0f);
}

void SettingsMenu::EnableSoundFX(bool enable)
{
    SettingsManager* s = SettingsManager::instance;
    if (!s) return;
    // No click is played here, because SpriteToggleButton plays its own after the toggle.
    s->SetVolumeSFX(enable ? 0.7f : 0.0f);
    ShowPips(SFXVolume_Indicator, s->VolumeSFX());
}

// ---- interface scale

void SettingsMenu::StoreActiveScaleToggle()
{
    UIToggleGroup* group = UIScale.Get();
    if (!group || !SettingsManager::instance) return;
    const std::vector<UIToggle*> on = group->ActiveToggles();
    // With no toggle on there is nothing to read, and the stored scale stays.
    if (on.empty()) return;
    // The toggle object's name is the value itself, so renaming one in the scene breaks this
    // lookup and the one in LoadPlayerPrefs.
    const ::UIScale scale = EnumParser::StringToUIScale(on.front()->gameObject()->name);
    SettingsManager::instance->SetUIScale(scale);
    UpdateUIScale(scale);
}

void SettingsMenu::ToggleUIScale()
{
    StoreActiveScaleToggle();
}

void SettingsMenu::SavePlayerPrefs()
{
    StoreActiveScaleToggle();
    LogPlayerPrefs();
}

void SettingsMenu::UpdateUIScale(::UIScale scale)
{
    // The 2X sizes are the fallback for any scale other than _3X and _1X.
    float menu = Menu_2X_ScaleValue, button = Button_2X_ScaleValue;
    if (scale == ::UIScale::_3X) {
        menu = Menu_3X_ScaleValue;
        button = Button_3X_ScaleValue;
    } else if (scale == ::UIScale::_1X) {
        menu = Menu_1X_ScaleValue;
        button = Button_1X_ScaleValue;
    }
    // Scales are assigned rather than multiplied, so applying the same size again changes nothing.
    if (::MenuSlide* slide = MenuSlide.Get()) slide->transform()->localScale = glm::vec3(menu);
    for (const Ref<GameObject>& panel : ScaledPanels)
        if (GameObject* o = panel.Get()) o->transform()->localScale = glm::vec3(menu);
    for (const Ref<GameObject>& pivot : {ParentPivotTopLeft, ParentPivotTopRight})
        if (GameObject* o = pivot.Get()) o->transform()->localScale = glm::vec3(button);
}

void SettingsMenu::LogPlayerPrefs()
{
    SettingsManager* s = SettingsManager::instance;
    if (!s) return;
    Log::Info(fmt::format("LoadPlayerPrefs: \n   CampaignProgressCharacter = {0}\n   Difficulty = {1}\n   VolumeMusic = {2}"
                          "\n   VolumeSFX = {3}\n   UIScale = {4}",
                          ToString(s->CampaignProgressCharacter()), ToString(s->Difficulty()), s->VolumeMusic(), s->VolumeSFX(),
                          ToString(s->UIScale())));
}

void SettingsMenu::LoadPlayerPrefs()
{
    SettingsManager* s = SettingsManager::instance;
    if (!s) return;
    loadingPrefs = true;
    LogPlayerPrefs();
    // Read once before any toggle is switched, so the toggle search and UpdateUIScale work from
    // the same value.
    const ::UIScale stored = s->UIScale();
    if (UIToggleGroup* group = UIScale.Get())
        for (const Ref<UIToggle>& t : group->Toggles())
            if (UIToggle* toggle = t.Get(); toggle && toggle->gameObject()->name == ToString(stored)) {
                toggle->SetIsOn(true);
                break;
            }
    ShowPips(MusicVolume_Indicator, s->VolumeMusic());
    ShowPips(SFXVolume_Indicator, s->VolumeSFX());
    UpdateUIScale(stored);
    loadingPrefs = false;
}

// ---- demo reset

void SettingsMenu::ResetDemo()
{
    Log::Info("Reset Demo");
    if (SettingsManager::instance) {
        // With None stored, NewGameButton begins the story again instead of opening the map.
        SettingsManager::instance->SetCampaignProgressCharacter(Characters::None);
        // a fresh campaign: a completion left behind would show Catrat beaten as soon as he is reached
        SettingsManager::instance->SetCampaignCompleted(false);
    }
    // Comes last, so the reloaded scene finds the progress already reset.
    SceneManager::LoadScene(0);
}
