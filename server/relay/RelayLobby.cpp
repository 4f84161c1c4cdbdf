/*
 * Keeps the relay's rooms and seats and answers client messages about them. The public entry
 * points and the timer callback take one lock, and the private helpers run with it held. Handle
 * sends each message to its operation, which changes the room first and then sends frames to its
 * members. A lost connection goes through Drop, which may hold the seat for a while; the user
 * takes it back through Return, or TtlExpired gives it up. The joinable index mirrors the rooms a
 * newcomer can enter, so UpdateJoinable must follow each change to members or flags.
 */
#include "server/relay/RelayLobby.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

using relay::ErrorCode;
using relay::MessageType;

namespace {

constexpr size_t MaxCachedEvents = 1024;
constexpr size_t MaxListedRooms = 500;

// Clients of different game versions never meet, as the version is part of the key. The line break
// keeps the halves apart: "1" with "2a" and "12" with "a" give different keys.
std::string RoomKey(const std::string& version, const std::string& name)
{
    return version + '\n' + name;
}

// Measured on the MessagePack encoding, not on the number of entries.
bool PropertiesFit(const relay::Value& properties)
{
    return relay::Value::to_msgpack(properties).size() <= relay::MaxPropertiesBytes;
}

} // namespace

// io runs the timers of held seats. maxPlayerTtlMs caps what a room may ask for and must not be
// negative, since std::clamp in Create needs its lower bound of 0 not to exceed it.
RelayLobby::RelayLobby(boost::asio::io_context& io, int32_t maxPlayerTtlMs) : io(io), maxPlayerTtlMs(maxPlayerTtlMs) { }

// Counts rooms whose members are all away as well, since those exist until the last seat is given
// up.
size_t RelayLobby::RoomCount()
{
    std::lock_guard guard(lock);
    return rooms.size();
}

void RelayLobby::Authenticated(const PeerPtr& peer)
{
    std::lock_guard guard(lock);
    // A first login creates an empty slot here, whose lock() gives null just as an expired
    // connection does.
    auto& slot = byUser[peer->UserId];
    if (auto old = slot.lock(); old && old != peer) {
        // the newer connection wins; the old seat goes inactive now so the new one can retake it
        Drop(old);
        // Drop has already cleared the old peer's room, so when its Disconnected arrives later,
        // the Drop there has nothing left to do.
        old->Close(relay::CloseCause::Replaced, "Replaced by a newer connection of the same user");
    }
    slot = peer;
}

void RelayLobby::Disconnected(const PeerPtr& peer)
{
    std::lock_guard guard(lock);
    // The entry is erased only if it still names this peer. After a replacement the slot holds the
    // newer connection, which must stay registered.
    if (const auto it = byUser.find(peer->UserId); it != byUser.end() && it->second.lock() == peer) byUser.erase(it);
    Drop(peer);
}

void RelayLobby::CloseAll(relay::CloseCause cause, const std::string& reason)
{
    std::lock_guard guard(lock);
    for (auto& [user, weak] : byUser)
        if (auto peer = weak.lock()) peer->Close(cause, reason);
}

