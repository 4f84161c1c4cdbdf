/*
 * Answers HTTP requests with JSON: it finds the route for a method and path, checks the caller,
 * runs a handler and turns exceptions into error bodies. A handler gets a Context with the parsed
 * body, the caller's id and one clock reading, and returns the answer's text; it refuses by
 * throwing ApiError, which the entry points catch. Handle has its answer when it returns, its
 * callback overload queues the password hash of a user name request, and HandleAsync takes logins
 * alone. The entries share their helpers, so a request meets the same checks whichever one it
 * comes through.
 */
#include "server/backend/BackendService.h"

#include "server/backend/LogText.h"
#include "server/backend/Secrets.h"
#include "server/backend/TimeText.h"
#include "server/backend/Validation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace backend {

using nlohmann::json;

int HttpStatusOf(ErrorCode code)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a code is added. The return after the switch covers a value that is no enumerator.
    switch (code) {
    case ErrorCode::InvalidParameters:
    case ErrorCode::InvalidUsername:
    case ErrorCode::MalformedRequest:
        return 400;
    case ErrorCode::NotFound:
    case ErrorCode::UnknownRoute:
        return 404;
    case ErrorCode::Banned:
        return 403;
    case ErrorCode::WrongUsernameOrPassword:
    case ErrorCode::InvalidTicket:
    case ErrorCode::InvalidRelayKey:
        return 401;
    case ErrorCode::TooManyRequests:
        return 429;
    case ErrorCode::Busy:
        return 503;
    case ErrorCode::RequestTooLarge:
        return 413;
    case ErrorCode::Internal:
        return 500;
    }
    return 500;
}

// Lives for one call only: Req is a reference to the caller's request, so work that outlives the
// call must copy what it needs out of the Context.
struct BackendService::Context {
    const Request& Req;
    json Body;
    std::string PlayFabId; // the ticket's player on authenticated routes
    // Read from the clock once per request, so the ticket check and the times a handler stores
    // agree with each other.
    int64_t NowMs = 0;
};

namespace {

// The character limits are compared with std::string sizes, so they count bytes: a two-byte UTF-8
// letter uses up two.
constexpr size_t MaxTicketChars = 128;
constexpr size_t MaxDeviceIdChars = 100;
constexpr size_t MaxEventNameChars = 64;
constexpr size_t MaxFunctionNameChars = 128;
constexpr size_t MaxAnalyticsBatch = 100;
// Measured on the props as written out again by Dump, so spaces between tokens in the client's
// JSON don't count.
constexpr size_t MaxPropsChars = 4096;
constexpr size_t MaxRoomChars = 128;
constexpr const char* UsernamePath = "/v1/account/username";

std::string_view PathOf(const Request& request)
{
    // Drops the query: "/v1/login?x=1" gives "/v1/login". Without a '?' find returns npos and the
    // whole target is kept. The view points into request.Target and is valid only as long as that
    // string is.
    return std::string_view(request.Target).substr(0, request.Target.find('?'));
}

ApiError Missing(const std::string& field)
{
    return ApiError(ErrorCode::InvalidParameters, fmt::format("{} is required", field), {{field, {"required"}}});
}

ApiError WrongType(const std::string& field, const char* type)
{
    return ApiError(ErrorCode::MalformedRequest, fmt::format("{} must be {}", field, type));
}

// reads body[key] as text; field names the details key of a bad value
const std::string* FindString(const json& body, const char* key, const std::string& field, bool required)
{
    const auto it = body.find(key);
    // An explicit null counts as a missing key, so an optional field may be sent either way.
    if (it == body.end() || it->is_null()) {
        if (required) throw Missing(field);
        return nullptr;
    }
    if (!it->is_string()) throw WrongType(field, "a string");
    // Points into body rather than copying, so the result must not be used after the body is gone
    // or changed. An optional field that is absent gives nullptr, which the caller has to test.
    return it->get_ptr<const std::string*>();
}

std::string RequiredString(const json& body, const char* key, const std::string& field, size_t maxChars)
{
    // Passing true makes a missing field throw, so the pointer is never null here.
    const std::string& value = *FindString(body, key, field, true);
    if (value.empty() || value.size() > maxChars)
        throw ApiError(ErrorCode::InvalidParameters, fmt::format("{} must have 1 to {} characters", field, maxChars),
                       {{field, {fmt::format("must have 1 to {} characters", maxChars)}}});
    return value;
}

bool OptionalBool(const json& body, const char* key, const std::string& field, bool fallback)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw WrongType(field, "true or false");
    return it->get<bool>();
}

