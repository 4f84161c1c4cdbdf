#pragma once
// Two devices of an online match in one process: each its own whole Game scene, headless runner
// (at its own frame rate), fake networking client and token backend, all on one fake relay. Only
// one device is "current" at a time: its scene is active and its single instances, networking
// client and shared generators are in place; frames are run on whichever device is behind in
// virtual time, so the two advance side by side. Each device's local side is played by the
// Autoplayer through pointer gestures.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "drivers/Autoplayer.h"
#include "engine/Scene.h"
#include "engine/SingleInstance.h"
#include "engine/headless/HeadlessRunner.h"
#include "flow/AnimationRequest.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessageQueue.h"
#include "online/match/GameplaySnapshot.h"
#include "online/match/MultiplayerManager.h"
#include "online/match/PhotonExtensions.h"
#include "rules/BoardSlots.h"
#include "rules/battle/GameBoard.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "shell/SettingsManager.h"
#include "tests/online/OnlineFixture.h"

using HandCards = std::vector<GameplaySnapshot::CardDefinition>;

inline HandCards HandOf(bool enemy)
{
    HandCards out;
    const GameBoard* board = GameBoard::instance;
    if (!board || !UIManager::instance) return out;
    const std::shared_ptr<Player>& p = enemy ? board->Enemy : board->Player;
    if (!p) return out;
    for (GameObject* o : UIManager::instance->GetHandInstances(*p)) {
        const CardExtensions* view = o->GetComponent<CardExtensions>();
        out.push_back(GameplaySnapshot::CardDefinition::Of(view ? view->Card().get() : nullptr));
    }
    return out;
}

// Whether the card just put in this slot is on its way there face up: a face-down placement
// slides to the slot's face-down marker.
inline bool SentFaceUp(Tag slot)
{
    GameObject* card = UIManager::instance ? UIManager::instance->GetBattleCardInstance(slot) : nullptr;
    if (!card || !GlobalMessageQueue::instance) return false;
    for (const GlobalMessage& m : GlobalMessageQueue::instance->PriorityQueue[0]) {
        const AnimationRequest* r = m.Param<AnimationRequest>("animationrequest");
        if (r && r->Object.Get() == card && r->TargetDestination) return !r->TargetDestination->name.ends_with("FaceDown");
    }
    return false;
}

// Notes how a device's match ended, at the moment it ended, before the board is cleared.
class MatchWatcher : public Component {
public:
    int Ended = 0; // matches ended since watching began
    int PlayerCards = -1, EnemyCards = -1;
    GamePhases FirstTurn = GamePhases::EmptyBoard; // the first attack phase entered
    void OnPlayerTurn()
    {
        if (FirstTurn == GamePhases::EmptyBoard) FirstTurn = GamePhases::Player_AttackOpponent;
    }
    void OnEnemyTurn()
    {
        if (FirstTurn == GamePhases::EmptyBoard) FirstTurn = GamePhases::Enemy_AttackOpponent;
    }
    void OnEmptyBoard()
    {
        const GameBoard* board = GameBoard::instance;
        if (!board || !board->Player || !board->Enemy) return;
        ++Ended;
        PlayerCards = board->Player->TotalCardCount();
        EnemyCards = board->Enemy->TotalCardCount();
    }
};

// Each device logs in as its own account, or the relay would take the second for the first one
// connecting again.
class DeviceTokenBackend : public FakeTokenBackend {
public:
    std::string Id = "0123456789ABCDEF";
    std::string CurrentPlayFabId() const override { return Id; }
};

struct OnlineDevice {
    std::string Name;
    int FrameRate = 60;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<HeadlessRunner> runner;
    std::shared_ptr<FakeNetworkingClient> client;
    std::shared_ptr<DeviceTokenBackend> backend = std::make_shared<DeviceTokenBackend>();
    SingleInstanceSlots::Values instances;
    std::shared_ptr<PhotonExtensions::RandomCaches> randoms;
    MultiplayerManager* online = nullptr;
    MatchWatcher* watcher = nullptr;
    Autoplayer* autoplayer = nullptr;
    std::vector<bool> OpponentDeployFaceUp; // as each of the opponent's placements was sent to its slot
    // this side's hand after each of its own placements, and the opponent's after each of theirs
    std::vector<HandCards> OwnHandAfterDeploy, OpponentHandAfterDeploy;
    int MovesSent = 0;
    std::vector<std::string> Moves; // every move of the match as this device saw it, in order
};

class TwoDevices {
public:
    HeadlessWorld environment; // a private data folder, a quiet console, the log capture cleared
    std::shared_ptr<FakeRelay> relay = std::make_shared<FakeRelay>();
    OnlineDevice A, B;
    OnlineDevice* current = nullptr;

    TwoDevices(int rateA, int rateB)
    {
        Build(A, "A", rateA);
        Build(B, "B", rateB);
    }
    ~TwoDevices()
    {
        // each device goes with its own instances in place, so their slots are cleared, not left dangling
        for (OnlineDevice* d : {&A, &B}) {
            Enter(*d);
            d->runner.reset();
            d->scene.reset();
            Leave();
        }
        Networking::Use(nullptr);
        Networking::UseBackend(nullptr);
        PhotonExtensions::RestoreRandomCaches(nullptr);
        SingleInstanceSlots::Restore({});
    }

    void Enter(OnlineDevice& d)
    {
        if (current == &d) return;
        Leave();
        SingleInstanceSlots::Restore(d.instances);
        PhotonExtensions::RestoreRandomCaches(d.randoms);
        Networking::Use(d.client);
        Networking::UseBackend(d.backend);
        if (d.scene) d.scene->MakeActive();
        current = &d;
    }
    void Leave()
    {
        if (!current) return;
        current->instances = SingleInstanceSlots::Save();
        current->randoms = PhotonExtensions::SaveRandomCaches();
        current = nullptr;
    }

