/*
 * Runs an online match on one device: it finds a room, leads from the connecting screen to the
 * board, sends the local player's decisions and plays the opponent's. Delayed steps are times held
 * in fields that Update polls, 0 meaning none. A remote move waits in the inbox until its phase
 * fits, is judged again once the board lets it run, and is then played through BattleActions.
 * Phase events bring in the coin, the timers, the snapshots and the end of the match, while relay
 * callbacks handle joining, failures and the return to a lost seat.
 */
#include "online/match/MultiplayerManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/CoinFlipAnimation.h"
#include "board/MultiplayerExt.h"
#include "board/PlayerExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "flow/AnimationHelper.h"
#include "flow/BattleActions.h"
#include "flow/BoardManager.h"
#include "online/match/PhotonExtensions.h"
#include "online/services/AnalyticsManager.h"
#include "online/services/BackendClient.h"
#include "online/services/ConnectToPhoton.h"
#include "online/services/Networking.h"
#include "rules/ArgumentExceptions.h"
#include "rules/BoardSlots.h"
#include "rules/CardDeck.h"
#include "rules/InsufficientCardsException.h"
#include "rules/battle/GameBoard.h"
#include "shell/ErrorMenu.h"
#include "shell/LoadingUI.h"
#include "shell/ReturnToTitle.h"
#include "shell/SettingsManager.h"

namespace {

float Now()
{
    return static_cast<float>(Time::time());
}

// A scheduled engine time has passed when it is below the current time.
bool Passed(float at)
{
    // Zero means nothing is scheduled. The comparison is strict, so a time equal to the current
    // one passes on a later frame.
    return at != 0.0f && at < Now();
}

// Under the loading curtain when the scene has one; at once otherwise (tests, tools).
void UnderCurtain(std::function<void()> action)
{
    // The loading screen takes the action over, so it must not count on the caller still existing;
    // the callers pass a Ref for that. Without a loading screen the action runs before this
    // returns, so fields it depends on must be set first.
    if (LoadingUI::instance) LoadingUI::instance->ShowLoadScreen(std::move(action));
    else action();
}

std::string MemberText(const RoomMember& m)
{
    // The number is padded to two digits: actor 3 called Guest gives "#03 'Guest'".
    return fmt::format("#{0:02} '{1}'", m.ActorNumber, m.NickName);
}

const char* TrueFalse(bool b)
{
    return b ? "True" : "False";
}

} // namespace

// ---- MultiplayerEvent

int MultiplayerEvent::Add(Handler h)
{
    handlers.emplace_back(next, std::move(h));
    // The counter moves on with each handler and Remove does not turn it back, so an old id does
    // not remove a newer handler.
    return next++;
}

void MultiplayerEvent::Remove(int id)
{
    std::erase_if(handlers, [id](const auto& e) { return e.first == id; });
}

void MultiplayerEvent::Invoke(MultiplayerManager& sender) const
{
    // Works on a copy because a handler may add or remove handlers while it runs. One removed
    // during the round is still called in it, and one added waits for the next.
    const auto copy = handlers;
    for (const auto& [id, h] : copy)
        if (h) h(sender);
}

// ---- lifecycle

void MultiplayerManager::Awake()
{
    // When the claim fails nothing below happens, so the static hooks and the subscriptions stay
    // with the manager that holds the place.
    if (!ClaimInstance()) return;
    turnManager = gameObject()->GetComponent<TurnManager>();
    if (!turnManager) turnManager = gameObject()->AddComponent<TurnManager>();
    turnManager->TurnManagerListener = this;
    // A starting value until OnFlipCoinEnter draws the real one.
    HostGoesFirst = true;
    // decks of a real online match use the online composition
    CardDeck::IsPlayingMultiplayer = [] { return instance && instance->IsPlayingMultiplayer(); };
    // Looks the instance up at the time of the call and captures nothing, so it gives null when no
    // manager holds the place.
    OnlineMatch::Current = []() -> OnlineMatch* { return instance; };
    decisionSubscription = BattleActions::OnLocalDecision.Add([self = Ref<MultiplayerManager>(this)](const BattleDecision& d) {
        // two devices may share one process (tests): a decision is this device's when its controller is the current one
        if (MultiplayerManager* m = self.Get(); m && m == instance) m->SendDecision(d);
    });
    // the host alone reports how a match ended
    BoardManager::MultiplayerGameOverShown.Subscribe(this, [this](BoardManager::GameOverReason reason, bool) {
        if (IsHost() && AnalyticsManager::instance) AnalyticsManager::instance->MultiplayerGameEnded(IsPublicRoom(), reason);
    });
}

