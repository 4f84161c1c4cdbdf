#pragma once
// The online match controller, one for the whole run: the relay connection, finding or creating a
// room for two devices, starting the match once both are in, the turn protocol (moves out through
// the turn manager, the opponent's moves in through an inbox), the coin, the turn timers, the
// board snapshots that detect two devices drifting apart, and the end of a match.
//
// Sections: vocabulary · settings · state · derived values · matchmaking · navigation · turn
// protocol · snapshots · end of match (its own file) · relay callbacks · lifecycle
//
// A received move waits in the inbox, in arrival order, until this device's message queue is idle
// and its phase machine is in the phase that mirrors the sender's (InitialSetup or
// Enemy_DeployToBattle for a placement, Enemy_AttackOpponent for an attack): it then meets the same
// rule state as on the sender, whatever the two devices' frame rates and however early it came.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/SingleInstance.h"
#include "flow/BattleActions.h"
#include "flow/OnlineMatch.h"
#include "online/match/BattleMove.h"
#include "online/match/GameplaySnapshot.h"
#include "online/match/MatchDigest.h"
#include "online/match/MatchIdentity.h"
#include "online/match/TurnClock.h"
#include "online/services/NetworkingCallbacks.h"
#include "online/services/NetworkingClient.h"
#include "online/services/TurnManager.h"
#include "rules/Characters.h"
#include "rules/GamePhases.h"
#include "shell/SceneEvent.h"

class MultiplayerManager;

// Handlers raised with the controller; nothing in the game subscribes, tools may.
class MultiplayerEvent {
public:
    using Handler = std::function<void(MultiplayerManager&)>;
    int Add(Handler h);
    void Remove(int id);
    void Invoke(MultiplayerManager& sender) const;

private:
    std::vector<std::pair<int, Handler>> handlers;
    int next = 1;
};

