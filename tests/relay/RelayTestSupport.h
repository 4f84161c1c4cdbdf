#pragma once
// The relay as the tests and benchmarks meet it: a real clawbrook-relay process on a free
// loopback port with a temporary folder and its own backend key pair, tokens signed with that
// key, and clients that wait for what they expect.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "online/services/relay/RelayConnection.h"
#include "server/common/RelayToken.h"

struct RelayProcessOptions {
    int32_t PlayerTtlMs = 60000;
    double EventsPerSecond = 100;
    size_t MaxFrameBytes = 65536;
    int Threads = 2;
    int Cores = 0; // > 0: the relay runs on the first this many cores only
    std::vector<std::string> ExtraArgs;

    RelayProcessOptions& Ttl(int32_t ms)
    {
        PlayerTtlMs = ms;
        return *this;
    }
    RelayProcessOptions& Rate(double perSecond)
    {
        EventsPerSecond = perSecond;
        return *this;
    }
    RelayProcessOptions& FrameLimit(size_t bytes)
    {
        MaxFrameBytes = bytes;
        return *this;
    }
};

class RelayProcess {
public:
    explicit RelayProcess(RelayProcessOptions options = {});
    ~RelayProcess(); // SIGTERM, then waits
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;

    [[nodiscard]] std::string Url() const;
    [[nodiscard]] pid_t Pid() const { return pid; }
    [[nodiscard]] bool Running() const; // not exited
    [[nodiscard]] const std::string& Folder() const { return folder; }

    // a token as the backend would sign it; the defaults make a good one
    [[nodiscard]] std::string Token(const std::string& user, int64_t expiresInSeconds = 3600,
                                    const std::string& app = "clawbrook-relay") const;
    [[nodiscard]] const relay_token::KeyPair& Keys() const { return keys; }

    static constexpr const char* AppId = "clawbrook-relay";

private:
    std::string folder;
    relay_token::KeyPair keys;
    pid_t pid = -1;
    uint16_t port = 0;
};

// A client that keeps everything it received and hands out the first unread message of a kind.
class TestClient {
public:
    TestClient(const RelayProcess& relay, const std::string& user, std::string version = "1.0", std::string nick = "");
    explicit TestClient(relay::ConnectSettings settings, std::shared_ptr<relay::RelayIoPool> pool = nullptr);

    relay::RelayConnection Connection;
    std::string User;

    // Waits for the first unread message of type T that matches; marks it read.
    template <class T>
    std::optional<T> WaitFor(std::function<bool(const T&)> match = {},
                             std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (auto& entry : received) {
                if (entry.Read) continue;
                const auto* server = std::get_if<relay::ServerMessage>(&entry.Item);
                if (!server) continue;
                const T* m = std::get_if<T>(server);
                if (m && (!match || match(*m))) {
                    entry.Read = true;
                    return *m;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return std::nullopt;
            Pump(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        }
    }
    // Waits for the connection to end.
    std::optional<relay::Closed> WaitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Connects and waits for Welcome; false when refused.
    bool WaitWelcome();
    // Everything of type T received so far, read or not, in order.
    template <class T>
    std::vector<T> All()
    {
        Pump(std::chrono::milliseconds(0));
        std::vector<T> out;
        for (auto& entry : received)
            if (const auto* server = std::get_if<relay::ServerMessage>(&entry.Item))
                if (const T* m = std::get_if<T>(server)) out.push_back(*m);
        return out;
    }
    // Lets messages arrive for this long.
    void Settle(std::chrono::milliseconds time);

private:
    struct Entry {
        relay::Incoming Item;
        bool Read = false;
    };
    void Pump(std::chrono::milliseconds wait);
    std::vector<Entry> received;
};

// The path of the built relay executable ($CLAWBROOK_RELAY_UNDER_TEST when set: another build).
[[nodiscard]] std::string RelayExecutable();
