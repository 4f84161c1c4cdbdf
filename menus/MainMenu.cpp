#include "menus/MainMenu.h"

#include "board/BattleResultPanel.h"
#include "board/UIManager.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessageQueue.h"
#include "menus/SettingsMenu.h"
#include "online/menus/JoinGameMenu.h"
#include "online/menus/MultiplayerMenu.h"
#include "shell/CameraManager.h"
#include "shell/MusicManager.h"
#include "story/BackgroundManager.h"
#include "story/CharacterManager.h"
#include "story/CharacterSheet.h"
#include "story/DialogueManager.h"
#include "story/PlayerMapUIManager.h"
#include "story/TutorialHelper.h"

namespace {
void Show(const Ref<GameObject>& o, bool show)
{
    if (GameObject* g = o.Get()) g->SetActive(show);
}
} // namespace

void MainMenu::Awake()
{
    if (!ClaimInstance()) return;
    Show(StoryButton, true);
    Show(MultiplayerButton, true);
}

bool MainMenu::IsActive() const
{
    const GameObject* logo = Logo.Get();
    return logo && logo->activeInHierarchy();
}

void MainMenu::SlideMenuOut()
{
    if (SpriteImageAnimation* shine = LogoTopShine.Get()) shine->Show(false);
    Show(Logo, false);
    Show(StoryButton, false);
    Show(MultiplayerButton, false);
}

void MainMenu::SlideMenuIn()
{
    Show(Logo, true);
    if (SpriteImageAnimation* shine = LogoTopShine.Get()) shine->Show(true);
    Show(StoryButton, true);
    Show(MultiplayerButton, true);
}

void MainMenu::ReturnToMainMenu()
{
    if (CharacterManager* figures = CharacterManager::instance) figures->HidePlayer();
    if (BackgroundManager::instance) BackgroundManager::instance->ChangeBackground(Characters::None);
    if (CharacterManager* figures = CharacterManager::instance) figures->ChangeEnemyCharacter(Characters::None);
    if (MusicManager::instance) MusicManager::instance->ChangeSong(Characters::None);
    if (BoardManager* board = BoardManager::instance) {
        board->HideBoard();
        board->DisableAllowPlay();
        board->DestroyAllCardsInPlay();
        board->ResetGamePhases();
        // a tutorial left midway must not leave its flag and its single slot to the next battle
        board->IsTutorial = false;
        if (UIManager* ui = UIManager::instance)
            for (Transform* slot : {ui->PlayerCardSlot1(), ui->PlayerCardSlot2(), ui->PlayerCardSlot3()})
                if (slot) slot->gameObject()->SetActive(true);
    }
    // what the battle had queued (a deal, the computer's move) must not run on the title
    if (GlobalMessageQueue::instance) GlobalMessageQueue::instance->Clear();
    if (BattleResultPanel::instance) BattleResultPanel::instance->Hide();
    if (DialogueManager::instance) DialogueManager::instance->Reset();
    if (CharacterSheet::instance) CharacterSheet::instance->HideCharacterSheet();
    if (TutorialHelper::instance) TutorialHelper::instance->HideAllHelperIndicators();
    if (PlayerMapUIManager::instance) PlayerMapUIManager::instance->Enable(false);
    if (SettingsMenu::instance) SettingsMenu::instance->CloseMenu();
    if (MultiplayerMenu::instance) MultiplayerMenu::instance->CloseMenu();
    // the join panel pauses the game: left open behind the title, it would keep it paused
    if (JoinGameMenu::instance) JoinGameMenu::instance->CloseMenu();
    if (CameraManager::instance) CameraManager::instance->FocusMainMenu();
    SlideMenuIn();
}
