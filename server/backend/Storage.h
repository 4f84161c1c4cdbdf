#pragma once
// What the backend keeps: accounts and their devices, session tickets (hashes only), read-only
// user data, player events and analytics. One interface, two stores: SQLite and PostgreSQL.
// Every method is safe to call from several threads at once; a method that returns has made its
// write durable, so the caller may acknowledge it.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// login
struct DeviceLogin {
    std::string Kind; // "custom", "android" or "ios"
    std::string DeviceId;
    bool CreateAccount = false;
    std::string TicketHash; // hex hash of the new session ticket, stored when the login succeeds
    int64_t TicketExpiresMs = 0;
    int64_t NowMs = 0;
};

enum class LoginStatus : int32_t { Ok, NotFound, Banned };

struct LoginOutcome {
    LoginStatus Status = LoginStatus::NotFound;
    std::string PlayFabId;
    bool NewlyCreated = false;
};

// account
enum class UsernameStatus : int32_t { Ok, Taken, AlreadySet, NotFound };

struct UserDataRecord {
    std::string Value;
    int64_t UpdatedMs = 0;
};

// events
struct PlayerEvent {
    std::string PlayFabId;
    std::string Name;
    int64_t TimeMs = 0;
};

struct AnalyticsEvent {
    std::string Name;
    int64_t TimeMs = 0;
    std::string PropsJson; // a JSON object as text
};

struct AnalyticsCount {
    std::string Day; // YYYY-MM-DD, UTC
    std::string Name;
    int64_t Count = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    // service
    [[nodiscard]] virtual LoginOutcome LoginDevice(const DeviceLogin& login) = 0;
    // The same without waiting: done runs once the login is durable (or failed), maybe on another
    // thread, and must only hand the outcome on. By default it runs LoginDevice at once.
    using LoginDone = std::function<void(LoginOutcome, std::exception_ptr)>;
    virtual void LoginDeviceAsync(const DeviceLogin& login, LoginDone done);
    // the player of a ticket that is known, unexpired and whose account is not banned
    [[nodiscard]] virtual std::optional<std::string> TicketOwner(const std::string& ticketHash, int64_t nowMs) = 0;
    [[nodiscard]] virtual std::optional<std::string> DisplayName(const std::string& playFabId) = 0;
    // what SetUsername would answer now, without writing: Ok when the account may take the name
    [[nodiscard]] virtual UsernameStatus CheckUsername(const std::string& playFabId, const std::string& username) = 0;
    [[nodiscard]] virtual UsernameStatus SetUsername(const std::string& playFabId, const std::string& username,
                                                     const std::string& email, const std::string& passwordHash) = 0;
    [[nodiscard]] virtual std::map<std::string, UserDataRecord> ReadOnlyData(const std::string& playFabId) = 0;
    virtual void SetReadOnlyData(const std::string& playFabId, const std::string& key, const std::string& value,
                                 int64_t nowMs) = 0;
    virtual void AddPlayerEvent(const PlayerEvent& event) = 0;
    virtual void AddAnalytics(const std::string& playFabId, const std::vector<AnalyticsEvent>& events, int64_t receivedMs) = 0;

    // administration
    // bans the account and ends its tickets; false when there is no such account
    virtual bool Ban(const std::string& playFabId) = 0;
    // every banned account's player id, for the relay's list of players it must not admit
    [[nodiscard]] virtual std::vector<std::string> BannedPlayers() = 0;
    [[nodiscard]] virtual std::vector<PlayerEvent> PlayerEvents(int64_t sinceMs) = 0;
    [[nodiscard]] virtual std::vector<AnalyticsCount> AnalyticsCounts() = 0;
    virtual int64_t PurgeExpiredTickets(int64_t nowMs) = 0;
    [[nodiscard]] virtual int SchemaVersion() = 0;
};

// 16 upper-case hex digits from the secure random source
[[nodiscard]] std::string RandomPlayFabId();

} // namespace backend
