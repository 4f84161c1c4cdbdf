#pragma once
// One authenticated connection as the lobby sees it: who it is, where it sits, and two ways
// to reach it. Send and Close only queue work for the connection's own loop, so the lobby may
// call them while it holds its lock.
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/relay/RelayProtocol.h"

struct RelayRoom;

using Frame = std::shared_ptr<const std::string>;

class RelayPeer {
public:
    virtual ~RelayPeer() = default;
    // A replayed frame (the room's cache) is not counted against the live queue's limit: the
    // cache is bounded on its own and its frames are shared with the room.
    virtual void Send(Frame frame, bool reliable = true, bool replay = false) = 0;
    virtual void Close(relay::CloseCause cause, const std::string& reason) = 0;

    // set once authenticated; the fields below are the lobby's, touched under its lock
    std::string UserId;
    std::string Address; // the remote IP, for limits per address
    std::string GameVersion;
    std::string NickName;
    std::shared_ptr<RelayRoom> Room; // null outside a room
    int32_t Actor = 0;
};

[[nodiscard]] inline Frame MakeFrame(const relay::ServerMessage& message)
{
    return std::make_shared<const std::string>(relay::Encode(message));
}
