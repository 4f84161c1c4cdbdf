/*
 * Picks the way out that fits the moment: quit, forfeit, leave the match or return to the title.
 * Update deals with Escape's special cases and then shares OnPointerClick, where the first
 * situation that fits wins.
 */
#include "menus/QuitGameButton.h"

#include "board/BattleResultPanel.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "flow/BoardManager.h"
#include "menus/MainMenu.h"
#include "menus/SettingsMenu.h"
#include "online/match/MultiplayerManager.h"
#include "online/menus/ForfeitMenu.h"

void QuitGameButton::Update()
{
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // the end-of-battle panel answers Escape with its own way back
    if (BattleResultPanel::instance && BattleResultPanel::instance->IsShown()) return;
    Input::UseKey(KeyCode::Escape);
    SettingsMenu* settings = SettingsMenu::instance;
    // With the settings open, the press only closes them and goes no further.
    if (settings && settings->IsOpen()) {
        settings->CloseMenu();
        return;
    }
    OnPointerClick();
}

void QuitGameButton::OnPointerClick()
{
    if (MainMenu::instance && MainMenu::instance->IsActive()) {
        Log::Info("!!! Application.Quit()");
        Application::Quit();
        return;
    }
    MultiplayerManager* online = MultiplayerManager::instance;
    if (online && online->IsPlayingMultiplayer()) {
        // A missing BoardManager counts as no round, so the match is left without asking.
        if (BoardManager::instance && BoardManager::instance->CurrentGamePhase() != GamePhases::EmptyBoard) {
            if (SettingsMenu::instance) SettingsMenu::instance->CloseMenu();
            if (ForfeitMenu::instance) ForfeitMenu::instance->OpenMenu();
        } else {
            online->QuitMatch();
        }
        return;
    }
    if (MainMenu::instance) MainMenu::instance->ReturnToMainMenu();
}
