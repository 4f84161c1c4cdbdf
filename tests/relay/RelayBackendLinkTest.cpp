// The relay beside a backend: bans reach it through the published list, drops from a running
// match are reported with the relay's key, and a relay nobody uses goes away by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <csignal>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <thread>

#include "tests/relay/RelayTestSupport.h"

using namespace relay;
using namespace std::chrono_literals;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

const std::string Key(64, 'a');

// The two backend routes the relay calls, on a loopback port: the list it is given and what it
// was sent.
class FakeBackend {
public:
    FakeBackend() : acceptor(io, {asio::ip::make_address("127.0.0.1"), 0})
    {
        thread = std::thread([this] { Serve(); });
    }
    ~FakeBackend()
    {
        stop = true;
        boost::system::error_code ec;
        // wake the blocking accept
        asio::ip::tcp::socket poke(io);
        poke.connect(acceptor.local_endpoint(), ec);
        thread.join();
    }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()); }

    struct Call {
        std::string Target;
        std::string Key;
        std::string Body;
        bool Taken = false; // answered 200
    };
    std::vector<Call> Calls()
    {
        std::lock_guard guard(lock);
        return calls;
    }
    void Ban(std::vector<std::string> players)
    {
        std::lock_guard guard(lock);
        banned = std::move(players);
    }
    void FailDrops(int times) { dropFailures = times; }
    void Down(bool down) { answering = !down; }

private:
    void Serve()
    {
        while (!stop) {
            asio::ip::tcp::socket socket(io);
            boost::system::error_code ec;
            acceptor.accept(socket, ec);
            if (ec || stop) continue;
            beast::flat_buffer buffer;
            http::request<http::string_body> req;
            http::read(socket, buffer, req, ec);
            if (ec) continue;
            http::response<http::string_body> res{http::status::ok, 11};
            {
                std::lock_guard guard(lock);
                calls.push_back({std::string(req.target()), std::string(req["X-Relay-Key"]), req.body(), false});
                if (!answering) {
                    res.result(http::status::service_unavailable);
                } else if (req["X-Relay-Key"] != Key) {
                    res.result(http::status::unauthorized);
                    res.body() = R"({"error":"bad key"})";
                } else if (req.target() == "/v1/relay/banned") {
                    res.body() = nlohmann::json{{"Banned", banned}}.dump();
                } else if (req.target() == "/v1/relay/dropped" && dropFailures > 0) {
                    --dropFailures;
                    res.result(http::status::internal_server_error);
                } else {
                    res.body() = "{}";
                }
                calls.back().Taken = res.result() == http::status::ok;
            }
            res.prepare_payload();
            http::write(socket, res, ec);
        }
    }

    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::vector<Call> calls;
    std::vector<std::string> banned;
    std::atomic<int> dropFailures{0};
    std::atomic<bool> answering{true};
};

RelayProcessOptions Linked(const FakeBackend& backend, const std::string& keyFile, std::vector<std::string> more = {})
{
    RelayProcessOptions o;
    o.ExtraArgs = {"--backend-url", backend.Url(), "--report-key", keyFile, "--ban-poll-seconds", "0.2"};
    o.ExtraArgs.insert(o.ExtraArgs.end(), more.begin(), more.end());
    return o;
}

std::string WriteKey(const std::string& key)
{
    std::string file = ::testing::TempDir() + "relay-report-" + std::to_string(::getpid()) + ".key";
    std::ofstream(file) << key << "\n";
    return file;
}

template <class F>
bool Eventually(F condition, std::chrono::milliseconds timeout = 5s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

RoomOptionsData Private(int32_t ttl)
{
    RoomOptionsData o;
    o.Visible = false;
    o.PlayerTtlMs = ttl;
    return o;
}

} // namespace

// A player put on the list is cut off within a poll with a cause of its own, and refused when
// it comes back; the others stay. The key goes with every call.
TEST(RelayBans, AListedPlayerIsCutAndRefusedWithinAPoll)
{
    FakeBackend backend;
    const std::string keyFile = WriteKey(Key);
    RelayProcess relay(Linked(backend, keyFile));
    TestClient bad(relay, "BAD1");
    TestClient good(relay, "GOOD2");
    ASSERT_TRUE(bad.WaitWelcome() && good.WaitWelcome());

    backend.Ban({"BAD1"});
    const auto cut = bad.WaitClosed(3s);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Cause, CloseCause::Banned);
    TestClient again(relay, "BAD1");
    EXPECT_FALSE(again.WaitWelcome());
    const auto refused = again.WaitClosed();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Cause, CloseCause::Banned);
    EXPECT_EQ(good.Connection.State(), ConnectionState::Connected);

    // the backend away: the last list stays in force
    backend.Down(true);
    std::this_thread::sleep_for(500ms);
    TestClient during(relay, "BAD1");
    EXPECT_FALSE(during.WaitWelcome());
    const auto calls = backend.Calls();
    ASSERT_FALSE(calls.empty());
    for (const auto& c : calls) EXPECT_EQ(c.Key, Key);
}

