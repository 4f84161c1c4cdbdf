#pragma once
// The phase machine of a match: holds the current phase, moves it along one fixed order, tells
// subscribers when a phase is left and entered, and on every fixed step does the current
// phase's work (posting game messages, waiting for the queue or for a side) and checks for the
// end of the match. It also builds and clears the board of campaign, tutorial and online
// matches. It never plays an animation or applies a rule itself.
//
// Sections: phases · events · flags · decisions · operations · match set-up and tear-down ·
// lifecycle
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/SingleInstance.h"
#include "flow/GamePhaseEvent.h"
#include "rules/Characters.h"
#include "rules/EnumNames.h"
#include "rules/GamePhases.h"
#include "rules/GameOverReason.h"
#include "rules/GameStartEnum.h"
#include "shell/SceneEvent.h"

class GameBoard;
class Player;

class BoardManager : public SingleInstance<BoardManager> {
public:
    using GameOverReason = ::GameOverReason; // the rules' own; the old name stays reachable

    // phases
    static constexpr int32_t LastGamePhaseId = 10;
    static constexpr std::array<GamePhases, 11> GamePhasesOrder{
        GamePhases::EmptyBoard,
        GamePhases::InitialSetup,
        GamePhases::Player_FillHand,
        GamePhases::Player_DeployToBattle,
        GamePhases::Player_AttackOpponent,
        GamePhases::Board_ResolveRound,
        GamePhases::Enemy_FillHand,
        GamePhases::Enemy_DeployToBattle,
        GamePhases::Enemy_AttackOpponent,
        GamePhases::Board_ResolveRound,
        GamePhases::FlipCoin,
    };
    [[nodiscard]] GamePhases CurrentGamePhase() const { return GamePhasesOrder[static_cast<size_t>(currentGamePhaseId)]; }
    [[nodiscard]] int32_t CurrentGamePhaseId() const { return currentGamePhaseId; }
    // The local player holds the turn.
    [[nodiscard]] bool AllowPlayerInput() const;

    GameStartEnum GameType = GameStartEnum::NONE; // set by the caller before SetupGame

    // events: an enter and an exit list per phase; EmptyBoard has an enter list only
    GamePhaseEvent OnGamePhaseEnter_InitialSetup, OnGamePhaseExit_InitialSetup;
    GamePhaseEvent OnGamePhaseEnter_Player_FillHand, OnGamePhaseExit_Player_FillHand;
    GamePhaseEvent OnGamePhaseEnter_Player_DeployToBattle, OnGamePhaseExit_Player_DeployToBattle;
    GamePhaseEvent OnGamePhaseEnter_Player_AttackOpponent, OnGamePhaseExit_Player_AttackOpponent;
    GamePhaseEvent OnGamePhaseEnter_Board_ResolveRound, OnGamePhaseExit_Board_ResolveRound;
    GamePhaseEvent OnGamePhaseEnter_Enemy_FillHand, OnGamePhaseExit_Enemy_FillHand;
    GamePhaseEvent OnGamePhaseEnter_Enemy_DeployToBattle, OnGamePhaseExit_Enemy_DeployToBattle;
    GamePhaseEvent OnGamePhaseEnter_Enemy_AttackOpponent, OnGamePhaseExit_Enemy_AttackOpponent;
    GamePhaseEvent OnGamePhaseEnter_EmptyBoard;
    GamePhaseEvent OnGamePhaseEnter_FlipCoin, OnGamePhaseExit_FlipCoin;
    // The list raised on entering / leaving a phase; null for EmptyBoard's exit.
    [[nodiscard]] GamePhaseEvent* EnterEvent(GamePhases phase);
    [[nodiscard]] GamePhaseEvent* ExitEvent(GamePhases phase);

    // flags
    // EnemyCardsRevealed and IsTutorial are given to GameBoard and its players whenever they change.
    bool EnemyCardsRevealed = false; // this match's reveal at the end of InitialSetup has run
    bool IsTutorial = false;
    bool FreezeFixedUpdate = false; // while set, the fixed-step work is skipped entirely
    // Online: the local player's time for the turn has run out, so no decision of it counts any more.
    bool PlayerOutOfTime = false;

