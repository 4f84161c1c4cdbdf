#include "online/menus/JoinGameMenu.h"

#include "engine/Log.h"
#include "online/match/MultiplayerManager.h"
#include "online/menus/MultiplayerMenu.h"
#include "online/menus/OnlineButton.h"
#include "shell/ErrorMenu.h"
#include "shell/ReturnToTitle.h"

void JoinGameMenu::Awake()
{
    if (!ClaimInstance()) return;
    // the panel pauses the game: left open behind the title, it would keep it paused
    ReturnToTitle::Subscribe(TitleStep::JoinMenu, this, [this] { CloseMenu(); });
}

std::string JoinGameMenu::RoomName() const
{
    const UIInputField* field = roomNameInputField.Get();
    return field ? field->text : std::string();
}

void JoinGameMenu::OpenMenu()
{
    // Open does nothing without a slide, so stopping here keeps the keyboard off a field whose
    // panel never appears.
    if (!MenuSlide) return;
    Open(true);
    if (UIInputField* field = roomNameInputField.Get()) field->ActivateInputField();
}

void JoinGameMenu::CloseMenu()
{
    if (UIInputField* field = roomNameInputField.Get()) field->DeactivateInputField();
    Close(true);
}

void JoinGameMenu::TryJoinGameButton()
{
    const std::string name = RoomName();
    if (name.empty()) return;
    MultiplayerManager* online = MultiplayerManager::instance;
    // the penalty may have begun while the panel was open (the user data is read again now and then)
    if (online && !online->CanStartNewMatch()) {
        CloseMenu();
        if (ErrorMenu::instance) ErrorMenu::instance->OpenMenu(OnlineButton::PenaltyMessage);
        return;
    }
    Log::Info("Trying to join private room");
    CloseMenu();
    if (online) online->JoinMatch(name);
    if (MultiplayerMenu::instance) MultiplayerMenu::instance->CloseMenu();
}

void JoinGameMenu::CloseJoinGameMenuButton()
{
    Log::Info("Cancelling join game");
    CloseMenu();
}
