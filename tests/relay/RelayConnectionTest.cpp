// Connections through the real relay: tokens, the player time-to-live, limits and the clock.
#include <gtest/gtest.h>

#include <thread>

#include "tests/relay/RelayTestSupport.h"

using namespace relay;
using namespace std::chrono_literals;

namespace {

// PlayerTtlMs is what the room asks for; options that are not set here keep their defaults.
RoomOptionsData WithTtl(int32_t ttl)
{
    // Kept out of sight so that the room is met by its name only.
    RoomOptionsData o;
    o.Visible = false;
    o.PlayerTtlMs = ttl;
    return o;
}

// two clients in one private room, the second with the cached events replayed
struct Pair {
    // The order fixes the numbers the tests count on: a creates the room and has Joined in hand
    // before b asks for it, so a is actor 1 and master and b is actor 2. If b asked too early, it
    // could be refused with RoomNotFound. Taking PlayerEntered here leaves a with no join message
    // pending when a test starts. The checks are EXPECT because the fatal ASSERT macros cannot be
    // used in a constructor.
    explicit Pair(RelayProcess& relay, int32_t ttl = 60000) : a(relay, "A1"), b(relay, "B2")
    {
        EXPECT_TRUE(a.WaitWelcome() && b.WaitWelcome());
        a.Connection.Send(CreateRoom{"pair", WithTtl(ttl), {}});
        EXPECT_TRUE(a.WaitFor<Joined>());
        b.Connection.Send(JoinRoom{"pair", {}});
        EXPECT_TRUE(b.WaitFor<Joined>());
        EXPECT_TRUE(a.WaitFor<PlayerEntered>());
    }
    TestClient a;
    TestClient b;
};

} // namespace

// Each case spoils one thing about the credentials and leaves the rest valid, so the reason text
// shows which check refused it. The cause is AuthenticationFailed throughout; only the reason
// tells the cases apart.
TEST(RelayAuthentication, RefusesEveryBadTokenWithACause)
{
    RelayProcess relay;
    // A well-formed key pair that this relay was not started with. It is made in a folder of its
    // own, which can go at once because the pair is held in memory.
    const relay_token::KeyPair stranger = [] {
        relay_token::KeyPair pair;
        std::string dir = (std::filesystem::temp_directory_path() / "clawbrook-foreign-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, hence the mutable string.
        EXPECT_TRUE(mkdtemp(dir.data()));
        pair = relay_token::LoadOrCreateKeyPair(dir);
        std::filesystem::remove_all(dir);
        return pair;
    }();
    // The forged token runs from now to now + 60, so it is current and only its signature can
    // fail.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // InReason is searched for as a part of the reason, so the relay may word the rest freely.
    struct Case {
        const char* What;
        std::string User;
        std::string Token;
        CloseCause Expected;
        const char* InReason;
    };
    // The expired case passes -1, which makes Token sign an expiry one second in the past. The
    // case for another user signs for U2 while the client presents itself as U1.
    const std::vector<Case> cases = {
        {"forged: signed by another key", "U1", relay_token::Sign({"U1", RelayProcess::AppId, now, now + 60}, stranger.Secret),
         CloseCause::AuthenticationFailed, "BadSignature"},
        {"expired", "U1", relay.Token("U1", -1), CloseCause::AuthenticationFailed, "Expired"},
        {"for another relay app", "U1", relay.Token("U1", 60, "someone-elses-relay"), CloseCause::AuthenticationFailed,
         "WrongApp"},
        {"issued to another user", "U1", relay.Token("U2"), CloseCause::AuthenticationFailed, "WrongSubject"},
        {"not a token", "U1", "v1.garbage", CloseCause::AuthenticationFailed, "Malformed"},
        {"no user name", "", relay.Token(""), CloseCause::AuthenticationFailed, "WrongSubject"},
    };
    for (const auto& test : cases) {
        TestClient client(ConnectSettings{relay.Url(), test.User, test.Token, "1.0", ""});
        const auto closed = client.WaitClosed();
        ASSERT_TRUE(closed) << test.What;
        EXPECT_EQ(closed->Cause, test.Expected) << test.What << ": " << closed->Reason;
        EXPECT_NE(closed->Reason.find(test.InReason), std::string::npos) << test.What << ": " << closed->Reason;
        // WasConnected tells a refusal at the door from the loss of an admitted connection; no
        // Welcome may have come either.
        EXPECT_FALSE(closed->WasConnected) << test.What;
        EXPECT_TRUE(client.All<Welcome>().empty()) << test.What;
    }
    // the relay goes on admitting good clients
    TestClient good(relay, "U1");
    EXPECT_TRUE(good.WaitWelcome());
}

// Two clients that leave out the automatic authentication, so that the test chooses the first
// message itself.
TEST(RelayAuthentication, SpeakingFirstOrAnOldProtocolIsRefused)
{
    RelayProcess relay;
    ConnectSettings silent{relay.Url(), "U1", relay.Token("U1"), "1.0", ""};
    silent.SendAuthenticate = false;
    TestClient early(silent);
    // The request itself is valid; it is refused because nothing has authenticated the connection
    // yet.
    early.Connection.Send(JoinRandomRoom{});
    const auto closed = early.WaitClosed();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->Cause, CloseCause::NotAuthenticated);

    TestClient old(silent);
    // The token is good, so the refusal can come only from the leading 2, the protocol number.
    Authenticate auth{2, "U1", relay.Token("U1"), "1.0", ""};
    old.Connection.Send(auth);
    const auto refused = old.WaitClosed();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Cause, CloseCause::UnsupportedProtocol);
}

