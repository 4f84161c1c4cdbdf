/*
 * Answers the backend's HTTP requests with JSON. Handle matches a request to a route, parses the
 * body, resolves the session ticket to a player where the route needs one, then runs the route's
 * method on a Context made for that request. The methods return the body of a 200 answer and
 * report refusals by throwing ApiError, which is turned into an error response in one place. Login
 * can also run through HandleAsync, which shares its preparation and answer steps with the
 * blocking path. Lasting state is kept in the storage object.
 */
#include "server/backend/BackendService.h"

#include "server/backend/Secrets.h"
#include "server/backend/TimeText.h"
#include "server/backend/Validation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace backend {

using nlohmann::json;

// The switch has no default and lists each code, so a compiler that warns about unhandled
// enumerators can point out a newly added one. The return after it covers values outside the
// enumeration.
int HttpStatusOf(ErrorCode code)
{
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
        return 401;
    case ErrorCode::RequestTooLarge:
        return 413;
    case ErrorCode::Internal:
        return 500;
    }
    return 500;
}

// Lives for one request. Req is a reference, so a Context must not outlive the request it was
// built from. NowMs is read from the clock once, so every time derived while answering agrees.
struct BackendService::Context {
    const Request& Req;
    json Body;
    std::string PlayFabId; // the ticket's player on authenticated routes
    int64_t NowMs = 0;
};

namespace {

// These limits are compared with std::string::size(), which counts bytes: a letter that takes two
// bytes in UTF-8 uses up two.
constexpr size_t MaxTicketChars = 128;
constexpr size_t MaxDeviceIdChars = 100;
constexpr size_t MaxEventNameChars = 64;
constexpr size_t MaxFunctionNameChars = 128;
constexpr size_t MaxAnalyticsBatch = 100;
constexpr size_t MaxPropsChars = 4096;

// Builds the error without throwing it; the caller writes the throw, which keeps the exit visible
// at the call site.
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
    // An explicit null counts as absent. With required set the result is never a null pointer,
    // which is why callers dereference it directly. The pointer refers into body, so it holds only
    // while body lives unchanged. An empty string is accepted here.
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        if (required) throw Missing(field);
        return nullptr;
    }
    if (!it->is_string()) throw WrongType(field, "a string");
    return it->get_ptr<const std::string*>();
}

std::string RequiredString(const json& body, const char* key, const std::string& field, size_t maxChars)
{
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
    // Writes compact text. The replace handler swaps invalid UTF-8 for the replacement character;
    // the library's default would throw, and text echoed from a client could then turn an answer
    // into an internal error.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// an empty body counts as {}; anything else must be a JSON object
json ParseBody(const Request& request)
{
    if (request.Body.empty()) return json::object();
    // The false turns off parse exceptions, so bad input comes back as a discarded value and can
    // be reported as the client's error instead of reaching the general handler as a 500.
    json body = json::parse(request.Body, nullptr, false);
    if (body.is_discarded()) throw ApiError(ErrorCode::MalformedRequest, "the body is not JSON");
    if (!body.is_object()) throw ApiError(ErrorCode::MalformedRequest, "the body must be a JSON object");
    return body;
}

} // namespace

// An empty function for now selects NowMs as the clock; passing one lets the caller control the
// time used for expiries and timestamps.
BackendService::BackendService(Storage& store, relay_token::KeyPair pair, ServiceSettings values, std::function<int64_t()> now)
    : storage(store), keys(pair), settings(std::move(values)), clock(now ? std::move(now) : std::function<int64_t()>(NowMs))
{
}

Response BackendService::ErrorResponse(ErrorCode code, const std::string& message, const ErrorDetails& details)
{
    // Starts as an object so that an error without details still sends {} and not null.
    json detailsJson = json::object();
    for (const auto& [key, messages] : details) detailsJson[key] = messages;
    const int status = HttpStatusOf(code);
    return {status,
            Dump({{"error",
                   {{"code", static_cast<int>(code)}, {"status", status}, {"message", message}, {"details", detailsJson}}}})};
}

