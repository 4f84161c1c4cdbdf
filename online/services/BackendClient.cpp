/*
 * Turns each operation into a JSON POST that passes through two queues: Post adds a job, a worker
 * takes it and sends it over HTTP, and Pump later hands the outcome to the job's callback. One
 * mutex guards both queues, the session and the found address. It is released during network calls
 * and while callbacks run, so a callback may start new requests. A login has to succeed and be
 * pumped before authenticated requests go out; until then they end with NotLoggedIn.
 */
#include "online/services/BackendClient.h"

#include <algorithm>
#include <chrono>
#include <httplib.h>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"

namespace {

// The slot is built on first use, so it does not depend on the order in which globals are
// initialized.
std::shared_ptr<BackendClient>& CurrentSlot()
{
    static std::shared_ptr<BackendClient> client;
    return client;
}

// Steady time never jumps when the system clock is set, so the wait before the next address search
// stays right.
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Negative times count as zero; 3.0 seconds become 3,000,000 microseconds.
std::chrono::microseconds Micros(double seconds)
{
    return std::chrono::microseconds(static_cast<int64_t>(std::max(0.0, seconds) * 1e6));
}

// Turns a raw answer into T, or reports a bad answer: the callback sees only well-formed data.
template <class T, class Parse>
std::function<void(const nlohmann::json&)> Typed(Parse parse, std::function<void(const T&)> onResult,
                                                 BackendClient::ErrorCallback onError, std::string route)
{
    // The parsers throw on a missing or wrongly typed field, and the catch below turns that into
    // one BadResponse carrying the parser's text.
    return [parse, onResult = std::move(onResult), onError = std::move(onError),
            route = std::move(route)](const nlohmann::json& body) {
        T value;
        try {
            value = parse(body);
        } catch (const std::exception& e) {
            if (onError) onError(BackendError::Client(BackendErrorCode::BadResponse, e.what(), route));
            return;
        }
        // Called outside the try, so an exception from the caller's own callback is not reported
        // as a bad answer.
        if (onResult) onResult(value);
    };
}

constexpr size_t MaxResolveRetrySeconds = 2;

} // namespace

struct BackendClient::Impl {
    // These point to clients on the stack of Send, so each entry must be gone before its client is
    // destroyed.
    std::set<httplib::Client*> active; // guarded by the client's mutex
    std::mutex resolving;              // one worker finds the address at a time
};

BackendClient::BackendClient(Options o) : options(std::move(o)), impl(std::make_unique<Impl>())
{
    // Set before the threads start, as is impl, because a worker may read both at once.
    resolvedUrl = options.Url;
    // 0 workers become 1 and 20 become 8, so queued jobs always have a thread to run them.
    const int count = std::clamp(options.Workers, 1, 8);
    for (int i = 0; i < count; ++i) workers.emplace_back([this] { WorkerLoop(); });
}

BackendClient::~BackendClient()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
        // Stopping a running request lets join return without waiting out its timeouts. The lock
        // keeps Send from removing and destroying the client meanwhile.
        for (httplib::Client* c : impl->active) c->stop();
    }
    wake.notify_all();
    for (std::thread& t : workers) t.join();
}

BackendClient* BackendClient::Current()
{
    // The pointer does not own the client: it holds only while the slot or another shared_ptr
    // keeps the client alive.
    return CurrentSlot().get();
}

void BackendClient::SetCurrent(std::shared_ptr<BackendClient> client)
{
    CurrentSlot() = std::move(client);
}

bool BackendClient::IsClientLoggedIn() const
{
    std::lock_guard lock(mutex);
    return !sessionTicket.empty();
}

std::string BackendClient::PlayFabId() const
{
    std::lock_guard lock(mutex);
    return playFabId;
}

// operations

