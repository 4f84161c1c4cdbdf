// The wire codec on its own: what one side encodes the other decodes unchanged, and broken
// frames come back as nothing rather than a crash.
#include <gtest/gtest.h>

#include "protocol/relay/RelayProtocol.h"

using namespace relay;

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

    const auto flags = DecodeClientMessage(Encode(ClientMessage{SetRoomFlags{false, std::nullopt}}));
    ASSERT_TRUE(flags && std::holds_alternative<SetRoomFlags>(*flags));
    EXPECT_EQ(std::get<SetRoomFlags>(*flags).Open, false);
    EXPECT_FALSE(std::get<SetRoomFlags>(*flags).Visible.has_value());
}

namespace {
std::string Bytes(const Value& v)
{
    const auto b = Value::to_msgpack(v);
    return {b.begin(), b.end()};
}
} // namespace

TEST(RelayProtocol, BrokenFramesDecodeToNothing)
{
    const std::string good = Encode(ClientMessage{RaiseEvent{1, Value{{"a", 1}}, true, false}});
    ASSERT_TRUE(DecodeClientMessage(good));
    std::string deep(100, '\x91');
    deep += '\xc0';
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
    EXPECT_TRUE(IsShallowMsgPack(Bytes(Value{{"a", {{"b", {1, 2, {{"c", nullptr}}}}}}}), 4));
    EXPECT_FALSE(IsShallowMsgPack(Bytes(Value{{"a", {{"b", {1, 2, {{"c", nullptr}}}}}}}), 3));
}

TEST(RelayProtocol, MergingRemovesNilKeysAndKeepsTheRest)
{
    Value target{{"CharacterType", 1}, {"StageType", 2}};
    MergeProperties(target, Value{{"StageType", nullptr}, {"Seed", 5}});
    EXPECT_EQ(target, (Value{{"CharacterType", 1}, {"Seed", 5}}));
}
