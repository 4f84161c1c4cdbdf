/*
 * Keeps a two-state switch in step with a volume: Start takes the state from the stored level, and
 * Toggle flips it, redraws and passes it to SettingsMenu.
 */
#include "menus/SpriteToggleManager.h"

#include "menus/SettingsMenu.h"
#include "shell/SettingsManager.h"
#include "shell/SoundFXManager.h"

void SpriteToggleManager::Start()
{
    if (SettingsManager* s = SettingsManager::instance) {
        // Any level above 0 counts as on, even 0.1; other sources keep the value set in the scene.
        if (Source == SettingsEnum::Music) ToggleValue = s->VolumeMusic() > 0.0f;
        else if (Source == SettingsEnum::SoundFX) ToggleValue = s->VolumeSFX() > 0.0f;
    }
    Redraw();
}

void SpriteToggleManager::Redraw()
{
    if (GameObject* on = ToggleOn.Get()) on->SetActive(ToggleValue);
    if (GameObject* off = ToggleOff.Get()) off->SetActive(!ToggleValue);
}

void SpriteToggleManager::Toggle()
{
    ToggleValue = !ToggleValue;
    Redraw();
    SettingsMenu* menu = SettingsMenu::instance;
    if (!menu) return;
    if (Source == SettingsEnum::SoundFX) menu->EnableSoundFX(ToggleValue);
    else if (Source == SettingsEnum::Music) menu->EnableMusic(ToggleValue);
}

void SpriteToggleButton::OnPointerClick()
{
    if (SpriteToggleManager* manager = spriteToggleManager.Get()) manager->Toggle();
    // Played after the toggle, so the effects' new volume is already stored.
    if (SoundFXManager::instance) SoundFXManager::instance->Play_Click3(0.0f);
}
