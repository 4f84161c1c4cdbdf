/*
 * Forfeits the running match through the controller, then closes the prompt, which lifts its
 * pause.
 */
#include "online/menus/ForfeitMenu.h"

#include "engine/Log.h"
#include "online/match/MultiplayerManager.h"

void ForfeitMenu::ConfirmForfeitButton()
{
    Log::Info("Forfeit confirmed");
    if (MultiplayerManager::instance) MultiplayerManager::instance->ForfeitMatch();
    CloseMenu();
}
