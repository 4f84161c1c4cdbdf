/*
 * Keeps accounts, devices, tickets, player data and events in PostgreSQL. The constructor brings
 * the schema up to date, then opens the pool and starts the login threads; the synchronous
 * operations each lease a pooled connection and run prepared statements in one transaction.
 * Asynchronous logins go round the pool: they queue under loginMutex, and worker threads with
 * connections of their own commit them in batches. Both login paths end in LoginIn, so they follow
 * the same rules. The two mutexes guard separate state, one the pool, the other the queue and the
 * stop flag, and neither is held during database work.
 */
#include "server/backend/PostgresStorage.h"

#include "server/backend/Validation.h"

#include <pqxx/pqxx>

namespace backend {
namespace {

// Bounds the logins one transaction carries, and so the work repeated after a failure, when the
// whole batch runs again one login at a time.
constexpr size_t MaxLoginBatch = 64;

// Each entry moves the schema one version on; applied in order at start, never edited once landed.
const char* const Migrations[] = {
    R"(CREATE TABLE accounts(
           play_fab_id TEXT PRIMARY KEY,
           created_ms BIGINT NOT NULL,
           banned BOOLEAN NOT NULL DEFAULT FALSE,
           display_name TEXT NOT NULL DEFAULT '',
           username TEXT,
           username_key TEXT UNIQUE,
           email TEXT,
           password_hash TEXT);
       CREATE TABLE devices(
           kind TEXT NOT NULL,
           device_id TEXT NOT NULL,
           play_fab_id TEXT NOT NULL REFERENCES accounts(play_fab_id),
           PRIMARY KEY(kind, device_id));
       CREATE TABLE tickets(
           hash TEXT PRIMARY KEY,
           play_fab_id TEXT NOT NULL,
           expires_ms BIGINT NOT NULL);
       CREATE INDEX tickets_by_player ON tickets(play_fab_id);
       CREATE TABLE read_only_data(
           play_fab_id TEXT NOT NULL,
           key TEXT NOT NULL,
           value TEXT NOT NULL,
           updated_ms BIGINT NOT NULL,
           PRIMARY KEY(play_fab_id, key));
       CREATE TABLE player_events(
           id BIGSERIAL PRIMARY KEY,
           play_fab_id TEXT NOT NULL,
           name TEXT NOT NULL,
           time_ms BIGINT NOT NULL);
       CREATE INDEX player_events_by_time ON player_events(time_ms);
       CREATE TABLE analytics_events(
           id BIGSERIAL PRIMARY KEY,
           play_fab_id TEXT NOT NULL,
           name TEXT NOT NULL,
           time_ms BIGINT NOT NULL,
           props TEXT NOT NULL,
           received_ms BIGINT NOT NULL);)",
    // the relay polls the banned accounts every few seconds: an index of those alone
    "CREATE INDEX accounts_banned ON accounts(play_fab_id) WHERE banned",
};

