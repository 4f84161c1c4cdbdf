// Both stores behind the one interface pass the same cases: SQLite in a temporary folder and
// PostgreSQL on a throwaway server.
#include "server/backend/PostgresStorage.h"
#include "server/backend/SqliteStorage.h"
#include "tests/server/support/BackendProcess.h"
#include "tests/server/support/PostgresServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace backend;

namespace {

// Times are passed to the store as arguments, so the expiry tests move the clock by handing in Now
// + 1000 instead of sleeping.
constexpr int64_t Now = 1798000000000; // 2026-12-23

class SqliteStore {
public:
    static constexpr const char* Name = "SQLite";
    std::unique_ptr<Storage> Open()
    {
        // The folder is made at the first Open and kept by this object, so a second Open finds the
        // same database file. A new folder each time would give Reopen an empty database.
        if (!location) location = std::make_unique<TempDir>();
        return std::make_unique<SqliteStorage>(location->Path() / "backend.sqlite3");
    }
    std::string Unavailable() { return {}; }

private:
    std::unique_ptr<TempDir> location;
};

class PostgresStore {
public:
    static constexpr const char* Name = "PostgreSQL";
    std::unique_ptr<Storage> Open()
    {
        // The database is created at the first Open and its address kept, so Reopen returns to the
        // same data. A new test has a new fixture and with it an empty url, hence a database of
        // its own.
        if (url.empty()) url = Server().NewDatabase();
        return std::make_unique<PostgresStorage>(url);
    }
    // Started has to run before Problem is read, because starting the server is what fills in the
    // reason. An empty answer means the store can be tested.
    std::string Unavailable() { return Started() ? std::string() : Server().Problem(); }

private:
    // one server for the whole run; each test gets a database of its own
    static PostgresServer& Server()
    {
        // The server object is built at first use and destroyed at program exit, which stops
        // PostgreSQL and removes its folder. A run filtered to the SQLite tests never builds it.
        static PostgresServer server;
        return server;
    }
    static bool Started()
    {
        // The result is kept as well as the server, so a failed start is tried once and the
        // remaining PostgreSQL tests skip with the same reason.
        static const bool started = Server().Start();
        return started;
    }
    std::string url;
};

template <class Store>
class StorageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp with db still null. That is harmless because googletest does
        // not run the body of a test skipped here.
        if (const std::string why = store.Unavailable(); !why.empty())
            GTEST_SKIP() << Store::Name << " store not tested: " << why;
        db = store.Open();
    }

    void Reopen()
    {
        // The old store goes before the new one opens. With a plain assignment the second would
        // open while the first was still alive, and the test would not prove that the data
        // outlived a close.
        db.reset();
        db = store.Open();
    }

    LoginOutcome Login(const std::string& device, bool create, const std::string& ticketHash = "",
                       int64_t expiresMs = Now + 60000)
    {
        // Without a given hash the counter makes a distinct one for each login: two logins of
        // "phone" in a new fixture use "hash-of-phone1" and "hash-of-phone2".
        return db->LoginDevice({"custom", device, create,
                                ticketHash.empty() ? "hash-of-" + device + std::to_string(++logins) : ticketHash, expiresMs,
                                Now});
    }

    Store store;
    std::unique_ptr<Storage> db;
    int logins = 0;
};

using Stores = testing::Types<SqliteStore, PostgresStore>;
class StoreNames {
public:
    // googletest calls this for each store type, so a failure reads StorageTest/SQLite or
    // StorageTest/PostgreSQL instead of a bare index.
    template <class T>
    static std::string GetName(int)
    {
        return T::Name;
    }
};
TYPED_TEST_SUITE(StorageTest, Stores, StoreNames);

