/*
 * Leads the campaign from talk to battle to map, each step handing the next one to the dialogue as
 * its callback. StoryMode_Continue branches on the selected opponent: Luna goes from her talk to
 * the board, the others pass through two character sheet talks first, and no selection opens the
 * map. A battle reports back through StoryMode_Win or StoryMode_Lose, and AfterBattle uses
 * campaignBattle, set in LoadBoard, to decide whether the road leads back to the map.
 */
#include "story/StoryModeManager.h"

#include "board/BattleResultPanel.h"
#include "engine/Log.h"
#include "flow/BoardManager.h"
#include "online/services/AnalyticsManager.h"
#include "rules/CampaignOrder.h"
#include "shell/LoadingUI.h"
#include "shell/MenuSlide.h"
#include "shell/MusicManager.h"
#include "shell/SettingsManager.h"
#include "story/CharacterSheet.h"
#include "story/DialogueManager.h"
#include "story/PlayerMapUIManager.h"

namespace {

constexpr float AfterBattleTalkDelay = 1.6f; // seconds: the board clears before Luna speaks

// Without settings this gives None, which StoryMode_Continue answers by opening the map.
Characters Selected()
{
    return SettingsManager::instance ? SettingsManager::instance->CampaignSelectedCharacter() : Characters::None;
}

// The character decides whose lines are read; the figure that talks is the one passed as luna,
// whoever the opponent is.
void Talk(Characters character, SpineCharacter* luna, DialogueScene scene, std::function<void()> then, float delay, bool curtain)
{
    if (DialogueManager::instance)
        DialogueManager::instance->StartDialogue(character, luna, scene, std::move(then), delay, curtain);
}

} // namespace

void StoryModeManager::Awake()
{
    if (!ClaimInstance()) return;
    // Only logged, because conversations also run without a figure.
    if (!_SpineLuna) Log::Error("Assign _SpineLuna to StoryModeManager.");
}

void StoryModeManager::StoryMode_Begin()
{
    Log::Info("StoryMode_Begin");
    SettingsManager* settings = SettingsManager::instance;
    if (!settings) return;
    const Characters frontier = settings->CampaignProgressCharacter();
    // A new campaign and an unfinished tutorial both start at Luna. With a later frontier the
    // stored selection stays, so the campaign resumes with the opponent picked last.
    if (frontier == Characters::None || frontier == Characters::Lieutenant_Luna) {
        settings->SetCampaignProgressCharacter(Characters::Lieutenant_Luna);
        settings->SetCampaignSelectedCharacter(Characters::Lieutenant_Luna);
    }
    StoryMode_Continue();
}

void StoryModeManager::StoryMode_Continue()
{
    Log::Info("StoryMode_Continue");
    if (AnalyticsManager::instance) AnalyticsManager::instance->LevelStart(StoryModeLevelId());
    switch (const Characters c = Selected()) {
    case Characters::Lieutenant_Luna:
        Talk(
            c, _SpineLuna.Get(), DialogueScene::StoryMode_Begin, [this] { LoadBoard(); }, 0.0f, true);
        break;
    case Characters::None:
        LoadMap();
        break;
    default:
        CharacterSheet_In();
        break;
    }
}

void StoryModeManager::CharacterSheet_In()
{
    Log::Info("CharacterSheet_In");
    const Characters c = Selected();
    if (CharacterSheet::instance) CharacterSheet::instance->DisplayCharacter(c);
    // No curtain here, as the sheet stays in view between the two talks; the second talk asks for
    // one to cover the change to the board.
    Talk(
        c, _SpineLuna.Get(), DialogueScene::CharacterSheet_In, [this] { CharacterSheet_Out(); }, 0.0f, false);
}

void StoryModeManager::CharacterSheet_Out()
{
    Log::Info("CharacterSheet_Out");
    if (CharacterSheet::instance) CharacterSheet::instance->HideCharacterSheet();
    Talk(
        Selected(), _SpineLuna.Get(), DialogueScene::CharacterSheet_Out, [this] { LoadBoard(); }, 0.0f, true);
}

void StoryModeManager::LoadBoard()
{
    BoardManager* board = BoardManager::instance;
    if (!board) return;
    board->GameType = GameStartEnum::Story;
    // Set before the setup calls, so the flag already holds when the battle begins.
    campaignBattle = true;
    if (PlayerMapUIManager::instance) PlayerMapUIManager::instance->Enable(false);
    if (CharacterSheet* sheet = CharacterSheet::instance)
        if (MenuSlide* panel = sheet->Panel.Get()) panel->AnimateSlideOut();
    if (Selected() == Characters::Lieutenant_Luna) board->SetupTutorial();
    else board->SetupGame();
}

void StoryModeManager::StoryMode_Win()
{
    Log::Info("StoryMode_Win");
    if (AnalyticsManager::instance) AnalyticsManager::instance->LevelComplete(StoryModeLevelId());
    AfterBattle(true);
}

void StoryModeManager::StoryMode_Lose()
{
    Log::Info("StoryMode_Lose");
    if (AnalyticsManager::instance) AnalyticsManager::instance->LevelFail(StoryModeLevelId());
    AfterBattle(false);
}

void StoryModeManager::AfterBattle(bool won)
{
    if (!campaignBattle) {
        // a battle started outside the campaign has no road back to the map: say who won
        if (BattleResultPanel::instance) BattleResultPanel::instance->Show(won, Selected());
        return;
    }
    // Cleared for the next battle: if that one starts outside the campaign, it must end at the
    // result panel and not on the map.
    campaignBattle = false;
    if (MusicManager::instance) MusicManager::instance->ChangeSong(Characters::None);
    // Asks for no curtain because LoadMap raises its own.
    Talk(
        Selected(), _SpineLuna.Get(), won ? DialogueScene::StoryMode_Win : DialogueScene::StoryMode_Lose, [this] { LoadMap(); },
        AfterBattleTalkDelay, false);
}

void StoryModeManager::LoadMap()
{
    // Captures nothing and looks the map up when it runs, so the curtain can call it later without
    // relying on this object.
    const auto open = [] {
        if (PlayerMapUIManager::instance) PlayerMapUIManager::instance->Enable(true);
    };
    if (LoadingUI::instance) LoadingUI::instance->ShowLoadScreen(open);
    else open();
}

int32_t StoryModeManager::StoryModeLevelId()
{
    if (!SettingsManager::instance) return -1;
    return CampaignOrder::LevelId(SettingsManager::instance->CampaignProgressCharacter());
}
