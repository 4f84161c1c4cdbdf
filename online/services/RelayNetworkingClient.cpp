/*
 * Turns the game's room calls into relay messages and the relay's answers into calls to the base
 * class, which holds the room, the members and the state. Outgoing calls check the state first,
 * then go through Send. Incoming messages wait in the connection until Poll takes them and passes
 * each to a Handle overload. Two kinds of helper thread run beside the main one: a watcher that
 * closes the connection when frames stop, and one resolver per connect without a fixed address.
 * They share the connection under the lock; resolvers return their result through Post.
 */
#include "online/services/RelayNetworkingClient.h"

#include <chrono>
#include <fmt/format.h>

#include "online/services/Constants.h"

namespace {

// IsLocal is left false here. Properties that are not a JSON object become an empty one, so later
// key lookups and merges have an object to work on.
RoomMember ToMember(const relay::MemberData& m)
{
    RoomMember out;
    out.ActorNumber = m.Actor;
    out.UserId = m.UserId;
    out.NickName = m.NickName;
    out.IsInactive = m.Inactive;
    out.CustomProperties = m.Properties.is_object() ? m.Properties : NetValue::object();
    return out;
}

relay::RoomOptionsData ToOptions(const RoomOptions& o)
{
    relay::RoomOptionsData out;
    out.MaxPlayers = o.MaxPlayers;
    out.Visible = o.IsVisible;
    out.Open = o.IsOpen;
    out.PlayerTtlMs = o.PlayerTtl;
    out.Properties = o.CustomRoomProperties.is_object() ? o.CustomRoomProperties : NetValue::object();
    return out;
}

Room ToRoom(const relay::Joined& j)
{
    Room r;
    r.Name = j.Room.Name;
    r.IsVisible = j.Room.Visible;
    r.IsOpen = j.Room.Open;
    r.MaxPlayers = j.Room.MaxPlayers;
    r.PlayerTtl = j.Room.PlayerTtlMs;
    r.MasterClientId = j.Room.Master;
    r.CustomProperties = j.Room.Properties.is_object() ? j.Room.Properties : NetValue::object();
    // Keyed by actor number, so iteration follows join order; a repeated number would keep the
    // later record.
    for (const relay::MemberData& m : j.Members) r.Members[m.Actor] = ToMember(m);
    return r;
}

} // namespace

RelayNetworkingClient::RelayNetworkingClient(Options o) : options(std::move(o))
{
    // Started in the body, when the lock, the condition variable and the other members already
    // exist, because Watch uses them at once.
    watcher = std::thread([this] { Watch(); });
}

