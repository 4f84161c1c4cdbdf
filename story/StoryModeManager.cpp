#include "story/StoryModeManager.h"

#include "board/BattleResultPanel.h"
#include "shell/SettingsManager.h"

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
