/*
 * Keeps the relay's rooms, seats and event caches, and carries out what clients ask of them.
 * Handle sends each request to its method; joins end in Seat for a new member or Return for one
 * coming back to an away seat, while departures go through Drop, which may keep the seat for a
 * while, and RemoveMember, which gives it up. One mutex guards all the tables: the public entry
 * points and the timer callback take it, and the helpers expect it to be held. Rooms, the joinable
 * index, the seat counts and the memory budget must change together, so seats are added and
 * removed only in Seat and RemoveMember.
 */
#include "server/relay/RelayLobby.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

#include "server/common/LogText.h"
#include "server/relay/RelayClock.h"

using relay::ErrorCode;
using relay::MessageType;

namespace {

// Per room; the settings limit the bytes separately, and whichever bound is met first stops the
// caching.
constexpr size_t MaxCachedEvents = 1024;
constexpr size_t MaxListedRooms = 500;

// The version is part of the key, so clients of different game versions never meet: "duel" under
// 1.0 and "duel" under 1.1 are two rooms.
std::string RoomKey(const std::string& version, const std::string& name)
{
    return version + '\n' + name;
}

// The limit counts the bytes of the MessagePack encoding, not the entries, so the value is encoded
// here just to be measured.
bool PropertiesFit(const relay::Value& properties)
{
    return relay::Value::to_msgpack(properties).size() <= relay::MaxPropertiesBytes;
}

} // namespace

RelayLobby::RelayLobby(boost::asio::io_context& io, const RelaySettings& settings, RelayMemory& memory)
    : io(io), settings(settings), memory(memory)
{
}

size_t RelayLobby::RoomCount()
{
    std::lock_guard guard(lock);
    return rooms.size();
}

// Counts users, not sockets: a user has one entry, which a newer connection takes over.
size_t RelayLobby::ConnectionCount()
{
    std::lock_guard guard(lock);
    return byUser.size();
}

void RelayLobby::Authenticated(const PeerPtr& peer)
{
    std::lock_guard guard(lock);
    auto& slot = byUser[peer->UserId];
    // Drop comes before Close and before the slot changes hands. It clears the old peer's room, so
    // the Disconnected that follows for that peer finds nothing left to drop and cannot touch a
    // seat the new connection has since retaken.
    if (auto old = slot.lock(); old && old != peer) {
        // the newer connection wins; the old seat goes inactive now so the new one can retake it
        Drop(old);
        old->Close(relay::CloseCause::Replaced, "Replaced by a newer connection of the same user");
    }
    slot = peer;
}

void RelayLobby::Disconnected(const PeerPtr& peer)
{
    std::lock_guard guard(lock);
    // The entry goes only if it still points at this peer; a replaced connection that ends late
    // must not remove its successor.
    if (const auto it = byUser.find(peer->UserId); it != byUser.end() && it->second.lock() == peer) byUser.erase(it);
    Drop(peer);
}

void RelayLobby::CloseAll(relay::CloseCause cause, const std::string& reason)
{
    std::lock_guard guard(lock);
    for (auto& [user, weak] : byUser)
        if (auto peer = weak.lock()) peer->Close(cause, reason);
}

// Only closes the connections. The entries and seats are left for Disconnected, as erasing from
// byUser here would upset the loop. Runs on the backend link's polling thread, hence the lock.
void RelayLobby::CutBanned(const std::unordered_set<std::string>& banned)
{
    std::lock_guard guard(lock);
    for (auto& [user, weak] : byUser)
        if (banned.count(user))
            if (auto peer = weak.lock()) {
                fmt::print("relay: cut {} ({}): banned\n", peer->Address, log_text::Escape(user, 64));
                peer->Close(relay::CloseCause::Banned, "This account is banned");
            }
}

