// Rooms through the real relay: meeting, refusals, properties, events and the cache.
#include <gtest/gtest.h>

#include "tests/relay/RelayTestSupport.h"

using namespace relay;
using namespace std::chrono_literals;

namespace {

// The seed doubles as a marker that shows whose options a room was made with.
RoomOptionsData Options(bool visible, int32_t seed = 1234, int32_t ttl = 60000)
{
    RoomOptionsData o;
    o.Visible = visible;
    o.PlayerTtlMs = ttl;
    o.Properties = Value{{"Seed", seed}};
    return o;
}

// The three ways for two clients to end up in one room; the test switches on them once for the
// creator and once for the joiner.
enum class Meet { Random, PrivateName, JoinOrCreate };

// Name becomes the end of the generated test name, so it has to be unique and made of letters,
// digits or underscores.
struct MeetCase {
    const char* Name;
    Meet How;
};

class RelayMeeting : public ::testing::TestWithParam<MeetCase> { };

} // namespace

// Whatever the way in, the outcome must be the same: the creator is actor 1 and master, the joiner
// is actor 2, and both see the same room name and seed. Only the requests and the naming of the
// room differ.
TEST_P(RelayMeeting, TwoClientsMeetWithActorsMasterPropertiesAndNicks)
{
    RelayProcess relay;
    TestClient a(relay, "AAAA000000000001", "1.0", "PLAYERNAME7");
    TestClient b(relay, "BBBB000000000002", "1.0", "PLAYERNAME42");
    ASSERT_TRUE(a.WaitWelcome());
    ASSERT_TRUE(b.WaitWelcome());
    const Value aProps{{"CharacterType", 3}, {"StageType", 1}};
    const Value bProps{{"CharacterType", 5}, {"StageType", 2}};
    const std::string name = "alpha-rat-42";

    switch (GetParam().How) {
    // On a fresh relay there is nothing to match, so the random join has to fail first; the client
    // then opens a visible room for the next one to find. The empty name leaves the naming to the
    // relay.
    case Meet::Random: {
        a.Connection.Send(JoinRandomRoom{aProps});
        const auto failed = a.WaitFor<OperationFailed>();
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->Code, ErrorCode::NoRandomMatch);
        EXPECT_EQ(failed->Operation, MessageType::JoinRandomRoom);
        a.Connection.Send(CreateRoom{"", Options(true), aProps});
        break;
    }
    case Meet::PrivateName:
        a.Connection.Send(CreateRoom{name, Options(false), aProps});
        break;
    case Meet::JoinOrCreate:
        a.Connection.Send(JoinOrCreateRoom{name, Options(false), aProps});
        break;
    }
    // Waiting here before b sends anything guarantees that the room exists and that a holds number
    // 1.
    const auto aJoined = a.WaitFor<Joined>();
    ASSERT_TRUE(aJoined);
    EXPECT_TRUE(aJoined->Created);
    EXPECT_EQ(aJoined->Actor, 1);
    EXPECT_EQ(aJoined->Room.Master, 1);
    EXPECT_EQ(aJoined->Room.Properties["Seed"], 1234);
    if (GetParam().How == Meet::Random) {
        // rfind from position 0 matches at the very start only, so this checks the prefix of the
        // name the relay made up.
        EXPECT_EQ(aJoined->Room.Name.rfind("room-", 0), 0u) << aJoined->Room.Name;
    } else {
        EXPECT_EQ(aJoined->Room.Name, name);
        EXPECT_FALSE(aJoined->Room.Visible);
    }

    switch (GetParam().How) {
    case Meet::Random:
        b.Connection.Send(JoinRandomRoom{bProps});
        break;
    case Meet::PrivateName:
        b.Connection.Send(JoinRoom{name, bProps});
        break;
    case Meet::JoinOrCreate: {
        // a joiner's options never replace the creator's
        b.Connection.Send(JoinOrCreateRoom{name, Options(false, 999), bProps});
        break;
    }
    }
    const auto bJoined = b.WaitFor<Joined>();
    ASSERT_TRUE(bJoined);
    EXPECT_FALSE(bJoined->Created);
    EXPECT_EQ(bJoined->Actor, 2);
    EXPECT_EQ(bJoined->Room.Name, aJoined->Room.Name);
    EXPECT_EQ(bJoined->Room.Master, 1);
    // In the join-or-create case b offered 999, so 1234 proves that the creator's options stood.
    EXPECT_EQ(bJoined->Room.Properties["Seed"], 1234);
    // The joiner's list includes itself, after the member who was there first.
    ASSERT_EQ(bJoined->Members.size(), 2u);
    EXPECT_EQ(bJoined->Members[0].Actor, 1);
    EXPECT_EQ(bJoined->Members[0].UserId, a.User);
    EXPECT_EQ(bJoined->Members[0].NickName, "PLAYERNAME7");
    EXPECT_EQ(bJoined->Members[0].Properties, aProps);
    EXPECT_EQ(bJoined->Members[1].Properties, bProps);

    // The other side of the same join: a is told about b with its nick and properties, without
    // having to ask.
    const auto entered = a.WaitFor<PlayerEntered>();
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->Member.Actor, 2);
    EXPECT_EQ(entered->Member.NickName, "PLAYERNAME42");
    EXPECT_EQ(entered->Member.Properties, bProps);
}

