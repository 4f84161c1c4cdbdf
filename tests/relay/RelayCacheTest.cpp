// The room's event cache: a full one is replayed whole to a member coming back, and each member
// can take its own events out of it, so a room that lives through many matches replays one.
#include <gtest/gtest.h>

#include "tests/relay/RelayTestSupport.h"

using namespace relay;
using namespace std::chrono_literals;

namespace {

constexpr int CacheCapacity = 1024; // what a room caches at most

RoomOptionsData Private(int32_t ttl = 60000)
{
    RoomOptionsData o;
    o.Visible = false;
    o.PlayerTtlMs = ttl;
    return o;
}

// fast enough that a test can fill a cache in a moment
RelayProcessOptions Quick()
{
    return RelayProcessOptions().Rate(100000);
}

Value Move(int match, int index)
{
    return Value{{"match", match}, {"i", index}};
}

// a member who drops out and comes back by name; the replay's events in order
std::vector<Event> Rejoin(const RelayProcess& relay, const std::string& user, const std::string& room, size_t expected)
{
    TestClient back(relay, user);
    EXPECT_TRUE(back.WaitWelcome());
    back.Connection.Send(JoinRoom{room, {}});
    const auto joined = back.WaitFor<Joined>();
    EXPECT_TRUE(joined && joined->Rejoined);
    std::vector<Event> events;
    while (events.size() < expected) {
        const auto e = back.WaitFor<Event>({}, 5s);
        if (!e) break;
        events.push_back(*e);
    }
    back.Settle(200ms);
    EXPECT_TRUE(back.All<Event>().size() == events.size()) << "more was replayed than cached";
    EXPECT_EQ(back.Connection.State(), ConnectionState::Connected) << "the replay cut the member off";
    return events;
}

} // namespace

// A member coming back into a room whose cache is full gets the join answer and every cached
// event in order, and stays connected: the replay is not counted against its live queue.
TEST(RelayCache, ARejoinIntoAFullCacheIsReplayedWhole)
{
    RelayProcess relay(Quick());
    TestClient a(relay, "A1");
    TestClient b(relay, "B2");
    ASSERT_TRUE(a.WaitWelcome() && b.WaitWelcome());
    a.Connection.Send(CreateRoom{"full", Private(), {}});
    ASSERT_TRUE(a.WaitFor<Joined>());
    b.Connection.Send(JoinRoom{"full", {}});
    ASSERT_TRUE(b.WaitFor<Joined>());
    for (int i = 0; i < CacheCapacity; ++i) a.Connection.Send(RaiseEvent{11, Move(1, i), true, true});
    // one more than the cache holds is refused with its cause, and nothing else happens
    a.Connection.Send(RaiseEvent{11, Move(1, CacheCapacity), true, true});
    const auto refused = a.WaitFor<OperationFailed>({}, 10s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code, ErrorCode::CacheFull);
    for (int i = 0; i <= CacheCapacity; ++i) ASSERT_TRUE(b.WaitFor<Event>({}, 10s)) << i;

    a.Connection.Abort();
    ASSERT_TRUE(b.WaitFor<PlayerInactive>());
    const auto replay = Rejoin(relay, "A1", "full", CacheCapacity);
    ASSERT_EQ(replay.size(), static_cast<size_t>(CacheCapacity));
    for (int i = 0; i < CacheCapacity; ++i) EXPECT_EQ(replay[i].Content["i"], i);
}

// A room that plays match after match, each member clearing its own cached moves at every
// match start as the game does: in the sixth match (past five matches' worth of cache) the
// moves are still cached, and a member who drops and comes back is replayed exactly the sixth
// match's moves, both members' in the order they were raised.
TEST(RelayCache, ARejoinInARoomsSixthMatchReplaysThatMatchOnly)
{
    RelayProcess relay(Quick());
    TestClient a(relay, "A1");
    TestClient b(relay, "B2");
    ASSERT_TRUE(a.WaitWelcome() && b.WaitWelcome());
    a.Connection.Send(CreateRoom{"matches", Private(), {}});
    ASSERT_TRUE(a.WaitFor<Joined>());
    b.Connection.Send(JoinRoom{"matches", {}});
    ASSERT_TRUE(b.WaitFor<Joined>());

    constexpr int MovesEach = 100; // 200 moves a match: five matches and a half overflow an uncleared cache
    constexpr int SixthMatch = 6;
    for (int match = 1; match <= SixthMatch; ++match) {
        a.Connection.Send(RemoveCachedEvents{});
        b.Connection.Send(RemoveCachedEvents{});
        const int moves = match == SixthMatch ? MovesEach / 2 : MovesEach; // the drop comes mid-match
        for (int i = 0; i < moves; ++i) {
            a.Connection.Send(RaiseEvent{11, Move(match, 2 * i), true, true});
            ASSERT_TRUE(b.WaitFor<Event>({}, 5s));
            b.Connection.Send(RaiseEvent{11, Move(match, 2 * i + 1), true, true});
            ASSERT_TRUE(a.WaitFor<Event>({}, 5s));
        }
    }
    EXPECT_TRUE(a.All<OperationFailed>().empty() && b.All<OperationFailed>().empty()) << "a move was refused";

    b.Connection.Abort();
    ASSERT_TRUE(a.WaitFor<PlayerInactive>());
    const auto replay = Rejoin(relay, "B2", "matches", MovesEach);
    ASSERT_EQ(replay.size(), static_cast<size_t>(MovesEach));
    for (int i = 0; i < MovesEach; ++i) {
        EXPECT_EQ(replay[i].Content["match"], SixthMatch);
        EXPECT_EQ(replay[i].Content["i"], i);
        EXPECT_EQ(replay[i].Sender, i % 2 == 0 ? 1 : 2);
    }
}

// Clearing one's own cached events leaves the other member's, and asks to be in a room.
TEST(RelayCache, RemovingCachedEventsTakesOnlyTheSendersOwn)
{
    RelayProcess relay(Quick());
    TestClient a(relay, "A1");
    TestClient b(relay, "B2");
    ASSERT_TRUE(a.WaitWelcome() && b.WaitWelcome());
    a.Connection.Send(RemoveCachedEvents{});
    const auto outside = a.WaitFor<OperationFailed>();
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->Code, ErrorCode::NotInRoom);
    EXPECT_EQ(outside->Operation, MessageType::RemoveCachedEvents);

    a.Connection.Send(CreateRoom{"mine", Private(), {}});
    ASSERT_TRUE(a.WaitFor<Joined>());
    b.Connection.Send(JoinRoom{"mine", {}});
    ASSERT_TRUE(b.WaitFor<Joined>());
    a.Connection.Send(RaiseEvent{11, Move(1, 0), true, true});
    ASSERT_TRUE(b.WaitFor<Event>());
    b.Connection.Send(RaiseEvent{11, Move(1, 1), true, true});
    ASSERT_TRUE(a.WaitFor<Event>());
    a.Connection.Send(RemoveCachedEvents{});
    a.Connection.Send(RaiseEvent{11, Move(2, 2), true, true});
    ASSERT_TRUE(b.WaitFor<Event>());

    b.Connection.Abort();
    ASSERT_TRUE(a.WaitFor<PlayerInactive>());
    const auto replay = Rejoin(relay, "B2", "mine", 2);
    ASSERT_EQ(replay.size(), 2u);
    EXPECT_EQ(replay[0].Content["i"], 1);
    EXPECT_EQ(replay[1].Content["i"], 2);
}
