#include "drivers/HeadlessCampaignBattle.h"

#include <algorithm>
#include <memory>

#include "drivers/Autoplayer.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "figures/BackgroundManager.h"
#include "figures/CharacterManager.h"
#include "flow/BoardManager.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "shell/SettingsManager.h"

namespace {

// Counts the turns and notes the result at the moment the phase machine ends the match, before
// the tear-down clears the board.
class BattleWatcher : public Component {
public:
    bool Over = false;
    bool PlayerWon = false;
    int32_t Turns = 0;
    int32_t Attacks = 0;
    int32_t PlayerCards = 0;
    int32_t EnemyCards = 0;

    void Watch(BoardManager& phases)
    {
        phases.OnGamePhaseEnter_EmptyBoard.Subscribe(this, &BattleWatcher::OnEmptyBoard);
        phases.OnGamePhaseEnter_Player_AttackOpponent.Subscribe(this, &BattleWatcher::OnTurn);
        phases.OnGamePhaseEnter_Enemy_AttackOpponent.Subscribe(this, &BattleWatcher::OnTurn);
    }
    void OnTurn() { ++Turns; }
    void OnEmptyBoard()
    {
        const GameBoard* board = GameBoard::instance;
        if (Over || !board || !board->Player || !board->Enemy) return;
        Over = true;
        PlayerCards = board->Player->TotalCardCount();
        EnemyCards = board->Enemy->TotalCardCount();
        // the enemy is tested first, as the machine does; the tutorial's last lesson is a win too
        const bool tutorialDone = BoardManager::instance && BoardManager::instance->IsTutorial && PlayerCards > 0;
        PlayerWon = EnemyCards == 0 || tutorialDone;
        Attacks = board->Player->RoundsPlayed + board->Enemy->RoundsPlayed;
    }
};

} // namespace

BattleOutcome HeadlessCampaignBattle::Play(Characters opponent, double maxVirtualSeconds)
{
    BattleOutcome outcome;
    outcome.Opponent = opponent;

    Scene* const previous = Scene::Active();
    struct Restore {
        Scene* scene;
        ~Restore()
        {
            if (scene) scene->MakeActive();
        }
    } restore{previous}; // declared before the battle's scene, so it runs after that is gone
    auto scene = std::make_unique<Scene>("Game");
    scene->MakeActive();
    HeadlessRunner runner(*scene, 1.0 / std::clamp(FrameRate, MinFrameRate, MaxFrameRate));
    {
        Scene::BuildScope scope(*scene);
        GameScene::Build(*scene);
        MatchScene::Build(*scene);
        scene->CreateObject("Autoplayer")->AddComponent<Autoplayer>();
    }
    auto* watcher = scene->CreateObject("BattleWatcher")->AddComponent<BattleWatcher>();
    runner.Frame(); // every Start has run: the machine rests at EmptyBoard

    BoardManager* phases = BoardManager::instance;
    if (!phases || !SettingsManager::instance) return outcome;
    watcher->Watch(*phases);
    SettingsManager::instance->SetCampaignSelectedCharacter(opponent);
    phases->GameType = GameStartEnum::Story;
    // the stage the story sets before a battle: the opponent's backdrop, Alfie facing the opponent
    if (BackgroundManager::instance) BackgroundManager::instance->ChangeBackground(opponent);
    if (CharacterManager* cats = CharacterManager::instance) {
        cats->ChangeEnemyCharacter(opponent);
        cats->ChangePlayerCharacter(Characters::Secret_Agent_Alfie);
    }
    const double start = runner.Now();
    if (opponent == Characters::Lieutenant_Luna) phases->StartTutorial();
    else phases->StartCampaign();

    while (!watcher->Over && runner.Now() - start < maxVirtualSeconds) {
        runner.Frame();
        ++outcome.Frames;
        if (AfterFrame && !watcher->Over) AfterFrame(*scene);
    }
    outcome.VirtualSeconds = runner.Now() - start;
    while (PlayOnAfterEnd && runner.Now() - start < maxVirtualSeconds) {
        runner.Frame();
        ++outcome.Frames;
        if (AfterFrame) AfterFrame(*scene);
    }
    outcome.Finished = watcher->Over;
    outcome.PlayerWon = watcher->PlayerWon;
    outcome.Attacks = watcher->Over ? watcher->Attacks
                                    : (GameBoard::instance && GameBoard::instance->Player && GameBoard::instance->Enemy
                                           ? GameBoard::instance->Player->RoundsPlayed + GameBoard::instance->Enemy->RoundsPlayed
                                           : 0);
    outcome.Turns = watcher->Turns;
    outcome.PlayerCards = watcher->PlayerCards;
    outcome.EnemyCards = watcher->EnemyCards;
    runner.Frame(); // the closing conversation's callback tears the board down
    return outcome;
}