// The last argument names each instance after its case, so a failure reads as RandomJoin instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Ways, RelayMeeting,
                         ::testing::Values(MeetCase{"RandomJoin", Meet::Random}, MeetCase{"PrivateName", Meet::PrivateName},
                                           MeetCase{"JoinOrCreate", Meet::JoinOrCreate}),
                         [](const auto& info) { return std::string(info.param.Name); });

// a and b fill a room of two, c stays outside to collect the refusals, and d runs another game
// version.
TEST(RelayRooms, RefusalsCarryTheirCodes)
{
    RelayProcess relay;
    TestClient a(relay, "A1"), b(relay, "B2"), c(relay, "C3"), d(relay, "D4", "2.0");
    for (auto* client : {&a, &b, &c, &d}) ASSERT_TRUE(client->WaitWelcome());
    // The room is visible, so when the random join below fails it is because the room is full and
    // not because it is hidden.
    a.Connection.Send(CreateRoom{"full-room", Options(true), {}});
    ASSERT_TRUE(a.WaitFor<Joined>());
    b.Connection.Send(JoinRoom{"full-room", {}});
    ASSERT_TRUE(b.WaitFor<Joined>());

    // Request is the variant of all client messages, which lets one loop send any kind.
    struct Case {
        const char* What;
        ClientMessage Request;
        ErrorCode Expected;
    };
    const std::vector<Case> cases = {
        {"a third member of a full room", JoinRoom{"full-room", {}}, ErrorCode::RoomFull},
        {"a room that is not there", JoinRoom{"no-such-room", {}}, ErrorCode::RoomNotFound},
        {"a name that is taken", CreateRoom{"full-room", Options(true), {}}, ErrorCode::RoomNameTaken},
        {"a random join with every room full", JoinRandomRoom{}, ErrorCode::NoRandomMatch},
        {"leaving outside a room", LeaveRoom{}, ErrorCode::NotInRoom},
        {"an event outside a room", RaiseEvent{1, {}, true, false}, ErrorCode::NotInRoom},
        {"three seats", CreateRoom{"big", RoomOptionsData{3, true, true, 0, Value::object()}, {}}, ErrorCode::InvalidRequest},
    };
    // No request here may succeed: the NotInRoom cases need c to be outside a room. A refusal
    // leaves the connection usable, so c serves for the whole list.
    for (const auto& test : cases) {
        c.Connection.Send(test.Request);
        const auto failed = c.WaitFor<OperationFailed>();
        ASSERT_TRUE(failed) << test.What;
        EXPECT_EQ(failed->Code, test.Expected) << test.What << ": " << failed->Message;
        EXPECT_FALSE(failed->Message.empty()) << test.What;
    }

    // another game version never sees the room
    d.Connection.Send(JoinRoom{"full-room", {}});
    const auto other = d.WaitFor<OperationFailed>();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Code, ErrorCode::RoomNotFound);

    // closing: a room with a free seat refuses once closed, and random joins skip it
    b.Connection.Send(LeaveRoom{});
    ASSERT_TRUE(b.WaitFor<LeftRoom>());
    // Once a has seen actor 2 go, the seat is known to be free; without this the join below could
    // fail with RoomFull instead of RoomClosed.
    ASSERT_TRUE(a.WaitFor<PlayerLeft>([](const PlayerLeft& m) { return m.Actor == 2; }));
    // Closes the room and leaves its visibility as it is, since the second flag is not given.
    a.Connection.Send(SetRoomFlags{false, std::nullopt});
    // The sender gets the change back as well; waiting for it makes sure the room is closed before
    // c tries.
    const auto flags = a.WaitFor<RoomFlags>();
    ASSERT_TRUE(flags);
    EXPECT_FALSE(flags->Open);
    c.Connection.Send(JoinRoom{"full-room", {}});
    const auto closed = c.WaitFor<OperationFailed>();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->Code, ErrorCode::RoomClosed);
    c.Connection.Send(JoinRandomRoom{});
    const auto noRandom = c.WaitFor<OperationFailed>();
    ASSERT_TRUE(noRandom);
    EXPECT_EQ(noRandom->Code, ErrorCode::NoRandomMatch);
}