TYPED_TEST(StorageTest, DeviceLoginCreatesOnceFindsAgainAndRefusesWhenBanned)
{
    // A lookup without the create flag must leave nothing behind; the next login checks this by
    // expecting NewlyCreated.
    EXPECT_EQ(this->Login("phone", false).Status, LoginStatus::NotFound);
    const LoginOutcome created = this->Login("phone", true);
    EXPECT_EQ(created.Status, LoginStatus::Ok);
    EXPECT_TRUE(created.NewlyCreated);
    EXPECT_EQ(created.PlayFabId.size(), 16u);
    const LoginOutcome again = this->Login("phone", false, "second-ticket");
    EXPECT_EQ(again.Status, LoginStatus::Ok);
    EXPECT_FALSE(again.NewlyCreated);
    EXPECT_EQ(again.PlayFabId, created.PlayFabId);
    EXPECT_NE(this->Login("tablet", true).PlayFabId, created.PlayFabId);

    EXPECT_TRUE(this->db->Ban(created.PlayFabId));
    EXPECT_FALSE(this->db->Ban("0000000000000000"));
    // The create flag must not get a banned device a new account.
    EXPECT_EQ(this->Login("phone", true).Status, LoginStatus::Banned);
    // This ticket would have lasted until Now + 60000, so its absence at Now shows that the ban
    // itself ends it.
    EXPECT_EQ(this->db->TicketOwner("second-ticket", Now), std::nullopt);
    // the relay's list names the banned account and no other
    EXPECT_EQ(this->db->BannedPlayers(), std::vector<std::string>{created.PlayFabId});
}

TYPED_TEST(StorageTest, TicketsAreFoundByHashUntilTheyExpire)
{
    const LoginOutcome player = this->Login("phone", true, "ticket-a", Now + 1000);
    // A second login of the same player must leave the first ticket valid, which the next lookup
    // checks.
    this->Login("phone", true, "ticket-b", Now + 5000);
    EXPECT_EQ(this->db->TicketOwner("ticket-a", Now), player.PlayFabId);
    // The expiry time itself is already too late: ticket-a is good up to Now + 999 and gone at Now
    // + 1000.
    EXPECT_EQ(this->db->TicketOwner("ticket-a", Now + 1000), std::nullopt);
    EXPECT_EQ(this->db->TicketOwner("ticket-c", Now), std::nullopt);
    // The purge uses the same edge as the lookup, so at Now + 1000 it removes ticket-a and counts
    // 1, while ticket-b stays until Now + 5000.
    EXPECT_EQ(this->db->PurgeExpiredTickets(Now + 1000), 1);
    EXPECT_EQ(this->db->TicketOwner("ticket-b", Now + 1000), player.PlayFabId);
}

TYPED_TEST(StorageTest, UserNamesAreUniqueRegardlessOfCaseAndSetOnce)
{
    const std::string alfie = this->Login("a", true).PlayFabId;
    const std::string bea = this->Login("b", true).PlayFabId;
    EXPECT_EQ(this->db->SetUsername(alfie, "Alfie", "a@example.org", "$argon2id$..."), UsernameStatus::Ok);
    // "Alfie2" is free, so the refusal comes from the account already having a name.
    EXPECT_EQ(this->db->SetUsername(alfie, "Alfie2", "a@example.org", "$argon2id$..."), UsernameStatus::AlreadySet);
    EXPECT_EQ(this->db->SetUsername(bea, "ALFIE", "b@example.org", "$argon2id$..."), UsernameStatus::Taken);
    EXPECT_EQ(this->db->SetUsername("0000000000000000", "Nobody", "n@example.org", "$argon2id$..."), UsernameStatus::NotFound);
    // Bea's refused attempt must not count as her one setting, so a free name still works
    // afterwards.
    EXPECT_EQ(this->db->SetUsername(bea, "Bea", "b@example.org", "$argon2id$..."), UsernameStatus::Ok);
    // Setting a user name leaves the display name empty. An existing account without one gives an
    // empty string, an unknown account gives no value.
    EXPECT_EQ(this->db->DisplayName(alfie), "");
    EXPECT_EQ(this->db->DisplayName("0000000000000000"), std::nullopt);
}