// Joins by name are how a private room is found, so they are what guessing would use: each
// account and each address gets a few a minute. A member going back to its own seat is not
// guessing and is not counted.
bool RelayLobby::TakeNameJoin(const PeerPtr& peer, MessageType op)
{
    const double now = RelayClock::Now();
    // Pruning has to come before the references below are taken, since it erases entries from the
    // same two maps.
    PruneBuckets(now);
    const double perSecond = settings.NameJoinsPerMinute / 60.0;
    // A bucket refuses while it holds less than one whole token, so a burst below 1 would never
    // let a join through. At 6 a minute the rate is 0.1 a second: six joins at once, then one
    // every 10 s. At 0.5 a minute the burst is raised to 1.
    const double burst = std::max(1.0, settings.NameJoinsPerMinute);
    // both are checked before either is spent, so one refusal does not cost the other
    auto& user = nameJoinsUser[peer->UserId];
    auto& addr = nameJoinsAddr[peer->Address];
    TokenBucket userTry = user;
    TokenBucket addrTry = addr;
    if (!userTry.Take(now, perSecond, burst) || !addrTry.Take(now, perSecond, burst)) {
        Fail(peer, op, ErrorCode::TooManyJoins,
             fmt::format("Too many joins by name; at most {:g} a minute", settings.NameJoinsPerMinute));
        return false;
    }
    user = userTry;
    addr = addrTry;
    return true;
}

// Away seats count too: Seat adds one, RemoveMember takes one off, and going inactive or returning
// changes nothing.
int RelayLobby::HeldBy(const std::string& user) const
{
    const auto it = held.find(user);
    return it == held.end() ? 0 : it->second;
}

void RelayLobby::PruneBuckets(double now)
{
    // Each prune walks three whole maps, so it runs at most once a minute, however many joins
    // arrive.
    if (now - lastPrune < 60) return;
    lastPrune = now;
    // a full bucket says nothing that a fresh one would not
    const double joinRate = settings.NameJoinsPerMinute / 60.0;
    const double joinBurst = std::max(1.0, settings.NameJoinsPerMinute);
    const double roomRate = settings.RoomsPerMinute / 60.0;
    const double roomBurst = std::max(1.0, settings.RoomsPerMinute);
    std::erase_if(nameJoinsUser, [&](const auto& e) { return e.second.Full(now, joinRate, joinBurst); });
    std::erase_if(nameJoinsAddr, [&](const auto& e) { return e.second.Full(now, joinRate, joinBurst); });
    std::erase_if(creations, [&](const auto& e) { return e.second.Full(now, roomRate, roomBurst); });
}

