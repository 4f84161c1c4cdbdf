// The wire codec on its own: what one side encodes the other decodes unchanged, and broken
// frames come back as nothing rather than a crash.
#include <gtest/gtest.h>

#include "protocol/relay/RelayProtocol.h"

using namespace relay;

// Checks the codec in both directions without a running relay. Messages are encoded, decoded and
// compared field by field, then damaged or hand-packed frames must give an empty result. The last
// test sends the same bytes through ViewRaiseEvent and DecodeClientMessage and holds the first to
// the second. Decoders return an optional variant, so each test confirms that a message is there,
// and of which type, before reading its fields.
TEST(RelayProtocol, MessagesSurviveTheRoundTrip)
{
    const Value move{{"turn", 0}, {"move", {{"Phase", 1}, {"AttackerIndex", 2}, {"DefenderIndex", -1}}}};
    const auto event = DecodeServerMessage(Encode(ServerMessage{Event{11, move, 2}}));
    ASSERT_TRUE(event && std::holds_alternative<Event>(*event));
    EXPECT_EQ(std::get<Event>(*event).Content, move);
    EXPECT_EQ(std::get<Event>(*event).Sender, 2);

    Joined joined;
    joined.Operation = MessageType::JoinOrCreateRoom;
    joined.Created = true;
    // The fields are filled by position, so reordering the struct changes what this sets. The seed
    // is one below the largest signed 32-bit number, which shows that large values are not
    // narrowed.
    joined.Room = {"alpha-rat-42", false, true, 2, 60000, Value{{"Seed", 2147483646}}, 1};
    joined.Actor = 1;
    joined.Members = {{1, "AB12", "PLAYERNAME3", Value{{"CharacterType", 4}}, false}};
    const auto decoded = DecodeServerMessage(Encode(ServerMessage{joined}));
    ASSERT_TRUE(decoded && std::holds_alternative<Joined>(*decoded));
    const auto& j = std::get<Joined>(*decoded);
    EXPECT_EQ(j.Operation, MessageType::JoinOrCreateRoom);
    EXPECT_EQ(j.Room.Name, "alpha-rat-42");
    EXPECT_FALSE(j.Room.Visible);
    EXPECT_EQ(j.Room.Properties["Seed"], 2147483646);
    ASSERT_EQ(j.Members.size(), 1u);
    EXPECT_EQ(j.Members[0].NickName, "PLAYERNAME3");

    const auto create = DecodeClientMessage(
        Encode(ClientMessage{CreateRoom{"", RoomOptionsData{2, false, true, 500, Value{{"Seed", 9}}}, Value{{"StageType", 1}}}}));
    ASSERT_TRUE(create && std::holds_alternative<CreateRoom>(*create));
    EXPECT_EQ(std::get<CreateRoom>(*create).Options.PlayerTtlMs, 500);
    EXPECT_FALSE(std::get<CreateRoom>(*create).Options.Visible);
    EXPECT_EQ(std::get<CreateRoom>(*create).PlayerProperties["StageType"], 1);

    // An absent flag must stay distinct from false: here Open is set to false while Visible is not
    // mentioned at all.
    const auto flags = DecodeClientMessage(Encode(ClientMessage{SetRoomFlags{false, std::nullopt}}));
    ASSERT_TRUE(flags && std::holds_alternative<SetRoomFlags>(*flags));
    EXPECT_EQ(std::get<SetRoomFlags>(*flags).Open, false);
    EXPECT_FALSE(std::get<SetRoomFlags>(*flags).Visible.has_value());
}

namespace {
// Packs any value directly, bypassing Encode, so a test can build frames that no message struct
// would produce.
std::string Bytes(const Value& v)
{
    const auto b = Value::to_msgpack(v);
    return {b.begin(), b.end()};
}
} // namespace

