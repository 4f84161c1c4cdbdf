// The end of an online match: the rematch between the two devices, leaving, forfeiting, the
// opponent leaving, and the penalty check before a new match.
#include "online/match/MultiplayerManager.h"

#include <chrono>
#include <vector>

#include "board/MultiplayerExt.h"
#include "board/PlayerExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "figures/CharacterManager.h"
#include "flow/BoardManager.h"
#include "online/match/PhotonExtensions.h"
#include "online/services/AnalyticsManager.h"
#include "online/services/PlayFabCloudScriptCaller.h"
#include "online/services/PlayFabUserSettings.h"
#include "rules/battle/GameBoard.h"
#include "shell/LoadingUI.h"

namespace {
// Without a loading screen `then` runs at once, before this returns, so callers make it their last
// step.
void Curtain(std::function<void()> then)
{
    if (LoadingUI::instance) LoadingUI::instance->ShowLoadScreen(std::move(then));
    else then();
}
} // namespace

void MultiplayerManager::AskForRematch()
{
    // Set by `OnRematchRequest` when a request arrives before this device has asked or answered.
    if (opponentAsked) {
        // the opponent asked first: asking back is saying yes
        RespondToRematchRequest(true);
        // The acceptance carries the current match number, so it is sent before the restart, while
        // that number is still the ended match's.
        RestartMatch();
        return;
    }
    Log::Info("Requesting rematch...");
    RaiseMatchEvent(PhotonExtensions::PromptForRematchEventCode);
    // `OnRematchAccepted` and `OnRematchDeclined` let an answer through only in this state, and a
    // request that arrives meanwhile counts as a yes from both.
    rematchStatus = RematchRequestStatus::RequestSent;
}

// Sends and records the answer but restarts nothing: after a yes the caller must call
// `RestartMatch` itself. Either answer makes `OnRematchRequest` ignore further requests.
void MultiplayerManager::RespondToRematchRequest(bool isAccept)
{
    Log::Info("Responding to rematch request: {0}", isAccept);
    RaiseMatchEvent(isAccept ? PhotonExtensions::AcceptRematchEventCode : PhotonExtensions::DeclineRematchEventCode);
    rematchStatus = isAccept ? RematchRequestStatus::RequestAccepted : RematchRequestStatus::RequestDeclined;
}

void MultiplayerManager::PromptForRematch()
{
    Log::Info("Rematch requested");
    // `opponentAsked` is already true here, so a listener that replies through `AskForRematch`
    // takes its accepting branch.
    RematchAsked.Raise(*this);
}

void MultiplayerManager::OnRematchAnswer(bool accepted)
{
    if (accepted) {
        Log::Info("Rematch accepted");
        rematchStatus = RematchRequestStatus::RequestAccepted;
        RestartMatch();
    } else {
        Log::Info("Rematch declined");
        rematchStatus = RematchRequestStatus::RequestDeclined;
    }
}

void MultiplayerManager::RestartMatch()
{
    // one restart per ended match, whoever asks for it and however often
    if (matchRunning) {
        Log::Warning("Restart refused: this device's match still runs");
        return;
    }
    // If match 3 has ended, the first call stores 3 and a second one finds 3 equal to 3 and stops.
    // The guard opens again when the identity moves to another number; `BeginRoomIdentity` resets
    // it for a new room.
    if (restartedAfter == identity.Match()) {
        Log::Info("Restart ignored: this device is already restarting");
        return;
    }
    restartedAfter = identity.Match();
    opponentAsked = false;
    Log::Info("Restarting game");
    ResultClosed.Raise(*this);
    const Room* room = Client ? Client->CurrentRoom() : nullptr;
    // Both devices restart, so only the host reports the rematch; otherwise it would be counted
    // twice.
    if (room && IsHost() && AnalyticsManager::instance) {
        const RoomMember* host = room->GetMember(Client->LocalPlayer().ActorNumber);
        const RoomMember* guest = host ? room->GetNext(host->ActorNumber) : nullptr;
        if (host && guest)
            AnalyticsManager::instance->MultiplayerGameStarted(
                room->IsVisible, PhotonExtensions::GetCharacterType(*host), PhotonExtensions::GetStageType(*host),
                PhotonExtensions::GetCharacterType(*guest), PhotonExtensions::GetStageType(*guest), true);
    }
    ResetState();
    // The callback may run after this manager is gone, so it holds a `Ref` and checks it before
    // navigating.
    Ref<MultiplayerManager> self(this);
    Curtain([self] {
        if (self) self->NavigateToGameplay();
    });
}

void MultiplayerManager::QuitMatch()
{
    Log::Info("Exiting to title");
    // State and room are given up at once; only the navigation waits for the curtain.
    QuitMatchInternal();
    Ref<MultiplayerManager> self(this);
    Curtain([self] {
        if (self) self->ReturnToMainMenu();
    });
}

