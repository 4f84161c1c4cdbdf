#pragma once
// Every room and authenticated connection of the relay, behind one lock: room operations are
// short and the lock is never held across I/O, so one lock serves tens of thousands of
// connections and keeps each sender's events in the order it raised them.
//
//   connections ... Authenticated, Disconnected
//   requests ...... Handle (room operations, properties, events, room list)
#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "server/relay/RelayLimits.h"
#include "server/relay/RelayRoom.h"
#include "server/relay/RelaySettings.h"

class RelayLobby {
public:
    RelayLobby(boost::asio::io_context& io, const RelaySettings& settings, RelayMemory& memory);

    // Told of a member whose time-to-live ran out while its room's match was running (player id,
    // room name); called with the lock held, so it must only hand the report on.
    std::function<void(const std::string&, const std::string&)> OnDropped;

    // connections
    void Authenticated(const std::shared_ptr<RelayPeer>& peer);
    void Disconnected(const std::shared_ptr<RelayPeer>& peer);
    void CloseAll(relay::CloseCause cause, const std::string& reason);
    // Cuts every connected user on the list.
    void CutBanned(const std::unordered_set<std::string>& banned);

    // requests of an authenticated peer (everything but Authenticate and Ping)
    void Handle(const std::shared_ptr<RelayPeer>& peer, const relay::ClientMessage& message);

    // the move, read on the connection's fast path
    void RaiseEvent(const std::shared_ptr<RelayPeer>& peer, const relay::RaiseEventView& event);

    [[nodiscard]] size_t RoomCount();
    [[nodiscard]] size_t ConnectionCount();

private:
    using PeerPtr = std::shared_ptr<RelayPeer>;
    using RoomPtr = std::shared_ptr<RelayRoom>;

    // room operations (lock held)
    void Create(const PeerPtr& peer, relay::MessageType op, std::string name, const relay::RoomOptionsData& options,
                const relay::Value& playerProperties);
    void JoinExisting(const PeerPtr& peer, relay::MessageType op, const RoomPtr& room, const relay::Value& playerProperties);
    void JoinRandom(const PeerPtr& peer, const relay::Value& playerProperties);
    void Leave(const PeerPtr& peer);
    void SetRoomProperties(const PeerPtr& peer, const relay::Value& changed);
    void SetRoomFlags(const PeerPtr& peer, const relay::SetRoomFlags& flags);
    void SetPlayerProperties(const PeerPtr& peer, const relay::Value& changed);
    void RaiseEvent(const PeerPtr& peer, const relay::RaiseEvent& event);
    void RaiseFrame(const PeerPtr& peer, const Frame& frame, bool reliable, bool cache);
    void RemoveCachedEvents(const PeerPtr& peer);
    [[nodiscard]] bool TakeNameJoin(const PeerPtr& peer, relay::MessageType op);
    void SendRoomList(const PeerPtr& peer);

    // membership (lock held)
    void Seat(const PeerPtr& peer, relay::MessageType op, const RoomPtr& room, const relay::Value& playerProperties,
              bool created);
    void Return(const PeerPtr& peer, relay::MessageType op, const RoomPtr& room, RelayMember& member,
                const relay::Value& playerProperties);
    void Drop(const PeerPtr& peer);
    void RemoveMember(const RoomPtr& room, int32_t actor);
    void TtlExpired(const std::string& roomKey, int32_t actor, uint64_t generation);
    void UpdateMaster(RelayRoom& room);
    void UpdateJoinable(RelayRoom& room);
    void RemoveRoomIfEmpty(const RoomPtr& room);
    void EraseCached(RelayRoom& room, int32_t actor);
    void PruneBuckets(double now);
    [[nodiscard]] int HeldBy(const std::string& user) const;

    // sending (lock held)
    static void Fail(const PeerPtr& peer, relay::MessageType op, relay::ErrorCode code, const std::string& message);
    static void Broadcast(RelayRoom& room, const Frame& frame, int32_t except = 0, bool reliable = true);
    [[nodiscard]] static relay::Joined JoinedMessage(const RelayRoom& room, relay::MessageType op, int32_t actor, bool created,
                                                     bool rejoined);
    [[nodiscard]] static relay::MemberData MemberMessage(const RelayMember& member);
    [[nodiscard]] std::string UniqueRoomName(const std::string& version);

    boost::asio::io_context& io;
    const RelaySettings& settings;
    RelayMemory& memory;
    std::mutex lock;
    std::unordered_map<std::string, RoomPtr> rooms;                   // by key
    std::map<std::string, std::map<uint64_t, RoomPtr>> joinable;      // version -> sequence -> room
    std::unordered_map<std::string, std::weak_ptr<RelayPeer>> byUser; // the live connection of each user
    std::unordered_map<std::string, int> held;                  // rooms each user has a seat in, away or not
    std::unordered_map<std::string, TokenBucket> creations;     // rooms created, by user
    std::unordered_map<std::string, TokenBucket> nameJoinsUser; // joins by name, by user
    std::unordered_map<std::string, TokenBucket> nameJoinsAddr; // joins by name, by address
    double lastPrune = 0;
    uint64_t nextSequence = 1;
    std::mt19937_64 names{std::random_device{}()};
};