class MultiplayerManager : public SingleInstance<MultiplayerManager>,
                           public NetworkingCallbacks,
                           public TurnManagerCallbacks,
                           public OnlineMatch {
public:
    // vocabulary
    static constexpr std::array<const char*, 7> RoomPrefix{"alpha", "bravo", "charlie", "omega", "delta", "echo", "foxtrot"};
    static constexpr std::array<const char*, 11> RoomSuffix{"rat",  "tiger",  "rabbit",  "dragon", "snake", "horse",
                                                            "goat", "monkey", "rooster", "dog",    "pig"};
    using Participant = OnlineMatch::Participant;

    // settings (the scene's; tests and the headless game shorten them)
    int SecondsUntilPlayerTimeOutDuringIntialSetup = 90; // placing the first battle cards
    int SecondsUntilPlayerTimeOut = 30;                  // each later deploy or attack phase
    int SecondsToWaitForOpponent = 30;                   // a new public room waits this long
    float delayBeforeTransitioningToGameplay = 1.0f;
    // Seconds this device waits past the opponent's deadline (as its own clock sees it) for the
    // turn's move or time-out before it claims the match: longer than any honest lag, so it only
    // ends a turn whose judge has gone silent.
    int OpponentBackstopSeconds = 30;
    static constexpr const char* WaitingForOpponentText = "Waiting for the opponent\u2026";
    // a lost connection (MultiplayerManagerConnection.cpp)
    static constexpr const char* ReturningText = "Connection lost. Returning to the match\u2026";
    static constexpr const char* ConnectionLostText = "Connection lost";
    static constexpr float ReturnRetrySeconds = 2.0f;  // between tries to reach the relay again
    static constexpr float ReturnAnswerSeconds = 5.0f; // past the seat's time-to-live, for the last try's answer

    // state
    float timeToStart = 0.0f; // engine time to go to the board; 0 = not scheduled
    TurnManager* turnManager = nullptr;
    MultiplayerEvent OnMultiplayerReady, OnMultiplayerDisconnected, OnMultiplayerFailedToConnect;
    double timeoutTime = 0.0;       // relay-clock time the current turn timer runs out; 0 = no timer
    bool hasPlayerTimedOut = false; // this match has been ended by a time-out or a departure
    float errorTime = 0.0f;         // engine time to return to the title with errorMessage; 0 = none
    float quickmatchTimeout = 0.0f; // engine time a public room stops waiting; 0 = none
    std::string errorMessage;
    std::vector<GameplaySnapshot> snapshots; // this device's, for the current room
    bool HostGoesFirst = true;               // the coin's result
    // The client this controller works with (the one Networking holds unless a test gives another).
    std::shared_ptr<NetworkingClient> Client;
    // Told of every move of the match: the local player's once sent, the opponent's once applied.
    std::function<void(const BattleMove& move, bool remote)> OnMove;
    // The source of room codes and room seeds, this device's own; tools seed it to repeat a match.
    void SeedGeneralRandom(uint32_t seed) { generalRandom.seed(seed); }
    // Where the backend player events of the snapshot comparison go; the backend client by default.
    std::function<void(const std::string&)> WritePlayerEvent;

    // derived values
    [[nodiscard]] bool IsPlayingMultiplayer() const override { return isPlayingMultiplayer; }
    void SetIsPlayingMultiplayer(bool value) { isPlayingMultiplayer = value; }
    [[nodiscard]] bool IsReady() const;         // connected to the master server, no transition
    [[nodiscard]] bool IsHost() const override; // true outside a match; else the room's master client
    [[nodiscard]] std::string RoomName() const; // a private room's code; empty otherwise
    [[nodiscard]] bool IsPublicRoom() const;    // in a visible room
    [[nodiscard]] bool HasFlippedCoin() const override; // the coin animation has ended
    [[nodiscard]] bool HostOpens() const override { return HostGoesFirst; }
    // The room's members starting with the local one, in the room's order; none outside a room.
    [[nodiscard]] std::vector<Participant> ParticipantsFromLocal() const override;

    // matchmaking
    void FindMatch();                            // public: a random room, or a new public one
    void CreateMatch();                          // private: a new hidden room with a generated code
    void JoinMatch(const std::string& roomName); // private: the room with that code
    [[nodiscard]] std::string GenerateRoomName();
    [[nodiscard]] std::string GenerateUniqueRoomName();
    [[nodiscard]] RoomOptions DefaultRoomOptions();
    void TryStartGame();
    void ResetState();

    // navigation
    void NavigateToGameplay();
    void ReturnToMainMenu();
    void ReturnToMainMenuWithError();

    // turn protocol
    // A message of the local player for the other device (a decision, or anything else sent like
    // one); outside an online match nothing is sent. Every message goes out with this device's
    // match number and its next message number ("Match", "Sequence"), unless it names its own.
    void SendMove(const std::map<std::string, int32_t>& move, bool isTurnComplete);
    void OnPlayerMove(const RoomMember& member, int32_t turn, const NetValue& move) override;
    void OnPlayerFinished(const RoomMember& member, int32_t turn, const NetValue& move) override;
    void OnTurnBegins(int32_t turn) override;
    void OnTurnCompleted(int32_t turn) override;
    void OnTurnTimeEnds(int32_t turn) override;
    [[nodiscard]] size_t MovesWaiting() const { return inbox.size(); }
    [[nodiscard]] int MovesApplied() const { return movesApplied; } // the opponent's, this match
    // The room's match this device plays, its messages sent and the opponent's taken.
    [[nodiscard]] const MatchIdentity& Identity() const { return identity; }
    // Events of a match this device has not started yet (or, for a rematch event, whose match
    // still runs here), kept in arrival order until it has; a flood past the bound is dropped.
    static constexpr size_t MaxHeldEvents = 32;
    [[nodiscard]] size_t EventsHeld() const { return heldEvents.size(); }
    // phase subscribers
    void OnInitialSetup();
    void OnStartPlayerTimer();
    void OnEmptyBoard();
    void OnFlipCoinEnter();
    void OnFlipCoinExit();
    void UpdatePlayerTimers(int seconds, bool showPlayer, bool showEnemy);
    // the turn judge (MultiplayerManagerTurns.cpp): each side's clock, and whether this device
    // waits past the opponent's deadline for its word
    [[nodiscard]] const TurnClock& PlayerClock() const { return playerClock; }
    [[nodiscard]] const TurnClock& EnemyClock() const { return enemyClock; }
    [[nodiscard]] bool WaitingForOpponent() const { return backstopAt > 0.0; }
    // The connection to the relay was lost during the match and this device tries to return to its seat.
    [[nodiscard]] bool ReturningToSeat() const { return reconnecting; }
    [[nodiscard]] bool OpponentAway() const { return opponentAway; }

    // snapshots (MultiplayerManagerDigest.cpp)
    // Each match numbers its snapshots from its own base, so a checksum names its match too: the
    // room's first match has the ids 0, 1, 2, ...
    static constexpr int32_t SnapshotIdsPerMatch = 1024;
    [[nodiscard]] static int32_t SnapshotIdBase(int32_t match) { return match <= 0 ? 0 : match * SnapshotIdsPerMatch; }
    void TakeSnapshot();
    // The host's checksum of a point this device has not reached yet waits for it (the opponent's
    // move may still be in the inbox); it is reported behind only if the match ends first.
    void CompareSnapshots(const std::vector<uint8_t>& bytes);
    static constexpr size_t MaxWaitingChecksums = 16;
    struct SnapshotCounts {
        int Matched = 0;
        int Mismatched = 0; // "client_master_disagree"
        int Behind = 0;     // "client_behind_master"
        int Missing = 0;    // "client_missing_snapshot"
        int Unreadable = 0; // bytes shorter than their counts announce
        [[nodiscard]] int Compared() const { return Matched + Mismatched; }
    };
    SnapshotCounts SnapshotResults; // this run's comparisons, on the guest
    // The full digest of each snapshot point (MatchDigest), compared by the guest.
    void CompareFullDigest(const std::vector<uint8_t>& bytes);
    struct DigestCounts {
        int Matched = 0;
        int Mismatched = 0;
        int Unreadable = 0;
        int Uncompared = 0; // the guest had no digest of that point before the match ended
    };
    DigestCounts DigestResults;
    std::vector<MatchDigest> digests; // this device's, for the current match
    // Backend reports of one match at most; a peer flooding checksums costs the backend nothing more.
    static constexpr int MaxReportsPerMatch = 8;

    // ==== end of a match (MultiplayerManagerEnd.cpp) =============================================
    // rematch, leaving, forfeit, the opponent leaving and the early-leaving penalty
    enum class RematchRequestStatus : int32_t {
        None = 0,            // no request: the only state in which one can be made
        RequestSent = 1,     // this device asked and waits
        RequestAccepted = 2, // accepted, by either side
        RequestDeclined = 3,
        NotPossible = 4, // the opponent has left
    };
    [[nodiscard]] RematchRequestStatus RematchStatus() const { return rematchStatus; }
    // What the online screens (online/menus, above this controller) show of a match: they
    // subscribe, the controller announces.
    static inline SceneEvent<bool> ConnectingScreen; // the connecting overlay shown or hidden
    static inline SceneEvent<> ResultClosed;         // the game-over screen goes
    static inline SceneEvent<> RematchAsked;         // the opponent asks for a rematch
    static inline SceneEvent<bool&> ResultShown;     // asked: is the game-over screen up?
    void AskForRematch();                        // event 0 to the other device
    void RespondToRematchRequest(bool isAccept); // event 1 or 2
    void PromptForRematch();                     // event 0 arrived: the rematch menu opens
    void OnRematchAnswer(bool accepted);         // event 1 (true) or 2 arrived
    void RestartMatch();                         // a new match in the same room, once per ended match
    void QuitMatch();                            // leave for the title behind the curtain
    void QuitMatchInternal();                    // leave the room for good and forget the match
    void ForfeitMatch();                         // the penalty is the backend's; then QuitMatch
    void OnPlayerLeftRoom(const RoomMember& member) override;
    void OnPlayerInactive(const RoomMember& member) override;
    void OnPlayerReturned(const RoomMember& member) override;
    // False during the penalty, and while the penalty cannot be read (user data not loaded).
    [[nodiscard]] bool CanStartNewMatch() const;
    // ==== end of the end-of-match block ===========================================================

    // relay callbacks
    void OnConnectedToMaster() override;
    void OnFailedToConnect(DisconnectCause cause) override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int32_t code, const std::string& message) override;
    void OnJoinRandomFailed(int32_t code, const std::string& message) override;
    void OnCreateRoomFailed(int32_t code, const std::string& message) override;
    void OnPlayerEnteredRoom(const RoomMember& member) override;
    void OnPhotonEvent(uint8_t eventCode, const NetValue& content, int32_t senderId);

    // lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void StartConnecting();
    void JoinOrCreateMatchInternal(bool isNewGame, const std::string& roomName);
    void ShowConnectingScreen();
    // the turn judge (MultiplayerManagerTurns.cpp)
    void UpdateTurnTimer();
    void StartTurnClocks(double seconds, bool player, bool enemy);
    void StopTurnClocks();
    [[nodiscard]] bool SideCanAct(bool enemy) const;
    void JudgeSetup(double dt, double clock);
    void JudgeTurn(double dt, double clock, bool enemy, BattleMove::Turn turn);
    // The opponent's deadline has passed here: wait for its word, claim the turn after the backstop.
    [[nodiscard]] bool BackstopPassed(double clock);
    void SendTurnEnd(const BattleMove& move);
    void ApplyRemoteTurnEnd(const BattleMove& move);
    [[nodiscard]] bool TurnEndApplicable(const BattleMove& move) const;
    void ApplySetupTable();
    void EndByTimeOut(bool localLost, bool enemyLost);
    void ShowTurnTimers(bool showPlayer, bool showEnemy);
    enum class SetupWord { None, Placed, TimedOut };
    // a lost connection (MultiplayerManagerConnection.cpp)
    [[nodiscard]] bool MatchOnBoard() const;
    void BeginReturnToSeat();
    void ShowConnectionNotice(const char* text);
    void UpdateReturnToSeat();
    void ReturnedToSeat();
    void GiveUpSeat(bool roomGone);
    bool reconnecting = false;  // this device lost the relay mid-match and tries to return
    bool opponentAway = false;  // the opponent's seat is kept while it tries to return
    std::string seatRoom;       // the room of the match on the board
    int32_t seatTtlMs = 60000;  // how long the relay keeps a dropped seat there
    float returnGiveUpAt = 0.0f, returnTryAt = 0.0f; // engine time
    SetupWord ownSetup = SetupWord::None, opponentSetup = SetupWord::None;
    TurnClock playerClock, enemyClock;
    double lastJudged = -1.0; // relay clock at the judge's last look; -1: none yet this turn
    double backstopAt = 0.0;  // relay clock at which the opponent's silent turn is claimed; 0: not waiting
    void SubscribeToPhases(bool subscribe);
    // the inbox
    struct Inbound {
        BattleMove Move;
    };
    void ServeInbox();
    void SendDecision(const BattleDecision& decision); // the local player's, announced by BattleActions
    // Whether the front move may be judged now: it waits for the opponent's phase, is applied in
    // it (the one road checks it then), or is refused as no move the opponent could make there.
    enum class MoveFit { Wait, Apply, Refuse };
    [[nodiscard]] MoveFit FitOf(const BattleMove& move, std::string* why = nullptr) const;
    [[nodiscard]] bool Applicable(const BattleMove& move) const; // not waiting
    void ApplyRemoteMove(const BattleMove& move);
    void ApplyRemoteAttack(const BattleMove& move);
    void ApplyRemoteDeploy(const BattleMove& move);
    // the match identity (MultiplayerManagerIdentity.cpp)
    struct HeldEvent {
        bool IsMove = false;
        uint8_t Code = 0;
        NetValue Content;
        int32_t Match = 0;
    };
    [[nodiscard]] std::map<std::string, int32_t> Stamped(const std::map<std::string, int32_t>& move);
    void BeginRoomIdentity();  // a new room: no match of it started yet
    void BeginMatchIdentity(); // this device starts the room's next match
    void EndMatchIdentity();   // this device's match has ended
    void ReceiveMove(const NetValue& move);
    void ReceiveMatchEvent(uint8_t code, const NetValue& content);
    void HoldEvent(HeldEvent e, const char* why);
    void ReleaseHeldEvents();
    void RaiseMatchEvent(uint8_t code);
    void OnRematchRequest();   // event 0 of this device's ended match
    void OnRematchAccepted();  // event 1 of it
    void OnRematchDeclined();  // event 2 of it
    void SendPlayerEvent(const std::string& name);
    void Compare(const GameplaySnapshot& remote);
    void ReportBehind(); // every checksum still waiting
    std::deque<GameplaySnapshot> waitingChecksums;
    void TakeFullDigest(const MatchDigest::Point& at);
    void CompareDigests(const MatchDigest& remote);
    void DropWaitingDigests(); // of a match that has ended here
    std::deque<MatchDigest> waitingDigests;
    int32_t snapshotsThisMatch = 0;
    int reportsThisMatch = 0;
    int32_t decisionsMade = 0; // the local player's, this match
    bool receivingDecision = false; // an opponent's decision passed its checks and is being applied

    RematchRequestStatus rematchStatus = RematchRequestStatus::None;
    bool isPlayingMultiplayer = false;
    std::deque<Inbound> inbox;
    bool matchRunning = false;    // a match has been built on the board and not yet ended
    MatchIdentity identity;
    std::deque<HeldEvent> heldEvents;
    bool opponentAsked = false;   // the opponent's rematch request of the ended match was shown here
    int32_t restartedAfter = -2;  // the match after which this device last restarted
    bool applying = false;        // a move waits for the queue inside BoardManager::Decide
    int movesApplied = 0;
    std::mt19937 generalRandom{std::random_device{}()}; // room names and seeds: this device's own
    NetworkingClient::Subscription eventSubscription = 0;
    NetworkingClient* subscribedTo = nullptr;
    bool phasesSubscribed = false;
    int decisionSubscription = 0; // in BattleActions::OnLocalDecision

    friend class MultiplayerManagerEnd;
};

template <>
struct EnumNames<MultiplayerManager::RematchRequestStatus> {
    static constexpr std::string_view TypeName = "RematchRequestStatus";
    static constexpr std::array<std::string_view, 5> Names{"None", "RequestSent", "RequestAccepted", "RequestDeclined",
                                                           "NotPossible"};
};
