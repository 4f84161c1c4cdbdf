/*
 * Starts story play from the title, choosing between the campaign map and the story's beginning by
 * the stored progress. Both ways first switch multiplayer off.
 */
#include "menus/NewGameButton.h"

#include "menus/MainMenu.h"
#include "online/match/MultiplayerManager.h"
#include "online/services/AnalyticsManager.h"
#include "shell/LoadingUI.h"
#include "shell/SettingsManager.h"
#include "story/PlayerMapUIManager.h"
#include "story/StoryModeManager.h"

void NewGameButton::OnClick()
{
    SettingsManager* settings = SettingsManager::instance;
    if (!settings || settings->IsPaused()) return;
    if (AnalyticsManager::instance) AnalyticsManager::instance->FirstInteraction(AnalyticsManager::InteractionType::Story);
    if (MultiplayerManager::instance) MultiplayerManager::instance->SetIsPlayingMultiplayer(false);
    const Characters frontier = settings->CampaignProgressCharacter();
    // None, as ResetDemo leaves it, and Lieutenant_Luna both begin the story; any other character
    // opens the map.
    if (frontier != Characters::None && frontier != Characters::Lieutenant_Luna) {
        // Handed to the loading screen as a callback, or run directly when there is no LoadingUI.
        const auto open = [] {
            if (MainMenu::instance) MainMenu::instance->SlideMenuOut();
            if (PlayerMapUIManager::instance) PlayerMapUIManager::instance->Enable(true);
        };
        if (LoadingUI::instance) LoadingUI::instance->ShowLoadScreen(open);
        else open();
        return;
    }
    if (MainMenu::instance) MainMenu::instance->SlideMenuOut();
    if (StoryModeManager::instance) StoryModeManager::instance->StoryMode_Begin();
}