// Holds the lock for the whole request, so the methods called from here must not take it again.
// The type of the message picks the branch at compile time, and a type without a branch does
// nothing.
void RelayLobby::Handle(const PeerPtr& peer, const relay::ClientMessage& message)
{
    std::lock_guard guard(lock);
    std::visit(
        [&](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, relay::SetNickName>) {
                // Seat and Return copy the name into the member, so the others see the name that
                // was set before the join.
                peer->NickName = m.NickName.substr(0, 64);
            } else if constexpr (std::is_same_v<T, relay::CreateRoom>) {
                Create(peer, MessageType::CreateRoom, m.Name, m.Options, m.PlayerProperties);
            } else if constexpr (std::is_same_v<T, relay::JoinRoom>) {
                // Tested here because JoinExisting does not test it: seating a peer that already
                // has a room would overwrite its Room and orphan the first seat.
                if (peer->Room) return Fail(peer, MessageType::JoinRoom, ErrorCode::AlreadyInRoom, "Already in a room");
                const auto it = rooms.find(RoomKey(peer->GameVersion, m.Name));
                const bool returning = it != rooms.end() && std::any_of(it->second->Members.begin(), it->second->Members.end(), [&](const RelayMember& member) {
                                           return member.UserId == peer->UserId && !member.Peer;
                                       });
                // Spent before the answer tells whether the room exists, so a wrong name costs as
                // much as a right one.
                if (!returning && !TakeNameJoin(peer, MessageType::JoinRoom)) return;
                if (it == rooms.end())
                    return Fail(peer, MessageType::JoinRoom, ErrorCode::RoomNotFound, "No room named " + m.Name);
                JoinExisting(peer, MessageType::JoinRoom, it->second, m.PlayerProperties);
            } else if constexpr (std::is_same_v<T, relay::JoinRandomRoom>) {
                JoinRandom(peer, m.PlayerProperties);
            } else if constexpr (std::is_same_v<T, relay::JoinOrCreateRoom>) {
                if (peer->Room) return Fail(peer, MessageType::JoinOrCreateRoom, ErrorCode::AlreadyInRoom, "Already in a room");
                // Create would make up a name for an empty one, and the client would end up in a
                // room other than one it named.
                if (m.Name.empty())
                    return Fail(peer, MessageType::JoinOrCreateRoom, ErrorCode::InvalidRequest, "A room name is needed");
                const auto it = rooms.find(RoomKey(peer->GameVersion, m.Name));
                if (it == rooms.end()) {
                    if (!TakeNameJoin(peer, MessageType::JoinOrCreateRoom)) return;
                    Create(peer, MessageType::JoinOrCreateRoom, m.Name, m.Options, m.PlayerProperties);
                } else {
                    JoinExisting(peer, MessageType::JoinOrCreateRoom, it->second, m.PlayerProperties);
                }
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
            } else if constexpr (std::is_same_v<T, relay::RemoveCachedEvents>) {
                RemoveCachedEvents(peer);
            }
            // Authenticate and Ping are the connection's own business
        },
        message);
}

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
    // The generated name is "room-" and 12 hex digits, 17 bytes, so it needs no second length
    // check.
    if (name.empty()) name = UniqueRoomName(peer->GameVersion);
    const std::string key = RoomKey(peer->GameVersion, name);
    if (rooms.count(key)) return Fail(peer, op, ErrorCode::RoomNameTaken, "A room named " + name + " exists");
    if (HeldBy(peer->UserId) >= settings.RoomsHeld)
        return Fail(peer, op, ErrorCode::RoomLimit,
                    fmt::format("This account has a seat in {} rooms already, away seats included", settings.RoomsHeld));
    // The rate is charged only once the name, the sizes and the seat limit have passed, so a
    // request refused for those costs no token.
    const double now = RelayClock::Now();
    PruneBuckets(now);
    if (!creations[peer->UserId].Take(now, settings.RoomsPerMinute / 60.0, std::max(1.0, settings.RoomsPerMinute)))
        return Fail(peer, op, ErrorCode::RoomLimit,
                    fmt::format("Too many rooms created; at most {:g} a minute", settings.RoomsPerMinute));
    // a new room needs room for its cache
    if (memory.Used() + settings.RoomCacheBytes > memory.Budget())
        return Fail(peer, op, ErrorCode::RelayFull, "The relay is full; try again later");

    auto room = std::make_shared<RelayRoom>();
    room->Key = key;
    room->Name = name;
    room->GameVersion = peer->GameVersion;
    room->Visible = options.Visible;
    room->Open = options.Open;
    room->MaxPlayers = options.MaxPlayers;
    // The client may ask for less than the server's limit but not for more: with a limit of 60000,
    // 90000 becomes 60000 and -5 becomes 0. Zero means that Drop removes the member at once.
    room->PlayerTtlMs = std::clamp(options.PlayerTtlMs, 0, settings.PlayerTtlMs);
    room->Properties = relay::Value::object();
    relay::MergeProperties(room->Properties, options.Properties);
    // Never reused while the process runs; it is the room's key in the joinable index.
    room->Sequence = nextSequence++;
    room->Loop = peer->Loop();
    // The room must be in the table before Seat runs, because UpdateJoinable lists only rooms it
    // finds there.
    rooms.emplace(key, room);
    Seat(peer, op, room, playerProperties, true);
}

// The caller must have made sure that the peer is in no room. An away seat of the same user is
// looked for first: it is already counted in the room and in held, so a closed or full room, or an
// account at its seat limit, must not keep its owner out.
void RelayLobby::JoinExisting(const PeerPtr& peer, MessageType op, const RoomPtr& room, const relay::Value& playerProperties)
{
    if (!PropertiesFit(playerProperties)) return Fail(peer, op, ErrorCode::InvalidRequest, "Properties are at most 8 KiB");
    for (auto& member : room->Members)
        if (member.UserId == peer->UserId && !member.Peer) return Return(peer, op, room, member, playerProperties);
    if (!room->Open) return Fail(peer, op, ErrorCode::RoomClosed, "Room " + room->Name + " is closed");
    if (!room->HasFreeSeat()) return Fail(peer, op, ErrorCode::RoomFull, "Room " + room->Name + " is full");
    if (HeldBy(peer->UserId) >= settings.RoomsHeld)
        return Fail(peer, op, ErrorCode::RoomLimit,
                    fmt::format("This account has a seat in {} rooms already, away seats included", settings.RoomsHeld));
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
    if (HeldBy(peer->UserId) >= settings.RoomsHeld)
        return Fail(peer, op, ErrorCode::RoomLimit,
                    fmt::format("This account has a seat in {} rooms already, away seats included", settings.RoomsHeld));
    // never a room of one's own away seat: that is a return, by name
    RoomPtr room;
    // Takes the first suitable room in the index's order; nothing is drawn at random.
    for (const auto& [sequence, candidate] : it->second) {
        if (std::none_of(candidate->Members.begin(), candidate->Members.end(),
                         [&](const RelayMember& m) { return m.UserId == peer->UserId; })) {
            room = candidate;
            break;
        }
    }
    if (!room) return Fail(peer, op, ErrorCode::NoRandomMatch, "No open room with a free seat");
    Seat(peer, op, room, playerProperties, false);
}