// every statement the store runs, prepared once per connection
const std::pair<const char*, const char*> Statements[] = {
    {"find_device",
     "SELECT d.play_fab_id, a.banned FROM devices d JOIN accounts a ON a.play_fab_id = d.play_fab_id"
     " WHERE d.kind = $1 AND d.device_id = $2"},
    {"add_account", "INSERT INTO accounts(play_fab_id, created_ms) VALUES ($1, $2) ON CONFLICT DO NOTHING"},
    {"drop_account", "DELETE FROM accounts WHERE play_fab_id = $1"},
    // a whole login in one round trip: find the device or make its account, and add the ticket
    // unless banned. No row: not found, or a new account lost a race (or its id was taken) and
    // the login goes the long way.
    {"login",
     "WITH found AS ("
     "  SELECT d.play_fab_id, a.banned FROM devices d JOIN accounts a ON a.play_fab_id = d.play_fab_id"
     "  WHERE d.kind = $1 AND d.device_id = $2),"
     " new_account AS ("
     "  INSERT INTO accounts(play_fab_id, created_ms) SELECT $3, $4 WHERE $5 AND NOT EXISTS (SELECT 1 FROM found)"
     "  ON CONFLICT DO NOTHING RETURNING play_fab_id),"
     " new_device AS ("
     "  INSERT INTO devices(kind, device_id, play_fab_id) SELECT $1, $2, play_fab_id FROM new_account"
     "  ON CONFLICT DO NOTHING RETURNING play_fab_id),"
     " who AS ("
     "  SELECT play_fab_id, banned, FALSE AS created FROM found"
     "  UNION ALL SELECT play_fab_id, FALSE, TRUE FROM new_device),"
     " ticket AS ("
     "  INSERT INTO tickets(hash, play_fab_id, expires_ms) SELECT $6, play_fab_id, $7 FROM who WHERE NOT banned)"
     " SELECT play_fab_id, banned, created FROM who"},
    // an account made by a login that lost its race for the device: every real account has one
    {"drop_deviceless_account",
     "DELETE FROM accounts a WHERE a.play_fab_id = $1 AND NOT EXISTS (SELECT 1 FROM devices d WHERE d.play_fab_id = $1)"},
    {"add_device", "INSERT INTO devices(kind, device_id, play_fab_id) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING"},
    {"add_ticket", "INSERT INTO tickets(hash, play_fab_id, expires_ms) VALUES ($1, $2, $3)"},
    {"ticket_owner",
     "SELECT t.play_fab_id FROM tickets t JOIN accounts a ON a.play_fab_id = t.play_fab_id"
     " WHERE t.hash = $1 AND t.expires_ms > $2 AND NOT a.banned"},
    {"display_name", "SELECT display_name FROM accounts WHERE play_fab_id = $1"},
    {"account_username", "SELECT username IS NOT NULL FROM accounts WHERE play_fab_id = $1 FOR UPDATE"},
    {"account_has_username", "SELECT username IS NOT NULL FROM accounts WHERE play_fab_id = $1"},
    {"username_taken", "SELECT 1 FROM accounts WHERE username_key = $1"},
    {"set_username",
     "UPDATE accounts SET username = $1, username_key = $2, email = $3, password_hash = $4 WHERE play_fab_id = $5"},
    {"read_only_data", "SELECT key, value, updated_ms FROM read_only_data WHERE play_fab_id = $1"},
    {"set_read_only_data",
     "INSERT INTO read_only_data(play_fab_id, key, value, updated_ms) VALUES ($1, $2, $3, $4)"
     " ON CONFLICT(play_fab_id, key) DO UPDATE SET value = excluded.value, updated_ms = excluded.updated_ms"},
    {"add_player_event", "INSERT INTO player_events(play_fab_id, name, time_ms) VALUES ($1, $2, $3)"},
    {"add_analytics", "INSERT INTO analytics_events(play_fab_id, name, time_ms, props, received_ms) VALUES ($1, $2, $3, $4, $5)"},
    {"ban", "UPDATE accounts SET banned = TRUE WHERE play_fab_id = $1"},
    {"banned_players", "SELECT play_fab_id FROM accounts WHERE banned ORDER BY play_fab_id"},
    {"end_tickets", "DELETE FROM tickets WHERE play_fab_id = $1"},
    {"player_events", "SELECT play_fab_id, name, time_ms FROM player_events WHERE time_ms >= $1 ORDER BY time_ms, id"},
    {"analytics_counts",
     "SELECT to_char(to_timestamp(time_ms / 1000.0) AT TIME ZONE 'UTC', 'YYYY-MM-DD') AS day, name, COUNT(*)"
     " FROM analytics_events GROUP BY day, name ORDER BY day, name"},
    {"purge_tickets", "DELETE FROM tickets WHERE expires_ms <= $1"},
    {"schema_version", "SELECT version FROM schema_version"},
};

// Lock, migrations and version update share one transaction, so a failure part-way leaves the old
// schema with the old version. An empty database starts at version 0, runs both entries and stores
// 2; one at version 1 runs just the index.
void Migrate(pqxx::connection& connection)
{
    pqxx::work tx(connection);
    // two servers starting at once must not both migrate
    tx.exec("SELECT pg_advisory_xact_lock(7350)");
    tx.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    // Read with the lock held, so a second server that had to wait sees the version the first one
    // committed instead of repeating its migrations.
    const auto rows = tx.exec("SELECT version FROM schema_version");
    int version = rows.empty() ? 0 : rows[0][0].as<int>();
    const int latest = static_cast<int>(std::size(Migrations));
    // An older server refuses a newer schema instead of working on tables it does not know; the
    // exception rolls back and the store is not constructed.
    if (version > latest)
        throw std::runtime_error("the database has schema version " + std::to_string(version) +
                                 ", newer than this backend knows (" + std::to_string(latest) + ")");
    // The version doubles as the index of the next entry: Migrations[0] leads from version 0 to 1.
    for (; version < latest; ++version) tx.exec(Migrations[version]);
    // Deleting first keeps the table at one row, whether or not it held one before.
    tx.exec("DELETE FROM schema_version");
    tx.exec_params("INSERT INTO schema_version(version) VALUES ($1)", version);
    tx.commit();
}

} // namespace