void RelayLobby::Handle(const PeerPtr& peer, const relay::ClientMessage& message)
{
    // Held for the whole message, so a lookup and the create or join that follows cannot be split
    // by another connection doing the same.
    std::lock_guard guard(lock);
    std::visit(
        [&](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, relay::SetNickName>) {
                // Takes effect on the next Seat or Return; a member already in a room keeps the
                // name copied at that time.
                peer->NickName = m.NickName.substr(0, 64);
            } else if constexpr (std::is_same_v<T, relay::CreateRoom>) {
                Create(peer, MessageType::CreateRoom, m.Name, m.Options, m.PlayerProperties);
            } else if constexpr (std::is_same_v<T, relay::JoinRoom>) {
                if (peer->Room) return Fail(peer, MessageType::JoinRoom, ErrorCode::AlreadyInRoom, "Already in a room");
                const auto it = rooms.find(RoomKey(peer->GameVersion, m.Name));
                if (it == rooms.end())
                    return Fail(peer, MessageType::JoinRoom, ErrorCode::RoomNotFound, "No room named " + m.Name);
                JoinExisting(peer, MessageType::JoinRoom, it->second, m.PlayerProperties);
            } else if constexpr (std::is_same_v<T, relay::JoinRandomRoom>) {
                JoinRandom(peer, m.PlayerProperties);
            } else if constexpr (std::is_same_v<T, relay::JoinOrCreateRoom>) {
                if (peer->Room) return Fail(peer, MessageType::JoinOrCreateRoom, ErrorCode::AlreadyInRoom, "Already in a room");
                // Refused here because Create would take an empty name as a request for a
                // generated one.
                if (m.Name.empty())
                    return Fail(peer, MessageType::JoinOrCreateRoom, ErrorCode::InvalidRequest, "A room name is needed");
                const auto it = rooms.find(RoomKey(peer->GameVersion, m.Name));
                if (it == rooms.end()) Create(peer, MessageType::JoinOrCreateRoom, m.Name, m.Options, m.PlayerProperties);
                else JoinExisting(peer, MessageType::JoinOrCreateRoom, it->second, m.PlayerProperties);
            } else if constexpr (std::is_same_v<T, relay::LeaveRoom>) {
                Leave(peer);
            } else if constexpr (std::is_same_v<T, relay::SetRoomProperties>) {
                SetRoomProperties(peer, m.Changed);
            } else if constexpr (std::is_same_v<T, relay::SetRoomFlags>) {
                SetRoomFlags(peer, m);
            } else if constexpr (std::is_same_v<T, relay::SetPlayerProperties>) {
                SetPlayerProperties(peer, m.Changed);
            } else if constexpr (std::is_same_v<T, relay::RaiseEvent>) {
                RaiseEvent(peer, m);
            } else if constexpr (std::is_same_v<T, relay::GetRoomList>) {
                SendRoomList(peer);
            }
            // Authenticate and Ping are the connection's own business
        },
        message);
}

// Checks everything before changing anything, so a refused request leaves no room behind. An empty
// name is replaced by a generated one; a taken name fails.
void RelayLobby::Create(const PeerPtr& peer, MessageType op, std::string name, const relay::RoomOptionsData& options,
                        const relay::Value& playerProperties)
{
    if (peer->Room) return Fail(peer, op, ErrorCode::AlreadyInRoom, "Already in a room");
    if (name.size() > relay::MaxRoomNameBytes)
        return Fail(peer, op, ErrorCode::InvalidRequest, "A room name is at most 64 bytes");
    if (options.MaxPlayers < 1 || options.MaxPlayers > relay::MaxPlayers)
        return Fail(peer, op, ErrorCode::InvalidRequest, "A room holds 1 or 2 players");
    if (!PropertiesFit(options.Properties) || !PropertiesFit(playerProperties))
        return Fail(peer, op, ErrorCode::InvalidRequest, "Properties are at most 8 KiB");
    if (name.empty()) name = UniqueRoomName(peer->GameVersion);
    const std::string key = RoomKey(peer->GameVersion, name);
    if (rooms.count(key)) return Fail(peer, op, ErrorCode::RoomNameTaken, "A room named " + name + " exists");

    auto room = std::make_shared<RelayRoom>();
    room->Key = key;
    room->Name = name;
    room->GameVersion = peer->GameVersion;
    room->Visible = options.Visible;
    room->Open = options.Open;
    room->MaxPlayers = options.MaxPlayers;
    // With a cap of 60000, a wish for 90000 becomes 60000 and -5 becomes 0; 0 means Drop frees the
    // seat at once.
    room->PlayerTtlMs = std::clamp(options.PlayerTtlMs, 0, maxPlayerTtlMs);
    // Starts from an empty object and goes through the same merge as later changes, so both follow
    // the same rules.
    room->Properties = relay::Value::object();
    relay::MergeProperties(room->Properties, options.Properties);
    room->Sequence = nextSequence++;
    // Must come before Seat, whose UpdateJoinable lists a room only when it finds it in rooms.
    rooms.emplace(key, room);
    Seat(peer, op, room, playerProperties, true);
}

