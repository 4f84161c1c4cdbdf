#pragma once
// A clawbrook-backend started as a real process on a free loopback port with a temporary data
// folder; stopped (SIGTERM) when the object goes.
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// a fresh folder under the system's temporary folder, removed with the object
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

struct CommandResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// runs clawbrook-backend with the arguments and waits for it
[[nodiscard]] CommandResult RunBackendCommand(const std::vector<std::string>& args);

class BackendProcess {
public:
    // extra: arguments after "serve --port 0 --port-file F --data-dir D"
    explicit BackendProcess(std::filesystem::path dataDir, std::vector<std::string> extra = {});
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // starts and waits for the port file; false when it did not come up within 10 s
    bool Start();
    // ends it with the signal and reaps it; returns the wait status
    int Stop(int signal);
    // the wait status once it has ended by itself within the time; none while it still runs
    [[nodiscard]] std::optional<int> WaitForExit(double seconds);
    // the descriptor limit (RLIMIT_NOFILE) it starts with; 0: the caller's
    void LimitDescriptors(unsigned limit) { descriptorLimit = limit; }
    [[nodiscard]] uint16_t Port() const { return port; }
    [[nodiscard]] pid_t Pid() const { return pid; }
    [[nodiscard]] std::string Log() const; // what it wrote to stdout and stderr

private:
    std::filesystem::path dataDir;
    std::vector<std::string> extra;
    std::filesystem::path portFile;
    std::filesystem::path logFile;
    pid_t pid = -1;
    uint16_t port = 0;
    unsigned descriptorLimit = 0;
};