void MultiplayerManager::Start()
{
    if (instance != this) return;
    // A client that was set beforehand is kept; the shared one from Networking fills the gap.
    if (!Client) Client = Networking::Client();
    if (Client) {
        if (turnManager) turnManager->Attach(Client);
        Client->AddCallbackTarget(this);
        // Remembers which client the callbacks were registered with, since OnDestroy compares it
        // with the client held by then.
        subscribedTo = Client.get();
        eventSubscription = Client->AddEventCallback([this](const EventData& e) { OnPhotonEvent(e.Code, e.Content, e.Sender); });
        // Connecting starts after the callbacks are in place, so its outcome reaches this manager.
        if (!Client->IsConnected()) StartConnecting();
    }
    if (UIManager* ui = UIManager::instance) {
        for (MultiplayerExt* timer : {ui->PlayerMultiplayer(), ui->EnemyMultiplayer()})
            if (timer) timer->gameObject()->SetActive(false);
        if (CoinFlipAnimation* coin = ui->Coin()) coin->gameObject()->SetActive(false);
    }
    SubscribeToPhases(true);
}

void MultiplayerManager::OnDestroy()
{
    // The shared hooks are undone by the manager that holds the place and by no other; a duplicate
    // that set nothing up must not take them from it.
    if (instance == this) {
        SubscribeToPhases(false);
        if (Client && subscribedTo == Client.get()) {
            Client->RemoveCallbackTarget(this);
            Client->RemoveEventCallback(eventSubscription);
        }
        if (turnManager && turnManager->TurnManagerListener == this) turnManager->TurnManagerListener = nullptr;
        CardDeck::IsPlayingMultiplayer = nullptr;
    }
    BattleActions::OnLocalDecision.Remove(decisionSubscription);
    decisionSubscription = 0;
    subscribedTo = nullptr;
    // The base class comes last, after the test above has read instance.
    SingleInstance::OnDestroy();
}

void MultiplayerManager::SubscribeToPhases(bool subscribe)
{
    BoardManager* phases = BoardManager::instance;
    // The flag makes a repeated call harmless, so a handler is not hooked twice. Without a
    // BoardManager the flag keeps its value and a later call can still do the work.
    if (!phases || phasesSubscribed == subscribe) return;
    phasesSubscribed = subscribe;
    using M = MultiplayerManager;
    // One list serves both directions: a phase added below is also unhooked when the manager goes.
    const auto hook = [this, subscribe](GamePhaseEvent& e, void (M::*op)()) {
        if (subscribe) e.Subscribe(this, op);
        else e.Unsubscribe(this, op);
    };
    hook(phases->OnGamePhaseEnter_InitialSetup, &M::OnInitialSetup);
    hook(phases->OnGamePhaseExit_InitialSetup, &M::TakeSnapshot);
    hook(phases->OnGamePhaseEnter_FlipCoin, &M::OnFlipCoinEnter);
    hook(phases->OnGamePhaseExit_FlipCoin, &M::OnFlipCoinExit);
    hook(phases->OnGamePhaseEnter_Player_DeployToBattle, &M::OnStartPlayerTimer);
    hook(phases->OnGamePhaseEnter_Player_AttackOpponent, &M::OnStartPlayerTimer);
    hook(phases->OnGamePhaseEnter_Enemy_DeployToBattle, &M::OnStartPlayerTimer);
    hook(phases->OnGamePhaseEnter_Enemy_AttackOpponent, &M::OnStartPlayerTimer);
    hook(phases->OnGamePhaseExit_Player_AttackOpponent, &M::TakeSnapshot);
    hook(phases->OnGamePhaseExit_Enemy_AttackOpponent, &M::TakeSnapshot);
    hook(phases->OnGamePhaseEnter_EmptyBoard, &M::OnEmptyBoard);
}

void MultiplayerManager::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus || !Client || Client->IsConnected()) return;
    Log::Info("Reconnecting to Photon");
    StartConnecting();
}

void MultiplayerManager::StartConnecting()
{
    auto routine = std::make_shared<ConnectToPhoton>(Networking::Backend(), Client);
    StartCoroutine(routine->Connect());
}

