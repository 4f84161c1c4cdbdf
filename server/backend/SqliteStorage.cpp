/*
 * Keeps the backend's data in one SQLite file. A call that changes data becomes a job on a shared
 * queue; one writer thread runs many queued jobs in a single transaction and answers their callers
 * only after the commit. A call that only reads borrows a connection from a pool and works on that
 * connection alone, beside the writer. Both sides use a connection that caches its prepared
 * statements by their SQL text. The constructor has to open the writer's connection and bring the
 * schema up to date before the thread starts, and the destructor lets the queue run empty before
 * it joins that thread.
 */
#include "server/backend/SqliteStorage.h"

#include "server/backend/Validation.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unordered_map>

namespace backend {

// One connection with its prepared statements; used by one thread at a time.
class SqliteConnection {
public:
    // The last argument is the busy timeout in milliseconds: a statement that meets another
    // connection's lock waits up to 10 seconds before it fails.
    SqliteConnection(const std::filesystem::path& file, int flags) : Db(file.string(), flags, 10000) { }

    // A statement that is reset when the scope ends, so no read snapshot outlives its query.
    class Query {
    public:
        explicit Query(SQLite::Statement& statement) : s(statement) { }
        // tryReset reports an error by its return value, where reset would throw; a destructor
        // that runs while a failed step's exception is on its way must not throw another.
        ~Query() { s.tryReset(); }
        // A copy would reset the same shared statement a second time, perhaps in the middle of
        // someone else's query. Prepare can still return a Query by value, since the result is
        // built in place.
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        SQLite::Statement* operator->() { return &s; }
        SQLite::Statement& operator*() { return s; }

    private:
        SQLite::Statement& s;
    };

    // Hands out the one cached statement for this SQL, compiling it on first use. Two live Query
    // objects with the same text would therefore share one cursor and its bindings, so let the
    // first go out of scope before preparing that text again.
    Query Prepare(const char* sql)
    {
        auto& slot = cache[sql];
        if (!slot) slot = std::make_unique<SQLite::Statement>(Db, sql);
        slot->tryReset();
        // A reset keeps the old bindings; clearing them makes a parameter that a caller forgets to
        // bind NULL, not the value of an earlier call.
        slot->clearBindings();
        return Query(*slot);
    }

    SQLite::Database Db;

private:
    // Declared after Db so that it is destroyed first: the statements must be finalized before
    // their database closes.
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> cache;
};

namespace {

// Caps the jobs in one transaction, and so how long the first of them waits for its answer. With
// 1500 jobs queued, 1024 go into one commit and the other 476 are left for the next.
constexpr size_t MaxBatch = 1024;

// Each entry moves the schema one version on; applied in order at start, never edited once landed.
const char* const Migrations[] = {
    R"(CREATE TABLE accounts(
           play_fab_id TEXT PRIMARY KEY,
           created_ms INTEGER NOT NULL,
           banned INTEGER NOT NULL DEFAULT 0,
           display_name TEXT NOT NULL DEFAULT '',
           username TEXT,
           username_key TEXT UNIQUE,
           email TEXT,
           password_hash TEXT) WITHOUT ROWID;
       CREATE TABLE devices(
           kind TEXT NOT NULL,
           device_id TEXT NOT NULL,
           play_fab_id TEXT NOT NULL REFERENCES accounts(play_fab_id),
           PRIMARY KEY(kind, device_id)) WITHOUT ROWID;
       CREATE TABLE tickets(
           hash TEXT PRIMARY KEY,
           play_fab_id TEXT NOT NULL,
           expires_ms INTEGER NOT NULL) WITHOUT ROWID;
       CREATE INDEX tickets_by_player ON tickets(play_fab_id);
       CREATE TABLE read_only_data(
           play_fab_id TEXT NOT NULL,
           key TEXT NOT NULL,
           value TEXT NOT NULL,
           updated_ms INTEGER NOT NULL,
           PRIMARY KEY(play_fab_id, key)) WITHOUT ROWID;
       CREATE TABLE player_events(
           id INTEGER PRIMARY KEY,
           play_fab_id TEXT NOT NULL,
           name TEXT NOT NULL,
           time_ms INTEGER NOT NULL);
       CREATE INDEX player_events_by_time ON player_events(time_ms);
       CREATE TABLE analytics_events(
           id INTEGER PRIMARY KEY,
           play_fab_id TEXT NOT NULL,
           name TEXT NOT NULL,
           time_ms INTEGER NOT NULL,
           props TEXT NOT NULL,
           received_ms INTEGER NOT NULL);)",
    // the relay polls the banned accounts every few seconds: an index of those alone
    "CREATE INDEX accounts_banned ON accounts(play_fab_id) WHERE banned <> 0",
};

