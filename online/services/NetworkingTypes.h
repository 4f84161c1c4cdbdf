#pragma once
// The vocabulary of the networking client: connection states, disconnect causes, the
// authentication values, room options and the room and member records the game reads.
//
//   states and causes ... ClientState, DisconnectCause
//   settings ............ AuthenticationValues, RoomOptions, RaiseEventOptions
//   room records ........ RoomMember, Room, RoomInfo, EventData
//   error codes ......... RoomErrorCode
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/relay/RelayProtocol.h"

// Property tables, move maps and event content: a JSON value (byte arrays as binary).
using NetValue = nlohmann::json;

enum class ClientState : int32_t {
    PeerCreated,              // never connected
    ConnectingToMasterServer, // socket and handshake under way
    Authenticating,           // waiting for the relay to check the token
    ConnectedToMasterServer,  // ready for room operations
    Joining,                  // a create or join is under way
    Joined,                   // in a room
    Leaving,                  // leaving the room for good
    Disconnecting,            // closing on our own request
    Disconnected,             // closed; see the disconnect cause
};

// Why a connection ended; the relay's close causes keep their numbers.
// The relay's close causes keep their wire values (protocol/relay); the last is the game's own.
enum class DisconnectCause : int32_t {
    None = 0,
    UnsupportedProtocol = static_cast<int32_t>(relay::CloseCause::UnsupportedProtocol), // not this client's version
    AuthenticationFailed = static_cast<int32_t>(relay::CloseCause::AuthenticationFailed), // token or user refused
    NotAuthenticated = static_cast<int32_t>(relay::CloseCause::NotAuthenticated), // spoke before authenticating
    MalformedFrame = static_cast<int32_t>(relay::CloseCause::MalformedFrame),
    FrameTooLarge = static_cast<int32_t>(relay::CloseCause::FrameTooLarge),
    RateLimited = static_cast<int32_t>(relay::CloseCause::RateLimited),
    QueueOverflow = static_cast<int32_t>(relay::CloseCause::QueueOverflow), // did not read fast enough
    AuthTimeout = static_cast<int32_t>(relay::CloseCause::AuthTimeout),
    Replaced = static_cast<int32_t>(relay::CloseCause::Replaced), // the same user connected again elsewhere
    ServerShutdown = static_cast<int32_t>(relay::CloseCause::ServerShutdown),
    Banned = static_cast<int32_t>(relay::CloseCause::Banned),       // the account is banned
    OverLimit = static_cast<int32_t>(relay::CloseCause::OverLimit), // held more of the relay than an account may
    ConnectFailed = static_cast<int32_t>(relay::CloseCause::ConnectFailed),   // the relay could not be reached
    ConnectionLost = static_cast<int32_t>(relay::CloseCause::ConnectionLost), // ended without a word
    ClosedByClient = static_cast<int32_t>(relay::CloseCause::ClosedByClient), // on our own request
    BackgroundTimeout = 103, // the game stayed in the background past the background time-out
};

[[nodiscard]] std::string_view ToString(ClientState state);
[[nodiscard]] std::string_view ToString(DisconnectCause cause);

enum class CustomAuthenticationType : int32_t { Custom, None };

struct AuthenticationValues {
    CustomAuthenticationType AuthType = CustomAuthenticationType::Custom;
    std::map<std::string, std::string> Parameters; // sent to the relay as they are
    void AddAuthParameter(const std::string& key, const std::string& value) { Parameters[key] = value; }
};

struct RoomOptions {
    int32_t MaxPlayers = 2;
    bool IsVisible = true;
    bool IsOpen = true;
    int32_t PlayerTtl = 0; // milliseconds a dropped member keeps its seat
    NetValue CustomRoomProperties = NetValue::object();
};

struct RaiseEventOptions {
    bool AddToRoomCache = false; // members who join or come back later receive it too
};

struct RoomMember {
    int32_t ActorNumber = 0; // 1, 2, ... in join order
    std::string NickName;
    std::string UserId;
    bool IsLocal = false;
    bool IsInactive = false; // dropped, seat kept for the room's time-to-live
    NetValue CustomProperties = NetValue::object();
};

struct Room {
    std::string Name;
    bool IsVisible = true;
    bool IsOpen = true;
    int32_t MaxPlayers = 2;
    int32_t PlayerTtl = 0;
    int32_t MasterClientId = 0;
    NetValue CustomProperties = NetValue::object();
    std::map<int32_t, RoomMember> Members; // by actor number, active and inactive

    [[nodiscard]] int32_t PlayerCount() const { return static_cast<int32_t>(Members.size()); }
    [[nodiscard]] const RoomMember* GetMember(int32_t actor) const;
    // The member after this one in actor order, wrapping round; null when alone.
    [[nodiscard]] const RoomMember* GetNext(int32_t actor) const;
};

// One entry of the lobby's room list.
struct RoomInfo {
    std::string Name;
    int32_t PlayerCount = 0;
    int32_t MaxPlayers = 2;
    bool IsOpen = true;
};

struct EventData {
    uint8_t Code = 0;
    NetValue Content;
    int32_t Sender = 0; // actor number, stamped by the relay
};

// Codes of failed room operations: the relay's own, defined once with its wire messages.
using RoomErrorCode = relay::ErrorCode;
