#pragma once
// One authenticated connection as the lobby sees it: who it is, where it sits, and two ways
// to reach it. Send and Close only queue work for the connection's own loop, so the lobby may
// call them while it holds its lock.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
    // The event loop the connection lives on, and a request to move it onto another (its
    // room's), carried out once its reads and writes in flight are done.
    [[nodiscard]] virtual size_t Loop() const = 0;
    virtual void MoveTo(size_t loop) = 0;

    // set once authenticated; the fields below are the lobby's, touched under its lock
    std::string UserId;
    std::string Address; // the remote IP, for limits per address
    std::string GameVersion;
    std::string NickName;
    std::shared_ptr<RelayRoom> Room; // null outside a room
    int32_t Actor = 0;
};

// A WebSocket frame header from the relay (never masked) for a payload of size bytes.
inline void AppendFrameHeader(std::string& out, uint8_t opcode, size_t size)
{
    out += static_cast<char>(0x80 | opcode);
    if (size < 126) {
        out += static_cast<char>(size);
    } else if (size <= 0xffff) {
        out += static_cast<char>(126);
        out += static_cast<char>(size >> 8);
        out += static_cast<char>(size & 0xff);
    } else {
        out += static_cast<char>(127);
        for (int i = 7; i >= 0; --i) out += static_cast<char>((static_cast<uint64_t>(size) >> (8 * i)) & 0xff);
    }
}

// A frame ready for the wire: the WebSocket header and the message, encoded once however many
// receive it.
[[nodiscard]] inline Frame WireFrame(uint8_t opcode, std::string_view payload)
{
    auto out = std::make_shared<std::string>();
    out->reserve(payload.size() + 10);
    AppendFrameHeader(*out, opcode, payload.size());
    out->append(payload);
    return out;
}

[[nodiscard]] inline Frame MakeFrame(const relay::ServerMessage& message)
{
    return WireFrame(0x2, relay::Encode(message));
}

// The Event the relay sends for a RaiseEvent read on its fast path.
[[nodiscard]] inline Frame EventFrame(const relay::RaiseEventView& event, int32_t sender)
{
    thread_local std::string scratch;
    scratch.clear();
    relay::AppendEvent(scratch, event.Code, event.Content, sender);
    return WireFrame(0x2, scratch);
}