// The first Welcome is awaited before the second client is made; otherwise either connection could
// turn out to be the older one.
TEST(RelayAuthentication, ANewerConnectionOfTheSameUserReplacesTheOlder)
{
    RelayProcess relay;
    TestClient first(relay, "U1");
    ASSERT_TRUE(first.WaitWelcome());
    TestClient second(relay, "U1");
    ASSERT_TRUE(second.WaitWelcome());
    const auto closed = first.WaitClosed();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->Cause, CloseCause::Replaced);
    EXPECT_TRUE(closed->WasConnected);
}

// Pair asks for 60000 ms, but the relay runs with 700, and the member is expected to go after
// about 700: the relay's own limit holds over a longer wish from the room.
TEST(RelayPlayerTtl, ADroppedMemberIsReportedLeftOnlyWhenItsTimeRunsOut)
{
    RelayProcess relay(RelayProcessOptions().Ttl(700));
    Pair pair(relay);
    // Taken before the abort, so that the measured time covers the whole absence.
    const auto dropped = std::chrono::steady_clock::now();
    // Abort drops the connection without a LeaveRoom, which is what makes the member inactive
    // instead of gone.
    pair.b.Connection.Abort();

    const auto inactive = pair.a.WaitFor<PlayerInactive>();
    ASSERT_TRUE(inactive);
    EXPECT_EQ(inactive->Actor, 2);
    // 400 ms is well inside the 700, so silence is expected here; the next wait then allows 3 s
    // for the report.
    EXPECT_FALSE(pair.a.WaitFor<PlayerLeft>({}, 400ms)) << "left before its time-to-live ran out";
    const auto left = pair.a.WaitFor<PlayerLeft>({}, 3s);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->Actor, 2);
    // 650 instead of 700 leaves 50 ms of slack for timing.
    EXPECT_GE(std::chrono::steady_clock::now() - dropped, 650ms);

    // the seat is free again
    TestClient c(relay, "C3");
    ASSERT_TRUE(c.WaitWelcome());
    c.Connection.Send(JoinRoom{"pair", {}});
    const auto joined = c.WaitFor<Joined>();
    ASSERT_TRUE(joined);
    // The newcomer gets number 3, although actor 2 is gone and its seat is the one being filled.
    EXPECT_EQ(joined->Actor, 3);
}