Response BackendService::Handle(const Request& request)
{
    struct Route {
        const char* Method;
        const char* Path;
        Handler Run;
        bool NeedsTicket;
    };
    // Paths are compared whole, without prefixes or parameters. The last column decides whether
    // the ticket is checked before the method runs, so a method that reads PlayFabId needs true
    // there.
    static const Route Routes[] = {
        {"GET", "/v1/health", &BackendService::Health, false},
        {"POST", "/v1/login", &BackendService::Login, false},
        {"POST", "/v1/profile", &BackendService::Profile, true},
        {"POST", "/v1/account/username", &BackendService::AddUsername, true},
        {"POST", "/v1/relay-token", &BackendService::RelayToken, true},
        {"POST", "/v1/user-data/read-only", &BackendService::ReadOnlyData, true},
        {"POST", "/v1/function", &BackendService::Function, true},
        {"POST", "/v1/player-event", &BackendService::PlayerEvent, true},
        {"POST", "/v1/analytics", &BackendService::Analytics, true},
    };
    try {
        // Drops the query: for "/v1/health?x=1" find gives 10 and the path is "/v1/health".
        // Without a '?' find gives npos and substr keeps the whole target.
        const std::string_view path = std::string_view(request.Target).substr(0, request.Target.find('?'));
        const Route* route = nullptr;
        for (const auto& r : Routes)
            if (path == r.Path && request.Method == r.Method) route = &r;
        // A known path with the wrong method ends here too, so it answers 404.
        if (!route) throw ApiError(ErrorCode::UnknownRoute, fmt::format("no route {} {}", request.Method, path));
        // Checked before parsing, so an oversized body costs no JSON work.
        if (request.Body.size() > MaxBodyBytes) throw ApiError(ErrorCode::RequestTooLarge, "the request body is too large");

        // A GET body is ignored. The body is parsed before the ticket is checked, so a request
        // with both bad JSON and a bad ticket is answered with 400, not 401.
        Context c{request, route->Method == std::string_view("POST") ? ParseBody(request) : json::object(), {}, clock()};
        if (route->NeedsTicket) c.PlayFabId = Authenticate(request, c.NowMs);
        return {200, (this->*route->Run)(c)};
    } catch (const ApiError& error) {
        return ErrorResponse(error.Code, error.what(), error.Details);
    } catch (const std::exception& error) {
        // The exception's text goes to the log only, with the target cut to 64 characters; the
        // client gets a fixed message.
        spdlog::error("request {} {} failed: {}", request.Method, request.Target.substr(0, 64), error.what());
        return ErrorResponse(ErrorCode::Internal, "internal error");
    }
}

std::string BackendService::Authenticate(const Request& request, int64_t nowMs)
{
    if (request.Ticket.empty()) throw ApiError(ErrorCode::InvalidTicket, "the session ticket is missing");
    if (request.Ticket.size() > MaxTicketChars) throw ApiError(ErrorCode::InvalidTicket, "the session ticket is not valid");
    // Storage is asked by the ticket's hash, the same form PrepareLogin hands over at login, so
    // both must use the same hash function. The current time goes along so that expired tickets
    // can be refused.
    auto owner = storage.TicketOwner(HashSessionTicket(request.Ticket), nowMs);
    if (!owner) throw ApiError(ErrorCode::InvalidTicket, "the session ticket is unknown or expired; log in again");
    return std::move(*owner);
}

std::string BackendService::Health(Context&)
{
    return Dump({{"service", ServiceName}, {"version", ServiceVersion}});
}

// Does all of a login that needs no storage, so the blocking and asynchronous paths validate
// alike. The ticket is made before the outcome is known because its hash is part of the login
// request; the plain ticket stays in PreparedLogin for the answer.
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
    login.CreateAccount = OptionalBool(c.Body, "createAccount", "CreateAccount", false);
    prepared.Ticket = NewSessionTicket();
    login.TicketHash = HashSessionTicket(prepared.Ticket);
    login.NowMs = c.NowMs;
    // Computed in double and then cut to whole milliseconds: 0.5 hours gives 0.5 * 3600 * 1000 =
    // 1,800,000 ms after the request's time.
    login.TicketExpiresMs = c.NowMs + static_cast<int64_t>(settings.TicketHours * 3600.0 * 1000.0);
    return prepared;
}

// Any status other than NotFound and Banned is answered as a success. Refusals are thrown, so each
// caller must run this where ApiError is caught.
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