void RelayLobby::JoinExisting(const PeerPtr& peer, MessageType op, const RoomPtr& room, const relay::Value& playerProperties)
{
    if (!PropertiesFit(playerProperties)) return Fail(peer, op, ErrorCode::InvalidRequest, "Properties are at most 8 KiB");
    // A user whose seat is held gets it back before the open and free-seat checks, so a closed or
    // full room still lets its own players return.
    for (auto& member : room->Members)
        if (member.UserId == peer->UserId && !member.Peer) return Return(peer, op, room, member, playerProperties);
    if (!room->Open) return Fail(peer, op, ErrorCode::RoomClosed, "Room " + room->Name + " is closed");
    if (!room->HasFreeSeat()) return Fail(peer, op, ErrorCode::RoomFull, "Room " + room->Name + " is full");
    Seat(peer, op, room, playerProperties, false);
}

void RelayLobby::JoinRandom(const PeerPtr& peer, const relay::Value& playerProperties)
{
    const auto op = MessageType::JoinRandomRoom;
    if (peer->Room) return Fail(peer, op, ErrorCode::AlreadyInRoom, "Already in a room");
    if (!PropertiesFit(playerProperties)) return Fail(peer, op, ErrorCode::InvalidRequest, "Properties are at most 8 KiB");
    const auto it = joinable.find(peer->GameVersion);
    if (it == joinable.end() || it->second.empty())
        return Fail(peer, op, ErrorCode::NoRandomMatch, "No open room with a free seat");
    // The index holds only joinable rooms, so no further test is needed. The pointer is copied
    // because Seat may fill the room and erase this very entry.
    const RoomPtr room = it->second.begin()->second;
    Seat(peer, op, room, playerProperties, false);
}

void RelayLobby::Leave(const PeerPtr& peer)
{
    if (!peer->Room) return Fail(peer, MessageType::LeaveRoom, ErrorCode::NotInRoom, "Not in a room");
    // The copy keeps the room alive: RemoveMember clears peer->Room and may erase the room from
    // rooms, which could otherwise be the last references.
    const RoomPtr room = peer->Room;
    RemoveMember(room, peer->Actor);
    // The leaver is no longer a member when PlayerLeft is broadcast, so this frame is the answer
    // it gets.
    peer->Send(MakeFrame(relay::LeftRoom{}));
}

void RelayLobby::SetRoomProperties(const PeerPtr& peer, const relay::Value& changed)
{
    const auto op = MessageType::SetRoomProperties;
    if (!peer->Room) return Fail(peer, op, ErrorCode::NotInRoom, "Not in a room");
    RelayRoom& room = *peer->Room;
    if (room.Master != peer->Actor) return Fail(peer, op, ErrorCode::NotAllowed, "Only the master client sets room properties");
    // Merged into a copy, so a change that would exceed the limit is refused with the room
    // untouched. The limit applies to the merged result, not to the change alone.
    relay::Value merged = room.Properties;
    relay::MergeProperties(merged, changed);
    if (!PropertiesFit(merged)) return Fail(peer, op, ErrorCode::InvalidRequest, "Properties are at most 8 KiB");
    room.Properties = std::move(merged);
    // Only the change is sent; members merge it into what they hold.
    Broadcast(room, MakeFrame(relay::RoomProperties{changed}));
}

void RelayLobby::SetRoomFlags(const PeerPtr& peer, const relay::SetRoomFlags& flags)
{
    if (!peer->Room) return Fail(peer, MessageType::SetRoomFlags, ErrorCode::NotInRoom, "Not in a room");
    RelayRoom& room = *peer->Room;
    if (flags.Open) room.Open = *flags.Open;
    if (flags.Visible) room.Visible = *flags.Visible;
    // Open and Visible can decide whether the room is listed, so the index is brought up to date
    // before the members hear of it.
    UpdateJoinable(room);
    Broadcast(room, MakeFrame(relay::RoomFlags{room.Open, room.Visible}));
}

