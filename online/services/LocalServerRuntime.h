#pragma once
// What the game needs to share local servers between its instances on one machine: the private
// runtime folder, the lock held while finding or starting them, the discovery files, and the
// start of a server detached from the game so that it outlives it.
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace LocalServerRuntime {

// $XDG_RUNTIME_DIR/clawbrook, else /tmp/clawbrook-<uid>; made mode 0700. Empty (and a note)
// when it cannot be made or belongs to another user.
[[nodiscard]] std::string RuntimeDir(std::vector<LogEntry>& notes);

// An flock on <dir>/servers.lock, held while the object lives.
class ServersLock {
public:
    explicit ServersLock(const std::string& runtimeDir);
    ~ServersLock();
    ServersLock(const ServersLock&) = delete;
    ServersLock& operator=(const ServersLock&) = delete;
    [[nodiscard]] bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

struct Discovery {
    std::string Url;
    int Pid = 0;
};
[[nodiscard]] std::optional<Discovery> ReadDiscovery(const std::string& path);
bool WriteDiscovery(const std::string& path, const Discovery& d);

// Starts the program in a session of its own, its output appended to logFile; the pid of the
// started program, or 0 (and a note) when it could not be started.
int StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& logFile,
                  std::vector<LogEntry>& notes);

// Waits (real time) for a port file written by a server that was just started; 0 when none came.
[[nodiscard]] int WaitForPortFile(const std::string& path, int pid, double seconds);

// The folder holding the running executable.
[[nodiscard]] std::string ExecutableDir();

} // namespace LocalServerRuntime
