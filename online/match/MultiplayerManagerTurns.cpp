// The turn judge of an online match. A turn ends by its player's move or by its player's own
// time-out, and only the device of the player whose turn it is judges that time-out: it sends it
// like a move, and both devices apply it at the same point of the match, so both name the same
// winner. The other device runs the same clock only to show it; past the deadline it shows
// "Waiting for the opponent…" and claims the match only once a backstop has passed that no honest
// lag reaches (or when the relay reports the opponent gone). In the opening placements both act at
// once: each device sends its own side's "placed" or "timed out", and the setup's time-out table is
// applied once both words are in or the backstop has passed.
//
// A clock runs only while its side can act: in its phase, with the board settled and no decision
// of it pending. It stops when the move is made and does not run while that move plays out.
#include "online/match/MultiplayerManager.h"

#include <cmath>

#include "board/MultiplayerExt.h"
#include "board/PlayerExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "flow/BoardManager.h"
#include "rules/battle/GameBoard.h"

void MultiplayerManager::UpdatePlayerTimers(int seconds, bool showPlayer, bool showEnemy)
{
    if (!isPlayingMultiplayer) return;
    timeoutTime = seconds + (Client ? Client->ServerTime() : 0.0);
    if (const GameBoard* board = GameBoard::instance) {
        if (board->Player) PlayerExtensions::UpdateTimer(*board->Player, showPlayer, seconds);
        if (board->Enemy) PlayerExtensions::UpdateTimer(*board->Enemy, showEnemy, seconds);
    }
}

void MultiplayerManager::OnInitialSetup()
{
    ownSetup = opponentSetup = SetupWord::None;
    if (BoardManager* phases = BoardManager::instance) phases->PlayerOutOfTime = false;
    StartTurnClocks(SecondsUntilPlayerTimeOutDuringIntialSetup, true, true);
    UpdatePlayerTimers(SecondsUntilPlayerTimeOutDuringIntialSetup, true, true);
}

void MultiplayerManager::OnStartPlayerTimer()
{
    const GamePhases phase = BoardManager::instance ? BoardManager::instance->CurrentGamePhase() : GamePhases::EmptyBoard;
    const bool mine = phase == GamePhases::Player_DeployToBattle || phase == GamePhases::Player_AttackOpponent;
    StartTurnClocks(SecondsUntilPlayerTimeOut, mine, !mine);
    UpdatePlayerTimers(SecondsUntilPlayerTimeOut, mine, !mine);
}

void MultiplayerManager::StartTurnClocks(double seconds, bool player, bool enemy)
{
    if (player) playerClock.Start(seconds);
    else playerClock.Stop();
    if (enemy) enemyClock.Start(seconds);
    else enemyClock.Stop();
    backstopAt = 0.0;
    lastJudged = -1.0;
}

void MultiplayerManager::StopTurnClocks()
{
    playerClock.Stop();
    enemyClock.Stop();
    backstopAt = 0.0;
    lastJudged = -1.0;
}

bool MultiplayerManager::SideCanAct(bool enemy) const
{
    const BoardManager* phases = BoardManager::instance;
    const GameBoard* board = GameBoard::instance;
    if (!phases || !board) return false;
    const GamePhases phase = phases->CurrentGamePhase();
    if (!phases->IsSettledIn(phase) || phases->HoldsDecision()) return false;
    if (enemy) {
        // the opponent's move is here: its time stopped when it was made
        if (applying || (!inbox.empty() && Applicable(inbox.front().Move))) return false;
    } else if (phases->PlayerOutOfTime) {
        return false;
    }
    const bool deploying = phase == GamePhases::InitialSetup ||
        phase == (enemy ? GamePhases::Enemy_DeployToBattle : GamePhases::Player_DeployToBattle);
    // with every slot filled the placements are made; the phase machine moves on by itself
    if (deploying) return enemy ? !board->AreEnemyBattleCardsPlaced() : !board->ArePlayerBattleCardsPlaced();
    return true;
}