// Returns false, without touching done, for anything but POST /v1/login; the caller then still has
// to answer the request. True means the answer goes through done, either before this returns, when
// preparation fails, or from the storage callback.
bool BackendService::HandleAsync(const Request& request, std::function<void(Response)> done)
{
    const std::string_view path = std::string_view(request.Target).substr(0, request.Target.find('?'));
    if (request.Method != "POST" || path != "/v1/login") return false;
    PreparedLogin prepared;
    try {
        if (request.Body.size() > MaxBodyBytes) throw ApiError(ErrorCode::RequestTooLarge, "the request body is too large");
        Context c{request, ParseBody(request), {}, clock()};
        prepared = PrepareLogin(c);
    } catch (const ApiError& error) {
        done(ErrorResponse(error.Code, error.what(), error.Details));
        return true;
    } catch (const std::exception& error) {
        spdlog::error("login failed: {}", error.what());
        done(ErrorResponse(ErrorCode::Internal, "internal error"));
        return true;
    }
    // The callback owns the ticket and done, since this function's locals may be gone when it
    // runs. It captures nothing of the request.
    storage.LoginDeviceAsync(prepared.Login,
                             [ticket = std::move(prepared.Ticket), done = std::move(done)](const LoginOutcome& outcome,
                                                                                           const std::exception_ptr& failure) {
                                 // The try block above no longer covers code run from the
                                 // callback, so errors are translated again here. Rethrowing the
                                 // stored failure sends it through the same handlers as a refusal
                                 // from LoginAnswer.
                                 try {
                                     if (failure) std::rethrow_exception(failure);
                                     done({200, LoginAnswer(outcome, ticket)});
                                 } catch (const ApiError& error) {
                                     done(ErrorResponse(error.Code, error.what(), error.Details));
                                 } catch (const std::exception& error) {
                                     spdlog::error("login failed: {}", error.what());
                                     done(ErrorResponse(ErrorCode::Internal, "internal error"));
                                 }
                             });
    return true;
}

std::string BackendService::Profile(Context& c)
{
    // The id comes from the body and not from the ticket, so a player can ask for another player's
    // display name.
    const std::string id = *FindString(c.Body, "playFabId", "PlayFabId", true);
    const auto name = storage.DisplayName(id);
    if (!name) throw ApiError(ErrorCode::NotFound, "no such player");
    return Dump({{"playFabId", id}, {"displayName", *name}});
}

std::string BackendService::AddUsername(Context& c)
{
    const std::string username = *FindString(c.Body, "username", "Username", true);
    const std::string email = *FindString(c.Body, "email", "Email", true);
    const std::string password = *FindString(c.Body, "password", "Password", true);
    // The user name is checked first and fails alone with its own code. E-mail and password
    // problems are gathered, so one answer can name both.
    if (!IsValidUsername(username))
        throw ApiError(ErrorCode::InvalidUsername,
                       fmt::format("a user name has {} to {} letters, digits, '_', '-' or '.'", UsernameMin, UsernameMax),
                       {{"Username", {"invalid user name"}}});
    ErrorDetails invalid;
    if (!IsValidEmail(email)) invalid["Email"] = {"invalid e-mail address"};
    if (!IsValidPassword(password))
        invalid["Password"] = {fmt::format("a password has {} to {} characters", PasswordMin, PasswordMax)};
    if (!invalid.empty()) throw ApiError(ErrorCode::InvalidParameters, "invalid input parameters", invalid);

    // The password is hashed only after all checks have passed, and storage receives the hash
    // instead of the plain text. Each status but Ok throws, so the answer below is reached only
    // after a successful change.
    switch (storage.SetUsername(c.PlayFabId, username, email, HashPassword(password))) {
    case UsernameStatus::Ok:
        break;
    case UsernameStatus::Taken:
        throw ApiError(ErrorCode::InvalidParameters, "the user name is taken", {{"Username", {"user name not available"}}});
    case UsernameStatus::AlreadySet:
        throw ApiError(ErrorCode::InvalidParameters, "the account already has a user name",
                       {{"Username", {"account already has a user name"}}});
    case UsernameStatus::NotFound:
        throw ApiError(ErrorCode::NotFound, "no such player");
    }
    return Dump({{"username", username}});
}

