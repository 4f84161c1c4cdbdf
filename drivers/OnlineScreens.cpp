/*
 * Poses the online screens by driving the game's own managers directly. Both entry points return
 * false before changing anything when a manager they depend on is absent, and skip the optional
 * ones. The board is a story battle underneath; a component added to the scene last then
 * re-applies the online look every frame.
 */
#include "drivers/OnlineScreens.h"

#include "board/CoinFlipAnimation.h"
#include "board/MultiplayerExt.h"
#include "board/UIManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "figures/BackgroundManager.h"
#include "figures/CharacterManager.h"
#include "flow/BoardManager.h"
#include "menus/MainMenu.h"
#include "online/menus/ConnectingToMatchManager.h"
#include "shell/SettingsManager.h"

namespace {
// keeps both sides' timers and the coin on show, as an online match's setup has them
class OnlineDressing : public Component {
public:
    // Runs after every Update of the frame, so a timer or coin that an Update hid is switched on
    // again in the same frame.
    void LateUpdate() override
    {
        UIManager* ui = UIManager::instance;
        if (!ui) return;
        // The same seconds are passed each frame, so the timers are held at 23 and 30 instead of
        // counting down.
        const std::pair<MultiplayerExt*, int> timers[] = {{ui->PlayerMultiplayer(), 23}, {ui->EnemyMultiplayer(), 30}};
        for (const auto& [timer, seconds] : timers) {
            if (!timer) continue;
            timer->gameObject()->SetActive(true);
            timer->UpdateTimer(seconds);
        }
        if (CoinFlipAnimation* coin = ui->Coin()) coin->gameObject()->SetActive(true);
    }
};
} // namespace

bool OnlineScreens::ShowConnecting(const std::string& roomCode)
{
    if (!ConnectingToMatchManager::instance) return false;
    if (MainMenu::instance) MainMenu::instance->SlideMenuOut();
    ConnectingToMatchManager::instance->Show(roomCode);
    return true;
}

bool OnlineScreens::StartOnlineBoard(Scene& scene)
{
    BoardManager* phases = BoardManager::instance;
    if (!phases || !SettingsManager::instance) return false;
    if (MainMenu::instance) MainMenu::instance->SlideMenuOut();
    const Characters opponent = Characters::Sergeant_Snowball;
    // Opponent, game type, background and figures are all set before StartCampaign, so the battle
    // starts with them in place.
    SettingsManager::instance->SetCampaignSelectedCharacter(opponent);
    phases->GameType = GameStartEnum::Story;
    if (BackgroundManager::instance) BackgroundManager::instance->ChangeBackground(opponent);
    if (CharacterManager* cats = CharacterManager::instance) {
        cats->ShowLunaMain(false);
        cats->ChangeEnemyCharacter(opponent);
        cats->ChangePlayerCharacter(SettingsManager::instance->MultiplayerAvatar());
    }
    phases->StartCampaign();
    scene.CreateObject("OnlineDressing")->AddComponent<OnlineDressing>();
    return true;
}