void BackendClient::Login(LoginKind kind, const std::string& deviceId, bool createAccount,
                          std::function<void(const LoginResult&)> onResult, const ErrorCallback& onError)
{
    // The order must follow LoginKind, whose value is the index: Android is 1 and gives "android".
    static constexpr const char* Kinds[] = {"custom", "android", "ios"};
    Json body{{"kind", Kinds[static_cast<int>(kind)]},
              {"deviceId", deviceId},
              {"titleId", options.TitleId},
              {"createAccount", createAccount}};
    // the session is taken over on the main thread, just before the game hears of the login
    auto keep = [this, onResult = std::move(onResult)](const LoginResult& r) {
        {
            // Held only for the two assignments. The callback below may ask IsClientLoggedIn,
            // which takes this same non-recursive mutex and would deadlock.
            std::lock_guard lock(mutex);
            sessionTicket = r.SessionTicket;
            playFabId = r.PlayFabId;
        }
        if (onResult) onResult(r);
    };
    auto parse = [](const Json& j) {
        LoginResult r;
        r.PlayFabId = j.at("playFabId").get<std::string>();
        r.SessionTicket = j.at("sessionTicket").get<std::string>();
        r.NewlyCreated = j.value("newlyCreated", false);
        // An empty ticket means logged out in this class, so such an answer is refused rather than
        // passed on as a login.
        if (r.PlayFabId.empty() || r.SessionTicket.empty()) throw std::runtime_error("the login answer has no player or ticket");
        return r;
    };
    // onError is given twice: Typed uses it when the answer does not fit, the job when the request
    // itself fails. Pump takes just one of these paths for a request.
    Post("/v1/login", body, false, Typed<LoginResult>(parse, std::move(keep), onError, "/v1/login"), onError);
}

void BackendClient::GetPlayerProfile(const std::string& id, std::function<void(const std::string&)> onResult,
                                     const ErrorCallback& onError)
{
    // A profile without a name is not an error; the caller gets an empty text.
    auto parse = [](const Json& j) { return j.value("displayName", std::string()); };
    Post("/v1/profile", Json{{"playFabId", id}}, true, Typed<std::string>(parse, std::move(onResult), onError, "/v1/profile"),
         onError);
}

void BackendClient::AddUsernamePassword(const std::string& username, const std::string& email, const std::string& password,
                                        std::function<void(const std::string&)> onResult, const ErrorCallback& onError)
{
    auto parse = [](const Json& j) { return j.at("username").get<std::string>(); };
    Post("/v1/account/username", Json{{"username", username}, {"email", email}, {"password", password}}, true,
         Typed<std::string>(parse, std::move(onResult), onError, "/v1/account/username"), onError);
}

void BackendClient::GetRelayToken(const std::string& appId, std::function<void(const std::string&, int64_t)> onResult,
                                  const ErrorCallback& onError)
{
    using Token = std::pair<std::string, int64_t>;
    auto parse = [](const Json& j) { return Token{j.at("token").get<std::string>(), j.value("expiresAt", int64_t{0})}; };
    // Typed hands over a single value, so the token and its expiry travel as a pair and are split
    // here. A missing expiry arrives as 0.
    std::function<void(const Token&)> unpack = [onResult = std::move(onResult)](const Token& t) {
        if (onResult) onResult(t.first, t.second);
    };
    Post("/v1/relay-token", Json{{"appId", appId}}, true, Typed<Token>(parse, std::move(unpack), onError, "/v1/relay-token"),
         onError);
}

void BackendClient::GetUserReadOnlyData(std::function<void(const std::map<std::string, UserDataRecord>&)> onResult,
                                        const ErrorCallback& onError)
{
    using Data = std::map<std::string, UserDataRecord>;
    auto parse = [](const Json& j) {
        Data data;
        // One record without a text value throws and rejects the whole answer, so the caller never
        // gets part of the data.
        for (const auto& [key, record] : j.at("data").items())
            data[key] = UserDataRecord{record.at("value").get<std::string>(), record.value("lastUpdated", std::string())};
        return data;
    };
    Post("/v1/user-data/read-only", Json::object(), true,
         Typed<Data>(parse, std::move(onResult), onError, "/v1/user-data/read-only"), onError);
}

void BackendClient::ExecuteFunction(const std::string& name, std::function<void(const FunctionResult&)> onResult,
                                    const ErrorCallback& onError)
{
    auto parse = [](const Json& j) {
        FunctionResult r;
        r.FunctionName = j.value("name", std::string());
        const auto e = j.find("error");
        // A failure inside the function still reaches onResult, with Error set; onError is for
        // requests that failed. A missing or null error leaves Error empty.
        if (e != j.end() && !e->is_null())
            r.Error = ScriptError{e->value("name", std::string()), e->value("message", std::string())};
        return r;
    };
    Post("/v1/function", Json{{"name", name}, {"revision", "live"}}, true,
         Typed<FunctionResult>(parse, std::move(onResult), onError, "/v1/function"), onError);
}