    // decisions
    // A side's decision (an attack; a placement and its ability pass) takes effect only when the
    // message queue is idle and the machine is in the decision's phase, so that it meets the same
    // rule state on every device and at any animation speed. Runs `effect` at once when that holds
    // and nothing is held before it; otherwise holds it, in order, for the first fixed step that
    // finds it so (frozen or not). A held decision whose phase has been left is dropped and
    // `dropped` runs instead. With no phase machine in the scene the effect runs at once.
    static void Decide(GamePhases phase, std::function<void()> effect, std::function<void()> dropped = nullptr);
    // The same in the phase that is current now.
    static void Decide(std::function<void()> effect, std::function<void()> dropped = nullptr);
    [[nodiscard]] bool IsSettledIn(GamePhases phase) const; // queue idle and this the current phase
    [[nodiscard]] bool HoldsDecision() const { return !heldDecisions.empty(); }

    // operations
    void ProgressGamePhases();          // next phase, then unfreeze and hide the tutorial pointers
    void ProgressGamePhases(int32_t i); // index i, or the next one for -1
    void ProgressGamePhasesANDTutorial();
    void ResetGamePhases();
    void UnfreezeFixedUpdate() { FreezeFixedUpdate = false; }
    void HideBoard();
    void DisableAllowPlay();
    void DestroyAllCardsInPlay();

    // match set-up and tear-down
    void SetupGame();
    void StartCampaign();
    void StartMultiplayer();
    void SetupTutorial();
    void StartTutorial();
    void EndCampaign_Win(); // Luna's talk, then the progression rule (AdvanceCampaign), then the tear-down
    void EndCampaign_Lose();
    // The progression after a win: the frontier moves to the next opponent (or the campaign is
    // completed after the last); saved at once, so a crash between battles loses nothing.
    void AdvanceCampaign();
    void EndCampaign();
    void ReturnToCharacterSelect();
    void PrepareForMultiplayerGameOver(GameOverReason reason, const std::shared_ptr<Player>& winner,
                                       const std::vector<std::shared_ptr<Player>>& losers);
    // How the last online match ended, for tools that watch matches; Serial counts the ends.
    struct MultiplayerGameOver {
        int64_t Serial = 0;
        GameOverReason Reason = GameOverReason::PlayerDefeated;
        int32_t Winner = 0; // 1: this device's player, -1: the opponent, 0: nobody
        bool Draw = false;  // nobody won because both sides ran out of cards together
    };
    MultiplayerGameOver LastMultiplayerGameOver;
    // An online match is over (why, and whether this device's player won): the game-over screen
    // shows the result, the host's controller reports it to analytics.
    static inline SceneEvent<GameOverReason, bool> MultiplayerGameOverShown;

    // lifecycle
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // the work of each phase; false when the step stops without the game-over check
    bool StepInitialSetup();
    void StepPlayerFillHand();
    bool StepPlayerDeployToBattle();
    void StepPlayerAttackOpponent();
    bool StepBoardResolveRound();
    void StepEnemyFillHand();
    bool StepEnemyDeployToBattle();
    void StepEnemyAttackOpponent();
    bool StepFlipCoin();
    // match set-up shared by the three kinds of match
    void StageStoryBattle(Characters opponent, std::function<void()> start);
    GameBoard* BeginMatch(const char* caller); // null, logged, when the scene has no board
    void DealOpeningHands(GameBoard& board, int32_t playerCards);
    void EnterInitialSetup(GameBoard& board);
    // The tutorial's fixed deck: these cards (attack, health), in this order.
    static void GiveTutorialDeck(Player& p, std::initializer_list<std::pair<int32_t, int32_t>> cards);
    void CheckGameOver();
    void ShareMatchState() const; // the flags above, to the rules
    void RunHeldDecisions();
    void DropHeldDecisions();

    struct HeldDecision {
        GamePhases Phase;
        std::function<void()> Effect;
        std::function<void()> Dropped;
    };
    std::deque<HeldDecision> heldDecisions;
    uint64_t servedAtLastStep = 0; // the queue's count of taken messages at the last phase step
    bool initialTutorialDialogueDisplayed = false;
    int32_t currentGamePhaseId = 0;
};
