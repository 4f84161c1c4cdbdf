/*
 * Asks SettingsMenu to open, which may refuse, and plays the click either way.
 */
#include "menus/SettingsButton.h"

#include "menus/SettingsMenu.h"
#include "shell/SoundFXManager.h"

void SettingsButton::OnPointerClick()
{
    if (SettingsMenu::instance) SettingsMenu::instance->OpenMenu();
    if (SoundFXManager::instance) SoundFXManager::instance->Play_Click3(0.0f);
}
