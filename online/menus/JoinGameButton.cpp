/*
 * Opens the join panel when the controller exists and is ready, and otherwise hands over to the
 * online button's not-connected message; a click while paused does nothing.
 */
#include "online/menus/JoinGameButton.h"

#include "online/match/MultiplayerManager.h"
#include "online/menus/JoinGameMenu.h"
#include "online/menus/OnlineButton.h"
#include "shell/SettingsManager.h"

void JoinGameButton::OnPointerClick()
{
    if (SettingsManager::Paused()) return;
    if (MultiplayerManager::instance && MultiplayerManager::instance->IsReady()) {
        if (JoinGameMenu::instance) JoinGameMenu::instance->OpenMenu();
    } else {
        OnlineButton::ShowNotConnected();
    }
}
