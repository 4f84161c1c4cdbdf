#pragma once
// The settings panel: music and sound-effect volumes on a nine-level ladder with eight pips
// each, on/off switches, and the interface scale. Every change is stored and applied at once;
// while the panel is open the game is paused.
//
// Sections: scene wiring · panel · volumes · interface scale · demo reset
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "engine/Transform.h"
#include "engine/UIButton.h"
#include "engine/UIToggle.h"
#include "rules/UIScale.h"
#include "shell/MenuSlide.h"

#include <array>
#include <vector>

class MusicManager;

class SettingsMenu : public SingleInstance<SettingsMenu> {
public:
    // scene wiring
    Ref<::MenuSlide> MenuSlide; // on the panel, which the interface scale resizes
    Ref<GameObject> ParentPivotTopLeft, ParentPivotTopRight; // the corner button groups
    float Button_1X_ScaleValue = 0.14f, Button_2X_ScaleValue = 0.15f, Button_3X_ScaleValue = 0.16f;
    Ref<UIButton> MusicVolumeUp, MusicVolumeDown, SFXVolumeUp, SFXVolumeDown;
    std::array<Ref<GameObject>, 8> MusicVolume_Indicator, SFXVolume_Indicator; // pips 0..7
    Ref<UIToggleGroup> UIScale; // toggles named "_3X", "_2X", "_1X"
    float Menu_1X_ScaleValue = 0.5f, Menu_2X_ScaleValue = 0.6f, Menu_3X_ScaleValue = 0.7f;
    std::vector<Ref<GameObject>> ScaledPanels; // the other menu panels the interface scale resizes
    Ref<::MusicManager> MainMenuMusic;

    void Awake() override;
    void Start() override; // fills the panel from the store

    // panel
    void OpenMenu();
    void CloseMenu();
    [[nodiscard]] bool IsOpen() const;

    // volumes
    void OnMusicVolumeUp();
    void OnMusicVolumeDown();
    void OnSFXVolumeUp();
    void OnSFXVolumeDown();
    void EnableMusic(bool enable);
    void EnableSoundFX(bool enable);
    [[nodiscard]] static float VolumeStepUp(float level);
    [[nodiscard]] static float VolumeStepDown(float level);
    [[nodiscard]] bool LoadingPrefs() const { return loadingPrefs; }

    // interface scale
    void ToggleUIScale();
    void UpdateUIScale(::UIScale scale);
    void SavePlayerPrefs();

    // demo reset: the campaign from the start, the game from its title
    void ResetDemo();

private:
    void LoadPlayerPrefs();
    void LogPlayerPrefs();
    void StoreActiveScaleToggle();
    void ApplyMusicVolume(float v);
    static void ShowPips(const std::array<Ref<GameObject>, 8>& pips, float level);

    bool loadingPrefs = false; // set while the panel is filled from the store: no click then
};