// A change carries only the keys that were set, while the relay keeps the merged whole for those
// who join later.
TEST(RelayRooms, PropertiesMergeAndReachTheOtherMember)
{
    RelayProcess relay;
    TestClient a(relay, "A1"), b(relay, "B2");
    ASSERT_TRUE(a.WaitWelcome() && b.WaitWelcome());
    a.Connection.Send(CreateRoom{"props", Options(false), Value{{"CharacterType", 1}}});
    ASSERT_TRUE(a.WaitFor<Joined>());
    b.Connection.Send(JoinRoom{"props", Value{{"CharacterType", 2}}});
    ASSERT_TRUE(b.WaitFor<Joined>());

    a.Connection.Send(SetPlayerProperties{Value{{"StageType", 4}}});
    const auto seen = b.WaitFor<PlayerProperties>();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Actor, 1);
    // CharacterType is not repeated, as only the difference travels.
    EXPECT_EQ(seen->Changed, (Value{{"StageType", 4}}));
    ASSERT_TRUE(a.WaitFor<PlayerProperties>()); // the setter hears it too

    // the master's room properties reach both; the other member may not set them
    a.Connection.Send(SetRoomProperties{Value{{"Seed", 77}}});
    const auto room = b.WaitFor<RoomProperties>();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->Changed["Seed"], 77);
    // b is not the master, so its 1 must be refused; the 77 read by the late joiner below confirms
    // that it left no trace.
    b.Connection.Send(SetRoomProperties{Value{{"Seed", 1}}});
    const auto refused = b.WaitFor<OperationFailed>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code, ErrorCode::NotAllowed);

    // a late joiner sees the merged state
    TestClient c(relay, "C3");
    ASSERT_TRUE(c.WaitWelcome());
    // The room has two seats, so b has to go, and be seen to go, before c can join.
    b.Connection.Send(LeaveRoom{});
    ASSERT_TRUE(a.WaitFor<PlayerLeft>());
    c.Connection.Send(JoinRoom{"props", {}});
    const auto joined = c.WaitFor<Joined>();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->Room.Properties["Seed"], 77);
    // CharacterType from the creation and StageType from the later change, merged into one.
    EXPECT_EQ(joined->Members[0].Properties, (Value{{"CharacterType", 1}, {"StageType", 4}}));
    EXPECT_EQ(joined->Actor, 3); // actor numbers are never reused
}

// The high rate keeps the bursts below from being closed as a flood.
TEST(RelayEvents, InOrderStampedAndCachedForALateJoiner)
{
    RelayProcess relay(RelayProcessOptions().Rate(10000));
    TestClient a(relay, "A1"), b(relay, "B2");
    ASSERT_TRUE(a.WaitWelcome() && b.WaitWelcome());
    a.Connection.Send(CreateRoom{"events", Options(false), {}});
    ASSERT_TRUE(a.WaitFor<Joined>());
    // cached and uncached before anyone else is there
    for (int i = 0; i < 20; ++i) a.Connection.Send(RaiseEvent{11, Value{{"turn", 0}, {"move", {{"i", i}}}}, true, i % 2 == 0});
    // Another uncached event; if it were replayed, it would turn up among the events b reads next.
    a.Connection.Send(RaiseEvent{3, Value::binary({1, 2, 3}), true, false});
    // Gives the relay time to handle the events before b joins over another connection. Had b come
    // in earlier, it would get uncached events live and the count below would be off.
    a.Settle(100ms);

    b.Connection.Send(JoinRoom{"events", {}});
    ASSERT_TRUE(b.WaitFor<Joined>());
    // Steps by two: the replay must hold the cached events alone, in the order they were raised.
    for (int i = 0; i < 20; i += 2) {
        const auto cached = b.WaitFor<Event>({}, 2s);
        ASSERT_TRUE(cached) << i;
        EXPECT_EQ(cached->Code, 11);
        EXPECT_EQ(cached->Sender, 1);
        EXPECT_EQ(cached->Content["move"]["i"], i);
    }
    ASSERT_TRUE(a.WaitFor<PlayerEntered>());

    // both ways, many at once, each side's order kept
    constexpr int count = 200;
    for (int i = 0; i < count; ++i) {
        a.Connection.Send(RaiseEvent{1, Value{{"n", i}}, true, false});
        b.Connection.Send(RaiseEvent{2, Value::binary({static_cast<uint8_t>(i)}), true, false});
    }
    // The replayed events were all taken above, so both sides start at 0 here. One lost, doubled
    // or swapped event would shift the numbers and fail the check.
    for (int i = 0; i < count; ++i) {
        const auto atB = b.WaitFor<Event>();
        ASSERT_TRUE(atB);
        EXPECT_EQ(atB->Sender, 1);
        EXPECT_EQ(atB->Content["n"], i);
        const auto atA = a.WaitFor<Event>();
        ASSERT_TRUE(atA);
        EXPECT_EQ(atA->Sender, 2);
        ASSERT_TRUE(atA->Content.is_binary());
        EXPECT_EQ(atA->Content.get_binary()[0], static_cast<uint8_t>(i));
    }
    // nobody hears their own events back
    a.Settle(100ms);
    for (const auto& e : a.All<Event>()) EXPECT_NE(e.Sender, 1);
}
