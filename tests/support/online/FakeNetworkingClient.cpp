/*
 * Simulates a room server and its clients in one process. A client call changes the shared relay's
 * rooms straight away, while the news of it is posted as a callback to each client concerned, the
 * caller often among them. Entering goes through Enter, which takes or reclaims a seat; a lost
 * connection goes through Remove, which may keep the seat, and a final departure through Vacate.
 * In each room the seats and the state's Members share actor numbers as keys and must change
 * together. Vacate can leave a room without seats, and its callers then erase that room.
 */
#include "tests/support/online/FakeNetworkingClient.h"

#include <fmt/format.h>

#include "engine/Log.h"

// relay side

FakeRelay::FakeRoom* FakeRelay::Find(const std::string& name)
{
    auto it = rooms.find(name);
    return it == rooms.end() ? nullptr : &it->second;
}

// Detaches a client that is disconnecting or being destroyed. Its seat becomes inactive with the
// time noted, and is given up at once only when the room's PlayerTtl is zero or less.
void FakeRelay::Remove(FakeNetworkingClient* client)
{
    clients.erase(client);
    for (auto it = rooms.begin(); it != rooms.end();) {
        FakeRoom& room = it->second;
        // Actor numbers start at 1, so 0 can stand for "no seat of this client here". Vacate
        // erases from seats, so it has to wait until the loop over them is done.
        int32_t dropped = 0;
        for (auto& [actor, seat] : room.seats) {
            if (seat.client != client) continue;
            seat.client = nullptr;
            seat.droppedAt = Now;
            room.state.Members[actor].IsInactive = true;
            dropped = actor;
        }
        if (dropped != 0 && room.state.PlayerTtl <= 0) Vacate(room, dropped);
        else if (dropped != 0) {
            // The seat is only suspended, so the others hear of inactivity rather than a
            // departure, and the master client stays the same even if it was the one that dropped.
            for (auto& [other, seat] : room.seats) {
                if (FakeNetworkingClient* c = seat.client) c->Post([c, dropped] { c->MemberInactive(dropped); });
            }
        }
        it = room.seats.empty() ? rooms.erase(it) : std::next(it);
    }
}

// Posts the full list of visible rooms, not just the changes, to connected clients that sit in no
// room. Closed rooms stay listed with IsOpen false.
void FakeRelay::BroadcastRoomList()
{
    std::vector<RoomInfo> list;
    for (const auto& [name, room] : rooms) {
        if (!room.state.IsVisible) continue;
        list.push_back(RoomInfo{name, room.state.PlayerCount(), room.state.MaxPlayers, room.state.IsOpen});
    }
    for (FakeNetworkingClient* c : clients) {
        if (!c->roomName.empty()) continue;
        c->Post([c, list] { c->RoomListChanged(list); });
    }
}

// Removes a member for good and tells those still connected. The seat is erased before the posting
// loop, so the departing client gets no MemberLeft about itself.
void FakeRelay::Vacate(FakeRoom& room, int32_t actor)
{
    room.seats.erase(actor);
    room.state.Members.erase(actor);
    const bool masterLeft = room.state.MasterClientId == actor;
    // The role passes to the first remaining entry in Members. In an emptied room the old number
    // stays, but nobody is left to be told.
    if (masterLeft && !room.state.Members.empty()) room.state.MasterClientId = room.state.Members.begin()->first;
    const int32_t master = room.state.MasterClientId;
    for (auto& [other, seat] : room.seats) {
        if (FakeNetworkingClient* c = seat.client) {
            c->Post([c, actor, master, masterLeft] {
                c->MemberLeft(actor);
                if (masterLeft) c->MasterChanged(master);
            });
        }
    }
}

// Nothing here runs by itself: a test moves Now forward and then calls this to make the elapsed
// time count.
void FakeRelay::ExpireInactive()
{
    for (auto it = rooms.begin(); it != rooms.end();) {
        FakeRoom& room = it->second;
        std::vector<int32_t> gone;
        for (const auto& [actor, seat] : room.seats) {
            // PlayerTtl is in milliseconds and Now in seconds: with a PlayerTtl of 60000, a member
            // dropped at 10.0 goes once Now reaches 70.0. The numbers are collected first because
            // Vacate would invalidate this loop's iterator.
            if (!seat.client && Now - seat.droppedAt >= room.state.PlayerTtl / 1000.0) gone.push_back(actor);
        }
        for (int32_t actor : gone) Vacate(room, actor);
        it = room.seats.empty() ? rooms.erase(it) : std::next(it);
    }
    BroadcastRoomList();
}

