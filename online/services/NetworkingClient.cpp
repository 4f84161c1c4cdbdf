/*
 * Keeps the client's picture of the connection and the room, and tells the game when it changes.
 * An implementation reports what its connection received through the protected methods, either
 * from Poll() or as work handed to Post() from another thread; Service() runs both on the main
 * thread. Those methods update state, room and members first and call the targets afterwards, so a
 * handler that reads the client sees the new situation. The work queue has a lock and the service
 * time is atomic because other threads touch them; the rest belongs to the main thread.
 */
#include "online/services/NetworkingClient.h"

#include <algorithm>
#include <chrono>

#include "engine/Log.h"

std::string_view ToString(ClientState state)
{
    switch (state) {
    case ClientState::PeerCreated:
        return "PeerCreated";
    case ClientState::ConnectingToMasterServer:
        return "ConnectingToMasterServer";
    case ClientState::Authenticating:
        return "Authenticating";
    case ClientState::ConnectedToMasterServer:
        return "ConnectedToMasterServer";
    case ClientState::Joining:
        return "Joining";
    case ClientState::Joined:
        return "Joined";
    case ClientState::Leaving:
        return "Leaving";
    case ClientState::Disconnecting:
        return "Disconnecting";
    case ClientState::Disconnected:
        return "Disconnected";
    }
    // Reached only by a value outside the enumeration.
    return "Unknown";
}

std::string_view ToString(DisconnectCause cause)
{
    // the relay's causes are named once, with the wire protocol
    if (cause == DisconnectCause::BackgroundTimeout) return "BackgroundTimeout";
    // The cast relies on the remaining causes having the same numbers as relay::CloseCause;
    // BackgroundTimeout is the game's own and is handled before it.
    return relay::ToString(static_cast<relay::CloseCause>(cause));
}

// The pointer leads into the room's member table, so it must not be kept past that member's
// removal or the end of the room.
const RoomMember* Room::GetMember(int32_t actor) const
{
    auto it = Members.find(actor);
    return it == Members.end() ? nullptr : &it->second;
}

// The member with the next higher actor number, wrapping to the lowest: with members 1, 3 and 5, 3
// gives 5 and 5 gives 1. The number itself need not be present, so 4 gives 5. Inactive members
// count as well, and a room of one has no next.
const RoomMember* Room::GetNext(int32_t actor) const
{
    if (Members.size() < 2) return nullptr;
    auto it = Members.upper_bound(actor);
    if (it == Members.end()) it = Members.begin();
    return it->first == actor ? nullptr : &it->second;
}

// The local member exists twice while in a room, and LocalPlayer() prefers the room's entry, so
// both copies have to be changed.
void NetworkingClient::SetNickName(const std::string& name)
{
    local.NickName = name;
    if (room) {
        if (auto it = room->Members.find(local.ActorNumber); it != room->Members.end()) it->second.NickName = name;
    }
}

// Also true while joining, leaving or disconnecting; IsConnectedAndReady() is the stricter test
// before starting an operation.
bool NetworkingClient::IsConnected() const
{
    return state != ClientState::PeerCreated && state != ClientState::Disconnected &&
        state != ClientState::ConnectingToMasterServer && state != ClientState::Authenticating;
}

bool NetworkingClient::IsConnectedAndReady() const
{
    return state == ClientState::ConnectedToMasterServer || state == ClientState::Joined;
}

// Inside a room this is the entry in its member table, otherwise the stand-alone copy. The
// reference may therefore point elsewhere after a room is entered or left.
const RoomMember& NetworkingClient::LocalPlayer() const
{
    if (room) {
        if (const RoomMember* m = room->GetMember(local.ActorNumber)) return *m;
    }
    return local;
}

bool NetworkingClient::IsMasterClient() const
{
    return InRoom() && room->MasterClientId == local.ActorNumber;
}

// Ids count up from 1 and are not reused, so removing an old id a second time cannot hit a newer
// subscription.
NetworkingClient::Subscription NetworkingClient::AddEventCallback(EventCallback callback)
{
    const Subscription id = nextSubscription++;
    eventCallbacks.emplace_back(id, std::move(callback));
    return id;
}

void NetworkingClient::RemoveEventCallback(Subscription id)
{
    std::erase_if(eventCallbacks, [id](const auto& e) { return e.first == id; });
}