void MultiplayerManager::Update()
{
    if (instance != this) return;
    if (Passed(timeToStart)) {
        Log::Info("Navigating to gameplay");
        // Cleared before the curtain is asked for, or the next frame would start the same
        // navigation again. The other scheduled times below are handled the same way.
        timeToStart = 0.0f;
        UnderCurtain([self = Ref<MultiplayerManager>(this)] {
            if (MultiplayerManager* m = self.Get()) m->NavigateToGameplay();
        });
    }
    // a move that has arrived is honoured before its side's time is judged
    ServeInbox();
    UpdateReturnToSeat();
    UpdateTurnTimer();
    if (Passed(errorTime)) {
        errorTime = 0.0f;
        UnderCurtain([self = Ref<MultiplayerManager>(this)] {
            if (MultiplayerManager* m = self.Get()) m->ReturnToMainMenuWithError();
        });
    }
    // OnJoinRandomFailed sets this time when it opens a room of its own, and TryStartGame puts it
    // back to 0 as soon as two members are in.
    if (Passed(quickmatchTimeout)) {
        quickmatchTimeout = 0.0f;
        errorMessage = "Failed to find an opponent! Try again soon.";
        QuitMatchInternal();
        UnderCurtain([self = Ref<MultiplayerManager>(this)] {
            if (MultiplayerManager* m = self.Get()) m->ReturnToMainMenuWithError();
        });
    }
}

// ---- derived values

bool MultiplayerManager::IsReady() const
{
    return Client && Client->IsConnectedAndReady(); // in a room too: the end-of-match buttons act there
}

bool MultiplayerManager::IsHost() const
{
    // Outside an online match this device counts as the host. In one, a missing client means it
    // does not.
    if (!isPlayingMultiplayer) return true;
    return Client && Client->IsMasterClient();
}

std::string MultiplayerManager::RoomName() const
{
    const Room* room = Client ? Client->CurrentRoom() : nullptr;
    // The name is given for hidden rooms alone. An empty result can mean a public room or no room,
    // and IsPublicRoom tells the two apart.
    return room && !room->IsVisible ? room->Name : std::string();
}

bool MultiplayerManager::IsPublicRoom() const
{
    const Room* room = Client ? Client->CurrentRoom() : nullptr;
    return room && room->IsVisible;
}

bool MultiplayerManager::HasFlippedCoin() const
{
    const CoinFlipAnimation* coin = UIManager::instance ? UIManager::instance->Coin() : nullptr;
    return coin && coin->HasFlipped();
}

// Lists the members with the local one first and the others in the order GetNext gives them. In a
// room of actors 1 and 2, seen from 2, the result is 2, 1. The loop ends on coming back to the
// local member and is also bounded by the member count; without a room or a local member the list
// is empty.
std::vector<MultiplayerManager::Participant> MultiplayerManager::ParticipantsFromLocal() const
{
    std::vector<Participant> out;
    const Room* room = Client ? Client->CurrentRoom() : nullptr;
    if (!room) return out;
    const RoomMember* m = room->GetMember(Client->LocalPlayer().ActorNumber);
    for (size_t i = 0; m && i < room->Members.size(); ++i) {
        out.push_back(Participant{PhotonExtensions::GetCharacterType(*m), m->ActorNumber, m->NickName, m->IsLocal});
        m = room->GetNext(m->ActorNumber);
        if (m && m->IsLocal) break;
    }
    return out;
}

// ---- matchmaking

RoomOptions MultiplayerManager::DefaultRoomOptions()
{
    RoomOptions options;
    options.MaxPlayers = 2;
    options.IsVisible = true;
    options.IsOpen = true;
    // In milliseconds: a member who drops out keeps the seat for 60 seconds, and the return to the
    // seat depends on that.
    options.PlayerTtl = 60000;
    // Both bounds are included, so the largest seed is one below the int32 maximum. It travels as
    // a room property, where both members can read the same number.
    std::uniform_int_distribution<int32_t> seed(0, 2147483646);
    options.CustomRoomProperties = NetValue{{PhotonExtensions::SeedPropertyName, seed(generalRandom)}};
    return options;
}

std::string MultiplayerManager::GenerateRoomName()
{
    // These distributions include their upper bound, hence size() - 1 for the words; the number
    // has two digits, 10 to 99.
    std::uniform_int_distribution<size_t> prefix(0, RoomPrefix.size() - 1);
    std::uniform_int_distribution<size_t> suffix(0, RoomSuffix.size() - 1);
    std::uniform_int_distribution<int> number(10, 99);
    const char* p = RoomPrefix[prefix(generalRandom)];
    const char* s = RoomSuffix[suffix(generalRandom)];
    return fmt::format("{0}-{1}-{2}", p, s, number(generalRandom));
}