TYPED_TEST(StorageTest, ReadOnlyDataKeepsTheLatestValuePerKeyAndPlayer)
{
    const std::string a = this->Login("a", true).PlayFabId;
    const std::string b = this->Login("b", true).PlayFabId;
    EXPECT_TRUE(this->db->ReadOnlyData(a).empty());
    this->db->SetReadOnlyData(a, "TimeDisconnected", "1514764800000", Now);
    this->db->SetReadOnlyData(a, "TimeDisconnected", "1514765100000", Now + 10);
    // The other player writes the same key, which catches a store that keys rows by name alone.
    this->db->SetReadOnlyData(b, "TimeDisconnected", "1", Now);
    const auto data = this->db->ReadOnlyData(a);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data.at("TimeDisconnected").Value, "1514765100000");
    EXPECT_EQ(data.at("TimeDisconnected").UpdatedMs, Now + 10);
}

TYPED_TEST(StorageTest, SqlTextInNamesIsStoredLiterally)
{
    // These strings hold quotes that would end an SQL literal if pasted into a statement. The
    // later lookups fail if a table was dropped, rows were deleted or the text was altered on the
    // way.
    const std::string device = "x'); DROP TABLE accounts; --";
    const std::string event = "e\"; DELETE FROM player_events WHERE '1'='1";
    const std::string props = R"({"q":"'; DROP TABLE analytics_events; --"})";
    const std::string id = this->Login(device, true).PlayFabId;
    this->db->AddPlayerEvent({id, event, Now});
    this->db->AddAnalytics(id, {{event, Now, props}}, Now);
    this->db->SetReadOnlyData(id, "k' OR '1'='1", "v'--", Now);
    EXPECT_EQ(this->Login(device, false).PlayFabId, id);
    const auto events = this->db->PlayerEvents(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, event);
    const auto counts = this->db->AnalyticsCounts();
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].Name, event);
    EXPECT_EQ(this->db->ReadOnlyData(id).at("k' OR '1'='1").Value, "v'--");
}

TYPED_TEST(StorageTest, EventsSinceATimeAndAnalyticsCountedPerUtcDay)
{
    const std::string id = this->Login("a", true).PlayFabId;
    this->db->AddPlayerEvent({id, "client_behind_master", 1000});
    this->db->AddPlayerEvent({id, "client_missing_snapshot", 2000});
    // The start time is inclusive: asking from 2000 returns the event at 2000 and leaves out the
    // one at 1000.
    const auto since = this->db->PlayerEvents(2000);
    ASSERT_EQ(since.size(), 1u);
    EXPECT_EQ(since[0].Name, "client_missing_snapshot");
    EXPECT_EQ(since[0].PlayFabId, id);
    EXPECT_EQ(since[0].TimeMs, 2000);

    const int64_t day = 86400000;
    // The times straddle midnight: 86399999 and 1 fall on the first day and 86400000 is the first
    // millisecond of the second. level_fail sorts before level_start by name, so the order
    // expected below shows that the day comes first.
    this->db->AddAnalytics(id, {{"level_start", day - 1, "{}"}, {"level_start", 1, "{}"}, {"level_fail", day, "{}"}}, Now);
    const auto counts = this->db->AnalyticsCounts();
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].Day, "1970-01-01");
    EXPECT_EQ(counts[0].Name, "level_start");
    EXPECT_EQ(counts[0].Count, 2);
    EXPECT_EQ(counts[1].Day, "1970-01-02");
    EXPECT_EQ(counts[1].Name, "level_fail");
}