std::string Dump(const json& value)
{
    // Compact output with UTF-8 left as it is. The replace handler puts U+FFFD in place of invalid
    // bytes, where the default would throw; an unknown route's message repeats the path's raw
    // bytes, and it is dumped inside a catch block that nothing here guards.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// an empty body counts as {}; anything else must be a JSON object
json ParseBody(const Request& request)
{
    if (request.Body.empty()) return json::object();
    // The false turns parse exceptions off; a syntax error comes back as a discarded value, which
    // the next line turns into a 400.
    json body = json::parse(request.Body, nullptr, false);
    if (body.is_discarded()) throw ApiError(ErrorCode::MalformedRequest, "the body is not JSON");
    if (!body.is_object()) throw ApiError(ErrorCode::MalformedRequest, "the body must be a JSON object");
    return body;
}

} // namespace

// The initialisers read settings, not values, because values has been moved from by then; settings
// must therefore stay declared before the limiters and hashing, as members are initialised in
// declaration order. A HashThreads of 0 becomes 1 so that queued hashes have a thread to run on,
// and an empty now falls back to NowMs.
BackendService::BackendService(Storage& store, relay_token::KeyPair pair, ServiceSettings values, std::function<int64_t()> now)
    : storage(store), keys(pair), settings(std::move(values)), clock(now ? std::move(now) : std::function<int64_t()>(NowMs)),
      passwordTriesPerAccount(settings.PasswordTriesPerAccount), passwordTriesPerAddress(settings.PasswordTriesPerAddress),
      hashing(std::max<size_t>(1, settings.HashThreads), settings.HashQueue)
{
}

Response BackendService::ErrorResponse(ErrorCode code, const std::string& message, const ErrorDetails& details)
{
    // Starts as an object so that an error without details sends {} and not null.
    json detailsJson = json::object();
    for (const auto& [key, messages] : details) detailsJson[key] = messages;
    const int status = HttpStatusOf(code);
    return {status,
            Dump({{"error",
                   {{"code", static_cast<int>(code)}, {"status", status}, {"message", message}, {"details", detailsJson}}}})};
}