std::string MultiplayerManager::GenerateUniqueRoomName()
{
    // Gives the reference below something to bind to when there is no client; the first name then
    // counts as free.
    const std::vector<RoomInfo> none;
    const std::vector<RoomInfo>& known = Client ? Client->CachedRoomList() : none;
    // bounded: 7 x 11 x 90 names, and a lobby never lists that many rooms
    for (int attempt = 0; attempt < 10000; ++attempt) {
        std::string name = GenerateRoomName();
        if (std::none_of(known.begin(), known.end(), [&name](const RoomInfo& r) { return r.Name == name; })) return name;
    }
    // After 10000 names that were all taken, this one is returned without a check.
    return GenerateRoomName();
}

void MultiplayerManager::FindMatch()
{
    Log::Info("Connecting to game");
    JoinOrCreateMatchInternal(false, "");
}

void MultiplayerManager::CreateMatch()
{
    Log::Info("Creating game");
    JoinOrCreateMatchInternal(true, GenerateUniqueRoomName());
}

void MultiplayerManager::JoinMatch(const std::string& roomName)
{
    Log::Info("Joining private game: {0}", roomName);
    JoinOrCreateMatchInternal(false, roomName);
}

// The two arguments choose the way in: true with a name creates a hidden room, false with an empty
// name looks for a random one, and false with a name joins that room.
void MultiplayerManager::JoinOrCreateMatchInternal(bool isNewGame, const std::string& roomName)
{
    ResetState();
    if (Client) {
        SettingsManager* settings = SettingsManager::instance;
        const RoomMember& local = Client->LocalPlayer();
        // Set ahead of the join, because TryStartGame reads the character and stage of both
        // members once the second one is in.
        PhotonExtensions::SetCharacterType(local, settings ? settings->MultiplayerAvatar() : Characters::Secret_Agent_Alfie);
        PhotonExtensions::SetStageType(local, settings ? settings->MultiplayerStage() : Stage{});
        if (isNewGame) {
            RoomOptions options = DefaultRoomOptions();
            // A named room is hidden from the lobby, so the opponent needs its name to join.
            options.IsVisible = roomName.empty();
            Client->JoinOrCreateRoom(roomName, options);
        } else if (roomName.empty()) {
            Client->JoinRandomRoom();
        } else {
            Client->JoinRoom(roomName);
        }
    }
    // From here on IsHost asks the client, and SendMove and NavigateToGameplay no longer turn back
    // at their first check.
    isPlayingMultiplayer = true;
    UnderCurtain([self = Ref<MultiplayerManager>(this)] {
        if (MultiplayerManager* m = self.Get()) m->ShowConnectingScreen();
    });
}

void MultiplayerManager::ShowConnectingScreen()
{
    ConnectingScreen.Raise(*this, true);
}

void MultiplayerManager::TryStartGame()
{
    const Room* room = Client ? Client->CurrentRoom() : nullptr;
    // Called when this device joins and when another member enters. The room's creator is alone on
    // the first call and returns here, then gets through on the second; the one who joins it gets
    // through at once.
    if (!room || room->PlayerCount() != 2) return;
    quickmatchTimeout = 0.0f;
    timeToStart = Now() + delayBeforeTransitioningToGameplay;
    ReportBehind();
    snapshots.clear();
    // a new room: whatever waits is of another room's match
    BeginRoomIdentity();
    // The master client alone reports the start, so a match is not counted by both devices.
    if (Client->IsMasterClient() && AnalyticsManager::instance) {
        const RoomMember* host = room->GetMember(Client->LocalPlayer().ActorNumber);
        const RoomMember* guest = host ? room->GetNext(host->ActorNumber) : nullptr;
        if (host && guest) {
            AnalyticsManager::instance->MultiplayerGameStarted(
                room->IsVisible, PhotonExtensions::GetCharacterType(*host), PhotonExtensions::GetStageType(*host),
                PhotonExtensions::GetCharacterType(*guest), PhotonExtensions::GetStageType(*guest), false);
        }
    }
    // With both players in, the room is closed to newcomers.
    Client->CloseRoom();
}

// Drops whatever an earlier search or match had scheduled, so that an old timeout or error cannot
// fire during the new one. It does not touch isPlayingMultiplayer or the match numbers; the
// callers see to those.
void MultiplayerManager::ResetState()
{
    timeoutTime = 0.0;
    hasPlayerTimedOut = false;
    timeToStart = 0.0f;
    errorTime = 0.0f;
    quickmatchTimeout = 0.0f;
    errorMessage.clear();
    rematchStatus = RematchRequestStatus::None;
    opponentAsked = false;
    StopTurnClocks();
    ownSetup = opponentSetup = SetupWord::None;
}

