/*
 * Swaps the title for the multiplayer menu on a click, unless the game is paused. A missing
 * manager skips only its own step; the others still run.
 */
#include "menus/MultiplayerMenuOpenButton.h"

#include "figures/CharacterManager.h"
#include "menus/MainMenu.h"
#include "online/menus/MultiplayerMenu.h"
#include "online/services/AnalyticsManager.h"
#include "shell/SettingsManager.h"

void MultiplayerMenuOpenButton::OnPointerClick()
{
    if (SettingsManager::Paused()) return;
    if (AnalyticsManager::instance) AnalyticsManager::instance->FirstInteraction(AnalyticsManager::InteractionType::Multiplayer);
    if (MainMenu::instance) MainMenu::instance->SlideMenuOut();
    if (CharacterManager::instance) CharacterManager::instance->ShowLunaMain(false);
    if (MultiplayerMenu::instance) MultiplayerMenu::instance->OpenMenu();
}
