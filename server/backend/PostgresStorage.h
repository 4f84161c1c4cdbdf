#pragma once
// The store for hosts that outgrow one machine: PostgreSQL through libpqxx, a pool of
// connections, one transaction per operation. Logins have threads of their own, each with its
// own connection, so the network threads hand them over and never wait for the database.
#include "server/backend/Storage.h"

#include <pqxx/pqxx>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backend {

class PostgresStorage final : public Storage {
public:
    // url: a libpq connection URI, e.g. postgresql://user@/db?host=/run/postgresql
    // maxConnections for the other operations, loginWorkers more for the logins
    explicit PostgresStorage(std::string url, size_t maxConnections = 32, size_t loginWorkers = 32);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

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
    class Lease;
    struct Connection; // a libpqxx connection with the store's statements prepared
    std::unique_ptr<Connection> Connect();
    static LoginOutcome LoginOn(Connection& connection, const DeviceLogin& login);
    static LoginOutcome LoginIn(pqxx::work& tx, const DeviceLogin& login);
    void LoginWorker();

    std::string url;
    size_t maxConnections;
    // Guards idle and open, and is not held while a Lease connects or a query runs.
    std::mutex mutex;
    // Signalled when a connection joins idle or a slot becomes free.
    std::condition_variable returned;
    // Connections no Lease holds; the last one returned is reused first.
    std::vector<std::unique_ptr<Connection>> idle;
    // Counts connections that are leased, idle or still being opened.
    size_t open = 0;

    struct LoginJob {
        DeviceLogin Login;
        LoginDone Done;
    };
    std::mutex loginMutex;
    std::condition_variable loginQueued;
    std::deque<LoginJob> logins;
    bool stopping = false;
    std::vector<std::thread> loginWorkers;
};

} // namespace backend