// ---- navigation

void MultiplayerManager::NavigateToGameplay()
{
    if (!isPlayingMultiplayer) return; // the match was left while the curtain came across
    ConnectingScreen.Raise(*this, false);
    BoardManager* phases = BoardManager::instance;
    if (!phases) return;
    ReportBehind();
    // a new match starts from an empty board, whatever this device was showing
    if (phases->CurrentGamePhase() != GamePhases::EmptyBoard) phases->ProgressGamePhases(0);
    // Set after the board was cleared, because OnEmptyBoard puts it back to false when it finds it
    // true.
    matchRunning = true;
    // a member who comes back is replayed this match only; a drop from it is the relay's to report
    if (Client) {
        Client->RemoveOwnCachedEvents();
        // The property belongs to the whole room, so one device writes it; OnEmptyBoard removes
        // it.
        if (Client->IsMasterClient()) Client->SetRoomProperties(NetValue{{"MatchRunning", true}});
    }
    movesApplied = 0;
    reconnecting = opponentAway = false;
    if (const Room* room = Client ? Client->CurrentRoom() : nullptr) {
        // Kept here because OnConnectedToMaster needs the name to rejoin after a drop, when the
        // client is no longer in the room. A room without a positive time to live leaves the
        // earlier seat time as it was.
        seatRoom = room->Name;
        if (room->PlayerTtl > 0) seatTtlMs = room->PlayerTtl;
    }
    decisionsMade = 0;
    // Has to come before the held events are released at the end, since those are sorted by their
    // match number.
    BeginMatchIdentity();
    phases->GameType = GameStartEnum::Multiplayer;
    phases->StartMultiplayer();
    phases->SetupGame();
    // what the opponent sent for this match before this device began it
    ReleaseHeldEvents();
}

void MultiplayerManager::ReturnToMainMenu()
{
    ConnectingScreen.Raise(*this, false);
    ResultClosed.Raise(*this);
    ReturnToTitle::Raise(*this);
}

void MultiplayerManager::ReturnToMainMenuWithError()
{
    // The title comes back first and the error opens after it. errorMessage must be set before
    // this is called.
    ReturnToMainMenu();
    if (ErrorMenu::instance) ErrorMenu::instance->OpenMenu(errorMessage);
}

// ---- turn protocol: sending

void MultiplayerManager::SendMove(const std::map<std::string, int32_t>& move, bool isTurnComplete)
{
    if (!isPlayingMultiplayer || !turnManager) return;
    if (Client && !Client->InRoom()) {
        // never a silent loss: the other device would wait for a move it cannot get
        Log::Error("Move not sent: this device is not in the match's room");
        return;
    }
    // The stamped form is what travels and also what OnMove reports, with false for a move sent;
    // received ones are reported with true.
    const std::map<std::string, int32_t> stamped = Stamped(move);
    turnManager->SendMove(NetValue(stamped), isTurnComplete);
    if (OnMove) {
        if (const std::optional<BattleMove> sent = BattleMove::Decode(stamped)) OnMove(*sent, false);
    }
}

void MultiplayerManager::SendDecision(const BattleDecision& decision)
{
    // only the local player's own decisions travel; the opponent's came from the other device
    if (decision.Side != BattleSide::Player) return;
    // Counts the decision as made even if SendMove then finds the device outside the room.
    if (isPlayingMultiplayer) ++decisionsMade;
    // A card placed from hand position 2 into slot 1 becomes Deploy(2, 1). The indices are the
    // sender's own, and the receiver maps them to its enemy side.
    const BattleMove move = decision.Type == BattleDecision::Kind::Place
        ? BattleMove::Deploy(decision.HandIndex, decision.Slot)
        : BattleMove::Attack(decision.Attacker, decision.Defender);
    SendMove(move.Encode(), false);
}

// ---- turn protocol: receiving

void MultiplayerManager::OnPlayerMove(const RoomMember& member, int32_t turn, const NetValue& move)
{
    // Serves the log alone; content that is not an object gives "none" where indexing it would
    // fail.
    const auto phase = move.is_object() && move.contains(PhotonExtensions::PhasePropertyName)
        ? move[PhotonExtensions::PhasePropertyName].dump()
        : std::string("none");
    Log::Info("OnPlayerMove: {0} {1} {2}", MemberText(member), turn, phase);
    // The local player's own move is already on this board, so playing it again here would double
    // it.
    if (member.IsLocal || (Client && member.ActorNumber == Client->LocalPlayer().ActorNumber)) return;
    ReceiveMove(move);
}