std::string BackendService::RelayToken(Context& c)
{
    const std::string appId = *FindString(c.Body, "appId", "AppId", true);
    if (appId != settings.RelayAppId)
        throw ApiError(ErrorCode::InvalidParameters, "unknown relay app id", {{"AppId", {"does not name this relay"}}});
    // Claims count in seconds while the request time is in milliseconds. With NowMs 5900 and
    // TokenSeconds 60, the token is issued at 5 and expires at 65.
    const int64_t now = c.NowMs / 1000;
    const relay_token::Claims claims{c.PlayFabId, appId, now, now + settings.TokenSeconds};
    return Dump({{"token", relay_token::Sign(claims, keys.Secret)}, {"expiresAt", claims.ExpiresAt}});
}

std::string BackendService::ReadOnlyData(Context& c)
{
    json data = json::object();
    for (const auto& [key, record] : storage.ReadOnlyData(c.PlayFabId))
        data[key] = {{"value", record.Value}, {"lastUpdated", FormatIsoUtc(record.UpdatedMs)}};
    return Dump({{"data", data}});
}

std::string BackendService::Function(Context& c)
{
    const std::string name = RequiredString(c.Body, "name", "FunctionName", MaxFunctionNameChars);
    const std::string* revision = FindString(c.Body, "revision", "Revision", false);
    // A missing or null revision is accepted and treated like "live".
    if (revision && *revision != "live")
        throw ApiError(ErrorCode::InvalidParameters, "only the live revision runs", {{"Revision", {"must be live"}}});
    // An unknown function is no ApiError: the request succeeds with 200 and the error sits inside
    // the body, where a successful run has null. Clients have to look at that field as well as the
    // status.
    if (name != ForfeitGameFunction)
        return Dump({{"name", name},
                     {"error", {{"name", "FunctionNotFound"}, {"message", fmt::format("no server function named {}", name)}}}});
    // The end of the penalty in milliseconds, stored as decimal text: NowMs 1000000 with
    // PenaltySeconds 300 gives "1300000". Each further call writes a new end counted from its own
    // time.
    const int64_t end = c.NowMs + settings.PenaltySeconds * 1000;
    storage.SetReadOnlyData(c.PlayFabId, TimeDisconnectedKey, std::to_string(end), c.NowMs);
    return Dump({{"name", name}, {"error", nullptr}});
}

std::string BackendService::PlayerEvent(Context& c)
{
    const std::string name = RequiredString(c.Body, "name", "EventName", MaxEventNameChars);
    storage.AddPlayerEvent({c.PlayFabId, name, c.NowMs});
    return "{}";
}

std::string BackendService::Analytics(Context& c)
{
    const auto it = c.Body.find("events");
    if (it == c.Body.end()) throw Missing("Events");
    if (!it->is_array()) throw WrongType("Events", "an array");
    if (it->empty() || it->size() > MaxAnalyticsBatch)
        throw ApiError(ErrorCode::InvalidParameters, fmt::format("send 1 to {} events at a time", MaxAnalyticsBatch),
                       {{"Events", {"wrong number of events"}}});
    // Events are collected first and stored after the loop, so one bad entry rejects the whole
    // batch and nothing of it is kept.
    std::vector<AnalyticsEvent> events;
    for (const json& entry : *it) {
        if (!entry.is_object()) throw WrongType("Events", "an array of objects");
        AnalyticsEvent event;
        event.Name = RequiredString(entry, "name", "EventName", MaxEventNameChars);
        // The request's time stands in for an event that sends none; a time that is sent but
        // cannot be parsed is an error and does not fall back.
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
        // Missing and null props both become {}. The size limit applies to this compact text, so
        // spaces in the client's formatting do not count.
        event.PropsJson = props == entry.end() || props->is_null() ? "{}" : Dump(*props);
        if (event.PropsJson.size() > MaxPropsChars)
            throw ApiError(ErrorCode::InvalidParameters, "props are too large", {{"Props", {"too large"}}});
        events.push_back(std::move(event));
    }
    storage.AddAnalytics(c.PlayFabId, events, c.NowMs);
    return Dump({{"accepted", events.size()}});
}

} // namespace backend