void BackendClient::WritePlayerEvent(const std::string& name)
{
    Post("/v1/player-event", Json{{"name", name}}, true, nullptr,
         [name](const BackendError& e) { Log::Warning("Player event {0} was not written: {1}", name, e.GenerateErrorReport()); });
}

void BackendClient::SendAnalytics(const Json& events, std::function<void(int64_t)> onResult, const ErrorCallback& onError)
{
    // An answer without a count is reported as 0 accepted events.
    auto parse = [](const Json& j) { return j.value("accepted", int64_t{0}); };
    Post("/v1/analytics", Json{{"events", events}}, true, Typed<int64_t>(parse, std::move(onResult), onError, "/v1/analytics"),
         onError);
}

void BackendClient::Post(const std::string& route, const Json& body, bool authenticated,
                         std::function<void(const Json&)> onResult, ErrorCallback onError)
{
    // The body becomes text on the calling thread, so no worker touches the caller's JSON.
    Job job{route, body.dump(), authenticated, std::move(onResult), std::move(onError)};
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

// main thread

int BackendClient::Pump()
{
    std::deque<Done> ready;
    std::vector<LogEntry> toLog;
    {
        std::lock_guard lock(mutex);
        // Swapping empties both lists under a short lock. What finishes while the callbacks run
        // waits for the next Pump.
        ready.swap(done);
        toLog.swap(notes);
    }
    for (const LogEntry& e : toLog) Log::Write(e.Level, e.Text);
    int ran = 0;
    for (Done& d : ready) {
        if (d.error) {
            // the service no longer knows this session: log in again
            if (d.job.authenticated && d.error->Is(BackendErrorCode::NotAuthenticated)) {
                std::lock_guard lock(mutex);
                // Cleared before onError runs, so the callback already sees a logged-out client
                // and can start a login. The player id stays.
                sessionTicket.clear();
            }
            if (d.job.onError) d.job.onError(*d.error);
        } else if (d.job.onResult) {
            d.job.onResult(d.body);
        }
        ++ran;
    }
    {
        std::lock_guard lock(mutex);
        finished.notify_all();
    }
    return ran;
}

bool BackendClient::WaitForIdle(double seconds)
{
    std::unique_lock lock(mutex);
    // Results in done do not count as work here. A worker lowers running and adds its result under
    // one lock, so they are ready for Pump when this returns true.
    return finished.wait_for(lock, Micros(seconds), [this] { return jobs.empty() && running == 0; });
}

size_t BackendClient::Pending() const
{
    std::lock_guard lock(mutex);
    return jobs.size() + running + done.size();
}

// worker threads

void BackendClient::WorkerLoop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            // The condition is tested before sleeping and after each wake-up, so neither an early
            // notify nor a spurious wake-up does harm.
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
            ++running;
        }
        // Runs without the mutex, so the other workers and the main thread go on; meanwhile
        // running stands for this job.
        Done result = Send(std::move(job));
        {
            std::lock_guard lock(mutex);
            --running;
            if (!stopping) done.push_back(std::move(result));
        }
        finished.notify_all();
    }
}

std::string BackendClient::BaseUrl()
{
    {
        std::lock_guard lock(mutex);
        // Without a finder the configured address is final, even when it is empty.
        if (!resolvedUrl.empty() || !options.ResolveUrl) return resolvedUrl;
        // After a failed search at 100.0, calls before 102.0 get an empty address and their
        // requests fail at once instead of searching again.
        if (SteadySeconds() < nextResolveAt) return {};
    }
    // one worker resolves at a time; the others find the answer when they get the lock
    std::lock_guard once(impl->resolving);
    {
        std::lock_guard lock(mutex);
        if (!resolvedUrl.empty()) return resolvedUrl;
    }
    std::vector<LogEntry> found;
    // Called with only the resolving lock held, so the main thread can use the client however long
    // the search takes.
    std::string url = options.ResolveUrl(found);
    std::lock_guard lock(mutex);
    notes.insert(notes.end(), found.begin(), found.end());
    resolvedUrl = url;
    if (url.empty()) nextResolveAt = SteadySeconds() + MaxResolveRetrySeconds;
    return url;
}