// Null and a target already present are ignored, so no target is told twice. Targets are not
// owned: one must be removed before it is destroyed.
void NetworkingClient::AddCallbackTarget(NetworkingCallbacks* target)
{
    if (target && std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
}

void NetworkingClient::RemoveCallbackTarget(NetworkingCallbacks* target)
{
    std::erase(targets, target);
}

void NetworkingClient::Post(std::function<void()> work)
{
    std::lock_guard lock(queueLock);
    queue.push_back(std::move(work));
}

namespace {
// The steady clock does not jump when the system time is set, which would falsify the time since
// the last service.
int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Gives 0 before the first Service(), so a client not yet serviced does not look stalled. A last
// call at 5000 ms read at 7500 ms gives 2.5.
double NetworkingClient::SecondsSinceService() const
{
    const int64_t last = lastServiceMs.load();
    return last == 0 ? 0.0 : static_cast<double>(SteadyMs() - last) / 1000.0;
}

void NetworkingClient::Service()
{
    lastServiceMs.store(SteadyMs());
    // Comes before the queue is taken, so work that Poll() posts still runs in this call.
    Poll();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueLock);
        // Swapping keeps the lock short and leaves it free while the work runs; a handler that
        // posts more would otherwise deadlock. What it posts waits for the next Service().
        batch.swap(queue);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            // a faulty handler must not lose the rest of the frame's network news
            Log::Error("Networking callback failed: {0}", e.what());
        }
    }
}

template <class F>
void NetworkingClient::ForEachTarget(F&& f)
{
    // a copy: handlers may add or remove targets; a removed one is not called any more
    const std::vector<NetworkingCallbacks*> snapshot = targets;
    // Targets added during the round are not in the copy and hear from the next change on. The
    // search compares the pointer before using it, since a removed target may already be
    // destroyed.
    for (NetworkingCallbacks* t : snapshot) {
        if (std::find(targets.begin(), targets.end(), t) != targets.end()) f(*t);
    }
}

void NetworkingClient::ConnectedToMaster()
{
    state = ClientState::ConnectedToMasterServer;
    lastCause = DisconnectCause::None;
    ForEachTarget([](NetworkingCallbacks& t) { t.OnConnectedToMaster(); });
}

// The first report wins: once disconnected, a later one changes neither the cause nor calls
// anyone. The room is dropped without OnLeftRoom, so a target that cleans up after a room has to
// handle OnDisconnected too.
void NetworkingClient::ConnectionEnded(DisconnectCause cause, bool established)
{
    if (state == ClientState::Disconnected) return;
    state = ClientState::Disconnected;
    lastCause = cause;
    room.reset();
    if (established) ForEachTarget([cause](NetworkingCallbacks& t) { t.OnDisconnected(cause); });
    else ForEachTarget([cause](NetworkingCallbacks& t) { t.OnFailedToConnect(cause); });
}

void NetworkingClient::EnteredRoom(Room joined, int32_t localActor, bool created)
{
    local.ActorNumber = localActor;
    // Whose entry is local depends on this client, so the flag is set anew for each member.
    for (auto& [actor, m] : joined.Members) m.IsLocal = actor == localActor;
    room = std::move(joined);
    state = ClientState::Joined;
    // The creator is told twice, first that the room was created and then that it was joined.
    if (created) ForEachTarget([](NetworkingCallbacks& t) { t.OnCreatedRoom(); });
    ForEachTarget([](NetworkingCallbacks& t) { t.OnJoinedRoom(); });
}

void NetworkingClient::RoomOperationFailed(int32_t operation, int32_t code, const std::string& message)
{
    // Only a pending join falls back to the master server; a failure that arrives in another state
    // leaves that state alone.
    if (state == ClientState::Joining) state = ClientState::ConnectedToMasterServer;
    ForEachTarget([&](NetworkingCallbacks& t) {
        if (operation == OpJoinRandom) t.OnJoinRandomFailed(code, message);
        else if (operation == OpCreate) t.OnCreateRoomFailed(code, message);
        else t.OnJoinRoomFailed(code, message);
    });
}

// An actor number already in the table has its entry replaced. Handlers get a copy, as in the
// methods below, because the entry could vanish if the room changes while they run.
void NetworkingClient::MemberJoined(RoomMember member)
{
    if (!room) return;
    member.IsLocal = false;
    const int32_t actor = member.ActorNumber;
    room->Members[actor] = std::move(member);
    const RoomMember copy = room->Members[actor];
    ForEachTarget([&](NetworkingCallbacks& t) { t.OnPlayerEnteredRoom(copy); });
}

