#include "story/StoryModeManager.h"

#include "board/BattleResultPanel.h"
#include "engine/Log.h"
#include "flow/BoardManager.h"
#include "online/match/MultiplayerManager.h"
#include "online/services/AnalyticsManager.h"
#include "shell/MainMenu.h"
#include "shell/SettingsManager.h"
#include "story/DialogueManager.h"

void StoryModeManager::NewGameButton()
{
    SettingsManager* settings = SettingsManager::instance;
    if (!settings || settings->IsPaused()) return;
    if (AnalyticsManager::instance) AnalyticsManager::instance->FirstInteraction(AnalyticsManager::InteractionType::Story);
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
        DialogueManager::instance->StartDialogue(
            settings->CampaignSelectedCharacter(), nullptr, DialogueScene::StoryMode_Begin, [this] { LoadBoard(); }, 0.0f, true);
}

void StoryModeManager::LoadBoard()
{
    BoardManager* board = BoardManager::instance;
    if (!board || !SettingsManager::instance) return;
    if (AnalyticsManager::instance) AnalyticsManager::instance->LevelStart(StoryModeLevelId());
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
    if (AnalyticsManager::instance) AnalyticsManager::instance->LevelComplete(StoryModeLevelId());
    ShowResult(true);
}

void StoryModeManager::StoryMode_Lose()
{
    if (AnalyticsManager::instance) AnalyticsManager::instance->LevelFail(StoryModeLevelId());
    ShowResult(false);
}

int32_t StoryModeManager::StoryModeLevelId()
{
    if (!SettingsManager::instance) return -1;
    switch (SettingsManager::instance->CampaignProgressCharacter()) {
    case Characters::Lieutenant_Luna:
        return 0;
    case Characters::Major_Mittens:
        return 1;
    case Characters::Private_Princess:
        return 2;
    case Characters::Special_Ops_Oscar:
        return 3;
    case Characters::Captain_Cuddles:
        return 4;
    case Characters::Sergeant_Snowball:
        return 5;
    case Characters::Commander_Catrat:
        return 7; // the campaign's numbering skips 6
    default:
        return -1;
    }
}
