/*
 * Two threads talk HTTP to the backend: one fetches the ban list at an interval, hands it to
 * RelayBans and has the lobby cut whoever is on it; the other takes drop reports off a queue and
 * posts them one at a time, with retries. Both go through Request, which builds its own connection
 * for each call, and both sleep on one condition variable, so the destructor can wake them
 * together. The mutex guards the queue and the stop flag and is not held during a request, so
 * ReportDropped does not wait for the network.
 */
#include "server/relay/RelayBackendLink.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "server/common/LogText.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

RelayBackendLink::RelayBackendLink(const RelaySettings& settings, RelayLobby& lobby, RelayBans& bans)
    : settings(settings), lobby(lobby), bans(bans)
{
    if (auto e = ParseUrl(settings.BackendUrl)) endpoint = *e;
}

RelayBackendLink::~RelayBackendLink()
{
    {
        std::lock_guard guard(lock);
        // Set under the lock, so a thread that has just tested the flag and is about to sleep
        // cannot miss the wake-up. Reports still queued are not sent.
        stopping = true;
    }
    wake.notify_all();
    if (poller.joinable()) poller.join();
    if (reporter.joinable()) reporter.join();
}

std::optional<RelayBackendLink::Endpoint> RelayBackendLink::ParseUrl(const std::string& url)
{
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0) return std::nullopt;
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.find('/') != std::string::npos) return std::nullopt;
    // The last colon splits host from port, so an IPv6 literal keeps its own colons: "[::1]:8080"
    // gives "[::1]" and "8080", and the brackets come off below.
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) return std::nullopt;
    Endpoint e{rest.substr(0, colon), rest.substr(colon + 1)};
    if (e.Host.front() == '[' && e.Host.back() == ']') e.Host = e.Host.substr(1, e.Host.size() - 2);
    for (char c : e.Port)
        if (c < '0' || c > '9') return std::nullopt;
    // The length test comes first, so at most five digits reach std::stoi and it cannot overflow.
    if (e.Port.size() > 5 || std::stoi(e.Port) > 65535) return std::nullopt;
    return e;
}

void RelayBackendLink::Start()
{
    poller = std::thread([this] { PollBans(); });
    reporter = std::thread([this] { SendReports(); });
}

bool RelayBackendLink::Wait(double seconds)
{
    std::unique_lock guard(lock);
    wake.wait_for(guard, std::chrono::duration<double>(seconds), [this] { return stopping; });
    return !stopping;
}

void RelayBackendLink::ReportDropped(const std::string& player, const std::string& room)
{
    {
        std::lock_guard guard(lock);
        if (reports.size() >= 10000) return; // a backend gone for long does not grow the relay
        reports.push_back({player, room});
    }
    // Both threads wait on this variable; notify_one could pick the poller, which would go back to
    // sleep and leave the report waiting.
    wake.notify_all();
}

RelayBackendLink::Reply RelayBackendLink::Request(const char* method, const char* target, const std::string& body) const
{
    Reply reply;
    try {
        asio::io_context io;
        asio::ip::tcp::resolver resolver(io);
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(5));
        const auto found = resolver.resolve(endpoint.Host, endpoint.Port);
        boost::system::error_code connectError = asio::error::timed_out;
        // The stream's deadline acts on asynchronous operations only, hence async_connect driven
        // by run() instead of a blocking connect. run() leaves the context stopped, so restart()
        // must come before the next run().
        stream.async_connect(found, [&](const boost::system::error_code& e, const asio::ip::tcp::endpoint&) { connectError = e; });
        io.run();
        io.restart();
        if (connectError) return reply;
        http::request<http::string_body> req{http::string_to_verb(method), target, 11};
        req.set(http::field::host, endpoint.Host);
        req.set(http::field::user_agent, "clawbrook-relay");
        req.set("X-Relay-Key", settings.ReportKey);
        if (!body.empty()) {
            req.set(http::field::content_type, "application/json");
            req.body() = body;
        }
        req.prepare_payload();
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        parser.body_limit(std::uint64_t{16} * 1024 * 1024);
        boost::system::error_code ec;
        stream.expires_after(std::chrono::seconds(5));
        // The read starts from the write's completion, so one run() drives both and one
        // five-second deadline covers the whole exchange.
        http::async_write(stream, req, [&](const boost::system::error_code& e, size_t) {
            ec = e;
            if (!e) http::async_read(stream, buffer, parser, [&](const boost::system::error_code& r, size_t) { ec = r; });
        });
        io.run();
        if (ec || !parser.is_done()) return reply;
        reply.Status = static_cast<int>(parser.get().result_int());
        reply.Body = std::move(parser.get().body());
    } catch (const std::exception&) {
        // resolve() throws when the name cannot be found; an exception leaving the thread would
        // end the process, so it becomes status 0.
        reply.Status = 0;
    }
    return reply;
}

void RelayBackendLink::PollBans()
{
    do {
        const Reply reply = Request("GET", "/v1/relay/banned", "");
        std::string fault;
        if (reply.Status == 200) {
            const auto j = nlohmann::json::parse(reply.Body, nullptr, false);
            const auto it = j.is_object() ? j.find("Banned") : j.end();
            if (it != j.end() && it->is_array()) {
                auto list = std::make_shared<std::unordered_set<std::string>>();
                for (const auto& id : *it)
                    if (id.is_string()) list->insert(id.get<std::string>());
                // Replaced before the cut: the other way round, a player just cut could reconnect
                // and still pass against the old list.
                bans.Replace(list);
                lobby.CutBanned(*list);
            } else {
                fault = "an answer without a Banned list";
            }
        } else {
            fault = reply.Status == 0 ? "no answer" : fmt::format("status {}", reply.Status);
        }
        // the last list stays in force; a backend that stays away is logged once a poll, no more
        if (!fault.empty()) {
            fmt::print("relay: the ban list could not be fetched from {}: {}; the last one stays\n",
                       log_text::Escape(settings.BackendUrl), fault);
            std::fflush(stdout);
        }
    } while (Wait(settings.BanPollSeconds));
}

void RelayBackendLink::SendReports()
{
    for (;;) {
        Report next;
        {
            std::unique_lock guard(lock);
            wake.wait(guard, [this] { return stopping || !reports.empty(); });
            if (stopping) return;
            next = std::move(reports.front());
            reports.pop_front();
        }
        const std::string body = nlohmann::json{{"PlayerId", next.Player}, {"Room", next.Room}}.dump();
        // a backend that is briefly away gets the report a little later: 1, 2 and 4 s on
        bool sent = false;
        for (const double backoff : {0.0, 1.0, 2.0, 4.0}) {
            if (backoff > 0 && !Wait(backoff)) return;
            const Reply reply = Request("POST", "/v1/relay/dropped", body);
            if (reply.Status == 200) {
                sent = true;
                break;
            }
            // Status 0, 429 and 5xx go round again, with waits adding up to 7 s before the fourth
            // and last attempt.
            if (reply.Status >= 400 && reply.Status < 500 && reply.Status != 429) break; // refused: trying again changes nothing
        }
        fmt::print("relay: {} the drop of {} from room {}\n", sent ? "reported" : "could not report",
                   log_text::Escape(next.Player, 64), log_text::Escape(next.Room, 64));
        std::fflush(stdout);
    }
}
