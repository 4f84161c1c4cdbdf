#pragma once
// The backend's operations on plain requests: the HTTP server and the fuzz target feed it the
// same way. Handle never throws; every failure becomes an error answer.
#include "server/backend/ApiError.h"
#include "server/backend/BoundedPool.h"
#include "server/backend/RateLimiter.h"
#include "server/backend/Storage.h"
#include "server/common/RelayToken.h"

#include <functional>
#include <string>

namespace backend {

inline constexpr const char* ServiceName = "clawbrook-backend";
inline constexpr const char* ServiceVersion = "0.1.0";
inline constexpr size_t MaxBodyBytes = size_t{64} * 1024;
inline constexpr const char* TimeDisconnectedKey = "TimeDisconnected";
inline constexpr const char* ForfeitGameFunction = "ForfeitGame";

struct ServiceSettings {
    std::string TitleId = "clawbrook";
    std::string RelayAppId = "clawbrook-relay";
    int64_t PenaltySeconds = 300;
    double TicketHours = 24;
    int64_t TokenSeconds = 3600;
    // the relay's key for its reports (relay-report.key); empty: the relay routes refuse everyone
    std::string RelayReportKey;
    // the password route: its tries per minute per account and per address (0: no limit), and its
    // hashing pool
    int PasswordTriesPerAccount = 5;
    int PasswordTriesPerAddress = 20;
    size_t HashThreads = 2;
    size_t HashQueue = 8;
};

struct Request {
    std::string Method; // "GET", "POST", ...
    std::string Target; // path, query ignored
    std::string Ticket;   // the X-Session-Ticket header, empty when absent
    std::string RelayKey; // the X-Relay-Key header, empty when absent
    std::string Peer;     // the client's address, for the per-address limits
    std::string Body;
};

struct Response {
    int Status = 200;
    std::string Body; // JSON
};

class BackendService {
public:
    BackendService(Storage& storage, relay_token::KeyPair keys, ServiceSettings settings,
                   std::function<int64_t()> clock = nullptr);

    [[nodiscard]] Response Handle(const Request& request);
    // The same for a caller that can wait without a thread: the password route answers through
    // done from the hashing pool, every other route before this returns.
    void Handle(const Request& request, std::function<void(Response)> done);
    // Answers a login without waiting for the store: done runs later, maybe on the store's
    // thread, and must only hand the answer on. False (done unused) for every other route,
    // which goes through Handle.
    bool HandleAsync(const Request& request, std::function<void(Response)> done);
    // Before the server's sockets go: hashes still waiting are dropped unanswered and the
    // running ones finish, so no answer is handed to a socket that is gone.
    void Stop() { hashing.Stop(); }
    // the answer to a request the server refused before it reached a route (too large, unreadable)
    [[nodiscard]] static Response ErrorResponse(ErrorCode code, const std::string& message, const ErrorDetails& details = {});

private:
    struct Context;
    using Handler = std::string (BackendService::*)(Context&);

    std::string Health(Context& c);
    struct PreparedLogin {
        DeviceLogin Login;
        std::string Ticket; // the clear ticket, handed to the client only
    };
    PreparedLogin PrepareLogin(Context& c);
    static std::string LoginAnswer(const LoginOutcome& outcome, const std::string& ticket);
    std::string Login(Context& c);
    std::string Profile(Context& c);
    std::string AddUsername(Context& c);
    std::string RelayToken(Context& c);
    std::string ReadOnlyData(Context& c);
    std::string Function(Context& c);
    std::string PlayerEvent(Context& c);
    std::string Analytics(Context& c);
    std::string RelayBanned(Context& c);
    std::string RelayDropped(Context& c);

    std::string Authenticate(const Request& request, int64_t nowMs);
    struct UsernameRequest {
        std::string Username, Email, Password;
    };
    // the checks that cost no hash, in order: the input, the account's state, the limits
    UsernameRequest CheckUsernameRequest(Context& c);
    std::string FinishUsername(const std::string& playFabId, const UsernameRequest& wanted);

    Storage& storage;
    relay_token::KeyPair keys;
    ServiceSettings settings;
    std::function<int64_t()> clock;
    RateLimiter passwordTriesPerAccount;
    RateLimiter passwordTriesPerAddress;
    BoundedPool hashing; // last: its threads end before the rest goes
};

} // namespace backend