void RelayLobby::Leave(const PeerPtr& peer)
{
    if (!peer->Room) return Fail(peer, MessageType::LeaveRoom, ErrorCode::NotInRoom, "Not in a room");
    // A copy, not a reference: RemoveMember resets peer->Room, and the room must outlive that
    // call.
    const RoomPtr room = peer->Room;
    RemoveMember(room, peer->Actor);
    peer->Send(MakeFrame(relay::LeftRoom{}));
}

void RelayLobby::SetRoomProperties(const PeerPtr& peer, const relay::Value& changed)
{
    const auto op = MessageType::SetRoomProperties;
    if (!peer->Room) return Fail(peer, op, ErrorCode::NotInRoom, "Not in a room");
    RelayRoom& room = *peer->Room;
    if (room.Master != peer->Actor) return Fail(peer, op, ErrorCode::NotAllowed, "Only the master client sets room properties");
    // Merged into a copy, so a change that would pass the size limit leaves the room as it was.
    // Only the changed entries are sent on, since the members already hold the rest.
    relay::Value merged = room.Properties;
    relay::MergeProperties(merged, changed);
    if (!PropertiesFit(merged)) return Fail(peer, op, ErrorCode::InvalidRequest, "Properties are at most 8 KiB");
    room.Properties = std::move(merged);
    Broadcast(room, MakeFrame(relay::RoomProperties{changed}));
}

void RelayLobby::SetRoomFlags(const PeerPtr& peer, const relay::SetRoomFlags& flags)
{
    if (!peer->Room) return Fail(peer, MessageType::SetRoomFlags, ErrorCode::NotInRoom, "Not in a room");
    RelayRoom& room = *peer->Room;
    // A flag the client left out keeps its value, but the broadcast carries both. The index
    // follows at once, so a room just closed is no longer handed out to random joins.
    if (flags.Open) room.Open = *flags.Open;
    if (flags.Visible) room.Visible = *flags.Visible;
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
    // the sender is the connection's own actor, whatever the client claims
    RaiseFrame(peer, MakeFrame(relay::Event{event.Code, event.Content, peer->Actor}), event.Reliable, event.Cache);
}

// Called directly and not through Handle, so it takes the lock itself; the overload above runs
// with the lock already held.
void RelayLobby::RaiseEvent(const PeerPtr& peer, const relay::RaiseEventView& event)
{
    std::lock_guard guard(lock);
    if (!peer->Room) return Fail(peer, MessageType::RaiseEvent, ErrorCode::NotInRoom, "Not in a room");
    RaiseFrame(peer, EventFrame(event, peer->Actor), event.Reliable, event.Cache);
}

void RelayLobby::RaiseFrame(const PeerPtr& peer, const Frame& frame, bool reliable, bool cache)
{
    RelayRoom& room = *peer->Room;
    // The live event goes out before the cache is looked at, so a full cache fails only the
    // storing: the others have the event, and the sender learns that later arrivals will not.
    Broadcast(room, frame, peer->Actor, reliable);
    if (!cache) return;
    if (room.Cache.size() >= MaxCachedEvents || room.CacheBytes + frame->size() > settings.RoomCacheBytes)
        return Fail(peer, MessageType::RaiseEvent, ErrorCode::CacheFull,
                    fmt::format("The room's event cache is full ({} events, {} bytes at most)", MaxCachedEvents,
                                settings.RoomCacheBytes));
    // The process-wide budget is charged by the encoded frame, after the room's own limits, so a
    // refusal there takes nothing. EraseCached gives back the same size.
    if (!memory.TryTake(frame->size()))
        return Fail(peer, MessageType::RaiseEvent, ErrorCode::RelayFull, "The relay is full; the event was not cached");
    room.Cache.push_back({peer->Actor, frame});
    room.CacheBytes += frame->size();
}

