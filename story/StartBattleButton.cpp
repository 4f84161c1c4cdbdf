/*
 * Passes an unpaused click on to the map's manager, and drops it when no map exists.
 */
#include "story/StartBattleButton.h"

#include "shell/SettingsManager.h"
#include "story/PlayerMapUIManager.h"

void StartBattleButton::OnClick()
{
    if (SettingsManager::Paused()) return;
    if (PlayerMapUIManager::instance) PlayerMapUIManager::instance->StartBattleButtonClicked();
}