void MultiplayerManager::UpdateTurnTimer()
{
    if (timeoutTime <= 0.0) return;
    GameBoard* board = GameBoard::instance;
    BoardManager* phases = BoardManager::instance;
    if (!board || !phases || !board->Player || !board->Enemy) return;
    if (reconnecting || opponentAway) {
        // a side is off the relay: no turn is anyone's to lose until it is back or gone
        lastJudged = -1.0;
        return;
    }
    const double clock = Client ? Client->ServerTime() : 0.0;
    const double dt = lastJudged < 0.0 ? 0.0 : std::max(0.0, clock - lastJudged);
    lastJudged = clock;
    switch (phases->CurrentGamePhase()) {
    case GamePhases::InitialSetup:
        JudgeSetup(dt, clock);
        break;
    case GamePhases::Player_DeployToBattle:
        JudgeTurn(dt, clock, false, BattleMove::Turn::Deploy);
        break;
    case GamePhases::Player_AttackOpponent:
        JudgeTurn(dt, clock, false, BattleMove::Turn::Attack);
        break;
    case GamePhases::Enemy_DeployToBattle:
        JudgeTurn(dt, clock, true, BattleMove::Turn::Deploy);
        break;
    case GamePhases::Enemy_AttackOpponent:
        JudgeTurn(dt, clock, true, BattleMove::Turn::Attack);
        break;
    default:
        // a move plays out, or the coin: nobody can act, and no clock runs
        ShowTurnTimers(false, false);
        break;
    }
}

void MultiplayerManager::JudgeSetup(double dt, double clock)
{
    const GameBoard* board = GameBoard::instance;
    BoardManager* phases = BoardManager::instance;
    if (ownSetup == SetupWord::None) {
        if (board->ArePlayerBattleCardsPlaced()) {
            ownSetup = SetupWord::Placed;
            playerClock.Stop();
            SendTurnEnd(BattleMove::SetupPlaced());
        } else {
            playerClock.Tick(dt, SideCanAct(false));
            if (playerClock.Expired()) {
                ownSetup = SetupWord::TimedOut;
                phases->PlayerOutOfTime = true; // no placement of this side counts any more
                SendTurnEnd(BattleMove::TimeOut(BattleMove::Turn::Setup));
            }
        }
    }
    if (opponentSetup == SetupWord::None) {
        enemyClock.Tick(dt, SideCanAct(true));
        if (enemyClock.Expired() && BackstopPassed(clock)) {
            Log::Warning("The opponent's opening placements came to no end: its time is over");
            opponentSetup = SetupWord::TimedOut;
        }
    }
    if (ownSetup != SetupWord::None && opponentSetup != SetupWord::None) ApplySetupTable();
    if (hasPlayerTimedOut) return;
    const TurnClock& shown = playerClock.Running() && !playerClock.Expired() ? playerClock : enemyClock;
    if (!shown.Expired()) timeoutTime = clock + shown.Remaining();
    ShowTurnTimers(ownSetup == SetupWord::None, opponentSetup == SetupWord::None);
}

void MultiplayerManager::JudgeTurn(double dt, double clock, bool enemy, BattleMove::Turn turn)
{
    TurnClock& c = enemy ? enemyClock : playerClock;
    c.Tick(dt, SideCanAct(enemy));
    if (!c.Expired()) {
        timeoutTime = clock + c.Remaining();
    } else if (!hasPlayerTimedOut && !enemy) {
        // this device's own player ran out of time: its judge says so to both devices
        if (BoardManager* phases = BoardManager::instance) phases->PlayerOutOfTime = true;
        SendTurnEnd(BattleMove::TimeOut(turn));
        EndByTimeOut(true, false);
        return;
    } else if (!hasPlayerTimedOut && BackstopPassed(clock)) {
        Log::Warning("The opponent's turn came to no end: its time is over");
        EndByTimeOut(false, true);
        return;
    }
    ShowTurnTimers(!enemy, enemy);
}