void BackendClient::ForgetUrl(const std::string& url)
{
    // The address is compared with the one the failed request used, so a late failure cannot erase
    // a newer address found by another worker.
    std::lock_guard lock(mutex);
    // a configured address stays; a found one may have moved (the local server restarted)
    if (options.ResolveUrl && resolvedUrl == url) resolvedUrl.clear();
}

BackendClient::Done BackendClient::Send(Job job)
{
    Done d;
    const std::string route = job.route;
    // Must come before the lock below, because BaseUrl takes the same mutex.
    const std::string url = BaseUrl();
    std::string ticket;
    {
        std::lock_guard lock(mutex);
        // Read when sending, not when posting: a job queued before the login was pumped uses the
        // ticket if it has arrived by now.
        ticket = sessionTicket;
    }
    if (url.empty()) {
        d.error = BackendError::Client(BackendErrorCode::ConnectionError, "the backend is not reachable", route);
    } else if (job.authenticated && ticket.empty()) {
        d.error = BackendError::Client(BackendErrorCode::NotLoggedIn, "log in first", route);
    } else {
        // Each request has its own client, so workers share no connection.
        httplib::Client http(url);
        http.set_connection_timeout(Micros(options.ConnectTimeout));
        http.set_read_timeout(Micros(options.ReadTimeout));
        http.set_write_timeout(Micros(options.ReadTimeout));
        httplib::Headers headers;
        if (job.authenticated) headers.emplace("X-Session-Ticket", ticket);
        {
            std::lock_guard lock(mutex);
            impl->active.insert(&http);
        }
        httplib::Result res = http.Post(route.c_str(), headers, job.body, "application/json");
        {
            std::lock_guard lock(mutex);
            impl->active.erase(&http);
        }
        if (!res) {
            const httplib::Error e = res.error();
            const bool timedOut = e == httplib::Error::Read || e == httplib::Error::ConnectionTimeout;
            d.error = BackendError::Client(timedOut ? BackendErrorCode::Timeout : BackendErrorCode::ConnectionError,
                                           httplib::to_string(e), route);
            // A timeout keeps the address; other transport failures make the next request search
            // again.
            if (!timedOut) ForgetUrl(url);
        } else if (res->status >= 200 && res->status < 300) {
            // With false, bad JSON gives a discarded value instead of an exception, which would
            // leave the worker thread and end the program.
            d.body = Json::parse(res->body, nullptr, false);
            if (d.body.is_discarded())
                d.error = BackendError::Client(BackendErrorCode::BadResponse, "the answer is not JSON", route);
        } else {
            d.error = ErrorFromBody(res->status, res->body, route);
        }
    }
    // The job goes along with its result because Pump needs its callbacks. It is moved last, as
    // its body and flags are used above.
    d.job = std::move(job);
    return d;
}

BackendError BackendClient::ErrorFromBody(int status, const std::string& body, const std::string& route)
{
    BackendError e;
    e.HttpCode = status;
    e.ApiEndpoint = route;
    const Json j = Json::parse(body, nullptr, false);
    const Json* err = (j.is_object() && j.contains("error") && j["error"].is_object()) ? &j["error"] : nullptr;
    if (!err) {
        // Without an error object only the status is left: 503 gives InternalError, 404 gives
        // BadResponse, and the message is "HTTP 503" or "HTTP 404".
        e.Error = static_cast<int32_t>(status >= 500 ? BackendErrorCode::InternalError : BackendErrorCode::BadResponse);
        e.ErrorMessage = "HTTP " + std::to_string(status);
        return e;
    }
    const auto code = err->find("code");
    // An integer code is taken as sent, even one the enum does not list.
    e.Error = code != err->end() && code->is_number_integer() ? code->get<int32_t>()
                                                              : static_cast<int32_t>(BackendErrorCode::BadResponse);
    const auto message = err->find("message");
    e.ErrorMessage = message != err->end() && message->is_string() ? message->get<std::string>() : std::string();
    if (const auto d = err->find("details"); d != err->end() && d->is_object())
        for (const auto& [field, messages] : d->items()) {
            // A field's messages may be a list or a single text; both end up as a list, and values
            // that are not text are skipped. The field is entered even if nothing usable follows.
            auto& list = e.ErrorDetails[field];
            if (messages.is_array()) {
                for (const auto& m : messages)
                    if (m.is_string()) list.push_back(m.get<std::string>());
            } else if (messages.is_string()) {
                list.push_back(messages.get<std::string>());
            }
        }
    return e;
}