// The absence has to stay below 5000 ms, or the relay would give the seat away and the rejoin
// would count as a new join.
TEST(RelayPlayerTtl, AMemberComingBackWithinItsTimeKeepsSeatActorAndCache)
{
    RelayProcess relay(RelayProcessOptions().Ttl(5000));
    Pair pair(relay);
    // The last flag asks for caching. Waiting for b to receive the event shows that the relay has
    // it before a drops.
    pair.a.Connection.Send(RaiseEvent{11, Value{{"turn", 0}, {"move", {{"Phase", 0}}}}, true, true});
    ASSERT_TRUE(pair.b.WaitFor<Event>());
    // the master drops: the other member takes over
    pair.a.Connection.Abort();
    ASSERT_TRUE(pair.b.WaitFor<PlayerInactive>());
    const auto master = pair.b.WaitFor<MasterChanged>();
    ASSERT_TRUE(master);
    EXPECT_EQ(master->Actor, 2);

    // a full room of two with one inactive seat: a stranger may not take it
    TestClient stranger(relay, "S9");
    ASSERT_TRUE(stranger.WaitWelcome());
    stranger.Connection.Send(JoinRoom{"pair", {}});
    const auto refused = stranger.WaitFor<OperationFailed>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code, ErrorCode::RoomFull);

    // The same user name is what ties the new connection to the held seat; the request is an
    // ordinary JoinRoom.
    TestClient back(relay, "A1");
    ASSERT_TRUE(back.WaitWelcome());
    back.Connection.Send(JoinRoom{"pair", {}});
    const auto rejoined = back.WaitFor<Joined>();
    ASSERT_TRUE(rejoined);
    EXPECT_TRUE(rejoined->Rejoined);
    EXPECT_EQ(rejoined->Actor, 1);
    // Coming back restores the seat and actor 1 but not the master role, which stays with actor 2.
    EXPECT_EQ(rejoined->Room.Master, 2);
    const auto replayed = back.WaitFor<Event>();
    ASSERT_TRUE(replayed);
    // The replay includes the member's own cached event, though live events are not sent back to
    // their sender.
    EXPECT_EQ(replayed->Sender, 1);
    const auto returned = pair.b.WaitFor<PlayerReturned>();
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->Actor, 1);
    EXPECT_FALSE(pair.b.WaitFor<PlayerLeft>({}, 300ms));

    // An event from the new connection still goes out under actor 1.
    back.Connection.Send(RaiseEvent{1, {}, true, false});
    const auto after = pair.b.WaitFor<Event>();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Sender, 1);
}

// With a time-to-live of 60000 ms, a report within 1 s can only come from the leave itself.
TEST(RelayPlayerTtl, LeavingForGoodIsReportedAtOnceAndAnEmptyRoomGoes)
{
    RelayProcess relay(RelayProcessOptions().Ttl(60000));
    Pair pair(relay);
    pair.b.Connection.Send(LeaveRoom{});
    ASSERT_TRUE(pair.a.WaitFor<PlayerLeft>({}, 1s));
    pair.a.Connection.Send(LeaveRoom{});
    ASSERT_TRUE(pair.a.WaitFor<LeftRoom>());
    // The connection outlives the room: the same client asks again and learns that the room went
    // with its last member.
    pair.a.Connection.Send(JoinRoom{"pair", {}});
    const auto gone = pair.a.WaitFor<OperationFailed>();
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->Code, ErrorCode::RoomNotFound);
}