Response BackendService::Handle(const Request& request)
{
    // What a route asks of its caller: nothing, a valid session ticket, or the relay's key.
    enum class Caller { Anyone, Player, Relay };
    struct Route {
        const char* Method;
        const char* Path;
        Handler Run;
        Caller Who;
    };
    static const Route Routes[] = {
        {"GET", "/v1/health", &BackendService::Health, Caller::Anyone},
        {"POST", "/v1/login", &BackendService::Login, Caller::Anyone},
        {"POST", "/v1/profile", &BackendService::Profile, Caller::Player},
        {"POST", UsernamePath, &BackendService::AddUsername, Caller::Player},
        {"POST", "/v1/relay-token", &BackendService::RelayToken, Caller::Player},
        {"POST", "/v1/user-data/read-only", &BackendService::ReadOnlyData, Caller::Player},
        {"POST", "/v1/function", &BackendService::Function, Caller::Player},
        {"POST", "/v1/player-event", &BackendService::PlayerEvent, Caller::Player},
        {"POST", "/v1/analytics", &BackendService::Analytics, Caller::Player},
        {"GET", "/v1/relay/banned", &BackendService::RelayBanned, Caller::Relay},
        {"POST", "/v1/relay/dropped", &BackendService::RelayDropped, Caller::Relay},
    };
    try {
        // The order of the checks decides which error a client sees: unknown route, body size,
        // relay key, JSON, then ticket. A broken body sent with an expired ticket is therefore
        // answered 400, not 401.
        const std::string_view path = PathOf(request);
        const Route* route = nullptr;
        for (const auto& r : Routes)
            if (path == r.Path && request.Method == r.Method) route = &r;
        if (!route) throw ApiError(ErrorCode::UnknownRoute, fmt::format("no route {} {}", request.Method, path));
        if (request.Body.size() > MaxBodyBytes) throw ApiError(ErrorCode::RequestTooLarge, "the request body is too large");
        // the relay's key is checked before anything of the request is read
        if (route->Who == Caller::Relay && !SameKey(request.RelayKey, settings.RelayReportKey))
            throw ApiError(ErrorCode::InvalidRelayKey, "this route is the relay's and needs its key");

        // The string_view makes this compare text; two plain const char pointers would compare
        // addresses. A GET's body is ignored, even if it isn't JSON.
        Context c{request, route->Method == std::string_view("POST") ? ParseBody(request) : json::object(), {}, clock()};
        // PlayFabId is filled only for player routes; on the others it stays empty, so their
        // handlers must not use it.
        if (route->Who == Caller::Player) c.PlayFabId = Authenticate(request, c.NowMs);
        return {200, (this->*route->Run)(c)};
    } catch (const ApiError& error) {
        return ErrorResponse(error.Code, error.what(), error.Details);
    } catch (const std::exception& error) {
        // The exception's own text goes to the log alone; the client gets a fixed message.
        spdlog::error("request {} {} failed: {}", LogText(request.Method, 16), LogText(request.Target, 64), LogText(error.what()));
        return ErrorResponse(ErrorCode::Internal, "internal error");
    }
}

// Every route but the user name one is handled at once, with done called before this returns. For
// a user name, a refusal is also answered at once, while an accepted request is answered from the
// queued job.
void BackendService::Handle(const Request& request, std::function<void(Response)> done)
{
    if (request.Method != "POST" || PathOf(request) != UsernamePath) {
        done(Handle(request));
        return;
    }
    // everything that costs no hash is answered here; only a name that can be taken waits for one
    try {
        if (request.Body.size() > MaxBodyBytes) throw ApiError(ErrorCode::RequestTooLarge, "the request body is too large");
        Context c{request, ParseBody(request), {}, clock()};
        c.PlayFabId = Authenticate(request, c.NowMs);
        auto wanted = std::make_shared<UsernameRequest>(CheckUsernameRequest(c));
        // Shared because the job and the refusal for a full queue both need it. done is moved only
        // after the checks have passed, so the catch blocks can still use it to send a refusal.
        auto answer = std::make_shared<std::function<void(Response)>>(std::move(done));
        // Captures its own id and the shared copies, not c or request, which may be gone when the
        // job runs. It also uses this, so the service must outlive its queued jobs. Exceptions are
        // caught inside the job because the handlers below cover only the submitting call.
        const bool queued = hashing.TrySubmit([this, wanted, answer, id = c.PlayFabId] {
            try {
                (*answer)({200, FinishUsername(id, *wanted)});
            } catch (const ApiError& error) {
                (*answer)(ErrorResponse(error.Code, error.what(), error.Details));
            } catch (const std::exception& error) {
                spdlog::error("setting a user name failed: {}", LogText(error.what()));
                (*answer)(ErrorResponse(ErrorCode::Internal, "internal error"));
            }
        });
        // The job was not taken, so it will not answer; without this the client would wait for
        // nothing.
        if (!queued)
            (*answer)(ErrorResponse(ErrorCode::Busy, "too many accounts are being registered at once; try again in a moment"));
    } catch (const ApiError& error) {
        done(ErrorResponse(error.Code, error.what(), error.Details));
    } catch (const std::exception& error) {
        spdlog::error("setting a user name failed: {}", LogText(error.what()));
        done(ErrorResponse(ErrorCode::Internal, "internal error"));
    }
}

