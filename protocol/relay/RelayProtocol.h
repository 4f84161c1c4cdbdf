#pragma once
// The relay's wire messages (docs/RELAY_PROTOCOL.md): one encoder and one decoder per direction,
// shared by the relay and every client, so the keys live in one place.
//
//   constants ....... ProtocolVersion, MessageType, CloseCause, ErrorCode (the only definition of each)
//   records ......... RoomOptionsData, RoomData, MemberData, LobbyRoom
//   client → relay .. Authenticate ... Ping, ClientMessage
//   relay → client .. Welcome ... Pong, ServerMessage
//   codec ........... Encode, DecodeClientMessage, DecodeServerMessage
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace relay {

using Value = nlohmann::json; // properties and event content; byte arrays as binary

inline constexpr int32_t ProtocolVersion = 1;
inline constexpr int MaxNesting = 16; // levels inside one message
inline constexpr size_t MaxRoomNameBytes = 64;
inline constexpr size_t MaxPropertiesBytes = 8192; // one member's or room's properties, encoded
inline constexpr int32_t MaxPlayers = 2;
inline constexpr int CloseCodeBase = 4000; // WebSocket close code = base + cause

enum class MessageType : int32_t {
    // client → relay
    Authenticate = 1,
    SetNickName = 2,
    CreateRoom = 10,
    JoinRoom = 11,
    JoinRandomRoom = 12,
    JoinOrCreateRoom = 13,
    LeaveRoom = 14,
    SetRoomProperties = 15,
    SetRoomFlags = 16,
    SetPlayerProperties = 17,
    RaiseEvent = 18,
    GetRoomList = 19,
    RemoveCachedEvents = 20, // the sender's own cached events leave the room's cache
    Ping = 30,
    // relay → client
    Welcome = 100,
    Joined = 110,
    OperationFailed = 111,
    LeftRoom = 112,
    PlayerEntered = 120,
    PlayerLeft = 121,
    PlayerInactive = 122,
    PlayerReturned = 123,
    MasterChanged = 124,
    RoomProperties = 125,
    RoomFlags = 126,
    PlayerProperties = 127,
    Event = 130,
    RoomList = 131,
    Pong = 140,
};

enum class CloseCause : int32_t {
    None = 0,
    UnsupportedProtocol = 1,
    AuthenticationFailed = 2,
    NotAuthenticated = 3,
    MalformedFrame = 4,
    FrameTooLarge = 5,
    RateLimited = 6,
    QueueOverflow = 7,
    AuthTimeout = 8,
    Replaced = 9,
    ServerShutdown = 10,
    Banned = 11,    // the account is on the backend's ban list
    OverLimit = 12, // the account held more of the relay than one account may
    // only the client library reports these
    ConnectFailed = 100,
    ConnectionLost = 101,
    ClosedByClient = 102,
};
[[nodiscard]] const char* ToString(CloseCause cause);

enum class ErrorCode : int32_t {
    None = 0,
    InvalidRequest = 1,
    NotInRoom = 2,
    AlreadyInRoom = 3,
    NotAllowed = 4,
    RoomNotFound = 10,
    RoomFull = 11,
    RoomClosed = 12,
    RoomNameTaken = 13,
    NoRandomMatch = 14,
    CacheFull = 15,
    TooManyJoins = 16, // joins by name come too fast from this account or address
    RoomLimit = 17,    // this account created or holds as many rooms as it may
    RelayFull = 18,    // the relay's memory budget is spent
};
[[nodiscard]] const char* ToString(ErrorCode code);

// records
struct RoomOptionsData {
    int32_t MaxPlayers = 2;
    bool Visible = true;
    bool Open = true;
    int32_t PlayerTtlMs = 0; // a dropped member keeps its seat this long
    Value Properties = Value::object();
};

struct RoomData {
    std::string Name;
    bool Visible = true;
    bool Open = true;
    int32_t MaxPlayers = 2;
    int32_t PlayerTtlMs = 0;
    Value Properties = Value::object();
    int32_t Master = 0; // actor number of the master client
};

struct MemberData {
    int32_t Actor = 0;
    std::string UserId;
    std::string NickName;
    Value Properties = Value::object();
    bool Inactive = false;
};

struct LobbyRoom {
    std::string Name;
    int32_t PlayerCount = 0;
    int32_t MaxPlayers = 2;
    bool Open = true;
};

// client → relay
struct Authenticate {
    int32_t Protocol = ProtocolVersion;
    std::string UserId;
    std::string Token;
    std::string GameVersion;
    std::string NickName;
};
struct SetNickName {
    std::string NickName;
};
struct CreateRoom {
    std::string Name; // empty: the relay picks one
    RoomOptionsData Options;
    Value PlayerProperties = Value::object();
};
struct JoinRoom {
    std::string Name;
    Value PlayerProperties = Value::object();
};
struct JoinRandomRoom {
    Value PlayerProperties = Value::object();
};
struct JoinOrCreateRoom {
    std::string Name;
    RoomOptionsData Options;
    Value PlayerProperties = Value::object();
};
struct LeaveRoom { };
struct SetRoomProperties {
    Value Changed = Value::object();
};
struct SetRoomFlags {
    std::optional<bool> Open;
    std::optional<bool> Visible;
};
struct SetPlayerProperties {
    Value Changed = Value::object();
};
struct RaiseEvent {
    uint8_t Code = 0;
    Value Content;
    bool Reliable = true;
    bool Cache = false;
};
struct GetRoomList { };
struct RemoveCachedEvents { };
struct Ping {
    double ClientTime = 0; // seconds, echoed
};

using ClientMessage = std::variant<Authenticate, SetNickName, CreateRoom, JoinRoom, JoinRandomRoom, JoinOrCreateRoom, LeaveRoom,
                                   SetRoomProperties, SetRoomFlags, SetPlayerProperties, RaiseEvent, GetRoomList, RemoveCachedEvents,
                                   Ping>;

// relay → client
struct Welcome {
    std::string UserId;
    double ServerTime = 0;
};
struct Joined {
    MessageType Operation = MessageType::JoinRoom; // the request answered
    bool Created = false;
    bool Rejoined = false;
    RoomData Room;
    int32_t Actor = 0; // the receiver's own
    std::vector<MemberData> Members;
};
struct OperationFailed {
    MessageType Operation = MessageType::JoinRoom;
    ErrorCode Code = ErrorCode::None;
    std::string Message;
};
struct LeftRoom { };
struct PlayerEntered {
    MemberData Member;
};
struct PlayerLeft {
    int32_t Actor = 0;
};
struct PlayerInactive {
    int32_t Actor = 0;
};
struct PlayerReturned {
    int32_t Actor = 0;
};
struct MasterChanged {
    int32_t Actor = 0;
};
struct RoomProperties {
    Value Changed = Value::object();
};
struct RoomFlags {
    bool Open = true;
    bool Visible = true;
};
struct PlayerProperties {
    int32_t Actor = 0;
    Value Changed = Value::object();
};
struct Event {
    uint8_t Code = 0;
    Value Content;
    int32_t Sender = 0;
};
struct RoomList {
    std::vector<LobbyRoom> Rooms;
};
struct Pong {
    double ClientTime = 0;
    double ServerTime = 0;
};

using ServerMessage =
    std::variant<Welcome, Joined, OperationFailed, LeftRoom, PlayerEntered, PlayerLeft, PlayerInactive, PlayerReturned,
                 MasterChanged, RoomProperties, RoomFlags, PlayerProperties, Event, RoomList, Pong>;

// codec
[[nodiscard]] std::string Encode(const ClientMessage& message);
[[nodiscard]] std::string Encode(const ServerMessage& message);
// nullopt for anything malformed: never throws, never recurses deeper than MaxNesting
[[nodiscard]] std::optional<ClientMessage> DecodeClientMessage(std::string_view bytes);
[[nodiscard]] std::optional<ServerMessage> DecodeServerMessage(std::string_view bytes);
// Whether bytes are exactly one MessagePack value nested at most maxDepth levels (checked
// without recursion, before a parser that recurses sees them).
[[nodiscard]] bool IsShallowMsgPack(std::string_view bytes, int maxDepth);

// The relay's own path for the message that carries every move: a RaiseEvent read without
// building a value, its content passed through as the sender's bytes. It accepts exactly what
// DecodeClientMessage accepts as a RaiseEvent; nullopt for anything else (the full decoder then
// decides).
struct RaiseEventView {
    uint8_t Code = 0;
    std::string_view Content; // one MessagePack value; empty when absent (sent on as nil)
    bool Reliable = true;
    bool Cache = false;
};
[[nodiscard]] std::optional<RaiseEventView> ViewRaiseEvent(std::string_view bytes);
// Appends the Event the relay sends for it, decoded by DecodeServerMessage like Encode(Event).
void AppendEvent(std::string& out, uint8_t code, std::string_view content, int32_t sender);

// Merges changed into target: a nil value removes its key.
void MergeProperties(Value& target, const Value& changed);

} // namespace relay
