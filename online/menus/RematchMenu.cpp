/*
 * Opens the prompt when MultiplayerManager announces a rematch request. Either answer closes the
 * panel first, then reaches the manager if one exists; accepting replies before it restarts the
 * match.
 */
#include "online/menus/RematchMenu.h"

#include "engine/Log.h"
#include "online/match/MultiplayerManager.h"

void RematchMenu::Awake()
{
    if (ClaimInstance()) MultiplayerManager::RematchAsked.Subscribe(this, [this] { OpenMenu(); });
}

void RematchMenu::AcceptRematchButton()
{
    Log::Info("Rematch accepted");
    CloseMenu();
    if (MultiplayerManager* online = MultiplayerManager::instance) {
        online->RespondToRematchRequest(true);
        online->RestartMatch();
    }
}

void RematchMenu::DeclineRematchButton()
{
    Log::Info("Rematch declined");
    CloseMenu();
    if (MultiplayerManager::instance) MultiplayerManager::instance->RespondToRematchRequest(false);
}
