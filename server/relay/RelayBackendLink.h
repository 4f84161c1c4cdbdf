#pragma once
// The relay's link to the backend (--backend-url, --report-key): it polls the list of banned
// players and cuts those connected, and reports members who dropped out of a running match.
// Both run on threads of their own, so a slow or absent backend never holds an event loop.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "server/relay/RelayBans.h"
#include "server/relay/RelayLobby.h"
#include "server/relay/RelaySettings.h"

class RelayBackendLink {
public:
    RelayBackendLink(const RelaySettings& settings, RelayLobby& lobby, RelayBans& bans);
    ~RelayBackendLink(); // stops both threads
    RelayBackendLink(const RelayBackendLink&) = delete;
    RelayBackendLink& operator=(const RelayBackendLink&) = delete;

    void Start();
    // Queues a drop report; never blocks.
    void ReportDropped(const std::string& player, const std::string& room);

    struct Reply {
        int Status = 0; // 0: no answer
        std::string Body;
    };
    struct Endpoint {
        std::string Host;
        std::string Port;
    };
    // "http://HOST:PORT" (a trailing slash allowed); nullopt for anything else.
    [[nodiscard]] static std::optional<Endpoint> ParseUrl(const std::string& url);

private:
    void PollBans();
    void SendReports();
    [[nodiscard]] Reply Request(const char* method, const char* target, const std::string& body) const;
    [[nodiscard]] bool Wait(double seconds); // false once stopping

    const RelaySettings& settings;
    RelayLobby& lobby;
    RelayBans& bans;
    Endpoint endpoint;

    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    struct Report {
        std::string Player;
        std::string Room;
    };
    std::deque<Report> reports;
    std::thread poller;
    std::thread reporter;
};