std::string BackendService::Authenticate(const Request& request, int64_t nowMs)
{
    if (request.Ticket.empty()) throw ApiError(ErrorCode::InvalidTicket, "the session ticket is missing");
    // Bounds the work before the ticket is hashed: 128 characters are looked up, 129 are refused
    // with no call to the store.
    if (request.Ticket.size() > MaxTicketChars) throw ApiError(ErrorCode::InvalidTicket, "the session ticket is not valid");
    // The store is asked by the ticket's hash, the same value login handed to it, so the ticket
    // itself is not passed on.
    auto owner = storage.TicketOwner(HashSessionTicket(request.Ticket), nowMs);
    if (!owner) throw ApiError(ErrorCode::InvalidTicket, "the session ticket is unknown or expired; log in again");
    return std::move(*owner);
}

std::string BackendService::Health(Context&)
{
    return Dump({{"service", ServiceName}, {"version", ServiceVersion}});
}

// Does the part of a login that needs no store, so that Login and HandleAsync differ only in how
// they call it. The new ticket is made before the outcome is known: its hash goes to the store
// inside Login, while the text stays beside it for LoginAnswer.
BackendService::PreparedLogin BackendService::PrepareLogin(Context& c)
{
    const std::string kind = RequiredString(c.Body, "kind", "Kind", 16);
    if (kind != "custom" && kind != "android" && kind != "ios")
        throw ApiError(ErrorCode::InvalidParameters, "kind must be custom, android or ios", {{"Kind", {"unknown kind"}}});
    PreparedLogin prepared;
    DeviceLogin& login = prepared.Login;
    login.Kind = kind;
    login.DeviceId = RequiredString(c.Body, "deviceId", "DeviceId", MaxDeviceIdChars);
    const std::string titleId = *FindString(c.Body, "titleId", "TitleId", true);
    if (titleId != settings.TitleId)
        throw ApiError(ErrorCode::InvalidParameters, "unknown title id", {{"TitleId", {"does not name this title"}}});
    // Creating an account has to be asked for; a field left out or null means false.
    login.CreateAccount = OptionalBool(c.Body, "createAccount", "CreateAccount", false);
    prepared.Ticket = NewSessionTicket();
    login.TicketHash = HashSessionTicket(prepared.Ticket);
    login.NowMs = c.NowMs;
    // TicketHours may be a fraction: 1.5 hours is 1.5 * 3600 * 1000 = 5,400,000 ms after NowMs.
    login.TicketExpiresMs = c.NowMs + static_cast<int64_t>(settings.TicketHours * 3600.0 * 1000.0);
    return prepared;
}

// Throws for a missing or banned account, so the ticket reaches the client only when the login
// went through.
std::string BackendService::LoginAnswer(const LoginOutcome& outcome, const std::string& ticket)
{
    if (outcome.Status == LoginStatus::NotFound) throw ApiError(ErrorCode::NotFound, "no account for this device");
    if (outcome.Status == LoginStatus::Banned) throw ApiError(ErrorCode::Banned, "the account is banned");
    return Dump({{"playFabId", outcome.PlayFabId}, {"sessionTicket", ticket}, {"newlyCreated", outcome.NewlyCreated}});
}

std::string BackendService::Login(Context& c)
{
    const PreparedLogin prepared = PrepareLogin(c);
    return LoginAnswer(storage.LoginDevice(prepared.Login), prepared.Ticket);
}