// Sorts a move into one of three fates: Apply plays it, Refuse drops it, and Wait leaves it at the
// front of the inbox, where it also holds back the moves behind it. ServeInbox asks twice, before
// handing the move to the board and when the board runs it, because the state can change in
// between.
MultiplayerManager::MoveFit MultiplayerManager::FitOf(const BattleMove& move, std::string* why) const
{
    const BoardManager* phases = BoardManager::instance;
    const GameBoard* board = GameBoard::instance;
    if (!matchRunning || !phases || !board || !board->Enemy) return MoveFit::Wait;
    // the end of a turn is judged by the turn judge: it waits for the phase it ended
    if (move.EndsTurn()) return TurnEndApplicable(move) ? MoveFit::Apply : MoveFit::Wait;
    const bool attack = move.Phase == BattleMove::Kind::Attack;
    const bool opponentPlaced = board->AreEnemyBattleCardsPlaced();
    const auto refuse = [why](const char* reason) {
        // The reason is optional: Applicable asks without one, and ServeInbox passes a string for
        // its log.
        if (why) *why = reason;
        return MoveFit::Refuse;
    };
    // In the phases where the opponent acts, a move of the other kind is one its own device could
    // not have made there, unless it is already past this phase (its slots are full, and this
    // device's machine moves on once the queue has played them): only then may it wait. A
    // refused move goes, so the next legal one is not stuck behind it.
    switch (phases->CurrentGamePhase()) {
    case GamePhases::InitialSetup:
        if (!attack) return opponentPlaced ? refuse("the opponent's opening placements are done") : MoveFit::Apply;
        // With two of the opponent's three slots filled an attack is refused; with all three
        // filled it waits for the phase to move on.
        return opponentPlaced ? MoveFit::Wait : refuse("an attack before the opening placements are done");
    case GamePhases::Enemy_DeployToBattle:
        if (!attack) return MoveFit::Apply;
        return opponentPlaced ? MoveFit::Wait : refuse("an attack before the opponent's battle slots are filled");
    case GamePhases::Enemy_AttackOpponent:
        return attack ? MoveFit::Apply : refuse("a placement in the opponent's attack");
    default:
        return MoveFit::Wait; // early: this device has not reached the opponent's phase yet
    }
}

bool MultiplayerManager::Applicable(const BattleMove& move) const
{
    // A refused move counts as applicable so that ServeInbox takes it out and drops it, and the
    // moves behind it are not blocked.
    return FitOf(move) != MoveFit::Wait;
}

void MultiplayerManager::ServeInbox()
{
    // One move at a time: applying stays true until one of the two callbacks below has run, which
    // keeps the opponent's moves in their order.
    while (!applying && !inbox.empty() && Applicable(inbox.front().Move)) {
        // Copied before pop_front, which destroys the entry it is read from.
        const BattleMove move = inbox.front().Move;
        inbox.pop_front();
        applying = true;
        const Ref<MultiplayerManager> self(this);
        // The instance cannot be null here, since FitOf answers Wait without a BoardManager and
        // the loop is then not entered. The first callback plays the move; the second runs if the
        // phase has changed by then.
        BoardManager::Decide(
            BoardManager::instance->CurrentGamePhase(),
            [self, move] {
                MultiplayerManager* m = self.Get();
                if (!m) return;
                // Cleared before the move is judged, so that each of the three outcomes leaves the
                // inbox free to go on.
                m->applying = false;
                // judged again on the settled board, the same on every device
                std::string why;
                switch (m->FitOf(move, &why)) {
                case MoveFit::Apply:
                    m->ApplyRemoteMove(move);
                    break;
                case MoveFit::Refuse:
                    Log::Error("Opponent's move refused: {0} ({1})", why, ToString(move.Phase));
                    break;
                case MoveFit::Wait:
                    // Goes back to the front, since the moves behind it were sent later. The loop
                    // then finds it not applicable and stops until another frame.
                    m->inbox.push_front(Inbound{move});
                    break;
                }
            },
            [self, move, match = identity.Match()] {
                // the phase moved on while it waited: judged again in the new one, unless its match is over
                if (MultiplayerManager* m = self.Get()) {
                    m->applying = false;
                    // The match number was captured when the move was handed over. If a rematch
                    // has begun since, the numbers differ and the old move is dropped.
                    if (m->matchRunning && m->identity.Match() == match) m->inbox.push_front(Inbound{move});
                }
            });
    }
}