RelayNetworkingClient::~RelayNetworkingClient()
{
    {
        // The lock is held only to set the flag. Watch needs it to wake up and finish, so keeping
        // it during the join below would deadlock.
        std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_all();
    if (watcher.joinable()) watcher.join();
    // Resolvers use this object, so each must end before the members go. This can wait as long as
    // a running ResolveUrl takes.
    for (Resolver& r : resolvers) r.thread.join();
    std::lock_guard guard(lock);
    connection.reset(); // its destructor drops the socket and joins its thread
}

// Returns a shared copy, so the caller's connection stays alive after the lock is released, even
// if Open replaces it meanwhile.
std::shared_ptr<relay::RelayConnection> RelayNetworkingClient::Connection() const
{
    std::lock_guard guard(lock);
    return connection;
}

// connection

bool RelayNetworkingClient::ConnectUsingSettings(const std::string& version)
{
    if (state != ClientState::PeerCreated && state != ClientState::Disconnected) return false;
    gameVersion = version;
    state = ClientState::ConnectingToMasterServer;
    relay::ConnectSettings settings;
    // Without authentication values the user id and token keep their defaults, and the connection
    // is still attempted.
    if (authValues) {
        const auto& p = authValues->Parameters;
        if (auto it = p.find(Constants::PlayFabAuthUsernameParameterName); it != p.end()) settings.UserId = it->second;
        if (auto it = p.find(Constants::PlayFabAuthTokenParameterName); it != p.end()) settings.Token = it->second;
    }
    settings.GameVersion = version;
    settings.NickName = local.NickName;
    local.UserId = settings.UserId;
    // Numbers this call so that a late address can be matched to it. Example: connect (1),
    // disconnect, connect (2); the address found for 1 arrives with mine = 1 while attempt is 2,
    // and is dropped.
    const uint64_t mine = ++attempt;
    if (!options.Url.empty()) {
        Open(options.Url, std::move(settings));
        return true;
    }
    // an earlier search may still be starting a server: only finished ones are joined here
    std::erase_if(resolvers, [](Resolver& r) {
        // The flag is the thread's last act, so joining a finished one hardly waits, and a search
        // still running never blocks the frame.
        if (!r.done->load()) return false;
        r.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The worker only finds the address. State, log and connection are left to the posted
    // callback, since state has no lock of its own.
    std::thread thread([this, mine, done, settings = std::move(settings)]() mutable {
        std::vector<LogEntry> notes;
        const std::string url = options.ResolveUrl ? options.ResolveUrl(notes) : std::string();
        Post([this, mine, url, notes, settings = std::move(settings)]() mutable {
            for (const LogEntry& n : notes) Log::Write(n.Level, n.Text);
            // Both tests are needed: Disconnect changes the state but not the number, while a
            // newer connect restores the state but raises the number.
            if (mine != attempt || state != ClientState::ConnectingToMasterServer) return; // given up meanwhile
            if (url.empty()) ConnectionEnded(DisconnectCause::ConnectFailed, false);
            else Open(url, std::move(settings));
        });
        done->store(true);
    });
    resolvers.push_back(Resolver{std::move(thread), std::move(done)});
    return true;
}

void RelayNetworkingClient::Open(const std::string& url, relay::ConnectSettings settings)
{
    settings.Url = url;
    auto c = std::make_shared<relay::RelayConnection>();
    c->Connect(std::move(settings));
    // Cleared before the new connection is published, so an earlier background close does not
    // colour this connection's cause.
    backgroundClose = false;
    std::lock_guard guard(lock);
    connection = std::move(c);
}

void RelayNetworkingClient::Disconnect()
{
    if (state == ClientState::PeerCreated || state == ClientState::Disconnected) return;
    state = ClientState::Disconnecting;
    if (auto c = Connection()) c->Disconnect();
    else ConnectionEnded(DisconnectCause::ClosedByClient, false); // still looking for the address
}

double RelayNetworkingClient::ServerTime() const
{
    auto c = Connection();
    return c ? c->ServerTime() : 0.0;
}

void RelayNetworkingClient::Watch()
{
    std::unique_lock guard(lock);
    while (!stopping) {
        // The wait releases the lock while sleeping. Checking every 250 ms means a time-out of 60
        // s closes the connection at about 60 to 60.25 s.
        wake.wait_for(guard, std::chrono::milliseconds(250));
        if (stopping) break;
        // frames have stopped (the game is in the background): the seat is kept only so long
        if (connection && connection->State() == relay::ConnectionState::Connected && SecondsSinceService() > backgroundTimeout) {
            // Set before the close, so that Handle finds it when the resulting Closed message is
            // taken, once frames run again.
            backgroundClose = true;
            connection->Disconnect();
        }
    }
}

// incoming, on the main thread

void RelayNetworkingClient::Poll()
{
    // This copy keeps the connection alive through the loop, even when a callback starts a new
    // one.
    auto c = Connection();
    if (!c) return;
    for (const relay::Incoming& in : c->Take()) {
        // Caught per message, so one failing callback does not lose the rest of the batch.
        try {
            std::visit([this](const auto& m) { Handle(m); }, in);
        } catch (const std::exception& e) {
            Log::Error("Networking callback failed: {0}", e.what());
        }
    }
}

void RelayNetworkingClient::Handle(const relay::Closed& closed)
{
    // The plain cast works because DisconnectCause repeats the relay's numbers. The background
    // time-out is the game's own cause and overrides whatever the connection reported.
    DisconnectCause cause = static_cast<DisconnectCause>(closed.Cause);
    if (backgroundClose) cause = DisconnectCause::BackgroundTimeout;
    if (!closed.Reason.empty()) Log::Warning("The relay closed the connection: {0}", closed.Reason);
    ConnectionEnded(cause, closed.WasConnected);
}

void RelayNetworkingClient::Handle(const relay::ServerMessage& message)
{
    // The branch is chosen at compile time for each message type; a type without a branch is
    // ignored.
    std::visit(
        [this](const auto& msg) {
            using T = std::decay_t<decltype(msg)>;
            if constexpr (std::is_same_v<T, relay::Welcome>) {
                ConnectedToMaster();
            } else if constexpr (std::is_same_v<T, relay::Joined>) {
                EnteredRoom(ToRoom(msg), msg.Actor, msg.Created);
            } else if constexpr (std::is_same_v<T, relay::OperationFailed>) {
                const int32_t code = static_cast<int32_t>(msg.Code);
                // JoinRoom and JoinOrCreateRoom both fail as OpJoin. JoinOrCreateRoom with an
                // empty name is sent as CreateRoom, so its failure is reported as OpCreate.
                switch (msg.Operation) {
                case relay::MessageType::CreateRoom:
                    RoomOperationFailed(OpCreate, code, msg.Message);
                    break;
                case relay::MessageType::JoinRandomRoom:
                    RoomOperationFailed(OpJoinRandom, code, msg.Message);
                    break;
                case relay::MessageType::JoinRoom:
                case relay::MessageType::JoinOrCreateRoom:
                    RoomOperationFailed(OpJoin, code, msg.Message);
                    break;
                default:
                    Log::Warning("The relay refused operation {0}: {1} {2}", static_cast<int32_t>(msg.Operation), code,
                                 msg.Message);
                }
            } else if constexpr (std::is_same_v<T, relay::LeftRoom>) {
                LeftRoom();
            } else if constexpr (std::is_same_v<T, relay::PlayerEntered>) {
                MemberJoined(ToMember(msg.Member));
            } else if constexpr (std::is_same_v<T, relay::PlayerLeft>) {
                MemberLeft(msg.Actor);
            } else if constexpr (std::is_same_v<T, relay::PlayerInactive>) {
                MemberInactive(msg.Actor);
            } else if constexpr (std::is_same_v<T, relay::PlayerReturned>) {
                MemberReturned(msg.Actor);
            } else if constexpr (std::is_same_v<T, relay::MasterChanged>) {
                MasterChanged(msg.Actor);
            } else if constexpr (std::is_same_v<T, relay::RoomProperties>) {
                // Properties and flags share one callback: nullopt marks a flag as unchanged, and
                // the empty object in the next branch marks no property as changed.
                RoomPropertiesChanged(msg.Changed, std::nullopt, std::nullopt);
            } else if constexpr (std::is_same_v<T, relay::RoomFlags>) {
                RoomPropertiesChanged(NetValue::object(), msg.Open, msg.Visible);
            } else if constexpr (std::is_same_v<T, relay::PlayerProperties>) {
                MemberPropertiesChanged(msg.Actor, msg.Changed);
            } else if constexpr (std::is_same_v<T, relay::Event>) {
                EventReceived(EventData{msg.Code, msg.Content, msg.Sender});
            } else if constexpr (std::is_same_v<T, relay::RoomList>) {
                std::vector<RoomInfo> list;
                for (const relay::LobbyRoom& r : msg.Rooms) list.push_back(RoomInfo{r.Name, r.PlayerCount, r.MaxPlayers, r.Open});
                RoomListChanged(std::move(list));
            }
        },
        message);
}

// outgoing, on the main thread

bool RelayNetworkingClient::Send(const relay::ClientMessage& message)
{
    auto c = Connection();
    if (!c) return false;
    c->Send(message);
    return true;
}

bool RelayNetworkingClient::ReadyForRoomOperation() const
{
    return state == ClientState::ConnectedToMasterServer && !room;
}

bool RelayNetworkingClient::JoinRandomRoom()
{
    if (!ReadyForRoomOperation()) return false;
    // Set before sending, so a second room request made before the answer is refused by
    // ReadyForRoomOperation.
    state = ClientState::Joining;
    return Send(relay::JoinRandomRoom{local.CustomProperties});
}

bool RelayNetworkingClient::CreateRoom(const std::string& name, const RoomOptions& o)
{
    if (!ReadyForRoomOperation()) return false;
    state = ClientState::Joining;
    return Send(relay::CreateRoom{name, ToOptions(o), local.CustomProperties});
}

bool RelayNetworkingClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& o)
{
    if (name.empty()) return CreateRoom(name, o); // nothing to find by: a new room with a picked name
    if (!ReadyForRoomOperation()) return false;
    state = ClientState::Joining;
    return Send(relay::JoinOrCreateRoom{name, ToOptions(o), local.CustomProperties});
}

bool RelayNetworkingClient::JoinRoom(const std::string& name)
{
    if (!ReadyForRoomOperation()) return false;
    state = ClientState::Joining;
    return Send(relay::JoinRoom{name, local.CustomProperties});
}

bool RelayNetworkingClient::LeaveRoom()
{
    if (state != ClientState::Joined) return false;
    // The room stays in place until the relay's LeftRoom message is handled.
    state = ClientState::Leaving;
    return Send(relay::LeaveRoom{});
}

void RelayNetworkingClient::SetRoomOpen(bool open)
{
    // The nullopt leaves visibility as it is. The local room is not touched here; flag changes are
    // applied when RoomFlags arrives.
    if (InRoom()) Send(relay::SetRoomFlags{open, std::nullopt});
}

void RelayNetworkingClient::SetRoomProperties(const NetValue& changed)
{
    if (InRoom() && changed.is_object()) Send(relay::SetRoomProperties{changed});
}

void RelayNetworkingClient::SetPlayerCustomProperties(const RoomMember& member, const NetValue& changed)
{
    if (!changed.is_object()) return;
    // The actor number is compared too, so a copy of the local member's record without IsLocal is
    // still accepted.
    if (!member.IsLocal && member.ActorNumber != local.ActorNumber) {
        Log::Warning("Only the local member's properties can be set, not those of member {0}", member.ActorNumber);
        return;
    }
    if (!InRoom()) {
        // A merge patch adds or replaces keys and removes those set to null: {"a":1,"b":2} patched
        // with {"b":null,"c":3} gives {"a":1,"c":3}.
        local.CustomProperties.merge_patch(changed); // sent with the next join
        return;
    }
    Send(relay::SetPlayerProperties{changed});
}

bool RelayNetworkingClient::RaiseEvent(uint8_t code, const NetValue& content, const RaiseEventOptions& o, bool reliable)
{
    if (!InRoom()) return false;
    return Send(relay::RaiseEvent{code, content, reliable, o.AddToRoomCache});
}

void RelayNetworkingClient::RemoveOwnCachedEvents()
{
    if (InRoom()) Send(relay::RemoveCachedEvents{});
}