// Returns false without calling done when the request isn't a login, and the caller must then
// handle it another way. True means the request was taken over here, errors included, and must not
// be handled a second time.
bool BackendService::HandleAsync(const Request& request, std::function<void(Response)> done)
{
    if (request.Method != "POST" || PathOf(request) != "/v1/login") return false;
    PreparedLogin prepared;
    try {
        if (request.Body.size() > MaxBodyBytes) throw ApiError(ErrorCode::RequestTooLarge, "the request body is too large");
        Context c{request, ParseBody(request), {}, clock()};
        prepared = PrepareLogin(c);
    } catch (const ApiError& error) {
        done(ErrorResponse(error.Code, error.what(), error.Details));
        return true;
    } catch (const std::exception& error) {
        spdlog::error("login failed: {}", LogText(error.what()));
        done(ErrorResponse(ErrorCode::Internal, "internal error"));
        return true;
    }
    // The callback holds its own ticket and done and nothing of request, so it may run after this
    // function has returned.
    storage.LoginDeviceAsync(prepared.Login,
                             [ticket = std::move(prepared.Ticket), done = std::move(done)](const LoginOutcome& outcome,
                                                                                           const std::exception_ptr& failure) {
                                 try {
                                     // Rethrowing inside the try sends a failure of the store
                                     // through the same catch blocks as an error from LoginAnswer.
                                     if (failure) std::rethrow_exception(failure);
                                     done({200, LoginAnswer(outcome, ticket)});
                                 } catch (const ApiError& error) {
                                     done(ErrorResponse(error.Code, error.what(), error.Details));
                                 } catch (const std::exception& error) {
                                     spdlog::error("login failed: {}", LogText(error.what()));
                                     done(ErrorResponse(ErrorCode::Internal, "internal error"));
                                 }
                             });
    return true;
}

std::string BackendService::Profile(Context& c)
{
    // The id comes from the body, not the ticket, so a player can ask for another player's name.
    const std::string id = *FindString(c.Body, "playFabId", "PlayFabId", true);
    const auto name = storage.DisplayName(id);
    if (!name) throw ApiError(ErrorCode::NotFound, "no such player");
    return Dump({{"playFabId", id}, {"displayName", *name}});
}

namespace {

// Returns only for Ok. It serves both the check before the hash and the final write, so a name
// lost in between gives the same error as one taken from the start.
void ThrowUsernameStatus(UsernameStatus status)
{
    switch (status) {
    case UsernameStatus::Ok:
        return;
    case UsernameStatus::Taken:
        throw ApiError(ErrorCode::InvalidParameters, "the user name is taken", {{"Username", {"user name not available"}}});
    case UsernameStatus::AlreadySet:
        throw ApiError(ErrorCode::InvalidParameters, "the account already has a user name",
                       {{"Username", {"account already has a user name"}}});
    case UsernameStatus::NotFound:
        throw ApiError(ErrorCode::NotFound, "no such player");
    }
}

} // namespace

// Runs the checks from cheap to costly and ends with the limits. A malformed or taken name is
// refused before the limiters are asked, so it uses up none of the player's tries.
BackendService::UsernameRequest BackendService::CheckUsernameRequest(Context& c)
{
    UsernameRequest wanted{*FindString(c.Body, "username", "Username", true), *FindString(c.Body, "email", "Email", true),
                           *FindString(c.Body, "password", "Password", true)};
    if (!IsValidUsername(wanted.Username))
        throw ApiError(ErrorCode::InvalidUsername,
                       fmt::format("a user name has {} to {} letters, digits, '_', '-' or '.'", UsernameMin, UsernameMax),
                       {{"Username", {"invalid user name"}}});
    // E-mail and password faults are collected and sent together, so a client can mark both fields
    // after one try. A bad user name has its own error code and is thrown alone above.
    ErrorDetails invalid;
    if (!IsValidEmail(wanted.Email)) invalid["Email"] = {"invalid e-mail address"};
    if (!IsValidPassword(wanted.Password))
        invalid["Password"] = {fmt::format("a password has {} to {} characters", PasswordMin, PasswordMax)};
    if (!invalid.empty()) throw ApiError(ErrorCode::InvalidParameters, "invalid input parameters", invalid);
    // an account that has its name, or a name that is taken, is refused without a hash
    ThrowUsernameStatus(storage.CheckUsername(c.PlayFabId, wanted.Username));
    // only tries that would cost a hash count against the limits
    if (settings.PasswordTriesPerAccount > 0 && !passwordTriesPerAccount.Allow(c.PlayFabId, c.NowMs))
        throw ApiError(ErrorCode::TooManyRequests, "too many tries for this account; wait a minute");
    // A setting of 0 or less turns a limit off. Requests without a peer address skip this one, as
    // they would otherwise all share the tries of the empty key. When the account's limit has
    // already refused, the address limiter is not asked.
    if (settings.PasswordTriesPerAddress > 0 && !c.Req.Peer.empty() && !passwordTriesPerAddress.Allow(c.Req.Peer, c.NowMs))
        throw ApiError(ErrorCode::TooManyRequests, "too many tries from this address; wait a minute");
    return wanted;
}

