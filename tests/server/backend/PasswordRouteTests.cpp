// The user-name route, the one that hashes a password: refused cheaply when it can be, limited
// per account and per address, and hashed on a pool of its own that nothing else waits behind.
#include "server/backend/BackendService.h"
#include "server/backend/SqliteStorage.h"
#include "server/common/RelayToken.h"
#include "tests/server/support/BackendProcess.h"
#include "tests/server/support/LoopbackHttp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using nlohmann::json;
using namespace backend;

namespace {

// the service on a SQLite file, its clock in the test's hands
struct Service {
    explicit Service(ServiceSettings settings)
        : store(dir.Path() / "backend.sqlite3", false),
          service(store, relay_token::LoadOrCreateKeyPair(dir.Path()), std::move(settings), [this] { return now.load(); })
    {
    }

    // a new account's session ticket
    std::string NewPlayer()
    {
        const Response r = service.Handle(
            {"POST", "/v1/login", "", "", "",
             json({{"kind", "custom"}, {"deviceId", "d" + std::to_string(++devices)}, {"titleId", "clawbrook"}, {"createAccount", true}})
                 .dump()});
        return json::parse(r.Body).value("sessionTicket", "");
    }

    // sends a user-name request; the answer comes through the future
    std::future<Response> AddUsername(const std::string& ticket, const std::string& name, const std::string& peer)
    {
        auto answer = std::make_shared<std::promise<Response>>();
        auto future = answer->get_future();
        service.Handle({"POST", "/v1/account/username", ticket, "", peer,
                        json({{"username", name}, {"email", name + "@example.org"}, {"password", "long enough secret"}}).dump()},
                       [answer](Response r) { answer->set_value(std::move(r)); });
        return future;
    }

    static int Code(const Response& r) { return json::parse(r.Body)["error"].value("code", 0); }

    TempDir dir;
    SqliteStorage store;
    std::atomic<int64_t> now = 1798000000000;
    BackendService service;
    int devices = 0;
};

ServiceSettings Limits(int perAccount, int perAddress, size_t hashThreads = 2, size_t hashQueue = 8)
{
    ServiceSettings s;
    s.PasswordTriesPerAccount = perAccount;
    s.PasswordTriesPerAddress = perAddress;
    s.HashThreads = hashThreads;
    s.HashQueue = hashQueue;
    return s;
}

TEST(PasswordRoute, AnAccountWithANameOrATakenNameIsRefusedWithoutSpendingATry)
{
    Service s(Limits(1, 100));
    const std::string first = s.NewPlayer();
    const std::string second = s.NewPlayer();
    EXPECT_EQ(s.AddUsername(first, "crabby", "10.0.0.1").get().Status, 200);
    // the one try of each account is still there after these refusals
    for (int i = 0; i < 3; ++i) {
        const Response named = s.AddUsername(first, "crabby" + std::to_string(i), "10.0.0.1").get();
        EXPECT_EQ(named.Status, 400);
        EXPECT_NE(named.Body.find("already has a user name"), std::string::npos) << named.Body;
        const Response taken = s.AddUsername(second, "CRABBY", "10.0.0.1").get();
        EXPECT_EQ(taken.Status, 400);
        EXPECT_NE(taken.Body.find("taken"), std::string::npos) << taken.Body;
    }
    EXPECT_EQ(s.AddUsername(second, "other", "10.0.0.1").get().Status, 200);
}

TEST(PasswordRoute, TriesAreLimitedPerAddressAndComeBackAfterAMinute)
{
    Service s(Limits(5, 3));
    std::vector<std::string> players;
    players.reserve(5);
    for (int i = 0; i < 5; ++i) players.push_back(s.NewPlayer());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.AddUsername(players[i], "name" + std::to_string(i), "10.0.0.1").get().Status, 200);
    const Response refused = s.AddUsername(players[3], "name3", "10.0.0.1").get();
    EXPECT_EQ(refused.Status, 429);
    EXPECT_EQ(Service::Code(refused), 1104);
    EXPECT_NE(refused.Body.find("address"), std::string::npos) << refused.Body;
    // another address is not held back by this one
    EXPECT_EQ(s.AddUsername(players[4], "name4", "10.0.0.2").get().Status, 200);
    s.now += 60000;
    EXPECT_EQ(s.AddUsername(players[3], "name3", "10.0.0.1").get().Status, 200);
}

