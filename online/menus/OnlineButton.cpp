/*
 * Starts a public or private match once the connection is ready and no penalty stands in the way,
 * then closes the menu. A refused click leaves the menu open and gives the reason.
 */
#include "online/menus/OnlineButton.h"

#include "engine/Log.h"
#include "online/match/MultiplayerManager.h"
#include "online/menus/MultiplayerMenu.h"
#include "shell/ErrorMenu.h"
#include "shell/SettingsManager.h"

void OnlineButton::ShowNotConnected()
{
    MultiplayerManager* online = MultiplayerManager::instance;
    // A missing controller counts as not ready, and without a client the state is logged as
    // "Disconnected".
    const bool ready = online && online->IsReady();
    const std::string state = online && online->Client ? std::string(online->Client->DetailedState()) : "Disconnected";
    Log::Warning("MulitplayerManager.IsReady = {0}, ConnectionState = {1}", ready, state);
    if (ErrorMenu::instance) ErrorMenu::instance->OpenMenu(NotConnectedMessage);
}

void OnlineButton::OnPointerClick()
{
    if (SettingsManager::Paused()) return;
    MultiplayerManager* online = MultiplayerManager::instance;
    if (!online || !online->IsReady()) {
        ShowNotConnected();
        return;
    }
    // Readiness is checked first, so an offline player is told about the connection and not about
    // the penalty.
    if (!online->CanStartNewMatch()) {
        if (ErrorMenu::instance) ErrorMenu::instance->OpenMenu(PenaltyMessage);
        return;
    }
    if (IsPublicGame) online->FindMatch();
    else online->CreateMatch();
    if (MultiplayerMenu::instance) MultiplayerMenu::instance->CloseMenu();
}