// A relay holding the wrong key is refused by the backend; it says so in its log without the
// key and admits everyone as before.
TEST(RelayBans, AWrongKeyIsLoggedWithoutTheKey)
{
    FakeBackend backend;
    const std::string wrong(64, 'b');
    const std::string keyFile = WriteKey(wrong);
    RelayProcess relay(Linked(backend, keyFile));
    backend.Ban({"P1"});
    ASSERT_TRUE(Eventually([&] { return backend.Calls().size() >= 2; }));
    TestClient p(relay, "P1");
    EXPECT_TRUE(p.WaitWelcome());
    std::ifstream in(relay.Folder() + "/relay.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("status 401"), std::string::npos) << log;
    EXPECT_EQ(log.find(wrong), std::string::npos);
}

// A member whose time-to-live runs out while the room's "MatchRunning" is true is reported,
// once, through a failing backend's retries; one who drops after the game over (the property
// cleared) or leaves for good is not.
TEST(RelayDrops, ADropFromARunningMatchIsReportedAndNothingElse)
{
    FakeBackend backend;
    const std::string keyFile = WriteKey(Key);
    RelayProcessOptions o = Linked(backend, keyFile);
    o.PlayerTtlMs = 200;
    RelayProcess relay(o);
    backend.FailDrops(2); // the report arrives on the third try
    auto drops = [&] {
        std::vector<nlohmann::json> out;
        for (const auto& c : backend.Calls())
            if (c.Target == "/v1/relay/dropped" && c.Taken) out.push_back(nlohmann::json::parse(c.Body, nullptr, false));
        return out;
    };
    struct Case {
        const char* Name;
        Value Running; // the room's MatchRunning when the member goes
        bool Leaves;   // leaves for good instead of dropping
        bool Reported;
    };
    const Case cases[] = {
        {"dropped mid-match", true, false, true},
        {"dropped after the game over", nullptr, false, false},
        {"left for good mid-match", true, true, false},
    };
    size_t expected = 0;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string room = "match-" + std::to_string(++n);
        const std::string host = "H" + std::to_string(n);
        const std::string guest = "G" + std::to_string(n);
        TestClient a(relay, host);
        TestClient b(relay, guest);
        ASSERT_TRUE(a.WaitWelcome() && b.WaitWelcome());
        a.Connection.Send(CreateRoom{room, Private(200), {}});
        ASSERT_TRUE(a.WaitFor<Joined>());
        b.Connection.Send(JoinRoom{room, {}});
        ASSERT_TRUE(b.WaitFor<Joined>());
        a.Connection.Send(SetRoomProperties{Value{{"MatchRunning", true}}});
        ASSERT_TRUE(b.WaitFor<RoomProperties>());
        if (c.Running.is_null()) {
            a.Connection.Send(SetRoomProperties{Value{{"MatchRunning", nullptr}}});
            ASSERT_TRUE(b.WaitFor<RoomProperties>());
        }
        if (c.Leaves) b.Connection.Send(LeaveRoom{});
        else b.Connection.Abort();
        ASSERT_TRUE(a.WaitFor<PlayerLeft>({}, 2s));
        if (c.Reported) {
            ++expected;
            ASSERT_TRUE(Eventually([&] { return drops().size() >= expected; }, 8s));
            const auto last = drops().back();
            EXPECT_EQ(last.value("PlayerId", ""), guest);
            EXPECT_EQ(last.value("Room", ""), room);
        } else {
            std::this_thread::sleep_for(400ms);
            EXPECT_EQ(drops().size(), expected);
        }
        a.Connection.Send(LeaveRoom{}); // the host leaves for good: no report of its own
        ASSERT_TRUE(a.WaitFor<LeftRoom>());
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(drops().size(), expected) << "a report was sent twice";
}

// Told to go when idle, the relay stays while anyone is connected and exits cleanly once nobody
// has been for that long.
TEST(RelayIdleExit, ExitsAfterItsIdleTimeWithoutAConnectionOnly)
{
    RelayProcessOptions o;
    o.ExtraArgs = {"--idle-exit-seconds", "1"};
    RelayProcess relay(o);
    {
        TestClient c(relay, "I1");
        ASSERT_TRUE(c.WaitWelcome());
        std::this_thread::sleep_for(2500ms);
        EXPECT_TRUE(relay.Running()) << "it went with a connection open";
    }
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_TRUE(Eventually([&] { return !relay.Running(); }, 5s));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
    std::ifstream in(relay.Folder() + "/relay.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("stopping after its idle time"), std::string::npos) << log;
    EXPECT_LT(took, 4.0);
}