TYPED_TEST(StorageTest, DataAndSchemaVersionSurviveReopening)
{
    EXPECT_EQ(this->db->SchemaVersion(), 2);
    const std::string id = this->Login("a", true).PlayFabId;
    this->db->SetReadOnlyData(id, "TimeDisconnected", "5", Now);
    this->Reopen();
    // Opening an existing database must leave the version where it was, and the checks below show
    // that its rows stay too.
    EXPECT_EQ(this->db->SchemaVersion(), 2);
    EXPECT_EQ(this->Login("a", false).PlayFabId, id);
    EXPECT_EQ(this->db->ReadOnlyData(id).at("TimeDisconnected").Value, "5");
}

TYPED_TEST(StorageTest, ConcurrentLoginsOfOneNewDeviceMakeOneAccount)
{
    constexpr int Threads = 8;
    // The vector has its full size before the threads start, so each writes only its own element
    // and no lock is needed.
    std::vector<LoginOutcome> outcomes(Threads);
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    for (int i = 0; i < Threads; ++i)
        threads.emplace_back([&, i] {
            // This calls the store directly because the fixture's Login increments a plain
            // counter, which would be a data race between threads.
            outcomes[i] = this->db->LoginDevice({"custom", "shared", true, "t" + std::to_string(i), Now + 1000, Now});
        });
    for (auto& t : threads) t.join();
    std::set<std::string> ids;
    int created = 0;
    for (const auto& o : outcomes) {
        EXPECT_EQ(o.Status, LoginStatus::Ok);
        ids.insert(o.PlayFabId);
        created += o.NewlyCreated;
    }
    EXPECT_EQ(ids.size(), 1u);
    // One thread creates the account and the other seven must find it, without an error from the
    // lost race. Each of the eight still gets a working ticket, checked below.
    EXPECT_EQ(created, 1);
    for (int i = 0; i < Threads; ++i) EXPECT_EQ(this->db->TicketOwner("t" + std::to_string(i), Now), *ids.begin());
}

} // namespace

namespace {

TYPED_TEST(StorageTest, LoginsHandedOverAtOnceAllAnswerAndShareOneAccountPerDevice)
{
    // many at once, as the network threads hand them over: batched, raced, and each answered once
    constexpr int Logins = 200;
    std::mutex mutex;
    std::condition_variable allDone;
    std::vector<LoginOutcome> outcomes(Logins);
    int answered = 0;
    for (int i = 0; i < Logins; ++i)
        this->db->LoginDeviceAsync({"custom", "burst-" + std::to_string(i % 7), true, "burst-ticket-" + std::to_string(i),
                                    Now + 1000, Now},
                                   [&, i](LoginOutcome outcome, const std::exception_ptr& failure) {
                                       // The lock guards outcomes and answered, and is held
                                       // through the notify. The waiting test therefore cannot
                                       // return and destroy the condition variable while
                                       // notify_all is still using it.
                                       std::lock_guard lock(mutex);
                                       EXPECT_FALSE(failure);
                                       outcomes[i] = std::move(outcome);
                                       ++answered;
                                       allDone.notify_all();
                                   });
    {
        std::unique_lock lock(mutex);
        // The predicate also covers answers that arrived before the wait began. On a timeout the
        // message shows how many came in.
        ASSERT_TRUE(allDone.wait_for(lock, std::chrono::seconds(30), [&] { return answered == Logins; })) << answered;
    }
    std::map<int, std::set<std::string>> idsByDevice;
    int created = 0;
    for (int i = 0; i < Logins; ++i) {
        EXPECT_EQ(outcomes[i].Status, LoginStatus::Ok);
        idsByDevice[i % 7].insert(outcomes[i].PlayFabId);
        created += outcomes[i].NewlyCreated;
        EXPECT_EQ(this->db->TicketOwner("burst-ticket-" + std::to_string(i), Now), outcomes[i].PlayFabId);
    }
    for (const auto& [device, ids] : idsByDevice) EXPECT_EQ(ids.size(), 1u) << device;
    // There is one creation per device, however its 28 or 29 logins were grouped or raced.
    EXPECT_EQ(created, 7);
}

} // namespace