bool MultiplayerManager::BackstopPassed(double clock)
{
    if (backstopAt <= 0.0) {
        backstopAt = clock + OpponentBackstopSeconds;
        Log::Info("Waiting for the opponent's move or time-out");
        return false;
    }
    // a word that has arrived is honoured first, however late
    if (applying || (!inbox.empty() && Applicable(inbox.front().Move))) return false;
    return clock >= backstopAt;
}

void MultiplayerManager::ShowTurnTimers(bool showPlayer, bool showEnemy)
{
    const GameBoard* board = GameBoard::instance;
    if (!board || !board->Player || !board->Enemy) return;
    PlayerExtensions::UpdateTimer(*board->Player, showPlayer, playerClock.WholeSecondsLeft());
    MultiplayerExt* enemyTimer = UIManager::instance ? UIManager::instance->EnemyMultiplayer() : nullptr;
    if (showEnemy && backstopAt > 0.0 && enemyTimer) {
        enemyTimer->gameObject()->SetActive(true);
        enemyTimer->ShowText(WaitingForOpponentText);
    } else {
        PlayerExtensions::UpdateTimer(*board->Enemy, showEnemy, enemyClock.WholeSecondsLeft());
    }
}

void MultiplayerManager::SendTurnEnd(const BattleMove& move)
{
    Log::Info("Sending the end of this side's turn: {0}", ToString(move.Phase));
    SendMove(move.Encode(), false);
}

bool MultiplayerManager::TurnEndApplicable(const BattleMove& move) const
{
    const BoardManager* phases = BoardManager::instance;
    if (!matchRunning || !phases || !GameBoard::instance) return false;
    // a "placed" may come after both devices have left the setup: it only confirms
    if (move.Phase == BattleMove::Kind::Placed) return true;
    switch (move.TimedOutIn) {
    case BattleMove::Turn::Setup:
        return phases->CurrentGamePhase() == GamePhases::InitialSetup;
    case BattleMove::Turn::Deploy:
        return phases->CurrentGamePhase() == GamePhases::Enemy_DeployToBattle;
    case BattleMove::Turn::Attack:
        return phases->CurrentGamePhase() == GamePhases::Enemy_AttackOpponent;
    }
    return false;
}

void MultiplayerManager::ApplyRemoteTurnEnd(const BattleMove& move)
{
    if (hasPlayerTimedOut) return;
    if (OnMove) OnMove(move, true);
    if (move.Phase == BattleMove::Kind::Placed) {
        if (opponentSetup == SetupWord::None) opponentSetup = SetupWord::Placed;
    } else if (move.TimedOutIn == BattleMove::Turn::Setup) {
        opponentSetup = SetupWord::TimedOut;
    } else {
        EndByTimeOut(false, true);
        return;
    }
    enemyClock.Stop();
    backstopAt = 0.0;
    const BoardManager* phases = BoardManager::instance;
    if (phases && phases->CurrentGamePhase() == GamePhases::InitialSetup && ownSetup != SetupWord::None) ApplySetupTable();
}

void MultiplayerManager::ApplySetupTable()
{
    if (hasPlayerTimedOut) return;
    const bool ownOut = ownSetup == SetupWord::TimedOut, opponentOut = opponentSetup == SetupWord::TimedOut;
    if (!ownOut && !opponentOut) return; // both placed: the phase machine goes on
    EndByTimeOut(ownOut, opponentOut);
}

void MultiplayerManager::EndByTimeOut(bool localLost, bool enemyLost)
{
    GameBoard* board = GameBoard::instance;
    BoardManager* phases = BoardManager::instance;
    if (hasPlayerTimedOut || !board || !phases) return;
    hasPlayerTimedOut = true;
    Log::Info("Player did not move in time");
    std::shared_ptr<Player> winner;
    std::vector<std::shared_ptr<Player>> losers;
    if (localLost) losers.push_back(board->Player);
    if (enemyLost) losers.push_back(board->Enemy);
    if (localLost != enemyLost) winner = localLost ? board->Enemy : board->Player;
    phases->ProgressGamePhases(0);
    phases->PrepareForMultiplayerGameOver(BoardManager::GameOverReason::PlayerOutOfTime, winner, losers);
}