// Prepared statements belong to one database session, so each new connection prepares the full
// list before use. PostgreSQL rejects a statement that names a missing table, so Migrate must have
// run first.
struct PostgresStorage::Connection {
    explicit Connection(const std::string& url) : Db(url)
    {
        for (const auto& [name, sql] : Statements) Db.prepare(name, sql);
    }
    pqxx::connection Db;
};

// A pooled connection, handed back when the scope ends; a broken one is dropped instead.
class PostgresStorage::Lease {
public:
    // Waits without a timeout until a connection is idle or the pool may grow. A thread that holds
    // a lease must not ask for a second one, or a full pool could leave threads waiting for each
    // other.
    explicit Lease(PostgresStorage& store) : store(store)
    {
        std::unique_lock lock(store.mutex);
        store.returned.wait(lock, [&] { return !store.idle.empty() || store.open < store.maxConnections; });
        if (!store.idle.empty()) {
            connection = std::move(store.idle.back());
            store.idle.pop_back();
            return;
        }
        // open counts leased and idle connections alike. Taking the slot before the unlock keeps
        // the pool within its limit while the slow connect runs without the mutex.
        ++store.open;
        lock.unlock();
        try {
            connection = store.Connect();
        } catch (...) {
            std::lock_guard relock(store.mutex);
            // The destructor does not run when the constructor throws, so the slot is given back
            // here and a waiting thread gets its chance to connect.
            --store.open;
            store.returned.notify_one();
            throw;
        }
    }
    // The operations declare their transaction after the lease, so it is destroyed first: an
    // uncommitted one is rolled back before another thread can get the connection.
    ~Lease()
    {
        std::lock_guard lock(store.mutex);
        // Dropping a broken connection frees its slot, so the thread woken below can open a fresh
        // one even when nothing is idle.
        if (connection && connection->Db.is_open()) store.idle.push_back(std::move(connection));
        else --store.open;
        store.returned.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() { return connection->Db; }
    Connection& Get() { return *connection; }

private:
    PostgresStorage& store;
    std::unique_ptr<Connection> connection;
};

// The migration must finish before Connect(), which prepares statements against the tables. One
// pooled connection is opened at once, so a bad statement shows at start; the others open on
// demand up to the limit. The workers' connections come on top: limits of 32 and 32 can mean 64
// sessions on the database server.
PostgresStorage::PostgresStorage(std::string connectionUrl, size_t limit, size_t workers)
    : url(std::move(connectionUrl)), maxConnections(limit)
{
    {
        pqxx::connection migrator(url);
        Migrate(migrator);
    }
    idle.push_back(Connect());
    open = 1;
    loginWorkers.reserve(workers);
    for (size_t i = 0; i < workers; ++i) loginWorkers.emplace_back([this] { LoginWorker(); });
}

// Workers leave only when the queue is empty, so logins accepted before the stop still run and the
// joins wait for them. The flag is set under loginMutex so that a worker between its test and its
// wait cannot miss the wake-up.
PostgresStorage::~PostgresStorage()
{
    {
        std::lock_guard lock(loginMutex);
        stopping = true;
    }
    loginQueued.notify_all();
    for (auto& t : loginWorkers) t.join();
}

// Returns once the login is queued; done is called later on a worker thread, with a null exception
// pointer on success. Once the stop has begun this throws and done is not called.
void PostgresStorage::LoginDeviceAsync(const DeviceLogin& login, LoginDone done)
{
    {
        std::lock_guard lock(loginMutex);
        if (stopping) throw std::runtime_error("the store is closing");
        logins.push_back({login, std::move(done)});
    }
    loginQueued.notify_one();
}

void PostgresStorage::LoginWorker()
{
    // connected when the first login comes, again after a failure broke the connection
    std::unique_ptr<Connection> own;
    std::vector<LoginJob> batch;
    std::vector<LoginOutcome> outcomes;
    for (;;) {
        {
            std::unique_lock lock(loginMutex);
            loginQueued.wait(lock, [&] { return stopping || !logins.empty(); });
            // Testing the queue and not the flag makes a stopping worker finish what is left
            // before it returns.
            if (logins.empty()) return;
            // what has queued up meanwhile commits together: one flush to disk for all of them
            while (!logins.empty() && batch.size() < MaxLoginBatch) {
                // Takes what is there without waiting for more: with 100 logins queued one worker
                // takes 64 and the next can take 36, while a lone login goes at once.
                batch.push_back(std::move(logins.front()));
                logins.pop_front();
            }
        }
        // Index i ties a job to its outcome and its failure; a null pointer in failures means
        // success.
        outcomes.assign(batch.size(), {});
        std::vector<std::exception_ptr> failures(batch.size());
        try {
            if (!own || !own->Db.is_open()) own = Connect();
            pqxx::work tx(own->Db);
            // Later logins of the batch see the rows of earlier ones, so two logins for the same
            // new device end up with one account.
            for (size_t i = 0; i < batch.size(); ++i) outcomes[i] = LoginIn(tx, batch[i].Login);
            tx.commit();
        } catch (...) {
            // one login's fault must not fail the others: each alone in a transaction of its own
            for (size_t i = 0; i < batch.size(); ++i) {
                try {
                    // Leaving the try block has destroyed the batch transaction, which frees the
                    // connection for the next one: it carries one at a time. If the connection
                    // broke, the first login to get here opens another.
                    if (!own || !own->Db.is_open()) own = Connect();
                    outcomes[i] = LoginOn(*own, batch[i].Login);
                } catch (...) {
                    // The outcome may still hold a result from the batch that was rolled back, so
                    // the callback has to look at the failure first.
                    failures[i] = std::current_exception();
                }
            }
            // Lets go of a broken connection now, as the next login may be long in coming.
            if (own && !own->Db.is_open()) own.reset();
        }
        // Runs after the commit and with no lock held, so a ticket reported as good is already
        // stored and a callback may queue another login.
        for (size_t i = 0; i < batch.size(); ++i) batch[i].Done(std::move(outcomes[i]), failures[i]);
        batch.clear();
    }
}

std::unique_ptr<PostgresStorage::Connection> PostgresStorage::Connect()
{
    return std::make_unique<Connection>(url);
}

// The blocking way in: it borrows from the pool and waits while all connections are out.
LoginOutcome PostgresStorage::LoginDevice(const DeviceLogin& login)
{
    Lease lease(*this);
    return LoginOn(lease.Get(), login);
}

// An exception before the commit undoes the login as a whole, account, device and ticket together.
LoginOutcome PostgresStorage::LoginOn(Connection& connection, const DeviceLogin& login)
{
    pqxx::work tx(connection.Db);
    LoginOutcome outcome = LoginIn(tx, login);
    tx.commit();
    return outcome;
}

// the login in the caller's transaction, which the caller commits
LoginOutcome PostgresStorage::LoginIn(pqxx::work& tx, const DeviceLogin& login)
{
    LoginOutcome outcome;
    // Drawn before it is known whether an account is needed, since the single statement decides
    // that itself; a known device leaves it unused.
    const std::string newId = RandomPlayFabId();
    const auto quick = tx.exec_prepared("login", login.Kind, login.DeviceId, newId, login.NowMs, login.CreateAccount,
                                        login.TicketHash, login.TicketExpiresMs);
    // The columns are id, banned and created. A banned player also gives a row, but the statement
    // wrote no ticket for it.
    if (!quick.empty()) {
        outcome.PlayFabId = quick[0][0].as<std::string>();
        outcome.NewlyCreated = quick[0][2].as<bool>();
        outcome.Status = quick[0][1].as<bool>() ? LoginStatus::Banned : LoginStatus::Ok;
        return outcome;
    }
    if (!login.CreateAccount) return outcome;
    // The quick statement may have inserted this account and then lost the device to another
    // login. Only an account without a device is deleted, so if the id already belonged to a
    // player, that player stays.
    tx.exec_prepared("drop_deviceless_account", newId);
    auto found = tx.exec_prepared("find_device", login.Kind, login.DeviceId);
    if (found.empty()) {
        if (!login.CreateAccount) return outcome;
        // A taken id gives 0 affected rows, not an error that would abort the transaction, so the
        // loop can simply draw again.
        do outcome.PlayFabId = RandomPlayFabId();
        while (tx.exec_prepared("add_account", outcome.PlayFabId, login.NowMs).affected_rows() != 1);
        if (tx.exec_prepared("add_device", login.Kind, login.DeviceId, outcome.PlayFabId).affected_rows() == 1) {
            outcome.NewlyCreated = true;
        } else {
            // another login created this device's account meanwhile: use theirs
            tx.exec_prepared("drop_account", outcome.PlayFabId);
            // At PostgreSQL's default isolation each statement sees what was committed before it
            // began, so this second look can find the row that the insert ran into.
            found = tx.exec_prepared("find_device", login.Kind, login.DeviceId);
        }
    }
    // Skipped for an account made just above: its id is already set and it starts unbanned.
    if (!found.empty()) {
        outcome.PlayFabId = found[0][0].as<std::string>();
        if (found[0][1].as<bool>()) {
            outcome.Status = LoginStatus::Banned;
            return outcome;
        }
    }
    tx.exec_prepared("add_ticket", login.TicketHash, outcome.PlayFabId, login.TicketExpiresMs);
    outcome.Status = LoginStatus::Ok;
    return outcome;
}

// An unknown hash, an expired ticket and a banned owner all give nullopt. A ticket whose expiry
// equals nowMs counts as expired, the same boundary PurgeExpiredTickets uses.
std::optional<std::string> PostgresStorage::TicketOwner(const std::string& ticketHash, int64_t nowMs)
{
    Lease lease(*this);
    pqxx::read_transaction tx(*lease);
    const auto rows = tx.exec_prepared("ticket_owner", ticketHash, nowMs);
    if (rows.empty()) return std::nullopt;
    return rows[0][0].as<std::string>();
}

// An account without a name gives an empty string, the column's default; nullopt means there is no
// such account.
std::optional<std::string> PostgresStorage::DisplayName(const std::string& playFabId)
{
    Lease lease(*this);
    pqxx::read_transaction tx(*lease);
    const auto rows = tx.exec_prepared("display_name", playFabId);
    if (rows.empty()) return std::nullopt;
    return rows[0][0].as<std::string>();
}

// The answer holds for the moment only: nothing is reserved, so SetUsername checks again. The
// account query has no FOR UPDATE because PostgreSQL refuses row locks in a read-only transaction.
UsernameStatus PostgresStorage::CheckUsername(const std::string& playFabId, const std::string& username)
{
    Lease lease(*this);
    pqxx::read_transaction tx(*lease);
    const auto account = tx.exec_prepared("account_has_username", playFabId);
    if (account.empty()) return UsernameStatus::NotFound;
    if (account[0][0].as<bool>()) return UsernameStatus::AlreadySet;
    return tx.exec_prepared("username_taken", UsernameKey(username)).empty() ? UsernameStatus::Ok : UsernameStatus::Taken;
}

UsernameStatus PostgresStorage::SetUsername(const std::string& playFabId, const std::string& username, const std::string& email,
                                            const std::string& passwordHash)
{
    Lease lease(*this);
    try {
        pqxx::work tx(*lease);
        // FOR UPDATE holds the account's row until the transaction ends, so of two calls for one
        // account the second waits, and gets AlreadySet if the first succeeded.
        const auto account = tx.exec_prepared("account_username", playFabId);
        if (account.empty()) return UsernameStatus::NotFound;
        if (account[0][0].as<bool>()) return UsernameStatus::AlreadySet;
        const std::string key = UsernameKey(username);
        // Names are compared by their key, while the name itself is stored as given.
        if (!tx.exec_prepared("username_taken", key).empty()) return UsernameStatus::Taken;
        tx.exec_prepared("set_username", username, key, email, passwordHash, playFabId);
        tx.commit();
        return UsernameStatus::Ok;
    } catch (const pqxx::unique_violation&) {
        // another account took the name between the check and the update
        return UsernameStatus::Taken;
    }
}

// A player without data and an unknown one both give an empty map.
std::map<std::string, UserDataRecord> PostgresStorage::ReadOnlyData(const std::string& playFabId)
{
    Lease lease(*this);
    pqxx::read_transaction tx(*lease);
    std::map<std::string, UserDataRecord> data;
    for (const auto& row : tx.exec_prepared("read_only_data", playFabId))
        data[row[0].as<std::string>()] = {row[1].as<std::string>(), row[2].as<int64_t>()};
    return data;
}

// Inserts or replaces in one statement, so two writers of the same key do not fail on the primary
// key.
void PostgresStorage::SetReadOnlyData(const std::string& playFabId, const std::string& key, const std::string& value,
                                      int64_t nowMs)
{
    Lease lease(*this);
    pqxx::work tx(*lease);
    tx.exec_prepared("set_read_only_data", playFabId, key, value, nowMs);
    tx.commit();
}

void PostgresStorage::AddPlayerEvent(const PlayerEvent& event)
{
    Lease lease(*this);
    pqxx::work tx(*lease);
    tx.exec_prepared("add_player_event", event.PlayFabId, event.Name, event.TimeMs);
    tx.commit();
}

// Stores all events of the call or none: a failure on the third of five also undoes the first two.
void PostgresStorage::AddAnalytics(const std::string& playFabId, const std::vector<AnalyticsEvent>& events, int64_t receivedMs)
{
    Lease lease(*this);
    pqxx::work tx(*lease);
    for (const auto& event : events)
        tx.exec_prepared("add_analytics", playFabId, event.Name, event.TimeMs, event.PropsJson, receivedMs);
    tx.commit();
}

// True when the account exists, even if it was banned before, because the UPDATE counts matched
// rows, changed or not.
bool PostgresStorage::Ban(const std::string& playFabId)
{
    Lease lease(*this);
    pqxx::work tx(*lease);
    const bool found = tx.exec_prepared("ban", playFabId).affected_rows() == 1;
    // Shares the ban's transaction, so both take effect together. A ticket from a login running at
    // the same moment is no use either, as ticket_owner checks the ban.
    tx.exec_prepared("end_tickets", playFabId);
    tx.commit();
    return found;
}

std::vector<std::string> PostgresStorage::BannedPlayers()
{
    Lease lease(*this);
    pqxx::read_transaction tx(*lease);
    std::vector<std::string> ids;
    for (const auto& row : tx.exec_prepared("banned_players")) ids.push_back(row[0].as<std::string>());
    return ids;
}

// sinceMs itself is included; events of the same millisecond come in order of their row id.
std::vector<PlayerEvent> PostgresStorage::PlayerEvents(int64_t sinceMs)
{
    Lease lease(*this);
    pqxx::read_transaction tx(*lease);
    std::vector<PlayerEvent> events;
    for (const auto& row : tx.exec_prepared("player_events", sinceMs))
        events.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<int64_t>()});
    return events;
}

// Days are cut in UTC whatever the session's time zone: time_ms 86399999 counts for 1970-01-01 and
// 86400000 for 1970-01-02.
std::vector<AnalyticsCount> PostgresStorage::AnalyticsCounts()
{
    Lease lease(*this);
    pqxx::read_transaction tx(*lease);
    std::vector<AnalyticsCount> counts;
    for (const auto& row : tx.exec_prepared("analytics_counts"))
        counts.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<int64_t>()});
    return counts;
}

// Only frees space, since TicketOwner already ignores these rows.
int64_t PostgresStorage::PurgeExpiredTickets(int64_t nowMs)
{
    Lease lease(*this);
    pqxx::work tx(*lease);
    const auto removed = static_cast<int64_t>(tx.exec_prepared("purge_tickets", nowMs).affected_rows());
    tx.commit();
    return removed;
}

int PostgresStorage::SchemaVersion()
{
    Lease lease(*this);
    pqxx::read_transaction tx(*lease);
    const auto rows = tx.exec_prepared("schema_version");
    return rows.empty() ? 0 : rows[0][0].as<int>();
}

} // namespace backend