// Hashes on whichever thread calls it: a queued job, or the caller's own through AddUsername. The
// hash is an argument of SetUsername, so it is finished before the store is entered.
std::string BackendService::FinishUsername(const std::string& playFabId, const UsernameRequest& wanted)
{
    // the store checks again: another request may have taken the name while this one hashed
    ThrowUsernameStatus(storage.SetUsername(playFabId, wanted.Username, wanted.Email, HashPassword(wanted.Password)));
    return Dump({{"username", wanted.Username}});
}

std::string BackendService::AddUsername(Context& c)
{
    // a caller that waits on a thread of its own (the fuzz target's door) hashes on that thread
    return FinishUsername(c.PlayFabId, CheckUsernameRequest(c));
}

std::string BackendService::RelayToken(Context& c)
{
    const std::string appId = *FindString(c.Body, "appId", "AppId", true);
    if (appId != settings.RelayAppId)
        throw ApiError(ErrorCode::InvalidParameters, "unknown relay app id", {{"AppId", {"does not name this relay"}}});
    // The claims count whole seconds: 1,700,000,000,900 ms becomes 1,700,000,000, and with
    // TokenSeconds at 600 the token expires at 1,700,000,600. The answer repeats that expiry so
    // the client needn't decode the token.
    const int64_t now = c.NowMs / 1000;
    const relay_token::Claims claims{c.PlayFabId, appId, now, now + settings.TokenSeconds};
    return Dump({{"token", relay_token::Sign(claims, keys.Secret)}, {"expiresAt", claims.ExpiresAt}});
}

std::string BackendService::ReadOnlyData(Context& c)
{
    // Starts as an object so that a player without records gets {} and not null.
    json data = json::object();
    for (const auto& [key, record] : storage.ReadOnlyData(c.PlayFabId))
        data[key] = {{"value", record.Value}, {"lastUpdated", FormatIsoUtc(record.UpdatedMs)}};
    return Dump({{"data", data}});
}

std::string BackendService::Function(Context& c)
{
    const std::string name = RequiredString(c.Body, "name", "FunctionName", MaxFunctionNameChars);
    const std::string* revision = FindString(c.Body, "revision", "Revision", false);
    // A missing or null revision is accepted as well as "live".
    if (revision && *revision != "live")
        throw ApiError(ErrorCode::InvalidParameters, "only the live revision runs", {{"Revision", {"must be live"}}});
    // An unknown function is not an ApiError: the answer is a 200 whose error object names the
    // problem, and a call that worked carries a null error in the same place. Clients have to look
    // at that field, not just at the status.
    if (name != ForfeitGameFunction)
        return Dump({{"name", name},
                     {"error", {{"name", "FunctionNotFound"}, {"message", fmt::format("no server function named {}", name)}}}});
    // The penalty is stored as its end in milliseconds, written as decimal text: at NowMs
    // 1,000,000 with PenaltySeconds 300 the record holds "1300000". A later forfeit writes the
    // same key with an end counted from its own time.
    const int64_t end = c.NowMs + settings.PenaltySeconds * 1000;
    storage.SetReadOnlyData(c.PlayFabId, TimeDisconnectedKey, std::to_string(end), c.NowMs);
    return Dump({{"name", name}, {"error", nullptr}});
}

std::string BackendService::RelayBanned(Context&)
{
    return Dump({{"Banned", storage.BannedPlayers()}});
}