// The entry stays in the table and is only marked, so MemberReturned() can find it again with its
// properties. An unknown actor is ignored.
void NetworkingClient::MemberInactive(int32_t actor)
{
    if (!room) return;
    auto it = room->Members.find(actor);
    if (it == room->Members.end()) return;
    it->second.IsInactive = true;
    const RoomMember copy = it->second;
    ForEachTarget([&](NetworkingCallbacks& t) { t.OnPlayerInactive(copy); });
}

void NetworkingClient::MemberReturned(int32_t actor)
{
    if (!room) return;
    auto it = room->Members.find(actor);
    if (it == room->Members.end()) return;
    it->second.IsInactive = false;
    const RoomMember copy = it->second;
    ForEachTarget([&](NetworkingCallbacks& t) { t.OnPlayerReturned(copy); });
}

void NetworkingClient::MemberLeft(int32_t actor)
{
    if (!room) return;
    auto it = room->Members.find(actor);
    if (it == room->Members.end()) return;
    // Copied before the erase, which destroys the entry; handlers then see a room that no longer
    // contains the player.
    const RoomMember copy = it->second;
    room->Members.erase(it);
    ForEachTarget([&](NetworkingCallbacks& t) { t.OnPlayerLeftRoom(copy); });
}

// Repeating the current master does nothing. The new number is kept even when no such member is
// known, but then there is nobody to pass on and no callback runs.
void NetworkingClient::MasterChanged(int32_t actor)
{
    if (!room || room->MasterClientId == actor) return;
    room->MasterClientId = actor;
    if (const RoomMember* m = room->GetMember(actor)) {
        const RoomMember copy = *m;
        ForEachTarget([&](NetworkingCallbacks& t) { t.OnMasterClientSwitched(copy); });
    }
}

// A flag without a value stays as it was, and a change of the flags alone raises no callback.
// Handlers receive just the changed part, not the merged properties.
void NetworkingClient::RoomPropertiesChanged(const NetValue& changed, std::optional<bool> open, std::optional<bool> visible)
{
    if (!room) return;
    if (open) room->IsOpen = *open;
    if (visible) room->IsVisible = *visible;
    if (changed.is_object() && !changed.empty()) {
        // A merge patch overwrites the keys it names and removes those set to null: {"a":1,"b":2}
        // patched with {"b":null,"c":3} leaves {"a":1,"c":3}.
        room->CustomProperties.merge_patch(changed);
        ForEachTarget([&](NetworkingCallbacks& t) { t.OnRoomPropertiesUpdate(changed); });
    }
}

void NetworkingClient::MemberPropertiesChanged(int32_t actor, const NetValue& changed)
{
    if (!changed.is_object()) return;
    // The stand-alone copy is kept in step so that the properties outlast the room. Without a room
    // there is no member table, so the change goes here whatever the actor, and no callback
    // follows.
    if (actor == local.ActorNumber || !room) local.CustomProperties.merge_patch(changed);
    if (!room) return;
    auto it = room->Members.find(actor);
    if (it == room->Members.end()) return;
    it->second.CustomProperties.merge_patch(changed);
    const RoomMember copy = it->second;
    ForEachTarget([&](NetworkingCallbacks& t) { t.OnPlayerPropertiesUpdate(copy, changed); });
}

void NetworkingClient::EventReceived(const EventData& data)
{
    // Called from a copy, so a callback may remove itself or others while it runs; one removed
    // earlier in the round is skipped, and one added waits for the next event.
    const auto snapshot = eventCallbacks;
    for (const auto& [id, callback] : snapshot) {
        const Subscription sid = id;
        if (std::any_of(eventCallbacks.begin(), eventCallbacks.end(), [sid](const auto& e) { return e.first == sid; })) {
            callback(data);
        }
    }
}

void NetworkingClient::RoomListChanged(std::vector<RoomInfo> list)
{
    roomList = std::move(list);
    ForEachTarget([](NetworkingCallbacks& t) { t.OnRoomListUpdate(); });
}

// Does nothing without a room, so a second report, or one after ConnectionEnded(), raises no
// callback.
void NetworkingClient::LeftRoom()
{
    if (!room) return;
    room.reset();
    // Other states, such as Disconnecting, are kept: leaving the room must not make a closing
    // connection look ready again.
    if (state == ClientState::Joined || state == ClientState::Leaving) state = ClientState::ConnectedToMasterServer;
    ForEachTarget([](NetworkingCallbacks& t) { t.OnLeftRoom(); });
}
