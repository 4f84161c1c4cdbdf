#include "online/menus/JoinGameButton.h"

#include "online/match/MultiplayerManager.h"
#include "online/menus/JoinGameMenu.h"
#include "online/menus/OnlineButton.h"
#include "shell/ErrorMenu.h"
#include "shell/SettingsManager.h"

void JoinGameButton::OnPointerClick()
{
    if (SettingsManager::Paused()) return;
    MultiplayerManager* online = MultiplayerManager::instance;
    if (!online || !online->IsReady()) {
        OnlineButton::ShowNotConnected();
        return;
    }
    // a friend's room by its code is a new match as much as a public or private one
    if (!online->CanStartNewMatch()) {
        if (ErrorMenu::instance) ErrorMenu::instance->OpenMenu(OnlineButton::PenaltyMessage);
        return;
    }
    if (JoinGameMenu::instance) JoinGameMenu::instance->OpenMenu();
}