TEST(PasswordRoute, ABurstOnOneAccountHashesAtMostItsTries)
{
    Service s(Limits(3, 1000));
    const std::string ticket = s.NewPlayer();
    // all sent before the first hash is done: the account's three tries, then refusals
    std::vector<std::future<Response>> answers;
    answers.reserve(12);
    for (int i = 0; i < 12; ++i) answers.push_back(s.AddUsername(ticket, "burst" + std::to_string(i), "10.0.0." + std::to_string(i)));
    int named = 0, limited = 0;
    for (auto& a : answers) {
        const Response r = a.get();
        named += r.Status == 200;
        if (r.Status == 429) {
            ++limited;
            EXPECT_NE(r.Body.find("account"), std::string::npos) << r.Body;
        }
    }
    EXPECT_EQ(named, 1) << "one name for the account, whichever try won";
    EXPECT_GE(limited, 12 - 3);
}

TEST(PasswordRoute, AFullHashingQueueIsRefusedAtOnceAsBusy)
{
    Service s(Limits(100, 1000, 1, 1));
    std::vector<std::string> players;
    players.reserve(6);
    for (int i = 0; i < 6; ++i) players.push_back(s.NewPlayer());
    std::vector<std::future<Response>> answers;
    answers.reserve(6);
    for (int i = 0; i < 6; ++i) answers.push_back(s.AddUsername(players[i], "busy" + std::to_string(i), "10.0.0.1"));
    int done = 0, busy = 0;
    for (auto& a : answers) {
        const Response r = a.get();
        done += r.Status == 200;
        if (r.Status == 503) {
            ++busy;
            EXPECT_EQ(Service::Code(r), 1105);
        }
    }
    EXPECT_GE(done, 1);
    EXPECT_GE(busy, 1);
    EXPECT_EQ(done + busy, 6);
}

// The attack: many threads on one free account's user-name route while another player asks for
// relay tokens. The tokens' route must not wait behind the hashing.
TEST(PasswordRoute, ManyThreadsOnOneAccountLeaveTheRelayTokenRouteFast)
{
    TempDir dir;
    BackendProcess server(dir.Path() / "data", {"--workers", "8"});
    ASSERT_TRUE(server.Start()) << server.Log();
    const auto login = [&](const std::string& device) {
        LoopbackHttp http(server.Port());
        const HttpAnswer a = http.Post(
            "/v1/login", json({{"kind", "custom"}, {"deviceId", device}, {"titleId", "clawbrook"}, {"createAccount", true}}).dump());
        return json::parse(a.Body).value("sessionTicket", "");
    };
    const std::string attacker = login("attacker");
    const std::string player = login("player");

    // the route's time with nobody hashing, for the record beside the time under the attack
    LoopbackHttp http(server.Port());
    const auto median = [&] {
        std::vector<double> ms;
        for (int i = 0; i < 40; ++i) {
            const auto sent = std::chrono::steady_clock::now();
            EXPECT_EQ(http.Post("/v1/relay-token", R"({"appId":"clawbrook-relay"})", player).Status, 200);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    RecordProperty("relay_token_median_ms_quiet", std::to_string(median()));

    constexpr int Threads = 128;
    std::atomic<bool> stop = false;
    std::atomic<int> named = 0, answered = 0;
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            LoopbackHttp http(server.Port());
            for (int i = 0; i < 2000 && !stop; ++i) { // until the measure is done, and bounded
                const std::string name = "a" + std::to_string(t) + "x" + std::to_string(i);
                const HttpAnswer a = http.Post(
                    "/v1/account/username",
                    json({{"username", name}, {"email", name + "@example.org"}, {"password", "long enough secret"}}).dump(),
                    attacker);
                named += a.Status == 200;
                answered += a.Status != 0;
            }
        });
    const double underAttack = median();
    stop = true;
    for (auto& t : threads) t.join();
    RecordProperty("relay_token_median_ms_under_attack", std::to_string(underAttack));
    EXPECT_EQ(named, 1);
    EXPECT_GT(answered, Threads) << "the attack ran";
    // before the fix the median was seconds: every worker sat waiting for a hash; what is left
    // is the load of the refused requests, a few milliseconds (more under sanitizers)
    EXPECT_LT(underAttack, 1000.0) << "median relay-token time, ms";
}

} // namespace