// Each offender is closed with its own cause, while two well-behaved clients keep exchanging
// events on the same relay.
TEST(RelayLimits, ABadFrameDisconnectsOnlyItsSender)
{
    RelayProcess relay(RelayProcessOptions().Rate(50).FrameLimit(4096));
    Pair pair(relay);
    // 2001 bytes in all, under the frame limit of 4096, so it is the depth that gets refused and
    // not the size; the 8000 bytes below go over the limit.
    std::string deep(2000, '\x91'); // arrays nested far past the limit
    deep += '\xc0';
    const std::string oversized(8000, 'x');
    struct Case {
        const char* What;
        std::function<void(RelayConnection&)> Send;
        CloseCause Expected;
    };
    // Raw frames with a zero byte inside need their length given, since a plain literal would end
    // at that byte.
    const std::vector<Case> cases = {
        {"not MessagePack", [](RelayConnection& c) { c.SendRaw(std::string("\xc1\xff\x00garbage", 10)); },
         CloseCause::MalformedFrame},
        {"nested too deep", [&](RelayConnection& c) { c.SendRaw(deep); }, CloseCause::MalformedFrame},
        {"a map of no known type", [](RelayConnection& c) { c.SendRaw(std::string("\x81\xa1t\x63", 4)); },
         CloseCause::MalformedFrame},
        {"a text frame", [](RelayConnection& c) { c.SendRaw("{}", false); }, CloseCause::MalformedFrame},
        {"over the frame size", [&](RelayConnection& c) { c.SendRaw(oversized); }, CloseCause::FrameTooLarge},
        {"a flood",
         [](RelayConnection& c) {
             // 400 requests in one burst against a rate of 50 per second.
             for (int i = 0; i < 400; ++i) c.Send(GetRoomList{});
         },
         CloseCause::RateLimited},
    };
    int n = 0;
    for (const auto& test : cases) {
        // A fresh name for each round (BAD0, BAD1 and so on) keeps one offender from replacing
        // another. The increment also makes n the round's number in the event below, so a late
        // event from an earlier round would not match.
        TestClient bad(relay, "BAD" + std::to_string(n++));
        ASSERT_TRUE(bad.WaitWelcome()) << test.What;
        test.Send(bad.Connection);
        const auto closed = bad.WaitClosed();
        ASSERT_TRUE(closed) << test.What;
        EXPECT_EQ(closed->Cause, test.Expected) << test.What << ": " << closed->Reason;

        // the pair in its room goes on as before
        pair.a.Connection.Send(RaiseEvent{7, Value{{"n", n}}, true, false});
        const auto event = pair.b.WaitFor<Event>();
        ASSERT_TRUE(event) << test.What;
        EXPECT_EQ(event->Content["n"], n);
    }
    EXPECT_TRUE(relay.Running());
}

TEST(RelayClock, TwoClientsReadTheSameRelayTime)
{
    RelayProcess relay;
    TestClient a(relay, "A1"), b(relay, "B2");
    ASSERT_TRUE(a.WaitWelcome() && b.WaitWelcome());
    // Synchronising takes some exchanges after Welcome, so it is polled for up to 5 s.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while ((!a.Connection.ClockSynchronised() || !b.Connection.ClockSynchronised()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(200ms); // the quick pings after Welcome
    ASSERT_TRUE(a.Connection.ClockSynchronised() && b.Connection.ClockSynchronised());
    for (int i = 0; i < 5; ++i) {
        const double ta = a.Connection.ServerTime();
        const double tb = b.Connection.ServerTime();
        // The two clocks are read one after the other, so the 5 ms also has to cover the time
        // between the calls.
        EXPECT_NEAR(ta, tb, 0.005);
        std::this_thread::sleep_for(20ms);
    }
    // and it runs at the speed of time
    const double start = a.Connection.ServerTime();
    std::this_thread::sleep_for(200ms);
    // Times are in seconds; the 0.05 allows for a sleep that overruns its 200 ms.
    EXPECT_NEAR(a.Connection.ServerTime() - start, 0.2, 0.05);
    EXPECT_LT(a.Connection.RoundTrip(), 0.05);
}
