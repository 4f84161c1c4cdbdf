#pragma once
// The servers the game runs for itself when none is configured: found through a discovery file
// in the user's runtime folder, or started detached from the executable beside the game's, on a
// free loopback port, so that every game instance of the user shares one. Each kind of server
// is one LocalServer description; the backend's is Backend(), a relay adds its own beside it.
//
// Runs on worker threads: nothing here logs directly, it hands back notes for the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

struct LocalServer {
    std::string Name;       // "backend": discovery file Name.json, data folder local-server/Name
    std::string Executable; // "clawbrook-backend"
    std::string Scheme;     // of the discovered address: "http", "ws"
    // after: serve --host 127.0.0.1 --port 0 --port-file F [--data-dir D]
    std::function<std::vector<std::string>()> ExtraArguments;
    bool TakesDataDir = true; // the relay keeps nothing: its folder holds only its log
    // whether a server of this kind answers at the address
    std::function<bool(const std::string& url)> Answers;
};

class LocalServices {
public:
    static constexpr double StartTimeoutSeconds = 15.0;
    // the servers a game starts stop after this long unused
    static constexpr int IdleExitSeconds = 600;

    // $XDG_RUNTIME_DIR/clawbrook, else /tmp/clawbrook-<uid>; made 0700; none when it is not a
    // folder of this user's own.
    [[nodiscard]] static std::optional<std::string> RuntimeDir(std::vector<LogEntry>& notes);
    // Paths::DataDir()/local-server/<name>
    [[nodiscard]] static std::string ServerDataDir(const std::string& name);
    // The executable beside the game's own (or in the build tree's server folders); empty when absent.
    [[nodiscard]] static std::string FindExecutable(const std::string& name);
    static void SetExecutableDir(const std::string& dir); // tests: where to look first

    // The address of a running server of this kind, started first when none answers; empty
    // (with the reason in notes) when that failed.
    [[nodiscard]] static std::string FindOrStart(const LocalServer& server, std::vector<LogEntry>& notes);

    // the backend
    [[nodiscard]] static LocalServer Backend();
    [[nodiscard]] static bool BackendAnswers(const std::string& url, double timeoutSeconds = 1.0);

    // the relay, checking tokens with the local backend's public key
    [[nodiscard]] static LocalServer Relay();
    // A WebSocket handshake with this loopback ws:// address succeeds in time.
    [[nodiscard]] static bool RelayAnswers(const std::string& url, double timeoutSeconds = 1.0);

    // discovery files: {"url": "...", "pid": N}
    struct Discovery {
        std::string Url;
        long Pid = 0;
    };
    [[nodiscard]] static std::optional<Discovery> ReadDiscovery(const std::string& path);
    static bool WriteDiscovery(const std::string& path, const Discovery& d);
};