void MultiplayerManager::ApplyRemoteMove(const BattleMove& move)
{
    // The end of a turn is tested first, and whatever is neither that nor an attack is played as a
    // placement.
    if (move.EndsTurn()) ApplyRemoteTurnEnd(move);
    else if (move.Phase == BattleMove::Kind::Attack) ApplyRemoteAttack(move);
    else ApplyRemoteDeploy(move);
}

void MultiplayerManager::ApplyRemoteAttack(const BattleMove& move)
{
    // the attack's snapshot is taken inside it, and counts it as made
    receivingDecision = true;
    const bool applied =
        BattleActions::Attack(BattleSide::Enemy, move.AttackerOnReceiver(), move.DefenderOnReceiver(), DecisionSource::Received);
    // The flag covers just the time inside Attack, while movesApplied does not include this move
    // yet. With 4 moves applied, the snapshot taken in there has to count 5.
    receivingDecision = false;
    // An attack that BattleActions turns down is neither counted nor reported.
    if (!applied) return;
    ++movesApplied;
    if (OnMove) OnMove(move, true);
}

void MultiplayerManager::ApplyRemoteDeploy(const BattleMove& move)
{
    // the opening placements arrive face down and are revealed with the rest; later ones face up
    const bool faceUp = BoardManager::instance && BoardManager::instance->CurrentGamePhase() != GamePhases::InitialSetup;
    const CardArrival arrival{AnimationType::CardSlide, 0.0f, false, faceUp, true};
    // The sender's slot index is used unchanged on the enemy side: its slot 1 is the enemy slot 1
    // here. A placement that fails is not counted.
    if (!BattleActions::Place(BattleSide::Enemy, move.CardInHandIndex, BoardSlots::BattleTag(true, move.CardOnBoardIndex),
                              DecisionSource::Received, arrival))
        return;
    ++movesApplied;
    if (OnMove) OnMove(move, true);
}

// Logs and plays nothing: decisions are sent with isTurnComplete false and come in through
// OnPlayerMove.
void MultiplayerManager::OnPlayerFinished(const RoomMember& member, int32_t turn, const NetValue& move)
{
    Log::Info("OnPlayerFinished: {0} {1} {2}", MemberText(member), turn, move.dump());
}

// This and the next two callbacks just log, because incoming moves are judged by the board's phase
// and not by the relay's turn number.
void MultiplayerManager::OnTurnBegins(int32_t turn)
{
    Log::Info("OnTurnBegins: {0}", turn);
}

void MultiplayerManager::OnTurnCompleted(int32_t turn)
{
    Log::Info("OnTurnCompleted: {0}", turn);
}

void MultiplayerManager::OnTurnTimeEnds(int32_t turn)
{
    Log::Info("OnTurnTimeEnds: {0}", turn);
}

// ---- the coin

void MultiplayerManager::OnFlipCoinEnter()
{
    // Both devices draw from the room's generator, so they agree on the coin without a message as
    // long as they have made the same number of draws. The draw therefore happens even when there
    // is no coin to show.
    const int32_t r = PhotonExtensions::GetRoomRandom()->Next(0, 2);
    // A draw of 0 lets the host begin. The value speaks of the host and not of the local player,
    // so it means the same on both devices.
    HostGoesFirst = r == 0;
    Log::Info("Flipped coin: {0}", TrueFalse(HostGoesFirst));
    if (CoinFlipAnimation* coin = UIManager::instance ? UIManager::instance->Coin() : nullptr) {
        coin->gameObject()->SetActive(true);
        coin->Flip(HostGoesFirst);
    }
}

void MultiplayerManager::OnFlipCoinExit()
{
    if (CoinFlipAnimation* coin = UIManager::instance ? UIManager::instance->Coin() : nullptr)
        coin->gameObject()->SetActive(false);
}

// ---- turn timers

void MultiplayerManager::OnEmptyBoard()
{
    timeoutTime = 0.0;
    StopTurnClocks();
    // The board can also be emptied with no match running, as when NavigateToGameplay clears it;
    // the closing steps below are then skipped, and they run once per match.
    if (!matchRunning) return;
    matchRunning = false;
    // leaving from the game-over screen is no drop
    if (Client && Client->IsMasterClient()) Client->SetRoomProperties(NetValue{{"MatchRunning", nullptr}});
    ReportBehind();
    EndMatchIdentity();
}

