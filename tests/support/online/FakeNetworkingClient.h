#pragma once
// An in-process stand-in for the relay and its clients, for tests of the game code: several
// FakeNetworkingClients share one FakeRelay, which keeps the rooms the way the real relay does
// (two seats, visible and open flags, actor numbers in join order, properties, the event cache,
// the players' time-to-live). Every answer is delivered at the receiving client's next Service(),
// as the real client delivers it.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "online/services/NetworkingClient.h"

class FakeNetworkingClient;

class FakeRelay {
public:
    // the relay's clock; tests move it
    double Now = 0.0; // seconds
    // Whether a client's auth values admit it; by default any with a "username".
    std::function<bool(const AuthenticationValues&)> Admits;

    // Members who dropped longer ago than their room's time-to-live leave for good.
    void ExpireInactive();
    [[nodiscard]] size_t RoomCount() const { return rooms.size(); }
    // What a member joining or coming back would be replayed now.
    [[nodiscard]] std::vector<EventData> CachedEvents(const std::string& room) const
    {
        const auto it = rooms.find(room);
        return it == rooms.end() ? std::vector<EventData>{} : it->second.cache;
    }

private:
    friend class FakeNetworkingClient;
    struct Seat {
        FakeNetworkingClient* client = nullptr; // null while inactive
        double droppedAt = 0.0;
    };
    struct FakeRoom {
        Room state;
        std::string version;
        std::map<int32_t, Seat> seats;
        int32_t nextActor = 1;
        std::vector<EventData> cache;
    };

    FakeRoom* Find(const std::string& name);
    void Remove(FakeNetworkingClient* client);
    void BroadcastRoomList();
    void Vacate(FakeRoom& room, int32_t actor);

    std::map<std::string, FakeRoom> rooms;
    std::set<FakeNetworkingClient*> clients;
    int32_t roomsMade = 0;
};

class FakeNetworkingClient : public NetworkingClient {
public:
    explicit FakeNetworkingClient(std::shared_ptr<FakeRelay> relay);
    ~FakeNetworkingClient() override;

    // connection
    bool ConnectUsingSettings(const std::string& version) override;
    void Disconnect() override;
    // The network goes away under the client: the relay keeps its seat for the time-to-live.
    void DropConnection();

    // rooms
    bool JoinRandomRoom() override;
    bool CreateRoom(const std::string& name, const RoomOptions& options) override;
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options) override;
    bool JoinRoom(const std::string& name) override;
    bool LeaveRoom() override;
    void SetRoomOpen(bool open) override;
    void SetRoomProperties(const NetValue& changed) override;

    // members and events
    void SetPlayerCustomProperties(const RoomMember& member, const NetValue& changed) override;
    bool RaiseEvent(uint8_t code, const NetValue& content, const RaiseEventOptions& options, bool reliable) override;
    void RemoveOwnCachedEvents() override;

    [[nodiscard]] double ServerTime() const override { return relay->Now; }

private:
    friend class FakeRelay;
    [[nodiscard]] bool ReadyForRoomOperation() const;
    [[nodiscard]] std::string UserId() const;
    void Enter(FakeRelay::FakeRoom& room, bool created);
    void Refuse(int32_t operation, RoomErrorCode code, const std::string& message);
    // the relay's view of which room this client sits in
    std::string roomName;
    int32_t actor = 0;
    std::shared_ptr<FakeRelay> relay;
};
