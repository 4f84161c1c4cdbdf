/*
 * A click moves the menu's stage by +1, or does nothing without a menu.
 */
#include "online/menus/StageSelect_Right.h"

#include "online/menus/MultiplayerMenu.h"
#include "shell/SettingsManager.h"

void StageSelect_Right::OnClick()
{
    if (SettingsManager::Paused()) return;
    if (MultiplayerMenu::instance) MultiplayerMenu::instance->StageRightButton();
}