TEST(RelayProtocol, BrokenFramesDecodeToNothing)
{
    // Must decode as it stands, so that the truncated and trailing-byte cases fail only because of
    // the byte removed or added.
    const std::string good = Encode(ClientMessage{RaiseEvent{1, Value{{"a", 1}}, true, false}});
    ASSERT_TRUE(DecodeClientMessage(good));
    // Each 0x91 opens an array of one element and the final 0xc0 is nil, so this is well-formed
    // MessagePack nested 100 deep.
    std::string deep(100, '\x91');
    deep += '\xc0';
    // The array header claims 4294967295 elements in a five-byte frame, so a decoder that reserved
    // room by the claimed count would run out of memory.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + '\x00'},
        {"not a map", Bytes(Value::array({1, 2}))},
        {"no type", Bytes(Value{{"code", 1}})},
        {"unknown type", Bytes(Value{{"t", 77}})},
        {"an event code past a byte", Bytes(Value{{"t", 18}, {"code", 256}})},
        {"a string where a map belongs", Bytes(Value{{"t", 17}, {"props", "x"}})},
        {"a relay message sent by a client", Encode(ServerMessage{Pong{1, 2}})},
        {"nested past the limit", deep},
        {"a huge array header with nothing behind it", std::string("\xdd\xff\xff\xff\xff", 5)},
        {"the never-used byte", std::string("\xc1", 1)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(DecodeClientMessage(bytes)) << what;
    // Four containers are nested here: the map holding a, the map holding b, the array, and the
    // map holding c. A limit of 4 therefore passes and 3 fails; the nil inside adds no level.
    EXPECT_TRUE(IsShallowMsgPack(Bytes(Value{{"a", {{"b", {1, 2, {{"c", nullptr}}}}}}}), 4));
    EXPECT_FALSE(IsShallowMsgPack(Bytes(Value{{"a", {{"b", {1, 2, {{"c", nullptr}}}}}}}), 3));
}

TEST(RelayProtocol, MergingRemovesNilKeysAndKeepsTheRest)
{
    Value target{{"CharacterType", 1}, {"StageType", 2}};
    MergeProperties(target, Value{{"StageType", nullptr}, {"Seed", 5}});
    // The extra parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(target, (Value{{"CharacterType", 1}, {"Seed", 5}}));
}

// The relay reads every move through its own path: for each frame it either agrees with the
// full decoder or leaves the frame to it, and the event it sends on decodes as the general
// encoder's does.
TEST(RelayProtocol, TheEventPathAgreesWithTheDecoder)
{
    const Value move{{"turn", 3}, {"move", {{"Phase", 1}, {"AttackerIndex", 2}, {"DefenderIndex", -1}}}};
    // Both temporaries live until the end of the return expression, so the pointer stays valid
    // while the string copies from it.
    auto packed = [](const Value& v) { return std::string(reinterpret_cast<const char*>(Value::to_msgpack(v).data()), Value::to_msgpack(v).size()); };
    struct Case {
        const char* Name;
        std::string Bytes;
        bool Viewed; // the fast path takes it
    };
    // The wide integer is 0xd3 followed by eight big-endian bytes holding 18, the same type number
    // in a longer form. The number key is valid MessagePack, but a JSON object takes only string
    // keys, so the fast path must decline it.
    const Case cases[] = {
        {"a move", Encode(ClientMessage{RaiseEvent{11, move, true, true}}), true},
        {"unreliable, not cached, code 255", Encode(ClientMessage{RaiseEvent{255, Value::binary({1, 2, 3}), false, false}}), true},
        {"no content", packed(Value{{"t", 18}, {"code", 0}}), true},
        {"unknown keys ride along", packed(Value{{"t", 18}, {"code", 1}, {"later", {{"x", 1}}}, {"data", 5}}), true},
        {"the type as a wide integer", std::string("\x82\xa1t\xd3\0\0\0\0\0\0\0\x12\xa4" "code\x01", 18), true},
        {"code out of range", packed(Value{{"t", 18}, {"code", 256}}), false},
        {"code negative", packed(Value{{"t", 18}, {"code", -1}}), false},
        {"reliable as a number", packed(Value{{"t", 18}, {"code", 1}, {"rel", 1}}), false},
        {"no code", packed(Value{{"t", 18}}), false},
        {"another type", Encode(ClientMessage{Ping{1.5}}), false},
        {"not a map", packed(Value::array({18, 1})), false},
        {"a number key inside the content", std::string("\x83\xa1t\x12\xa4" "code\x01\xa4" "data\x81\x01\x02", 18), false},
        {"cut short", Encode(ClientMessage{RaiseEvent{11, move, true, true}}).substr(0, 20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto view = ViewRaiseEvent(c.Bytes);
        const auto decoded = DecodeClientMessage(c.Bytes);
        // Null when the frame does not decode or holds another message type.
        const auto* event = decoded ? std::get_if<RaiseEvent>(&*decoded) : nullptr;
        EXPECT_EQ(view.has_value(), c.Viewed);
        // Agreement is required one way only: the fast path may decline a frame, but whatever it
        // accepts the decoder must accept too.
        if (!view) continue;
        ASSERT_TRUE(event) << "taken by the fast path only";
        EXPECT_EQ(view->Code, event->Code);
        EXPECT_EQ(view->Reliable, event->Reliable);
        EXPECT_EQ(view->Cache, event->Cache);
        std::string sent;
        AppendEvent(sent, view->Code, view->Content, 2);
        // Compares the bytes themselves, so the content passed on from the view must match what a
        // full decode and encode would write.
        EXPECT_EQ(sent, Encode(ServerMessage{Event{event->Code, event->Content, 2}}));
    }
}
