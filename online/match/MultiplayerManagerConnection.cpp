// A lost connection during an online match. Losing the relay ends nothing by itself: the device
// says so on the board, holds its player's decisions (a move sent into a dead connection would
// be lost on one side only) and its turn clocks, and tries to return to its seat, which the
// relay keeps for the room's player time-to-live. Back in the seat, the match goes on. If it
// cannot return in that time, it names itself the loser (`PlayerDisconnected`), shows
// "Connection lost" and returns to the title; its opponent, who saw the seat kept and then
// emptied, names itself the winner with the same reason. When the room itself is gone (nobody's
// seat was kept: both lost the relay), neither device won.
#include "online/match/MultiplayerManager.h"

#include <algorithm>

#include "board/MultiplayerExt.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/BoardManager.h"
#include "rules/battle/GameBoard.h"
#include "shell/LoadingUI.h"

namespace {
float EngineNow()
{
    return static_cast<float>(Time::time());
}
} // namespace

bool MultiplayerManager::MatchOnBoard() const
{
    const BoardManager* phases = BoardManager::instance;
    return matchRunning && isPlayingMultiplayer && !hasPlayerTimedOut && phases &&
        phases->CurrentGamePhase() != GamePhases::EmptyBoard;
}

void MultiplayerManager::BeginReturnToSeat()
{
    if (reconnecting || seatRoom.empty() || !MatchOnBoard()) return;
    reconnecting = true;
    // the seat is kept this long; the last tries get a little more to be answered
    returnGiveUpAt = EngineNow() + static_cast<float>(std::max(seatTtlMs, 1000)) / 1000.0f + ReturnAnswerSeconds;
    returnTryAt = EngineNow();
    Log::Warning("Connection to the relay lost during the match: returning to the seat in {0}", seatRoom);
    if (BoardManager* phases = BoardManager::instance) phases->PlayerOutOfTime = true;
    ShowConnectionNotice(ReturningText);
}

void MultiplayerManager::ShowConnectionNotice(const char* text)
{
    MultiplayerExt* timer = UIManager::instance ? UIManager::instance->PlayerMultiplayer() : nullptr;
    if (!timer) return;
    timer->gameObject()->SetActive(true);
    timer->ShowText(text);
}

void MultiplayerManager::UpdateReturnToSeat()
{
    if (!reconnecting) return;
    if (EngineNow() >= returnGiveUpAt) {
        GiveUpSeat(false);
        return;
    }
    ShowConnectionNotice(ReturningText);
    // a try under way is left to finish; a new one when the connection is down again
    const ClientState state = Client ? Client->State() : ClientState::PeerCreated;
    if (!Client || (state != ClientState::Disconnected && state != ClientState::PeerCreated) || EngineNow() < returnTryAt) return;
    returnTryAt = EngineNow() + ReturnRetrySeconds;
    Log::Info("Trying to reach the relay again");
    StartConnecting();
}

void MultiplayerManager::ReturnedToSeat()
{
    reconnecting = false;
    Log::Info("Back in the seat of room {0}", seatRoom);
    if (BoardManager* phases = BoardManager::instance) phases->PlayerOutOfTime = ownSetup == SetupWord::TimedOut;
    lastJudged = -1.0; // the time away was no one's turn
}

void MultiplayerManager::GiveUpSeat(bool roomGone)
{
    reconnecting = false;
    GameBoard* board = GameBoard::instance;
    BoardManager* phases = BoardManager::instance;
    Log::Warning("Could not return to the match: {0}", roomGone ? "the room is gone" : "the seat was not kept");
    if (board && phases && MatchOnBoard() && board->Player && board->Enemy) {
        hasPlayerTimedOut = true;
        phases->ProgressGamePhases(0);
        if (roomGone) {
            // no seat was kept: the other device lost the relay as well
            phases->PrepareForMultiplayerGameOver(GameOverReason::PlayerDisconnected, nullptr, {board->Player, board->Enemy});
        } else {
            phases->PrepareForMultiplayerGameOver(GameOverReason::PlayerDisconnected, board->Enemy, {board->Player});
        }
    }
    errorMessage = ConnectionLostText;
    QuitMatchInternal();
    const Ref<MultiplayerManager> self(this);
    const auto home = [self] {
        if (MultiplayerManager* m = self.Get()) m->ReturnToMainMenuWithError();
    };
    if (LoadingUI::instance) LoadingUI::instance->ShowLoadScreen(home);
    else home();
}

void MultiplayerManager::OnPlayerInactive(const RoomMember& member)
{
    if (Client && member.ActorNumber == Client->LocalPlayer().ActorNumber) return;
    Log::Info("The opponent lost its connection; its seat is kept: {0}", member.ActorNumber);
    // its turn is nobody's to judge while it is away; the relay says when it is back or gone
    opponentAway = true;
}

void MultiplayerManager::OnPlayerReturned(const RoomMember& member)
{
    if (Client && member.ActorNumber == Client->LocalPlayer().ActorNumber) return;
    Log::Info("The opponent is back: {0}", member.ActorNumber);
    opponentAway = false;
    lastJudged = -1.0;
}
