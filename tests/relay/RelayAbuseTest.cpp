// What one account or one address can do to the relay, and what it no longer can: haunt the
// random joins with away seats, guess private names, hold rooms and memory without end, flood
// pings, forge log lines.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <fstream>
#include <sstream>

#include "tests/relay/RelayTestSupport.h"

using namespace relay;
using namespace std::chrono_literals;

namespace {

RoomOptionsData Room(bool visible, int32_t ttl = 60000)
{
    RoomOptionsData o;
    o.Visible = visible;
    o.PlayerTtlMs = ttl;
    return o;
}

RelayProcessOptions With(std::vector<std::string> args)
{
    RelayProcessOptions o;
    o.EventsPerSecond = 100000;
    o.ExtraArgs = std::move(args);
    return o;
}

std::optional<ErrorCode> Refusal(TestClient& c, std::chrono::milliseconds wait = 2s)
{
    const auto f = c.WaitFor<OperationFailed>({}, wait);
    return f ? std::optional<ErrorCode>(f->Code) : std::nullopt;
}

std::string ReadLog(const RelayProcess& relay)
{
    std::ifstream in(relay.Folder() + "/relay.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// A visible room whose only member dropped is not given to a random join; once the member is
// back it is again.
TEST(RelayGhosts, ARoomWhoseOnlyMemberIsAwayIsNotOfferedToRandomJoins)
{
    RelayProcess relay(With({}));
    {
        TestClient ghost(relay, "G1");
        ASSERT_TRUE(ghost.WaitWelcome());
        ghost.Connection.Send(CreateRoom{"haunted", Room(true), {}});
        ASSERT_TRUE(ghost.WaitFor<Joined>());
        ghost.Connection.Abort();
    }
    TestClient player(relay, "P1");
    ASSERT_TRUE(player.WaitWelcome());
    player.Settle(200ms);
    player.Connection.Send(JoinRandomRoom{});
    EXPECT_EQ(Refusal(player), ErrorCode::NoRandomMatch);
    player.Connection.Send(GetRoomList{});
    const auto list = player.WaitFor<RoomList>();
    ASSERT_TRUE(list);
    for (const auto& r : list->Rooms) EXPECT_NE(r.Name, "haunted") << "an away room is listed";

    TestClient back(relay, "G1");
    ASSERT_TRUE(back.WaitWelcome());
    back.Connection.Send(JoinRoom{"haunted", {}});
    ASSERT_TRUE(back.WaitFor<Joined>());
    player.Connection.Send(JoinRandomRoom{});
    const auto joined = player.WaitFor<Joined>();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->Room.Name, "haunted");
}

// Joins by name are limited per account and per address (every test client is on 127.0.0.1):
// the burst passes, the next is refused with its cause, and a member going back to its own
// seat is never counted.
TEST(RelayGuessing, JoinsByNameAreLimitedPerAccountAndPerAddress)
{
    struct Case {
        const char* Name;
        bool ManyAccounts; // one account for every try, or a fresh one each
        bool JoinOrCreate; // a join-or-create of a name no room has, or a plain join
    };
    const Case cases[] = {
        {"one account, joins", false, false},
        {"one account, join-or-create of new names", false, true},
        {"one address, many accounts", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RelayProcess relay(With({"--name-joins-per-minute", "5", "--rooms-per-minute", "100", "--rooms-held", "100"}));
        std::vector<std::unique_ptr<TestClient>> clients;
        auto client = [&](int i) -> TestClient& {
            if (!c.ManyAccounts && !clients.empty()) return *clients.front();
            clients.push_back(std::make_unique<TestClient>(relay, "U" + std::to_string(i)));
            EXPECT_TRUE(clients.back()->WaitWelcome());
            return *clients.back();
        };
        for (int i = 0; i < 6; ++i) {
            TestClient& t = client(i);
            const std::string name = "guess-" + std::to_string(i);
            if (c.JoinOrCreate) t.Connection.Send(JoinOrCreateRoom{name, Room(false), {}});
            else t.Connection.Send(JoinRoom{name, {}});
            if (i < 5) {
                if (c.JoinOrCreate) {
                    ASSERT_TRUE(t.WaitFor<Joined>()) << i;
                    t.Connection.Send(LeaveRoom{});
                    ASSERT_TRUE(t.WaitFor<LeftRoom>());
                } else {
                    EXPECT_EQ(Refusal(t), ErrorCode::RoomNotFound) << i;
                }
            } else {
                const auto refused = t.WaitFor<OperationFailed>();
                ASSERT_TRUE(refused);
                EXPECT_EQ(refused->Code, ErrorCode::TooManyJoins);
                EXPECT_NE(refused->Message.find("a minute"), std::string::npos) << refused->Message;
            }
        }
    }

    // going back to one's own seat is not guessing
    RelayProcess relay(With({"--name-joins-per-minute", "1"}));
    {
        TestClient owner(relay, "O1");
        ASSERT_TRUE(owner.WaitWelcome());
        owner.Connection.Send(JoinOrCreateRoom{"ours", Room(false), {}}); // spends the one join
        ASSERT_TRUE(owner.WaitFor<Joined>());
        owner.Connection.Abort();
    }
    for (int i = 0; i < 3; ++i) {
        TestClient back(relay, "O1");
        ASSERT_TRUE(back.WaitWelcome());
        back.Connection.Send(JoinRoom{"ours", {}});
        const auto joined = back.WaitFor<Joined>();
        ASSERT_TRUE(joined) << "return " << i;
        EXPECT_TRUE(joined->Rejoined);
        back.Connection.Abort();
        back.Settle(50ms);
    }
}

// Connect, create, drop, repeat: the away seats count as held rooms, so the account is refused
// its next room with a cause; creating and leaving is limited by the minute. Another account is
// not touched by either.
TEST(RelayAccountLimits, RoomsHeldAndRoomsCreatedAMinuteAreBounded)
{
    RelayProcess relay(With({"--rooms-held", "3", "--rooms-per-minute", "6"}));
    for (int i = 0; i < 3; ++i) {
        TestClient c(relay, "H1");
        ASSERT_TRUE(c.WaitWelcome());
        c.Connection.Send(CreateRoom{"", Room(true), {}});
        ASSERT_TRUE(c.WaitFor<Joined>()) << i;
        c.Connection.Abort();
        c.Settle(50ms);
    }
    TestClient fourth(relay, "H1");
    ASSERT_TRUE(fourth.WaitWelcome());
    fourth.Connection.Send(CreateRoom{"", Room(true), {}});
    const auto held = fourth.WaitFor<OperationFailed>();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Code, ErrorCode::RoomLimit);
    EXPECT_EQ(fourth.Connection.State(), ConnectionState::Connected);

    TestClient maker(relay, "M1");
    ASSERT_TRUE(maker.WaitWelcome());
    int made = 0;
    std::optional<ErrorCode> stop;
    for (int i = 0; i < 10 && !stop; ++i) {
        maker.Connection.Send(CreateRoom{"", Room(false), {}});
        if (maker.WaitFor<Joined>({}, 1s)) {
            ++made;
            maker.Connection.Send(LeaveRoom{});
            ASSERT_TRUE(maker.WaitFor<LeftRoom>());
        } else {
            stop = Refusal(maker, 100ms);
        }
    }
    EXPECT_EQ(made, 6);
    EXPECT_EQ(stop, ErrorCode::RoomLimit);

    TestClient other(relay, "Z9");
    ASSERT_TRUE(other.WaitWelcome());
    other.Connection.Send(CreateRoom{"", Room(true), {}});
    EXPECT_TRUE(other.WaitFor<Joined>());
}

// A room's cache holds so many bytes and the relay so many in all: past either, caching is
// refused with its cause while the events still reach the other member, and nobody is cut off.
TEST(RelayAccountLimits, CachedBytesAreBoundedPerRoomAndInTotal)
{
    RelayProcess relay(With({"--room-cache-kb", "64", "--memory-budget-mb", "1"}));
    const Value blob = Value::binary(std::vector<uint8_t>(8000, 7));
    std::vector<std::unique_ptr<TestClient>> owners;
    std::map<ErrorCode, int> refusals;
    int cached = 0;
    // whatever the relay answers a request with comes before its answer to a room list request
    auto refusedThen = [&](TestClient& c, const ClientMessage& request) -> std::optional<ErrorCode> {
        const size_t before = c.All<OperationFailed>().size(); // counted before the request can be answered
        c.Connection.Send(request);
        c.Connection.Send(GetRoomList{});
        EXPECT_TRUE(c.WaitFor<RoomList>());
        const auto all = c.All<OperationFailed>();
        if (all.size() == before) return std::nullopt;
        ++refusals[all.back().Code];
        return all.back().Code;
    };
    // twenty rooms of 64 KiB would be 1.25 MiB: the budget ends it first
    for (int r = 0; r < 20; ++r) {
        owners.push_back(std::make_unique<TestClient>(relay, "C" + std::to_string(r)));
        TestClient& c = *owners.back();
        ASSERT_TRUE(c.WaitWelcome());
        ASSERT_TRUE(c.WaitFor<RoomList>());
        if (refusedThen(c, CreateRoom{"cache-" + std::to_string(r), Room(false), {}})) continue;
        ASSERT_TRUE(c.WaitFor<Joined>());
        for (int i = 0; i < 10; ++i)
            if (!refusedThen(c, RaiseEvent{11, blob, true, true})) ++cached;
    }
    EXPECT_GT(refusals[ErrorCode::CacheFull], 0) << "ten 8 kB events fit no 64 KiB room";
    EXPECT_GT(refusals[ErrorCode::RelayFull], 0) << "the budget never ran out";
    EXPECT_LE(cached * 8000, 1 << 20);
    for (auto& c : owners) EXPECT_EQ(c->Connection.State(), ConnectionState::Connected);
}

// Pings count like every other message: a flood of them is cut off with RateLimited, and the
// relay goes on serving others.
TEST(RelayAccountLimits, APingFloodIsRateLimited)
{
    RelayProcess relay(RelayProcessOptions().Rate(50));
    namespace beast = boost::beast;
    boost::asio::io_context io;
    boost::asio::ip::tcp::resolver resolver(io);
    beast::websocket::stream<boost::asio::ip::tcp::socket> ws(io);
    const std::string url = relay.Url();
    const std::string port = url.substr(url.rfind(':') + 1);
    boost::asio::connect(ws.next_layer(), resolver.resolve("127.0.0.1", port));
    ws.handshake("127.0.0.1", "/");
    ws.binary(true);
    ws.write(boost::asio::buffer(Encode(ClientMessage{Authenticate{ProtocolVersion, "F1", relay.Token("F1"), "1.0", ""}})));
    boost::system::error_code ec;
    int sent = 0;
    for (; sent < 2000 && !ec; ++sent) ws.ping({}, ec);
    beast::flat_buffer buffer;
    for (int i = 0; i < 100 && !ec; ++i) ws.read(buffer, ec); // the welcome, the room list, then the close
    EXPECT_EQ(ws.reason().code, CloseCodeBase + static_cast<int>(CloseCause::RateLimited)) << ec.message();

    TestClient other(relay, "O1");
    EXPECT_TRUE(other.WaitWelcome());
}

// Text from outside never reaches the log as it came: a claimed user name with a line break, a
// terminal control and the right-to-left override is written escaped, on one line.
TEST(RelayLog, AClaimedUserNameCannotForgeALine)
{
    RelayProcess relay;
    const std::string claim = "x\nrelay: closed 1.2.3.4:5 (admin): None\x1b[2J\xc2\x9b" "1m\xe2\x80\xae" "evil";
    TestClient liar(ConnectSettings{relay.Url(), claim, relay.Token("someone-else"), "1.0", ""});
    ASSERT_TRUE(liar.WaitClosed());
    TestClient banned(ConnectSettings{relay.Url(), "y\r\nz", "not a token", "1.0", ""});
    ASSERT_TRUE(banned.WaitClosed());
    std::this_thread::sleep_for(200ms);
    const std::string log = ReadLog(relay);
    EXPECT_EQ(log.find("\nrelay: closed 1.2.3.4"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(log.find("\xc2\x9b"), std::string::npos);
    EXPECT_EQ(log.find("\xe2\x80\xae"), std::string::npos);
    EXPECT_NE(log.find("claiming user x\\nrelay: closed 1.2.3.4:5 (admin): None\\x1b[2J\\u{009b}1m\\u{202e}evil"), std::string::npos)
        << log;
    EXPECT_NE(log.find("claiming user y\\r\\nz"), std::string::npos) << log;
}