void RelayLobby::SetPlayerProperties(const PeerPtr& peer, const relay::Value& changed)
{
    const auto op = MessageType::SetPlayerProperties;
    if (!peer->Room) return Fail(peer, op, ErrorCode::NotInRoom, "Not in a room");
    RelayRoom& room = *peer->Room;
    RelayMember* member = room.Find(peer->Actor);
    if (!member) return;
    relay::Value merged = member->Properties;
    relay::MergeProperties(merged, changed);
    if (!PropertiesFit(merged)) return Fail(peer, op, ErrorCode::InvalidRequest, "Properties are at most 8 KiB");
    member->Properties = std::move(merged);
    Broadcast(room, MakeFrame(relay::PlayerProperties{peer->Actor, changed}));
}

void RelayLobby::RaiseEvent(const PeerPtr& peer, const relay::RaiseEvent& event)
{
    if (!peer->Room) return Fail(peer, MessageType::RaiseEvent, ErrorCode::NotInRoom, "Not in a room");
    RelayRoom& room = *peer->Room;
    // the sender is the connection's own actor, whatever the client claims
    const Frame frame = MakeFrame(relay::Event{event.Code, event.Content, peer->Actor});
    // The sender is left out of its own event. The frame is encoded once and shared by the
    // receivers and the cache.
    Broadcast(room, frame, peer->Actor, event.Reliable);
    if (!event.Cache) return;
    // The others already have the event at this point; the error tells the sender only that later
    // joiners will not get it.
    if (room.Cache.size() >= MaxCachedEvents)
        return Fail(peer, MessageType::RaiseEvent, ErrorCode::CacheFull, "The room's event cache is full");
    // The sender's actor is stored beside the frame so that RemoveMember can find and drop its
    // events.
    room.Cache.push_back({peer->Actor, frame});
}

void RelayLobby::SendRoomList(const PeerPtr& peer)
{
    // An unknown version or one without joinable rooms gets an empty list, not an error.
    relay::RoomList list;
    if (const auto it = joinable.find(peer->GameVersion); it != joinable.end()) {
        for (const auto& [sequence, room] : it->second) {
            if (list.Rooms.size() >= MaxListedRooms) break;
            list.Rooms.push_back({room->Name, static_cast<int32_t>(room->Members.size()), room->MaxPlayers, room->Open});
        }
    }
    peer->Send(MakeFrame(list));
}

void RelayLobby::Seat(const PeerPtr& peer, MessageType op, const RoomPtr& room, const relay::Value& playerProperties,
                      bool created)
{
    RelayMember member;
    // Numbers only count up within a room and are not given out again, so a late message about a
    // departed actor cannot hit a newcomer.
    member.Actor = room->NextActor++;
    member.UserId = peer->UserId;
    member.NickName = peer->NickName;
    relay::MergeProperties(member.Properties, playerProperties);
    member.Peer = peer;
    room->Members.push_back(std::move(member));
    peer->Room = room;
    peer->Actor = room->Members.back().Actor;
    // Master 0 means nobody is active, so this player takes over. It must be set before the Joined
    // message, which carries the master.
    if (room->Master == 0) room->Master = peer->Actor;

    // The order matters to the newcomer: first the room and its members, then the cached events
    // that refer to them. The others learn of the new member afterwards.
    peer->Send(MakeFrame(JoinedMessage(*room, op, peer->Actor, created, false)));
    for (const auto& cached : room->Cache) peer->Send(cached.Encoded);
    Broadcast(*room, MakeFrame(relay::PlayerEntered{MemberMessage(room->Members.back())}), peer->Actor);
    UpdateJoinable(*room);
}

