/*
 * Passes a press on to the enclosing battle result panel, unless the game is paused or the panel
 * hidden.
 */
#include "board/BattleResultButton.h"

#include "board/BattleResultPanel.h"
#include "engine/GameObject.h"
#include "shell/SettingsManager.h"

void BattleResultButton::OnPointerClick()
{
    if (SettingsManager::Paused()) return;
    if (auto* panel = gameObject()->GetComponentInParent<BattleResultPanel>(); panel && panel->IsShown()) panel->TakeWayBack();
}
