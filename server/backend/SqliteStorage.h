#pragma once
// The store of a single host: one SQLite file in WAL mode. Reads run on a pool of connections;
// writes go to one writer thread that commits whatever has queued up in one transaction (group
// commit) and only then answers each caller, so every acknowledged write is on disk.
#include "server/backend/Storage.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace SQLite {
class Database;
}

namespace backend {

class SqliteConnection;

class SqliteStorage final : public Storage {
public:
    // flushToDisk false skips the disk flush of each commit: for the fuzz target, never for serving
    explicit SqliteStorage(const std::filesystem::path& file, bool flushToDisk = true);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    LoginOutcome LoginDevice(const DeviceLogin& login) override;
    void LoginDeviceAsync(const DeviceLogin& login, LoginDone done) override;
    std::optional<std::string> TicketOwner(const std::string& ticketHash, int64_t nowMs) override;
    std::optional<std::string> DisplayName(const std::string& playFabId) override;
    UsernameStatus CheckUsername(const std::string& playFabId, const std::string& username) override;
    UsernameStatus SetUsername(const std::string& playFabId, const std::string& username, const std::string& email,
                               const std::string& passwordHash) override;
    std::map<std::string, UserDataRecord> ReadOnlyData(const std::string& playFabId) override;
    void SetReadOnlyData(const std::string& playFabId, const std::string& key, const std::string& value, int64_t nowMs) override;
    void AddPlayerEvent(const PlayerEvent& event) override;
    void AddAnalytics(const std::string& playFabId, const std::vector<AnalyticsEvent>& events, int64_t receivedMs) override;

    bool Ban(const std::string& playFabId) override;
    std::vector<std::string> BannedPlayers() override;
    std::vector<PlayerEvent> PlayerEvents(int64_t sinceMs) override;
    std::vector<AnalyticsCount> AnalyticsCounts() override;
    int64_t PurgeExpiredTickets(int64_t nowMs) override;
    int SchemaVersion() override;

private:
    struct WriteJob {
        std::function<void(SqliteConnection&)> Run;
        std::function<void(std::exception_ptr)> Then; // after the commit, on the writer thread
    };

    // runs op in the next group commit and returns once that commit is on disk
    void Write(std::function<void(SqliteConnection&)> op);
    // queues op for the next group commit; then runs once it is on disk (or failed)
    void WriteAsync(std::function<void(SqliteConnection&)> op, std::function<void(std::exception_ptr)> then);
    // runs op on a pooled read connection
    template <class F>
    auto Read(F&& op);
    void WriterLoop();

    std::filesystem::path file;
    std::unique_ptr<SqliteConnection> writer;

    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<std::unique_ptr<WriteJob>> queue;
    bool stopping = false;
    std::thread writerThread;

    std::mutex readersMutex;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders;
};

} // namespace backend