void RelayLobby::RemoveCachedEvents(const PeerPtr& peer)
{
    if (!peer->Room) return Fail(peer, MessageType::RemoveCachedEvents, ErrorCode::NotInRoom, "Not in a room");
    EraseCached(*peer->Room, peer->Actor);
}

void RelayLobby::EraseCached(RelayRoom& room, int32_t actor)
{
    // The predicate also does the bookkeeping, which works because erase_if calls it once for each
    // element. Removing a member comes through here as well, so a room that has lost its last
    // member has returned all its cache bytes to the budget.
    std::erase_if(room.Cache, [&](const CachedEvent& e) {
        if (e.Sender != actor) return false;
        room.CacheBytes -= e.Encoded->size();
        memory.Give(e.Encoded->size());
        return true;
    });
}

void RelayLobby::SendRoomList(const PeerPtr& peer)
{
    relay::RoomList list;
    if (const auto it = joinable.find(peer->GameVersion); it != joinable.end()) {
        for (const auto& [sequence, room] : it->second) {
            // Caps the reply, not the rooms: those beyond the limit can still be joined, by name
            // or at random.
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
    // Numbers only go up and are not given again in a room, so an event from someone who left
    // cannot be taken for a newcomer's. Members are appended, which keeps the list in ascending
    // order of actor; UpdateMaster relies on that.
    member.Actor = room->NextActor++;
    member.UserId = peer->UserId;
    member.NickName = peer->NickName;
    relay::MergeProperties(member.Properties, playerProperties);
    member.Peer = peer;
    room->Members.push_back(std::move(member));
    ++held[peer->UserId];
    peer->Room = room;
    peer->Actor = room->Members.back().Actor;
    // Zero means that nobody is active, so no MasterChanged is needed: the only one to tell is
    // this peer, and its Joined message, built below, already names it as master.
    if (room->Master == 0) room->Master = peer->Actor;

    // both members on the room's loop: a move from one to the other never changes threads
    peer->MoveTo(room->Loop);
    // Joined goes first, so the client knows the room and its own actor before the cached events
    // arrive; they follow in the order they were raised.
    peer->Send(MakeFrame(JoinedMessage(*room, op, peer->Actor, created, false)));
    for (const auto& cached : room->Cache) peer->Send(cached.Encoded, true, true);
    Broadcast(*room, MakeFrame(relay::PlayerEntered{MemberMessage(room->Members.back())}), peer->Actor);
    UpdateJoinable(*room);
}

void RelayLobby::Return(const PeerPtr& peer, MessageType op, const RoomPtr& room, RelayMember& member,
                        const relay::Value& playerProperties)
{
    member.Peer = peer;
    member.NickName = peer->NickName;
    // Outdates the timer started when the seat went away. Cancelling alone is not enough: a timer
    // that has already fired may have its callback waiting for the lock, and that callback must
    // find another generation.
    ++member.Generation;
    if (member.TtlTimer) member.TtlTimer->cancel();
    member.TtlTimer.reset();
    relay::MergeProperties(member.Properties, playerProperties);
    peer->Room = room;
    peer->Actor = member.Actor;
    if (room->Master == 0) room->Master = member.Actor;

    peer->MoveTo(room->Loop);
    peer->Send(MakeFrame(JoinedMessage(*room, op, member.Actor, false, true)));
    // The whole cache is replayed, the member's own events included, so a client that lost its
    // state can rebuild it.
    for (const auto& cached : room->Cache) peer->Send(cached.Encoded, true, true);
    Broadcast(*room, MakeFrame(relay::PlayerReturned{member.Actor}), member.Actor);
    if (!playerProperties.empty())
        Broadcast(*room, MakeFrame(relay::PlayerProperties{member.Actor, playerProperties}), member.Actor);
    UpdateJoinable(*room);
}

void RelayLobby::Drop(const PeerPtr& peer)
{
    if (!peer->Room) return;
    const RoomPtr room = peer->Room;
    const int32_t actor = peer->Actor;
    // Cleared before anything is sent, so the peer counts as being in no room from here on,
    // whichever way the seat goes.
    peer->Room.reset();
    peer->Actor = 0;
    RelayMember* member = room->Find(actor);
    if (!member || member->Peer != peer) return;
    if (room->PlayerTtlMs <= 0) {
        // Called before RemoveMember, which erases the member whose UserId is passed. It runs
        // under the lobby's lock, so the callback must be quick and must not call back into the
        // lobby.
        if (room->MatchRunning() && OnDropped) OnDropped(member->UserId, room->Name);
        return RemoveMember(room, actor);
    }

    member->Peer.reset();
    const uint64_t generation = ++member->Generation;
    member->TtlTimer = std::make_shared<boost::asio::steady_timer>(io, std::chrono::milliseconds(room->PlayerTtlMs));
    // The callback holds the room's key and not the room, so a waiting timer does not keep a
    // removed room alive; TtlExpired looks everything up again.
    member->TtlTimer->async_wait([this, key = room->Key, actor, generation](const boost::system::error_code& ec) {
        if (!ec) TtlExpired(key, actor, generation);
    });
    Broadcast(*room, MakeFrame(relay::PlayerInactive{actor}));
    UpdateMaster(*room);
    UpdateJoinable(*room);
}

void RelayLobby::TtlExpired(const std::string& roomKey, int32_t actor, uint64_t generation)
{
    std::lock_guard guard(lock);
    const auto it = rooms.find(roomKey);
    if (it == rooms.end()) return;
    const RoomPtr room = it->second;
    const RelayMember* member = room->Find(actor);
    // Only the timer of the present absence may remove the seat. A first drop sets, say,
    // generation 1, the return makes it 2 and a second drop 3; a late callback carrying 1 then
    // does nothing, and the member gets the full time again.
    if (!member || member->Peer || member->Generation != generation) return;
    if (room->MatchRunning() && OnDropped) OnDropped(member->UserId, room->Name);
    RemoveMember(room, actor);
}

void RelayLobby::RemoveMember(const RoomPtr& room, int32_t actor)
{
    const auto it =
        std::find_if(room->Members.begin(), room->Members.end(), [&](const RelayMember& m) { return m.Actor == actor; });
    if (it == room->Members.end()) return;
    if (it->TtlTimer) it->TtlTimer->cancel();
    // Still set on a leave or on a drop without a grace period, and empty when an away seat
    // expires.
    if (it->Peer) {
        it->Peer->Room.reset();
        it->Peer->Actor = 0;
    }
    // Must come before the erase, which invalidates it. A count that reaches zero is removed, so
    // held does not grow with every user ever seen.
    if (const auto h = held.find(it->UserId); h != held.end() && --h->second <= 0) held.erase(h);
    // Erased before the broadcast, so the one who left does not get its own PlayerLeft.
    room->Members.erase(it);
    // a newcomer must not replay the moves of someone who is gone
    EraseCached(*room, actor);
    Broadcast(*room, MakeFrame(relay::PlayerLeft{actor}));
    UpdateMaster(*room);
    UpdateJoinable(*room);
    RemoveRoomIfEmpty(room);
}

void RelayLobby::UpdateMaster(RelayRoom& room)
{
    const RelayMember* current = room.Find(room.Master);
    // A master who is merely away loses the role; the seat alone does not keep it.
    if (current && current->Peer) return;
    // the next active member after the old master, in room order, wrapping round
    int32_t next = 0;
    // With members 3 and 5 and master 3 gone, 5 takes over; with master 5 gone nobody is higher,
    // and the second loop wraps round to 3.
    for (const auto& m : room.Members)
        if (m.Peer && m.Actor > room.Master) {
            next = m.Actor;
            break;
        }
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

// To be called after any change to seats or flags. It works out the room's place in the index
// afresh, so a call that finds nothing changed has no effect. The lookup for the version may
// create an empty set, which the last line removes again.
void RelayLobby::UpdateJoinable(RelayRoom& room)
{
    auto& set = joinable[room.GameVersion];
    const auto it = rooms.find(room.Key);
    if (room.IsJoinable() && it != rooms.end() && it->second.get() == &room) set.emplace(room.Sequence, it->second);
    else set.erase(room.Sequence);
    if (set.empty()) joinable.erase(room.GameVersion);
}

void RelayLobby::RemoveRoomIfEmpty(const RoomPtr& room)
{
    // Away members count, so a room whose players are all disconnected stays until the last seat
    // has expired.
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
    // Away members have no connection and are skipped; they get the current state in Joined when
    // they return.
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
        // The mask keeps 48 bits, which is 12 hex digits: 0x2a gives "room-00000000002a". The lock
        // is held from here until Create stores the room, so a name found free stays free.
        std::string name = fmt::format("room-{:012x}", names() & 0xffffffffffffull);
        if (!rooms.count(RoomKey(version, name))) return name;
    }
}
