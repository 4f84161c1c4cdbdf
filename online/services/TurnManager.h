#pragma once
// The turn-manager utility beside the networking client: a move channel for two members of a
// room. SendMove wraps the move as {"turn": n, "move": move}, raises it as event 11 (12 when the
// sender's turn is finished), reliably and cached in the room, and hands the same move to the
// local listener at once; moves of the other member reach the listener as their events arrive.
#include <memory>
#include <set>

#include "engine/Component.h"
#include "online/services/NetworkingClient.h"

class TurnManagerCallbacks {
public:
    virtual ~TurnManagerCallbacks() = default;
    virtual void OnTurnBegins(int32_t /*turn*/) { }
    virtual void OnTurnCompleted(int32_t /*turn*/) { }
    virtual void OnPlayerMove(const RoomMember& /*member*/, int32_t /*turn*/, const NetValue& /*move*/) { }
    virtual void OnPlayerFinished(const RoomMember& /*member*/, int32_t /*turn*/, const NetValue& /*move*/) { }
    virtual void OnTurnTimeEnds(int32_t /*turn*/) { }
};

class TurnManager : public Component {
public:
    static constexpr uint8_t EvMove = 11;
    static constexpr uint8_t EvFinalMove = 12;
    static constexpr const char* TurnKey = "turn";
    static constexpr const char* MoveKey = "move";

    TurnManagerCallbacks* TurnManagerListener = nullptr; // the listener must clear this before it goes

    // Listens to this client's events (the one Networking holds when none is given).
    void Attach(std::shared_ptr<NetworkingClient> client);
    void Awake() override;
    void OnDestroy() override;

    // turns
    [[nodiscard]] int32_t Turn() const { return turn; }
    void BeginTurn(); // the next turn: nobody has finished it
    [[nodiscard]] bool IsFinishedByMe() const;

    // moves
    void SendMove(const NetValue& move, bool finished);

private:
    void OnEvent(const EventData& data);
    void Detach();

    std::shared_ptr<NetworkingClient> client;
    NetworkingClient::Subscription subscription = 0;
    int32_t turn = 0;
    std::set<int32_t> finished; // actor numbers that finished the current turn
};