// Returns 0 for a new file, whose version table has just been created and holds no row. Migrate
// calls it inside its transaction, so a failed migration takes the new table back too.
int ReadSchemaVersion(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    SQLite::Statement query(db, "SELECT version FROM schema_version");
    return query.executeStep() ? query.getColumn(0).getInt() : 0;
}

// Runs the missing migrations and records the new version in one transaction, so the file holds
// either the old schema with the old number or the new one with the new number. Of two processes
// starting at once, the second waits at BEGIN, then reads the version the first one wrote and has
// nothing left to run.
void Migrate(SQLite::Database& db)
{
    // immediate: a server running on the same file may be writing; wait for it, never upgrade a read
    db.exec("BEGIN IMMEDIATE");
    try {
        int version = ReadSchemaVersion(db);
        const int latest = static_cast<int>(std::size(Migrations));
        // Tables changed by a later backend may not fit the queries here, so the store refuses to
        // open; the exception leaves through the rollback below and then the constructor.
        if (version > latest)
            throw std::runtime_error("the database has schema version " + std::to_string(version) +
                                     ", newer than this backend knows (" + std::to_string(latest) + ")");
        if (version < latest) {
            // The version is also the index of the next entry to run. A file at version 1 skips
            // Migrations[0], runs Migrations[1] and is stored as version 2; a new file runs both.
            for (; version < latest; ++version) db.exec(Migrations[version]);
            // Delete and insert leave exactly one row, whether the table was empty or already held
            // a version.
            db.exec("DELETE FROM schema_version");
            SQLite::Statement set(db, "INSERT INTO schema_version(version) VALUES (?)");
            set.bind(1, version);
            set.exec();
        }
        db.exec("COMMIT");
    } catch (...) {
        db.exec("ROLLBACK");
        throw;
    }
}

} // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& path, bool flushToDisk) : file(path)
{
    // The writer comes first because it alone may create the file; the pooled readers open it
    // read-only and would fail without it.
    writer = std::make_unique<SqliteConnection>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // In WAL mode readers keep their snapshot while the writer commits. The mode is stored in the
    // file, so the readers' connections need not set it.
    writer->Db.exec("PRAGMA journal_mode=WAL");
    // full: a commit is on disk before it is acknowledged; group commit pays for it once per batch
    writer->Db.exec(flushToDisk ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    // This setting belongs to the connection and has no effect inside a transaction, so it has to
    // precede the BEGIN in Migrate.
    writer->Db.exec("PRAGMA foreign_keys=ON");
    Migrate(writer->Db);
    // Started last: from here on the connection belongs to the writer thread, and an exception
    // from any step above leaves no thread to join.
    writerThread = std::thread([this] { WriterLoop(); });
}

// Jobs already queued are still run and answered, because the loop leaves only once the queue is
// empty. The join must come before the members are destroyed, as the thread uses the writer, the
// queue and the mutex.
SqliteStorage::~SqliteStorage()
{
    {
        std::lock_guard lock(queueMutex);
        stopping = true;
    }
    queueChanged.notify_all();
    writerThread.join();
}

// Blocks until the batch holding op has committed, and rethrows the job's or the commit's error.
// Since op runs before this returns, callers may capture their locals by reference. Never call it
// from an op or a completion callback: those run on the writer thread, which would then wait for
// itself.
void SqliteStorage::Write(std::function<void(SqliteConnection&)> op)
{
    std::promise<void> done;
    auto finished = done.get_future();
    WriteAsync(std::move(op), [&done](const std::exception_ptr& error) {
        if (error) done.set_exception(error);
        else done.set_value();
    });
    finished.get();
}

void SqliteStorage::WriteAsync(std::function<void(SqliteConnection&)> op, std::function<void(std::exception_ptr)> then)
{
    auto job = std::make_unique<WriteJob>(WriteJob{std::move(op), std::move(then)});
    {
        std::lock_guard lock(queueMutex);
        // The exception goes straight to the caller; the job is not queued and its callback will
        // not run.
        if (stopping) throw std::runtime_error("the store is closing");
        queue.push_back(std::move(job));
    }
    queueChanged.notify_one();
}

// Takes what has queued up, runs it as one transaction with a savepoint per job, then reports to
// each caller. Jobs that arrive during a commit gather in the queue and form the next batch, so
// batches grow with the load.
void SqliteStorage::WriterLoop()
{
    std::vector<std::unique_ptr<WriteJob>> batch;
    std::vector<std::exception_ptr> errors;
    for (;;) {
        {
            std::unique_lock lock(queueMutex);
            queueChanged.wait(lock, [&] { return stopping || !queue.empty(); });
            // The wait ends with an empty queue only when stopping is set, so this is the way out,
            // after the last job has been answered.
            if (queue.empty()) return;
            while (!queue.empty() && batch.size() < MaxBatch) {
                batch.push_back(std::move(queue.front()));
                queue.pop_front();
            }
        }
        // One slot per job, null meaning success. If the second of three jobs throws, the slots
        // read null, error, null, and the first and third still commit.
        errors.assign(batch.size(), nullptr);
        std::exception_ptr commitError;
        try {
            // Taking the write lock at once makes any waiting for another process happen here,
            // before a job has read anything.
            writer->Db.exec("BEGIN IMMEDIATE");
            for (size_t i = 0; i < batch.size(); ++i) {
                // a failing job undoes only its own changes; the rest of the batch commits
                writer->Db.exec("SAVEPOINT job");
                try {
                    batch[i]->Run(*writer);
                    writer->Db.exec("RELEASE job");
                } catch (...) {
                    errors[i] = std::current_exception();
                    writer->Db.exec("ROLLBACK TO job");
                    // ROLLBACK TO undoes the changes but leaves the savepoint open; without the
                    // release the next job's savepoint would nest inside it.
                    writer->Db.exec("RELEASE job");
                }
            }
            writer->Db.exec("COMMIT");
        } catch (...) {
            // Reached when BEGIN, COMMIT or a savepoint command fails. Nothing in the batch has
            // been stored then, so this error goes to every job in it.
            commitError = std::current_exception();
            // Zero means a transaction is still open. After a failed BEGIN there is none, and
            // SQLite ends it by itself on some errors, so a ROLLBACK would then fail. An error
            // from the ROLLBACK is dropped in favour of the first one.
            if (sqlite3_get_autocommit(writer->Db.getHandle()) == 0) {
                try {
                    writer->Db.exec("ROLLBACK");
                } catch (...) {
                }
            }
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            // A commit error outranks the job's own result, since even a job that ran well was not
            // stored. Callbacks run one after another on this thread, outside any try: they must
            // not throw, and a slow one holds up the next batch.
            batch[i]->Then(commitError ? commitError : errors[i]);
        }
        batch.clear();
    }
}

// The pool grows to the largest number of reads that ever ran at once, and connections go back
// with their statement caches filled. The return type is deduced from the body, so this definition
// has to stand above the methods that call it.
template <class F>
auto SqliteStorage::Read(F&& op)
{
    std::unique_ptr<SqliteConnection> connection;
    {
        std::lock_guard lock(readersMutex);
        if (!idleReaders.empty()) {
            connection = std::move(idleReaders.back());
            idleReaders.pop_back();
        }
    }
    // Opened outside the lock, so a slow open does not hold up other readers. Read-only mode makes
    // a write attempted through Read fail.
    if (!connection) connection = std::make_unique<SqliteConnection>(file, SQLite::OPEN_READONLY);
    // Returns the connection even when op throws. It runs after op's result has been built and
    // op's own Query objects have been reset, so the next borrower finds no query still open.
    struct Return {
        SqliteStorage& store;
        std::unique_ptr<SqliteConnection>& connection;
        ~Return()
        {
            std::lock_guard lock(store.readersMutex);
            store.idleReaders.push_back(std::move(connection));
        }
    } giveBack{*this, connection};
    return op(*connection);
}

LoginOutcome SqliteStorage::LoginDevice(const DeviceLogin& login)
{
    std::promise<LoginOutcome> done;
    auto finished = done.get_future();
    LoginDeviceAsync(login, [&done](LoginOutcome outcome, const std::exception_ptr& error) {
        if (error) done.set_exception(error);
        else done.set_value(std::move(outcome));
    });
    return finished.get();
}

// The job outlives this call, so it holds a copy of the request. The outcome is shared between the
// job, which fills it, and the callback, which reads it after the commit.
void SqliteStorage::LoginDeviceAsync(const DeviceLogin& request, LoginDone done)
{
    auto outcome = std::make_shared<LoginOutcome>();
    auto run = [outcome, login = request](SqliteConnection& c) {
        *outcome = {};
        bool banned = false;
        {
            // The inner scope resets the lookup before the inserts. Jobs run one at a time, so
            // when two logins for the same new device are queued together, the second finds the
            // row the first one added.
            auto find = c.Prepare("SELECT d.play_fab_id, a.banned FROM devices d JOIN accounts a ON a.play_fab_id = d.play_fab_id"
                                  " WHERE d.kind = ? AND d.device_id = ?");
            find->bind(1, login.Kind);
            find->bind(2, login.DeviceId);
            if (find->executeStep()) {
                outcome->PlayFabId = find->getColumn(0).getString();
                banned = find->getColumn(1).getInt() != 0;
            }
        }
        if (outcome->PlayFabId.empty()) {
            // The outcome keeps its default status, NotFound, and nothing is written.
            if (!login.CreateAccount) return;
            for (;;) {
                outcome->PlayFabId = RandomPlayFabId();
                auto add = c.Prepare("INSERT OR IGNORE INTO accounts(play_fab_id, created_ms) VALUES (?, ?)");
                add->bind(1, outcome->PlayFabId);
                add->bind(2, login.NowMs);
                // OR IGNORE turns an id that is already in use into zero changed rows, and the
                // loop draws another.
                if (add->exec() == 1) break;
            }
            // The foreign key on play_fab_id is checked as this statement ends, so the account row
            // has to be there already.
            auto device = c.Prepare("INSERT INTO devices(kind, device_id, play_fab_id) VALUES (?, ?, ?)");
            device->bind(1, login.Kind);
            device->bind(2, login.DeviceId);
            device->bind(3, outcome->PlayFabId);
            device->exec();
            outcome->NewlyCreated = true;
        }
        // A banned player gets no ticket, but the outcome still carries the player id.
        if (banned) {
            outcome->Status = LoginStatus::Banned;
            return;
        }
        // If this insert fails, for example on a hash that already exists, the job's savepoint
        // also takes back an account and device made above.
        auto ticket = c.Prepare("INSERT INTO tickets(hash, play_fab_id, expires_ms) VALUES (?, ?, ?)");
        ticket->bind(1, login.TicketHash);
        ticket->bind(2, outcome->PlayFabId);
        ticket->bind(3, login.TicketExpiresMs);
        ticket->exec();
        outcome->Status = LoginStatus::Ok;
    };
    // On an error the outcome may be partly filled, so done must look at the error first.
    WriteAsync(std::move(run), [outcome, done = std::move(done)](std::exception_ptr error) { done(*outcome, std::move(error)); });
}

std::optional<std::string> SqliteStorage::TicketOwner(const std::string& ticketHash, int64_t nowMs)
{
    return Read([&](SqliteConnection& c) -> std::optional<std::string> {
        // The comparison is strict: a ticket expiring at 5000 is good at 4999 and refused at 5000.
        // PurgeExpiredTickets uses the exact opposite, so it deletes only tickets this query
        // already refuses.
        auto find = c.Prepare("SELECT t.play_fab_id FROM tickets t JOIN accounts a ON a.play_fab_id = t.play_fab_id"
                              " WHERE t.hash = ? AND t.expires_ms > ? AND a.banned = 0");
        find->bind(1, ticketHash);
        find->bind(2, nowMs);
        if (!find->executeStep()) return std::nullopt;
        return find->getColumn(0).getString();
    });
}

std::optional<std::string> SqliteStorage::DisplayName(const std::string& playFabId)
{
    return Read([&](SqliteConnection& c) -> std::optional<std::string> {
        auto find = c.Prepare("SELECT display_name FROM accounts WHERE play_fab_id = ?");
        find->bind(1, playFabId);
        if (!find->executeStep()) return std::nullopt;
        return find->getColumn(0).getString();
    });
}

// The answer can be out of date by the time it is used: the two queries are separate reads, and a
// write may land between or after them. SetUsername therefore checks everything again.
UsernameStatus SqliteStorage::CheckUsername(const std::string& playFabId, const std::string& username)
{
    return Read([&](SqliteConnection& c) {
        {
            auto account = c.Prepare("SELECT username IS NOT NULL FROM accounts WHERE play_fab_id = ?");
            account->bind(1, playFabId);
            if (!account->executeStep()) return UsernameStatus::NotFound;
            if (account->getColumn(0).getInt() != 0) return UsernameStatus::AlreadySet;
        }
        auto taken = c.Prepare("SELECT 1 FROM accounts WHERE username_key = ?");
        taken->bind(1, UsernameKey(username));
        return taken->executeStep() ? UsernameStatus::Taken : UsernameStatus::Ok;
    });
}

// Checks and update form one job under the write lock, so no other writer can take the name in
// between. An early return ends the job normally: it commits without a change, and the status
// tells the caller why. A name can be set once; a second try gives AlreadySet.
UsernameStatus SqliteStorage::SetUsername(const std::string& playFabId, const std::string& username, const std::string& email,
                                          const std::string& passwordHash)
{
    UsernameStatus status = UsernameStatus::Ok;
    Write([&](SqliteConnection& c) {
        {
            auto account = c.Prepare("SELECT username IS NOT NULL FROM accounts WHERE play_fab_id = ?");
            account->bind(1, playFabId);
            if (!account->executeStep()) {
                status = UsernameStatus::NotFound;
                return;
            }
            if (account->getColumn(0).getInt() != 0) {
                status = UsernameStatus::AlreadySet;
                return;
            }
        }
        const std::string key = UsernameKey(username);
        {
            // Looks for the key and not the name as typed, so spellings that share a key count as
            // the same name.
            auto taken = c.Prepare("SELECT 1 FROM accounts WHERE username_key = ?");
            taken->bind(1, key);
            if (taken->executeStep()) {
                status = UsernameStatus::Taken;
                return;
            }
        }
        auto set =
            c.Prepare("UPDATE accounts SET username = ?, username_key = ?, email = ?, password_hash = ? WHERE play_fab_id = ?");
        set->bind(1, username);
        set->bind(2, key);
        set->bind(3, email);
        set->bind(4, passwordHash);
        set->bind(5, playFabId);
        set->exec();
        status = UsernameStatus::Ok;
    });
    return status;
}

std::map<std::string, UserDataRecord> SqliteStorage::ReadOnlyData(const std::string& playFabId)
{
    return Read([&](SqliteConnection& c) {
        std::map<std::string, UserDataRecord> data;
        auto rows = c.Prepare("SELECT key, value, updated_ms FROM read_only_data WHERE play_fab_id = ?");
        rows->bind(1, playFabId);
        while (rows->executeStep())
            data[rows->getColumn(0).getString()] = {rows->getColumn(1).getString(), rows->getColumn(2).getInt64()};
        return data;
    });
}

void SqliteStorage::SetReadOnlyData(const std::string& playFabId, const std::string& key, const std::string& value, int64_t nowMs)
{
    Write([&](SqliteConnection& c) {
        // An existing key is overwritten in place; excluded is the row that could not be inserted,
        // so both the value and its time come from this call.
        auto set =
            c.Prepare("INSERT INTO read_only_data(play_fab_id, key, value, updated_ms) VALUES (?, ?, ?, ?)"
                      " ON CONFLICT(play_fab_id, key) DO UPDATE SET value = excluded.value, updated_ms = excluded.updated_ms");
        set->bind(1, playFabId);
        set->bind(2, key);
        set->bind(3, value);
        set->bind(4, nowMs);
        set->exec();
    });
}

void SqliteStorage::AddPlayerEvent(const PlayerEvent& event)
{
    Write([&](SqliteConnection& c) {
        auto add = c.Prepare("INSERT INTO player_events(play_fab_id, name, time_ms) VALUES (?, ?, ?)");
        add->bind(1, event.PlayFabId);
        add->bind(2, event.Name);
        add->bind(3, event.TimeMs);
        add->exec();
    });
}

// The whole list is one job, so either all its events are stored or none. Each pass reuses the
// same cached statement, which the Query resets at the end of the pass.
void SqliteStorage::AddAnalytics(const std::string& playFabId, const std::vector<AnalyticsEvent>& events, int64_t receivedMs)
{
    Write([&](SqliteConnection& c) {
        for (const auto& event : events) {
            auto add =
                c.Prepare("INSERT INTO analytics_events(play_fab_id, name, time_ms, props, received_ms) VALUES (?, ?, ?, ?, ?)");
            add->bind(1, playFabId);
            add->bind(2, event.Name);
            add->bind(3, event.TimeMs);
            add->bind(4, event.PropsJson);
            add->bind(5, receivedMs);
            add->exec();
        }
    });
}

bool SqliteStorage::Ban(const std::string& playFabId)
{
    bool found = false;
    Write([&](SqliteConnection& c) {
        auto ban = c.Prepare("UPDATE accounts SET banned = 1 WHERE play_fab_id = ?");
        ban->bind(1, playFabId);
        // SQLite counts rows matched, not rows whose value differs, so banning an already banned
        // account also returns true.
        found = ban->exec() == 1;
        // In the same job as the ban, so no commit shows a banned account that still has its old
        // tickets.
        auto end = c.Prepare("DELETE FROM tickets WHERE play_fab_id = ?");
        end->bind(1, playFabId);
        end->exec();
    });
    return found;
}

std::vector<std::string> SqliteStorage::BannedPlayers()
{
    return Read([&](SqliteConnection& c) {
        std::vector<std::string> ids;
        // The condition has to stay the same as that of the accounts_banned index, or SQLite
        // cannot use that index here.
        auto rows = c.Prepare("SELECT play_fab_id FROM accounts WHERE banned <> 0 ORDER BY play_fab_id");
        while (rows->executeStep()) ids.push_back(rows->getColumn(0).getString());
        return ids;
    });
}

std::vector<PlayerEvent> SqliteStorage::PlayerEvents(int64_t sinceMs)
{
    return Read([&](SqliteConnection& c) {
        std::vector<PlayerEvent> events;
        // The bound is inclusive: a caller that passes the time of the last event it saw gets that
        // event again. The id gives events of the same millisecond a fixed order.
        auto rows = c.Prepare("SELECT play_fab_id, name, time_ms FROM player_events WHERE time_ms >= ? ORDER BY time_ms, id");
        rows->bind(1, sinceMs);
        while (rows->executeStep())
            events.push_back({rows->getColumn(0).getString(), rows->getColumn(1).getString(), rows->getColumn(2).getInt64()});
        return events;
    });
}

std::vector<AnalyticsCount> SqliteStorage::AnalyticsCounts()
{
    return Read([&](SqliteConnection& c) {
        std::vector<AnalyticsCount> counts;
        // Integer division turns milliseconds into whole seconds, and the day is in UTC: 86399999
        // becomes 86399 and counts for 1970-01-01, while 86400000 counts for 1970-01-02. It is the
        // event's own time, not the time of receipt.
        auto rows = c.Prepare("SELECT strftime('%Y-%m-%d', time_ms / 1000, 'unixepoch') AS day, name, COUNT(*)"
                              " FROM analytics_events GROUP BY day, name ORDER BY day, name");
        while (rows->executeStep())
            counts.push_back({rows->getColumn(0).getString(), rows->getColumn(1).getString(), rows->getColumn(2).getInt64()});
        return counts;
    });
}

int64_t SqliteStorage::PurgeExpiredTickets(int64_t nowMs)
{
    int64_t removed = 0;
    Write([&](SqliteConnection& c) {
        auto purge = c.Prepare("DELETE FROM tickets WHERE expires_ms <= ?");
        purge->bind(1, nowMs);
        removed = purge->exec();
    });
    return removed;
}

int SqliteStorage::SchemaVersion()
{
    return Read([&](SqliteConnection& c) {
        auto query = c.Prepare("SELECT version FROM schema_version");
        return query->executeStep() ? query->getColumn(0).getInt() : 0;
    });
}

} // namespace backend
