#pragma once
// The game's networking client: what the game code uses to reach the room relay. Its
// operations return at once; results arrive as callbacks (NetworkingCallbacks and the event
// callback) that run on the main thread inside Service(), which the scene calls once per frame.
// Everything the game reads here (state, room, members, properties) changes only inside
// Service(), so it holds still between callbacks.
//
//   settings ..... auth values, nick name, background time-out, app id, version
//   connection ... ConnectUsingSettings, Disconnect, State, IsConnectedAndReady
//   rooms ........ JoinRandomRoom, CreateRoom, JoinOrCreateRoom, JoinRoom, LeaveRoom, CloseRoom
//   members ...... LocalPlayer, IsMasterClient, SetPlayerCustomProperties
//   events ....... RaiseEvent, AddEventCallback
//   clock ........ ServerTime
//   main thread .. Service, AddCallbackTarget
//
// Two implementations: RelayNetworkingClient over the relay's socket, and FakeNetworkingClient,
// in process, for tests of the game code.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "online/services/NetworkingCallbacks.h"
#include "online/services/NetworkingTypes.h"

class NetworkingClient {
public:
    using EventCallback = std::function<void(const EventData&)>;
    using Subscription = uint64_t;

    virtual ~NetworkingClient() = default;

    // settings
    void SetAuthValues(AuthenticationValues values) { authValues = std::move(values); }
    [[nodiscard]] const std::optional<AuthenticationValues>& AuthValues() const { return authValues; }
    void SetNickName(const std::string& name);
    [[nodiscard]] const std::string& NickName() const { return local.NickName; }
    void SetKeepAliveInBackground(float seconds) { backgroundTimeout.store(seconds); }
    [[nodiscard]] float KeepAliveInBackground() const { return backgroundTimeout.load(); } // seconds
    void SetAppId(const std::string& id) { appId = id; }
    [[nodiscard]] const std::string& AppId() const { return appId; }
    [[nodiscard]] const std::string& GameVersion() const { return gameVersion; }

    // connection
    // Connects with the auth values and nick name set; false when already connected or connecting.
    virtual bool ConnectUsingSettings(const std::string& version) = 0;
    virtual void Disconnect() = 0;
    [[nodiscard]] ClientState State() const { return state; }
    [[nodiscard]] std::string_view DetailedState() const { return ToString(state); }
    [[nodiscard]] DisconnectCause LastDisconnectCause() const { return lastCause; }
    [[nodiscard]] bool IsConnected() const;
    // connected to the master server or in a room, with no operation under way
    [[nodiscard]] bool IsConnectedAndReady() const;

    // rooms (each false when not connected and ready, or in a room already)
    virtual bool JoinRandomRoom() = 0;
    virtual bool CreateRoom(const std::string& name, const RoomOptions& options) = 0; // empty name: the relay picks one
    virtual bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options) = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool LeaveRoom() = 0; // for good: the others see the player leave at once
    virtual void SetRoomOpen(bool open) = 0;
    void CloseRoom() { SetRoomOpen(false); }
    virtual void SetRoomProperties(const NetValue& changed) = 0;
    [[nodiscard]] bool InRoom() const { return room.has_value() && state == ClientState::Joined; }
    [[nodiscard]] const Room* CurrentRoom() const { return InRoom() ? &*room : nullptr; }
    [[nodiscard]] const std::vector<RoomInfo>& CachedRoomList() const { return roomList; }

    // members
    [[nodiscard]] const RoomMember& LocalPlayer() const;
    [[nodiscard]] bool IsMasterClient() const;
    // Merged into the member's properties and shared with the room; only the local member's.
    virtual void SetPlayerCustomProperties(const RoomMember& member, const NetValue& changed) = 0;

    // events
    virtual bool RaiseEvent(uint8_t code, const NetValue& content, const RaiseEventOptions& options, bool reliable) = 0;
    // The events this member added to the room's cache leave it (a newcomer or a returning
    // member is then replayed only what was cached since).
    virtual void RemoveOwnCachedEvents() = 0;
    Subscription AddEventCallback(EventCallback callback);
    void RemoveEventCallback(Subscription id);

    // clock
    [[nodiscard]] virtual double ServerTime() const = 0; // the relay's time, seconds, kept in step

    // main thread
    void AddCallbackTarget(NetworkingCallbacks* target);
    void RemoveCallbackTarget(NetworkingCallbacks* target);
    // Runs what arrived since the last call, in arrival order.
    void Service();

protected:
    // Called first in every Service(): an implementation takes what its connection received.
    virtual void Poll() { }
    // From any thread: a piece of work for the next Service().
    void Post(std::function<void()> work);
    // From any thread: real seconds since the main thread last serviced the client (a game in
    // the background stops its frames; past the background time-out the connection is let go).
    [[nodiscard]] double SecondsSinceService() const;

    // model changes and dispatch, on the main thread inside Service()
    void SetState(ClientState s) { state = s; }
    void ConnectedToMaster();
    void ConnectionEnded(DisconnectCause cause, bool established);
    void EnteredRoom(Room joined, int32_t localActor, bool created);
    void RoomOperationFailed(int32_t operation, int32_t code, const std::string& message);
    void MemberJoined(RoomMember member);
    void MemberInactive(int32_t actor);
    void MemberReturned(int32_t actor);
    void MemberLeft(int32_t actor);
    void MasterChanged(int32_t actor);
    void RoomPropertiesChanged(const NetValue& changed, std::optional<bool> open, std::optional<bool> visible);
    void MemberPropertiesChanged(int32_t actor, const NetValue& changed);
    void EventReceived(const EventData& data);
    void RoomListChanged(std::vector<RoomInfo> list);
    void LeftRoom();

    template <class F>
    void ForEachTarget(F&& f);

    // which room operation failed (RoomOperationFailed)
    static constexpr int32_t OpJoin = 0, OpJoinRandom = 1, OpCreate = 2;

    std::optional<AuthenticationValues> authValues;
    std::string appId = "clawbrook-relay";
    std::string gameVersion;
    std::atomic<float> backgroundTimeout{60.0f}; // seconds; read by a connection's watcher thread
    ClientState state = ClientState::PeerCreated;
    DisconnectCause lastCause = DisconnectCause::None;
    RoomMember local;
    std::optional<Room> room;
    std::vector<RoomInfo> roomList;

private:
    std::vector<NetworkingCallbacks*> targets;
    std::vector<std::pair<Subscription, EventCallback>> eventCallbacks;
    Subscription nextSubscription = 1;
    std::mutex queueLock;
    std::vector<std::function<void()>> queue;
    std::atomic<int64_t> lastServiceMs{0}; // steady clock, milliseconds; 0 = never serviced
};