// ---- relay callbacks

void MultiplayerManager::OnConnectedToMaster()
{
    Log::Info("Connected to Photon successfully");
    // While reconnecting, the way leads straight back to the room saved when the match began.
    // Listeners are told that the connection is ready in either case.
    if (reconnecting && Client) Client->JoinRoom(seatRoom);
    OnMultiplayerReady.Invoke(*this);
}

void MultiplayerManager::OnFailedToConnect(DisconnectCause cause)
{
    Log::Error("Failed to connect to Photon: {0}", ToString(cause));
    OnMultiplayerFailedToConnect.Invoke(*this);
}

void MultiplayerManager::OnDisconnected(DisconnectCause cause)
{
    Log::Error("Disconnected from Photon: {0}", ToString(cause));
    OnMultiplayerDisconnected.Invoke(*this);
    // a match on the board ends by nothing of this: its device tries to return to the seat
    BeginReturnToSeat();
}

void MultiplayerManager::OnJoinedRoom()
{
    Log::Info("Joined Photon room");
    if (reconnecting) {
        ReturnedToSeat(); // the match on the board goes on; nothing starts anew
        return;
    }
    TryStartGame();
}

void MultiplayerManager::OnPlayerEnteredRoom(const RoomMember& /*member*/)
{
    Log::Info("Opponent joined room");
    TryStartGame();
}

void MultiplayerManager::OnJoinRandomFailed(int32_t /*code*/, const std::string& /*message*/)
{
    Log::Info("Failed to join random Photon room");
    Log::Info("Creating new Photon room");
    // The waiting time starts here, when no open room was found and this device opens its own.
    quickmatchTimeout = Now() + static_cast<float>(SecondsToWaitForOpponent);
    // An empty name leaves the naming to the server.
    if (Client) Client->CreateRoom("", DefaultRoomOptions());
}

void MultiplayerManager::OnJoinRoomFailed(int32_t code, const std::string& message)
{
    Log::Info("Failed to join Photon room: {0} {1}", code, message);
    if (reconnecting) {
        // Tells GiveUpSeat whether the room itself is gone or the join failed for another reason.
        GiveUpSeat(code == static_cast<int32_t>(RoomErrorCode::RoomNotFound));
        return;
    }
    errorMessage = "Failed to join private match. Room code didn't work!";
    // Message and time are just stored: Update goes back to the menu once 3 seconds have passed.
    errorTime = Now() + 3.0f;
}

void MultiplayerManager::OnCreateRoomFailed(int32_t code, const std::string& message)
{
    Log::Error("Failed to create Photon room: {0} - {1}", code, message);
    // Unlike a failed join, this goes back to the menu at once and opens no error message.
    UnderCurtain([self = Ref<MultiplayerManager>(this)] {
        if (MultiplayerManager* m = self.Get()) m->ReturnToMainMenu();
    });
}

void MultiplayerManager::OnPhotonEvent(uint8_t eventCode, const NetValue& content, int32_t /*senderId*/)
{
    Log::Info("Event hit: {0}", eventCode);
    // the turn manager's moves, and codes not ours
    if (eventCode > PhotonExtensions::CompareSnapshotEventCode && eventCode != PhotonExtensions::FullDigestEventCode) return;
    switch (eventCode) {
    case PhotonExtensions::PromptForRematchEventCode:
    case PhotonExtensions::AcceptRematchEventCode:
    case PhotonExtensions::DeclineRematchEventCode:
        ReceiveMatchEvent(eventCode, content);
        break;
    case PhotonExtensions::CompareSnapshotEventCode:
    case PhotonExtensions::FullDigestEventCode:
        // only the guest compares: a checksum sent to the host is not its to judge or report
        if (isPlayingMultiplayer && IsHost()) {
            // IsHost is also true outside an online match, hence the added test of
            // isPlayingMultiplayer.
            Log::Warning("Snapshot checksum ignored: the host does not compare");
            break;
        }
        if (eventCode == PhotonExtensions::FullDigestEventCode) {
            // Content that is not binary is passed on as an empty list; FromBytesMirrored gives
            // nothing for one, as its first integer already lacks bytes.
            CompareFullDigest(content.is_binary() ? static_cast<const std::vector<uint8_t>&>(content.get_binary())
                                                  : std::vector<uint8_t>{});
            break;
        }
        CompareSnapshots(content.is_binary() ? static_cast<const std::vector<uint8_t>&>(content.get_binary())
                                             : std::vector<uint8_t>{});
        break;
    default:
        break;
    }
}