// Gives a held seat to the user's new connection, keeping its actor number and properties. The
// member count does not change, so the joinable index is left alone.
void RelayLobby::Return(const PeerPtr& peer, MessageType op, const RoomPtr& room, RelayMember& member,
                        const relay::Value& playerProperties)
{
    member.Peer = peer;
    member.NickName = peer->NickName;
    // Makes an expiry callback that is already queued out of date, since cancelling the timer can
    // no longer stop one.
    ++member.Generation;
    if (member.TtlTimer) member.TtlTimer->cancel();
    member.TtlTimer.reset();
    relay::MergeProperties(member.Properties, playerProperties);
    peer->Room = room;
    peer->Actor = member.Actor;
    if (room->Master == 0) room->Master = member.Actor;

    peer->Send(MakeFrame(JoinedMessage(*room, op, member.Actor, false, true)));
    // The new connection has no record of earlier events, so it gets the whole cache, including
    // those this player raised before.
    for (const auto& cached : room->Cache) peer->Send(cached.Encoded);
    Broadcast(*room, MakeFrame(relay::PlayerReturned{member.Actor}), member.Actor);
    // The properties passed on return were merged above, and PlayerReturned does not carry them,
    // so the others get them in a frame of their own.
    if (!playerProperties.empty())
        Broadcast(*room, MakeFrame(relay::PlayerProperties{member.Actor, playerProperties}), member.Actor);
}

// Takes a connection out of its room. With a positive PlayerTtlMs the seat stays, without a peer,
// until the timer runs out; otherwise the member is removed at once. Without a room it does
// nothing, so it may be called twice for one peer.
void RelayLobby::Drop(const PeerPtr& peer)
{
    if (!peer->Room) return;
    const RoomPtr room = peer->Room;
    const int32_t actor = peer->Actor;
    peer->Room.reset();
    peer->Actor = 0;
    RelayMember* member = room->Find(actor);
    // The seat may be gone or belong to another connection by now, and then it must not be
    // touched.
    if (!member || member->Peer != peer) return;
    if (room->PlayerTtlMs <= 0) return RemoveMember(room, actor);

    member->Peer.reset();
    const uint64_t generation = ++member->Generation;
    member->TtlTimer = std::make_shared<boost::asio::steady_timer>(io, std::chrono::milliseconds(room->PlayerTtlMs));
    // The callback carries the room key and numbers rather than pointers, so it keeps no room
    // alive and looks everything up afresh. The lobby itself must outlive the timers.
    member->TtlTimer->async_wait([this, key = room->Key, actor, generation](const boost::system::error_code& ec) {
        if (!ec) TtlExpired(key, actor, generation);
    });
    Broadcast(*room, MakeFrame(relay::PlayerInactive{actor}));
    // An absent member cannot stay master, so the role moves on even though the seat is kept.
    UpdateMaster(*room);
}

void RelayLobby::TtlExpired(const std::string& roomKey, int32_t actor, uint64_t generation)
{
    std::lock_guard guard(lock);
    const auto it = rooms.find(roomKey);
    if (it == rooms.end()) return;
    const RoomPtr room = it->second;
    const RelayMember* member = room->Find(actor);
    // The generation tells one absence from the next. If a drop makes it 1, the return 2 and a
    // second drop 3, a late callback carrying 1 does nothing and the second absence gets its full
    // time.
    if (!member || member->Peer || member->Generation != generation) return;
    RemoveMember(room, actor);
}

// Ends a membership for good, whether by leaving, by expiry or by a drop without a hold time. An
// unknown actor is ignored. Callers pass a room pointer of their own, since the member's peer
// loses its reference here.
void RelayLobby::RemoveMember(const RoomPtr& room, int32_t actor)
{
    const auto it =
        std::find_if(room->Members.begin(), room->Members.end(), [&](const RelayMember& m) { return m.Actor == actor; });
    if (it == room->Members.end()) return;
    if (it->TtlTimer) it->TtlTimer->cancel();
    if (it->Peer) {
        it->Peer->Room.reset();
        it->Peer->Actor = 0;
    }
    room->Members.erase(it);
    // a newcomer must not replay the moves of someone who is gone
    std::erase_if(room->Cache, [&](const CachedEvent& e) { return e.Sender == actor; });
    // Sent after the erase, so it reaches only those who remain. The master and the index are
    // worked out from the shortened member list, and an empty room goes last.
    Broadcast(*room, MakeFrame(relay::PlayerLeft{actor}));
    UpdateMaster(*room);
    UpdateJoinable(*room);
    RemoveRoomIfEmpty(room);
}