// The teardown without any navigation, shared by `QuitMatch` and `GiveUpSeat`, which each choose
// their own way to the title. It copes with a missing board, UI or client.
void MultiplayerManager::QuitMatchInternal()
{
    GameBoard* board = GameBoard::instance;
    for (const auto& side : {board ? board->Player : nullptr, board ? board->Enemy : nullptr})
        if (side) PlayerExtensions::UpdateTimer(*side, false, 0);
    // before the board has its players the displays are hidden directly
    if (UIManager* ui = UIManager::instance)
        for (MultiplayerExt* timer : {ui->PlayerMultiplayer(), ui->EnemyMultiplayer()})
            if (timer) timer->gameObject()->SetActive(false);
    // Zero makes `UpdateTurnTimer` return early, so no turn is judged after leaving.
    timeoutTime = 0.0;
    // Cleared before leaving the room, so that `MatchOnBoard` is already false and a dropped
    // connection cannot start a return to the seat.
    isPlayingMultiplayer = false;
    HostGoesFirst = true;
    quickmatchTimeout = 0.0f;
    if (Client && Client->InRoom()) Client->LeaveRoom();
    seatRoom.clear();
    reconnecting = opponentAway = false;
    PhotonExtensions::FlushRandomCache();
}

void MultiplayerManager::ForfeitMatch()
{
    // its own object, so the call and its retries outlive the match's screens
    if (Scene* s = scene()) {
        GameObject* request = s->CreateObject("ForfeitRequestGameObject");
        request->AddComponent<PlayFabCloudScriptCaller>()->Execute(PlayFabCloudScriptCaller::ForfeitGameFunctionName);
    }
    // `CanStartNewMatch` reads the penalty's end from these settings, so they are refreshed once
    // the forfeit has been requested.
    if (PlayFabUserSettings::instance) PlayFabUserSettings::instance->ForceRefresh();
    QuitMatch();
}

void MultiplayerManager::OnPlayerLeftRoom(const RoomMember& member)
{
    Log::Info("Player disconnected: {0}", member.ActorNumber);
    timeoutTime = 0.0;
    rematchStatus = RematchRequestStatus::NotPossible;
    GameBoard* board = GameBoard::instance;
    const std::shared_ptr<Player> local = board ? board->Player : nullptr;
    const std::shared_ptr<Player> enemy = board ? board->Enemy : nullptr;
    // Player ids are compared with the room's actor numbers. With no local player on the board
    // yet, the leaver counts as the opponent.
    const bool leaverIsLocal = local && local->Id() == member.ActorNumber;
    if (CharacterManager* figures = CharacterManager::instance) {
        if (leaverIsLocal) figures->HidePlayer();
        else figures->HideEnemy();
    }
    BoardManager* phases = BoardManager::instance;
    if (!phases) return;
    bool over = false;
    // Listeners may set `over` to say that a result is already showing; with none it stays false.
    ResultShown.Raise(*this, over);
    const bool boardBuilt = phases->CurrentGamePhase() != GamePhases::EmptyBoard && local && enemy;
    if (!boardBuilt && !over && IsPlayingMultiplayer()) {
        // gone between both being in the room and this device's board: no match to win, and
        // none to build from a room of one, so the way leads home
        Log::Warning("The opponent left before the match began");
        ResetState();
        // Set again so that `NotPossible` holds whatever `ResetState` does to the status.
        rematchStatus = RematchRequestStatus::NotPossible;
        QuitMatch();
        return;
    }
    if (!boardBuilt) return; // the match is already over
    // Also marks the match as decided: `EndByTimeOut` and `ApplyRemoteTurnEnd` return when it is
    // set, so a late time-out cannot name a second result.
    hasPlayerTimedOut = true;
    timeoutTime = 0.0;
    phases->ProgressGamePhases(0);
    const std::shared_ptr<Player>& winner = leaverIsLocal ? enemy : local;
    const std::shared_ptr<Player>& loser = leaverIsLocal ? local : enemy;
    phases->PrepareForMultiplayerGameOver(BoardManager::GameOverReason::PlayerDisconnected, winner, {loser});
}

// Refuses while the settings are not ready, since a penalty could not be ruled out yet; ready
// settings without an end date allow the match.
bool MultiplayerManager::CanStartNewMatch() const
{
    const PlayFabUserSettings* settings = PlayFabUserSettings::instance;
    if (!settings || !settings->IsReady()) return false;
    const auto& end = settings->PunishmentEndDate();
    if (!end) return true;
    // The comparison is strict, in whole milliseconds: a penalty ending at 12:00:00.000 still
    // blocks at that instant and is over at 12:00:00.001.
    return *end < std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}
