#pragma once
// The phase machine of a match: holds the current phase, moves it along one fixed order, tells
// subscribers when a phase is left and entered, and on every fixed step does the current
// phase's work (posting game messages, waiting for the queue or for a side) and checks for the
// end of the match. It also builds and clears the board of campaign, tutorial and online
// matches. It never plays an animation or applies a rule itself.
//
// Sections: phases · events · flags · operations · match set-up and tear-down · lifecycle
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/SingleInstance.h"
#include "flow/GamePhaseEvent.h"
#include "rules/EnumNames.h"
#include "rules/GamePhases.h"
#include "rules/GameStartEnum.h"

class Player;

class BoardManager : public SingleInstance<BoardManager> {
public:
    enum class GameOverReason : int32_t {
        PlayerDefeated = 0,
        PlayerOutOfTime = 1,
        PlayerDisconnected = 2,
    };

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
    bool EnemyCardsRevealed = false; // this match's reveal at the end of InitialSetup has run
    bool IsTutorial = false;
    bool FreezeFixedUpdate = false; // while set, the fixed-step work is skipped entirely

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
    void EndCampaign_Win();
    void EndCampaign_Lose();
    void EndCampaign();
    void ReturnToCharacterSelect();
    void PrepareForMultiplayerGameOver(GameOverReason reason, const std::shared_ptr<Player>& winner,
                                       const std::vector<std::shared_ptr<Player>>& losers);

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
    void RevealEnemyCards();
    // The tutorial's fixed deck: these cards (attack, health), in this order.
    static void GiveTutorialDeck(Player& p, std::initializer_list<std::pair<int32_t, int32_t>> cards);
    void CheckGameOver();

    bool initialTutorialDialogueDisplayed = false;
    int32_t currentGamePhaseId = 0;
};

template <>
struct EnumNames<BoardManager::GameOverReason> {
    static constexpr std::string_view TypeName = "GameOverReason";
    static constexpr std::array<std::string_view, 3> Names{"PlayerDefeated", "PlayerOutOfTime", "PlayerDisconnected"};
};