void RelayLobby::UpdateMaster(RelayRoom& room)
{
    const RelayMember* current = room.Find(room.Master);
    // A master who is still connected keeps the role, so no needless MasterChanged is sent.
    if (current && current->Peer) return;
    // the next active member after the old master, in room order, wrapping round
    int32_t next = 0;
    // Members are appended with rising numbers, so the first match is the next higher actor. If 2
    // was master and leaves while 3 is active, 3 takes over.
    for (const auto& m : room.Members)
        if (m.Peer && m.Actor > room.Master) {
            next = m.Actor;
            break;
        }
    // Nobody above the old master is active, so the search starts again at the front: if 3 was
    // master and leaves while 2 has come back, 2 takes over.
    if (next == 0)
        for (const auto& m : room.Members)
            if (m.Peer) {
                next = m.Actor;
                break;
            }
    if (next == 0) {
        // nobody active: the first to come back or join takes over
        room.Master = 0;
        return;
    }
    room.Master = next;
    Broadcast(room, MakeFrame(relay::MasterChanged{next}));
}

void RelayLobby::UpdateJoinable(RelayRoom& room)
{
    // Creates the version's set if it is missing; the last line of this method removes it again
    // when it ends up empty, so idle versions leave no entries.
    auto& set = joinable[room.GameVersion];
    const auto it = rooms.find(room.Key);
    // The room must also be the one registered under its key, so a room already taken out of rooms
    // is not listed again. Repeating the call changes nothing.
    if (room.IsJoinable() && it != rooms.end() && it->second.get() == &room) set.emplace(room.Sequence, it->second);
    else set.erase(room.Sequence);
    if (set.empty()) joinable.erase(room.GameVersion);
}

void RelayLobby::RemoveRoomIfEmpty(const RoomPtr& room)
{
    // Members who are away still count, so a room with only held seats survives until they return
    // or expire.
    if (!room->Members.empty()) return;
    rooms.erase(room->Key);
    if (const auto it = joinable.find(room->GameVersion); it != joinable.end()) {
        it->second.erase(room->Sequence);
        if (it->second.empty()) joinable.erase(it);
    }
}

void RelayLobby::Fail(const PeerPtr& peer, MessageType op, ErrorCode code, const std::string& message)
{
    peer->Send(MakeFrame(relay::OperationFailed{op, code, message}));
}

void RelayLobby::Broadcast(RelayRoom& room, const Frame& frame, int32_t except, bool reliable)
{
    for (const auto& m : room.Members)
        if (m.Peer && m.Actor != except) m.Peer->Send(frame, reliable);
}

relay::Joined RelayLobby::JoinedMessage(const RelayRoom& room, MessageType op, int32_t actor, bool created, bool rejoined)
{
    relay::Joined joined;
    joined.Operation = op;
    joined.Created = created;
    joined.Rejoined = rejoined;
    joined.Room = {room.Name, room.Visible, room.Open, room.MaxPlayers, room.PlayerTtlMs, room.Properties, room.Master};
    joined.Actor = actor;
    // Includes the receiver itself and the members who are away, whom MemberMessage marks as
    // inactive by their missing peer.
    for (const auto& m : room.Members) joined.Members.push_back(MemberMessage(m));
    return joined;
}

relay::MemberData RelayLobby::MemberMessage(const RelayMember& member)
{
    return {member.Actor, member.UserId, member.NickName, member.Properties, member.Peer == nullptr};
}

std::string RelayLobby::UniqueRoomName(const std::string& version)
{
    for (;;) {
        // The low 48 bits become 12 hex digits, padded with zeros: 0x1a2b gives room-000000001a2b.
        // A name already used for this version is drawn again, and the caller's lock keeps the
        // result free until Create registers it.
        std::string name = fmt::format("room-{:012x}", names() & 0xffffffffffffull);
        if (!rooms.count(RoomKey(version, name))) return name;
    }
}