    // One frame of the device that is behind in virtual time.
    void Frame()
    {
        OnlineDevice& d = A.runner->Now() <= B.runner->Now() ? A : B;
        Enter(d);
        relay->Now = std::max(relay->Now, d.runner->Now());
        d.runner->Frame();
    }
    // Frames until done() holds or the virtual time limit passes; true if it held.
    template <class F>
    bool RunUntil(F&& done, double maxSeconds)
    {
        const double until = Now() + maxSeconds;
        while (!done()) {
            if (Now() > until) return false;
            Frame();
        }
        return true;
    }
    [[nodiscard]] double Now() const { return std::min(A.runner->Now(), B.runner->Now()); }

    // Runs f with the device current.
    template <class F>
    auto With(OnlineDevice& d, F&& f)
    {
        Enter(d);
        return f(*d.online);
    }

    // Both connected; A searches first (and opens a public room), then B finds it.
    bool MeetInPublicRoom(uint32_t seedA, uint32_t seedB, Characters catOfB = Characters::None)
    {
        if (!RunUntil([this] { return A.online->IsReady() && B.online->IsReady(); }, 10.0)) return false;
        With(A, [&](MultiplayerManager& m) {
            m.SeedGeneralRandom(seedA);
            m.FindMatch();
        });
        if (!RunUntil([this] { return A.client->InRoom(); }, 10.0)) return false;
        With(B, [&](MultiplayerManager& m) {
            if (catOfB != Characters::None) SettingsManager::instance->SetMultiplayerAvatar(catOfB);
            m.SeedGeneralRandom(seedB);
            m.FindMatch();
        });
        return RunUntil([this] { return Phase(A) == GamePhases::InitialSetup && Phase(B) == GamePhases::InitialSetup; }, 20.0);
    }

    GamePhases Phase(OnlineDevice& d)
    {
        return With(d, [](MultiplayerManager&) {
            return BoardManager::instance ? BoardManager::instance->CurrentGamePhase() : GamePhases::EmptyBoard;
        });
    }

private:
    void Build(OnlineDevice& d, const std::string& name, int rate)
    {
        Leave();
        d.Name = name;
        d.FrameRate = rate;
        d.client = std::make_shared<FakeNetworkingClient>(relay);
        d.client->SetNickName("PLAYER" + name);
        d.backend->Id = "00000000000000" + name + name;
        SingleInstanceSlots::Restore({});
        PhotonExtensions::RestoreRandomCaches(nullptr);
        Networking::Use(d.client);
        Networking::UseBackend(d.backend);
        d.scene = std::make_unique<Scene>("Game");
        d.scene->MakeActive();
        current = &d;
        d.runner = std::make_unique<HeadlessRunner>(*d.scene, 1.0 / rate);
        {
            Scene::BuildScope scope(*d.scene);
            GameScene::Build(*d.scene);
            MatchScene::Build(*d.scene);
            auto* services = d.scene->CreateObject("FakeServices")->AddComponent<FakeServices>();
            services->Backend = d.backend;
            d.autoplayer = d.scene->CreateObject("Autoplayer")->AddComponent<Autoplayer>();
            d.watcher = d.scene->CreateObject("MatchWatcher")->AddComponent<MatchWatcher>();
        }
        d.runner->Frame();
        d.online = MultiplayerManager::instance;
        BoardManager::instance->OnGamePhaseEnter_EmptyBoard.Subscribe(d.watcher, &MatchWatcher::OnEmptyBoard);
        BoardManager::instance->OnGamePhaseEnter_Player_AttackOpponent.Subscribe(d.watcher, &MatchWatcher::OnPlayerTurn);
        BoardManager::instance->OnGamePhaseEnter_Enemy_AttackOpponent.Subscribe(d.watcher, &MatchWatcher::OnEnemyTurn);
        OnlineDevice* self = &d;
        d.online->OnMove = [self](const BattleMove& move, bool remote) {
            self->Moves.push_back(fmt::format("{0} {1} {2}/{3}/{4}/{5}", remote ? "got" : "sent", ToString(move.Phase),
                                              move.CardInHandIndex, move.CardOnBoardIndex, move.AttackerIndex,
                                              move.DefenderIndex));
            if (move.Phase != BattleMove::Kind::Deploy) return;
            if (remote) {
                self->OpponentHandAfterDeploy.push_back(HandOf(true));
                self->OpponentDeployFaceUp.push_back(SentFaceUp(BoardSlots::BattleTag(true, move.CardOnBoardIndex)));
                return;
            }
            ++self->MovesSent;
            HandCards hand = HandOf(false); // sent before the local board applies it
            if (move.CardInHandIndex >= 0 && move.CardInHandIndex < static_cast<int32_t>(hand.size()))
                hand.erase(hand.begin() + move.CardInHandIndex);
            self->OwnHandAfterDeploy.push_back(hand);
        };
        Leave();
    }
};

// The snapshot as the other device sees the same board: its player side is our enemy side.
inline GameplaySnapshot Mirrored(const GameplaySnapshot& s)
{
    GameplaySnapshot m = s;
    std::swap(m.PlayerCardCount, m.EnemyCardCount);
    std::swap(m.PlayerCardsInPlay, m.EnemyCardsInPlay);
    std::swap(m.PlayerCardsInHand, m.EnemyCardsInHand);
    return m;
}