// client side

FakeNetworkingClient::FakeNetworkingClient(std::shared_ptr<FakeRelay> shared) : relay(std::move(shared)) { }

// The relay holds raw pointers to its clients and may outlive this one, so both the client set and
// the seats must let go of it here.
FakeNetworkingClient::~FakeNetworkingClient()
{
    relay->Remove(this);
}

// An empty result means no identity: the default admission check refuses it, and it never matches
// a kept seat.
std::string FakeNetworkingClient::UserId() const
{
    if (!authValues) return {};
    auto it = authValues->Parameters.find("username");
    return it == authValues->Parameters.end() ? std::string() : it->second;
}

// True means only that the attempt was started; a refused login also returns true and is reported
// later through ConnectionEnded. False means the client was already connected or busy.
bool FakeNetworkingClient::ConnectUsingSettings(const std::string& version)
{
    if (state != ClientState::PeerCreated && state != ClientState::Disconnected) return false;
    gameVersion = version;
    state = ClientState::ConnectingToMasterServer;
    // An Admits function replaces the username check entirely, but a client without auth values is
    // refused before it is asked.
    const bool admitted = relay->Admits ? (authValues && relay->Admits(*authValues)) : !UserId().empty();
    if (!admitted) {
        Post([this] { ConnectionEnded(DisconnectCause::AuthenticationFailed, false); });
        return true;
    }
    relay->clients.insert(this);
    local.UserId = UserId();
    Post([this] { ConnectedToMaster(); });
    relay->BroadcastRoomList();
    return true;
}

// Unlike Disconnect, this does not touch state itself; the client learns of the loss from the
// posted ConnectionEnded.
void FakeNetworkingClient::DropConnection()
{
    if (state == ClientState::PeerCreated || state == ClientState::Disconnected) return;
    relay->Remove(this);
    roomName.clear();
    Post([this] { ConnectionEnded(DisconnectCause::ConnectionLost, true); });
}

// Closing on purpose also goes through Remove, so with a positive PlayerTtl the seat stays
// reserved. LeaveRoom is the call that gives it up at once.
void FakeNetworkingClient::Disconnect()
{
    if (state == ClientState::PeerCreated || state == ClientState::Disconnected) return;
    state = ClientState::Disconnecting;
    relay->Remove(this);
    roomName.clear();
    Post([this] { ConnectionEnded(DisconnectCause::ClosedByClient, true); });
}

bool FakeNetworkingClient::ReadyForRoomOperation() const
{
    return state == ClientState::ConnectedToMasterServer && roomName.empty();
}

// Reports a failed room operation by callback, which is why the callers still return true: the
// request was accepted, its outcome was not.
void FakeNetworkingClient::Refuse(int32_t operation, RoomErrorCode code, const std::string& message)
{
    Post([this, operation, code, message] { RoomOperationFailed(operation, static_cast<int32_t>(code), message); });
}

// Seats this client and announces it. Callers have already checked version, openness and space;
// the only choice made here is between a kept seat and a new one.
void FakeNetworkingClient::Enter(FakeRelay::FakeRoom& room, bool created)
{
    int32_t seat = 0;
    for (auto& [a, s] : room.seats) {
        const RoomMember* m = room.state.GetMember(a);
        if (!s.client && m && !local.UserId.empty() && m->UserId == local.UserId) seat = a; // coming back
    }
    // A returning user gets the old actor number back, so cached events keep pointing at the right
    // sender. Otherwise nextActor moves on and numbers are not reused: if actor 2 leaves a room of
    // two, the next newcomer is 3.
    const bool returning = seat != 0;
    if (!returning) seat = room.nextActor++;
    room.seats[seat].client = this;
    RoomMember& member = room.state.Members[seat];
    member.ActorNumber = seat;
    member.NickName = local.NickName;
    member.UserId = local.UserId;
    member.IsInactive = false;
    member.IsLocal = false;
    member.CustomProperties.merge_patch(local.CustomProperties);
    if (room.state.MasterClientId == 0) room.state.MasterClientId = seat;
    roomName = room.state.Name;
    actor = seat;

    // Copies are taken now because the callback runs later, when the room may have changed or
    // gone. The cached events follow EnteredRoom, so the room is set up before they arrive, and a
    // returning member is replayed the whole cache, including events seen before.
    const Room snapshot = room.state;
    const std::vector<EventData> cached = room.cache;
    Post([this, snapshot, seat, created, cached] {
        EnteredRoom(snapshot, seat, created);
        for (const EventData& e : cached) EventReceived(e);
    });
    const RoomMember joined = member;
    for (auto& [other, s] : room.seats) {
        FakeNetworkingClient* c = s.client;
        if (!c || c == this) continue;
        if (returning) c->Post([c, seat] { c->MemberReturned(seat); });
        else c->Post([c, joined] { c->MemberJoined(joined); });
    }
    relay->BroadcastRoomList();
}

