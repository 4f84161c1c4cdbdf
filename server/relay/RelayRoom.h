#pragma once
// A room of the relay: its members in actor order (inactive ones keep their seat), its
// properties and flags, and its event cache as encoded frames.
#include <boost/asio/steady_timer.hpp>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "protocol/relay/RelayProtocol.h"
#include "server/relay/RelayPeer.h"

struct RelayMember {
    int32_t Actor = 0;
    std::string UserId;
    std::string NickName;
    relay::Value Properties = relay::Value::object();
    std::shared_ptr<RelayPeer> Peer; // null while inactive
    std::shared_ptr<boost::asio::steady_timer> TtlTimer;
    uint64_t Generation = 0; // bumped on every drop and return, so a stale timer does nothing
};

struct CachedEvent {
    int32_t Sender = 0;
    Frame Encoded;
};

struct RelayRoom {
    std::string Key; // game version + name: versions never meet
    std::string Name;
    std::string GameVersion;
    bool Visible = true;
    bool Open = true;
    int32_t MaxPlayers = 2;
    int32_t PlayerTtlMs = 0;
    relay::Value Properties = relay::Value::object();
    std::vector<RelayMember> Members; // actor order
    int32_t NextActor = 1;
    int32_t Master = 0;
    uint64_t Sequence = 0; // creation order, for random joins oldest first
    size_t Loop = 0;       // the event loop its members are brought onto
    std::deque<CachedEvent> Cache;
    size_t CacheBytes = 0; // encoded bytes of Cache

    [[nodiscard]] RelayMember* Find(int32_t actor)
    {
        for (auto& m : Members)
            if (m.Actor == actor) return &m;
        return nullptr;
    }
    [[nodiscard]] bool HasFreeSeat() const { return static_cast<int32_t>(Members.size()) < MaxPlayers; }
    [[nodiscard]] bool HasActiveMember() const
    {
        for (const auto& m : Members)
            if (m.Peer) return true;
        return false;
    }
    // a room whose members are all away is nobody's to meet: a random join would find a ghost
    [[nodiscard]] bool IsJoinable() const { return Visible && Open && HasFreeSeat() && HasActiveMember(); }
    // the game marks a match under way, so a member who drops out of it is reported
    [[nodiscard]] bool MatchRunning() const
    {
        const auto it = Properties.find("MatchRunning");
        return it != Properties.end() && it->is_boolean() && it->get<bool>();
    }
};
