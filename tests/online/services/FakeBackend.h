/*
 * Passes POST requests under /v1/ to handlers kept in a map by path. Handlers run on the server's
 * threads while the test thread replaces them and reads the recorded requests, so one mutex guards
 * both containers. The constructor installs default answers for login, profile and user data,
 * which On() can replace while the server runs.
 */
#pragma once
// A stand-in backend for the client's tests: a real HTTP server on a free loopback port whose
// answers each test sets per route, recording every request it gets.
#include <chrono>
#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

class FakeBackend {
public:
    struct Answer {
        int Status = 200;
        nlohmann::json Body = nlohmann::json::object();
    };
    struct Request {
        std::string Route;
        nlohmann::json Body;
        std::string Ticket;
        std::chrono::steady_clock::time_point At;
    };
    using Handler = std::function<Answer(const Request&)>;

    FakeBackend()
    {
        // a login answers with a fixed player unless a test says otherwise
        On("/v1/login", [](const Request&) {
            return Answer{200, {{"playFabId", "0123456789ABCDEF"}, {"sessionTicket", "ticket-1"}, {"newlyCreated", true}}};
        });
        On("/v1/profile", [](const Request& r) {
            return Answer{200, {{"playFabId", r.Body.value("playFabId", "")}, {"displayName", ""}}};
        });
        On("/v1/user-data/read-only", [](const Request&) { return Answer{200, {{"data", nlohmann::json::object()}}}; });
        server.Post(R"(/v1/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // With exceptions switched off, a body that is not JSON parses to a discarded value,
            // and the request is still recorded.
            Request r{req.path, nlohmann::json::parse(req.body, nullptr, false), req.get_header_value("X-Session-Ticket"),
                      std::chrono::steady_clock::now()};
            // The handler is copied under the lock and called after it is released, so a handler
            // may itself call On() or Requests() without a deadlock.
            Handler h;
            {
                std::lock_guard lock(mutex);
                // Recorded before the lookup and before the answer, so unknown routes count too,
                // and a test that has seen an answer also finds its request.
                requests.push_back(r);
                if (auto it = handlers.find(req.path); it != handlers.end()) h = it->second;
            }
            const Answer a = h ? h(r) : Error(404, 1102, "unknown route");
            res.status = a.Status;
            res.set_content(a.Body.dump(), "application/json");
        });
        // Binding comes before the thread starts, so the port is known by the time Url() can be
        // called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~FakeBackend()
    {
        // Makes listen_after_bind return; without it the join would wait for ever.
        server.stop();
        thread.join();
    }

    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    void On(const std::string& route, Handler h)
    {
        std::lock_guard lock(mutex);
        handlers[route] = std::move(h);
    }
    static Answer Error(int status, int code, const std::string& message, nlohmann::json details = nlohmann::json::object())
    {
        return Answer{status, {{"error", {{"code", code}, {"status", status}, {"message", message}, {"details", details}}}}};
    }

    [[nodiscard]] std::vector<Request> Requests(const std::string& route) const
    {
        std::lock_guard lock(mutex);
        // Copies are returned, so the result stays as it was while further requests arrive.
        std::vector<Request> out;
        for (const Request& r : requests)
            if (r.Route == route) out.push_back(r);
        return out;
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, Handler> handlers;
    std::vector<Request> requests;
};