std::string BackendService::RelayDropped(Context& c)
{
    const std::string id = RequiredString(c.Body, "PlayerId", "PlayerId", 16);
    // RequiredString has already refused an empty id and one over 16, so the size test catches the
    // shorter ones. Only upper-case digits pass: "00000000000000AB" is accepted,
    // "00000000000000ab" is not.
    if (id.size() != 16 || id.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        throw ApiError(ErrorCode::InvalidParameters, "PlayerId must be 16 hex digits", {{"PlayerId", {"not a player id"}}});
    // The room is used for the log line alone, so it may be left out.
    const std::string* room = FindString(c.Body, "Room", "Room", false);
    if (room && room->size() > MaxRoomChars)
        throw ApiError(ErrorCode::InvalidParameters, "Room is too long", {{"Room", {"too long"}}});
    // The name itself isn't used; the lookup keeps a penalty from being written for an id that has
    // no player.
    if (!storage.DisplayName(id)) throw ApiError(ErrorCode::NotFound, "no such player");
    // the same penalty as a forfeit from the menu
    const int64_t end = c.NowMs + settings.PenaltySeconds * 1000;
    // Written for the reported player under the key Function uses, so a reader of the data needs
    // to look in one place for both kinds of penalty.
    storage.SetReadOnlyData(id, TimeDisconnectedKey, std::to_string(end), c.NowMs);
    spdlog::info("player {} dropped from a running match in room {}; penalised until {}", id, LogText(room ? *room : ""),
                 FormatIsoUtc(end));
    return "{}";
}

std::string BackendService::PlayerEvent(Context& c)
{
    const std::string name = RequiredString(c.Body, "name", "EventName", MaxEventNameChars);
    storage.AddPlayerEvent({c.PlayFabId, name, c.NowMs});
    return "{}";
}

// Checks and converts the whole batch before the store is called, so one bad entry refuses all of
// it and nothing is stored. A client can correct the batch and send it again without doubling the
// entries that were good.
std::string BackendService::Analytics(Context& c)
{
    const auto it = c.Body.find("events");
    if (it == c.Body.end()) throw Missing("Events");
    if (!it->is_array()) throw WrongType("Events", "an array");
    if (it->empty() || it->size() > MaxAnalyticsBatch)
        throw ApiError(ErrorCode::InvalidParameters, fmt::format("send 1 to {} events at a time", MaxAnalyticsBatch),
                       {{"Events", {"wrong number of events"}}});
    std::vector<AnalyticsEvent> events;
    for (const json& entry : *it) {
        if (!entry.is_object()) throw WrongType("Events", "an array of objects");
        AnalyticsEvent event;
        event.Name = RequiredString(entry, "name", "EventName", MaxEventNameChars);
        // The server's time stands in when the entry has no time or a null one; a time that is
        // there but can't be parsed is an error, not a reason to fall back.
        event.TimeMs = c.NowMs;
        if (const std::string* time = FindString(entry, "time", "Time", false)) {
            const auto parsed = ParseIsoUtc(*time);
            if (!parsed)
                throw ApiError(ErrorCode::InvalidParameters, "time must be ISO-8601 UTC",
                               {{"Time", {"not an ISO-8601 UTC time"}}});
            event.TimeMs = *parsed;
        }
        const auto props = entry.find("props");
        if (props != entry.end() && !props->is_null() && !props->is_object()) throw WrongType("Props", "an object");
        // The end test comes first because props may not be dereferenced when the key is missing.
        // Missing and null props are both stored as "{}", so PropsJson always holds a JSON object.
        event.PropsJson = props == entry.end() || props->is_null() ? "{}" : Dump(*props);
        if (event.PropsJson.size() > MaxPropsChars)
            throw ApiError(ErrorCode::InvalidParameters, "props are too large", {{"Props", {"too large"}}});
        events.push_back(std::move(event));
    }
    storage.AddAnalytics(c.PlayFabId, events, c.NowMs);
    return Dump({{"accepted", events.size()}});
}

} // namespace backend
