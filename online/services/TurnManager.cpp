/*
 * Counts turns and carries moves between the room's events and one listener. Own moves from
 * SendMove and moves from the client's events both end in OnEvent, which tells them to the
 * listener and collects finished members until the turn is complete; BeginTurn empties that set.
 * The subscription captures this object, so Detach has to end it before the client or the
 * component goes.
 */
#include "online/services/TurnManager.h"

#include "engine/Log.h"
#include "online/services/Networking.h"

void TurnManager::Awake()
{
    // A client attached earlier is kept.
    if (!client && Networking::Client()) Attach(Networking::Client());
}

void TurnManager::OnDestroy()
{
    Detach();
}

void TurnManager::Detach()
{
    if (client && subscription) client->RemoveEventCallback(subscription);
    subscription = 0;
    client.reset();
}

void TurnManager::Attach(std::shared_ptr<NetworkingClient> c)
{
    // Detaching first means no event is delivered twice after attaching again.
    Detach();
    client = std::move(c);
    if (client) subscription = client->AddEventCallback([this](const EventData& data) { OnEvent(data); });
}

void TurnManager::BeginTurn()
{
    ++turn;
    finished.clear();
    if (TurnManagerListener) TurnManagerListener->OnTurnBegins(turn);
}

bool TurnManager::IsFinishedByMe() const
{
    return client && finished.contains(client->LocalPlayer().ActorNumber);
}

void TurnManager::SendMove(const NetValue& move, bool isFinished)
{
    if (!client) return;
    if (IsFinishedByMe()) {
        Log::Warning("Can't SendMove. Turn is finished by this player.");
        return;
    }
    const NetValue content = {{TurnKey, turn}, {MoveKey, move}};
    client->RaiseEvent(isFinished ? EvFinalMove : EvMove, content, RaiseEventOptions{true}, true);
    // the sender hears its own move too, as the other member will
    OnEvent(EventData{isFinished ? EvFinalMove : EvMove, content, client->LocalPlayer().ActorNumber});
}

void TurnManager::OnEvent(const EventData& data)
{
    if (data.Code != EvMove && data.Code != EvFinalMove) return;
    if (!client || !data.Content.is_object()) return;
    const Room* room = client->CurrentRoom();
    const RoomMember* member = room ? room->GetMember(data.Sender) : nullptr;
    // Lives on the stack, so the listener may use this member only during the call.
    RoomMember unknown;
    if (!member) { // a cached move of a member who has left: still theirs
        unknown.ActorNumber = data.Sender;
        member = &unknown;
    }
    const NetValue& turnValue = data.Content.contains(TurnKey) ? data.Content[TurnKey] : NetValue();
    // A missing or non-integer turn is passed on as 0.
    const int32_t moveTurn = turnValue.is_number_integer() ? turnValue.get<int32_t>() : 0;
    const NetValue move = data.Content.contains(MoveKey) ? data.Content[MoveKey] : NetValue();
    if (data.Code == EvMove) {
        if (TurnManagerListener) TurnManagerListener->OnPlayerMove(*member, moveTurn, move);
        return;
    }
    finished.insert(data.Sender);
    if (TurnManagerListener) TurnManagerListener->OnPlayerFinished(*member, moveTurn, move);
    // A set counts a repeated final move once: with two players, senders 1, 1, 2 complete the turn
    // at the third event.
    if (room && static_cast<int32_t>(finished.size()) >= room->PlayerCount() && TurnManagerListener) {
        TurnManagerListener->OnTurnCompleted(moveTurn);
    }
}