// The choice is not random: rooms are kept in name order and the first that fits is taken, which
// keeps tests repeatable.
bool FakeNetworkingClient::JoinRandomRoom()
{
    if (!ReadyForRoomOperation()) return false;
    state = ClientState::Joining;
    for (auto& [name, room] : relay->rooms) {
        const Room& r = room.state;
        if (r.IsVisible && r.IsOpen && r.PlayerCount() < r.MaxPlayers && room.version == gameVersion) {
            Enter(room, false);
            return true;
        }
    }
    Refuse(OpJoinRandom, RoomErrorCode::NoRandomMatch, "No match found");
    return true;
}

// An empty name asks for a generated one, counted up until it is free, the first being
// "room-000000000001". A name given by the caller is never altered, so a clash is refused.
bool FakeNetworkingClient::CreateRoom(const std::string& name, const RoomOptions& options)
{
    if (!ReadyForRoomOperation()) return false;
    state = ClientState::Joining;
    std::string chosen = name;
    while (chosen.empty() || (name.empty() && relay->Find(chosen))) chosen = fmt::format("room-{0:012x}", ++relay->roomsMade);
    if (relay->Find(chosen)) {
        Refuse(OpCreate, RoomErrorCode::RoomNameTaken, "A room with that name exists already");
        return true;
    }
    FakeRelay::FakeRoom& room = relay->rooms[chosen];
    room.version = gameVersion;
    room.state.Name = chosen;
    room.state.IsVisible = options.IsVisible;
    room.state.IsOpen = options.IsOpen;
    room.state.MaxPlayers = options.MaxPlayers;
    room.state.PlayerTtl = options.PlayerTtl;
    room.state.CustomProperties = options.CustomRoomProperties.is_object() ? options.CustomRoomProperties : NetValue::object();
    Enter(room, true);
    return true;
}

// Existence is judged by name alone. If the name belongs to a room of another game version,
// JoinRoom refuses with RoomNotFound and no room is created.
bool FakeNetworkingClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options)
{
    if (!ReadyForRoomOperation()) return false;
    if (name.empty() || !relay->Find(name)) return CreateRoom(name, options);
    return JoinRoom(name);
}

bool FakeNetworkingClient::JoinRoom(const std::string& name)
{
    if (!ReadyForRoomOperation()) return false;
    state = ClientState::Joining;
    FakeRelay::FakeRoom* room = relay->Find(name);
    if (!room || room->version != gameVersion) {
        Refuse(OpJoin, RoomErrorCode::RoomNotFound, "No room of that name");
        return true;
    }
    // Kept seats are checked before the open and full tests, which would otherwise shut a dropped
    // player out of a room closed after the match began. Enter then finds the same seat again by
    // user id.
    for (const auto& [a, m] : room->state.Members) {
        if (room->seats[a].client) continue;
        if (!local.UserId.empty() && m.UserId == local.UserId) {
            Enter(*room, false); // a seat kept for this user: open or closed, it is theirs
            return true;
        }
    }
    if (!room->state.IsOpen) Refuse(OpJoin, RoomErrorCode::RoomClosed, "The room is closed");
    else if (room->state.PlayerCount() >= room->state.MaxPlayers) Refuse(OpJoin, RoomErrorCode::RoomFull, "The room is full");
    else Enter(*room, false);
    return true;
}

