#include "story/StoryModeManager.h"

#include "board/BattleResultPanel.h"
#include "engine/Log.h"
#include "flow/BoardManager.h"
#include "online/match/MultiplayerManager.h"
#include "shell/MainMenu.h"
#include "shell/SettingsManager.h"
#include "story/DialogueManager.h"

void StoryModeManager::NewGameButton()
{
    SettingsManager* settings = SettingsManager::instance;
    if (!settings || settings->IsPaused()) return;
    if (MultiplayerManager::instance) MultiplayerManager::instance->PlayingMultiplayer = false;
    if (MainMenu::instance) MainMenu::instance->SlideMenuOut();
    StoryMode_Begin();
}

void StoryModeManager::StoryMode_Begin()
{
    Log::Info("StoryMode_Begin");
    SettingsManager* settings = SettingsManager::instance;
    if (!settings) return;
    const Characters frontier = settings->CampaignProgressCharacter();
    if (frontier == Characters::None || frontier == Characters::Lieutenant_Luna) {
        settings->SetCampaignProgressCharacter(Characters::Lieutenant_Luna);
        settings->SetCampaignSelectedCharacter(Characters::Lieutenant_Luna);
    } else {
        settings->SetCampaignSelectedCharacter(frontier); // no map to choose on yet
    }
    if (DialogueManager::instance)
        DialogueManager::instance->StartDialogue(settings->CampaignSelectedCharacter(), nullptr, DialogueScene::StoryMode_Begin,
                                                 [this] { LoadBoard(); }, 0.0f, true);
}

void StoryModeManager::LoadBoard()
{
    BoardManager* board = BoardManager::instance;
    if (!board || !SettingsManager::instance) return;
    board->GameType = GameStartEnum::Story;
    if (SettingsManager::instance->CampaignSelectedCharacter() == Characters::Lieutenant_Luna) board->SetupTutorial();
    else board->SetupGame();
}

namespace {
void ShowResult(bool won)
{
    if (!BattleResultPanel::instance) return;
    const Characters opponent =
        SettingsManager::instance ? SettingsManager::instance->CampaignSelectedCharacter() : Characters::None;
    BattleResultPanel::instance->Show(won, opponent);
}
} // namespace

void StoryModeManager::StoryMode_Win()
{
    ShowResult(true);
}

void StoryModeManager::StoryMode_Lose()
{
    ShowResult(false);
}
