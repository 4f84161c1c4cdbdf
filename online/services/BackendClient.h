#pragma once
// The game's client of clawbrook-backend. Requests are sent on worker threads; their results
// wait in a queue until the main thread drains it (Pump, once per frame), so every callback
// runs on the main thread, between steps. Exactly one of a call's two callbacks runs.
//
//   session ....... IsClientLoggedIn, PlayFabId, TitleId
//   operations .... Login, GetPlayerProfile, AddUsernamePassword, GetRelayToken,
//                   GetUserReadOnlyData, ExecuteFunction, WritePlayerEvent, SendAnalytics
//   main thread ... Pump, Current / SetCurrent
//   tests ......... WaitForIdle, Pending
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "online/services/BackendError.h"

class BackendClient {
public:
    using Json = nlohmann::json;
    using ErrorCallback = std::function<void(const BackendError&)>;

    struct Options {
        std::string Url; // http://host:port; empty: ask ResolveUrl
        // Runs on a worker thread; empty text: not reachable now. Its notes are logged on the main thread.
        std::function<std::string(std::vector<LogEntry>& notes)> ResolveUrl;
        std::string TitleId = "clawbrook";
        double ConnectTimeout = 3.0; // seconds
        double ReadTimeout = 10.0;   // seconds, for the answer once connected
        int Workers = 2;             // requests in flight at once
    };

    enum class LoginKind : int32_t { Custom, Android, IOS };
    struct LoginResult {
        std::string PlayFabId;
        std::string SessionTicket;
        bool NewlyCreated = false;
    };
    struct UserDataRecord {
        std::string Value;
        std::string LastUpdated; // ISO-8601 UTC, as the service wrote it
    };
    struct ScriptError {
        std::string Error; // its name, for example "FunctionNotFound"
        std::string Message;
    };
    struct FunctionResult {
        std::string FunctionName;
        std::optional<ScriptError> Error;
    };

    explicit BackendClient(Options options);
    ~BackendClient(); // stops the workers; callbacks still queued never run
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // The client the game's services use; none in plain headless runs, where nothing is sent.
    [[nodiscard]] static BackendClient* Current();
    static void SetCurrent(std::shared_ptr<BackendClient> client);

    // session (main thread)
    [[nodiscard]] bool IsClientLoggedIn() const;
    [[nodiscard]] std::string PlayFabId() const;
    [[nodiscard]] const std::string& TitleId() const { return options.TitleId; }

    // operations
    void Login(LoginKind kind, const std::string& deviceId, bool createAccount, std::function<void(const LoginResult&)> onResult,
               const ErrorCallback& onError);
    void GetPlayerProfile(const std::string& playFabId, std::function<void(const std::string& displayName)> onResult,
                          const ErrorCallback& onError);
    void AddUsernamePassword(const std::string& username, const std::string& email, const std::string& password,
                             std::function<void(const std::string& username)> onResult, const ErrorCallback& onError);
    void GetRelayToken(const std::string& appId, std::function<void(const std::string& token, int64_t expiresAt)> onResult,
                       const ErrorCallback& onError);
    void GetUserReadOnlyData(std::function<void(const std::map<std::string, UserDataRecord>&)> onResult,
                             const ErrorCallback& onError);
    void ExecuteFunction(const std::string& name, std::function<void(const FunctionResult&)> onResult,
                         const ErrorCallback& onError);
    // Only the name is sent; nothing is read back and a failure is only logged.
    void WritePlayerEvent(const std::string& name);
    void SendAnalytics(const Json& events, std::function<void(int64_t accepted)> onResult, const ErrorCallback& onError);
    // Any route: the body is posted as JSON; `authenticated` adds the session ticket.
    void Post(const std::string& route, const Json& body, bool authenticated, std::function<void(const Json&)> onResult,
              ErrorCallback onError);

    // main thread: runs the callbacks of every request finished since the last call
    int Pump();

    // tests: waits (real time) until nothing is queued, running or waiting to be pumped
    // except what has finished; true when that happened within the time
    bool WaitForIdle(double seconds);
    [[nodiscard]] size_t Pending() const; // sent or queued, not yet pumped

private:
    struct Job {
        std::string route;
        std::string body;
        bool authenticated = false;
        std::function<void(const Json&)> onResult;
        ErrorCallback onError;
    };
    struct Done {
        Job job;
        std::optional<BackendError> error;
        Json body;
    };

    void WorkerLoop();
    Done Send(Job job);
    std::string BaseUrl(); // worker thread; resolves when needed
    void ForgetUrl(const std::string& url);
    static BackendError ErrorFromBody(int status, const std::string& body, const std::string& route);

    Options options;

    mutable std::mutex mutex;
    std::condition_variable wake;     // workers: a job came or stop
    std::condition_variable finished; // tests: a job finished
    std::deque<Job> jobs;
    std::deque<Done> done;
    std::vector<LogEntry> notes; // from the address finder, for the main thread's log
    size_t running = 0;
    bool stopping = false;
    std::string resolvedUrl;
    double nextResolveAt = 0.0; // steady seconds; a failed resolve is not retried at once
    std::string sessionTicket;  // guarded by mutex: workers read it when sending
    std::string playFabId;
    std::vector<std::thread> workers;
    struct Impl;
    std::unique_ptr<Impl> impl; // the HTTP clients of the running requests, to stop them at shutdown
};