// The order matters: Vacate needs actor before it is reset, the erase needs roomName before it is
// cleared, and the name must be empty before the broadcast for this client to receive the list.
bool FakeNetworkingClient::LeaveRoom()
{
    FakeRelay::FakeRoom* room = relay->Find(roomName);
    if (!room || state != ClientState::Joined) return false;
    state = ClientState::Leaving;
    relay->Vacate(*room, actor);
    if (room->seats.empty()) relay->rooms.erase(roomName);
    roomName.clear();
    actor = 0;
    Post([this] { LeftRoom(); });
    relay->BroadcastRoomList();
    return true;
}

// Any seated client may call this, master or not. The room list is sent again because it carries
// IsOpen, whereas custom properties are not part of it.
void FakeNetworkingClient::SetRoomOpen(bool open)
{
    FakeRelay::FakeRoom* room = relay->Find(roomName);
    if (!room) return;
    room->state.IsOpen = open;
    for (auto& [a, s] : room->seats) {
        if (FakeNetworkingClient* c = s.client)
            c->Post([c, open] { c->RoomPropertiesChanged(NetValue::object(), open, std::nullopt); });
    }
    relay->BroadcastRoomList();
}

void FakeNetworkingClient::SetRoomProperties(const NetValue& changed)
{
    FakeRelay::FakeRoom* room = relay->Find(roomName);
    if (!room || !changed.is_object()) return;
    if (room->state.MasterClientId != actor) { // as the relay: only the master client sets them
        Log::Warning("The relay refused operation 15: {0} only the master client sets room properties",
                     static_cast<int32_t>(RoomErrorCode::NotAllowed));
        return;
    }
    // A merge patch changes only the keys it names, and a null value removes its key:
    // {"a":1,"b":2} patched with {"a":null} leaves {"b":2}. The caller is notified along with the
    // others.
    room->state.CustomProperties.merge_patch(changed);
    for (auto& [a, s] : room->seats) {
        if (FakeNetworkingClient* c = s.client)
            c->Post([c, changed] { c->RoomPropertiesChanged(changed, std::nullopt, std::nullopt); });
    }
}

void FakeNetworkingClient::SetPlayerCustomProperties(const RoomMember& member, const NetValue& changed)
{
    if (!changed.is_object()) return;
    if (!member.IsLocal && member.ActorNumber != actor) {
        Log::Warning("Only the local member's properties can be set, not those of member {0}", member.ActorNumber);
        return;
    }
    FakeRelay::FakeRoom* room = relay->Find(roomName);
    if (!room) {
        local.CustomProperties.merge_patch(changed); // sent with the next join
        return;
    }
    room->state.Members[actor].CustomProperties.merge_patch(changed);
    // Copied because the callbacks run later, when actor may already be 0 after LeaveRoom.
    const int32_t self = actor;
    for (auto& [a, s] : room->seats) {
        if (FakeNetworkingClient* c = s.client) c->Post([c, self, changed] { c->MemberPropertiesChanged(self, changed); });
    }
}

// Sends to the other connected members, not back to the sender. Inactive members miss the event
// unless it was cached, in which case Enter replays it on their return.
bool FakeNetworkingClient::RaiseEvent(uint8_t code, const NetValue& content, const RaiseEventOptions& options, bool /*reliable*/)
{
    FakeRelay::FakeRoom* room = relay->Find(roomName);
    if (!room || state != ClientState::Joined) return false;
    const EventData data{code, content, actor};
    if (options.AddToRoomCache) room->cache.push_back(data);
    for (auto& [a, s] : room->seats) {
        FakeNetworkingClient* c = s.client;
        if (c && c != this) c->Post([c, data] { c->EventReceived(data); });
    }
    return true;
}

// Matches on the sender's actor number, so other members' events stay cached. Copies already
// posted to clients are not withdrawn.
void FakeNetworkingClient::RemoveOwnCachedEvents()
{
    FakeRelay::FakeRoom* room = relay->Find(roomName);
    if (!room || state != ClientState::Joined) return;
    const int32_t self = actor;
    std::erase_if(room->cache, [self](const EventData& e) { return e.Sender == self; });
}
