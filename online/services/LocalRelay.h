#pragma once
// The relay on loopback that the game finds or starts when no relay is configured: the one
// named in the runtime folder's relay.json if it answers a WebSocket handshake, otherwise a
// clawbrook-relay started beside the game, detached, and written into relay.json for the next
// instance. Call it while holding the servers lock.
#include <string>
#include <vector>

#include "engine/Log.h"

namespace LocalRelay {

struct Settings {
    std::string RuntimeDir;     // holds relay.json
    std::string Program;        // the clawbrook-relay to start
    std::string DataDir;        // the relay's own data folder
    std::string BackendKeyFile; // the local backend's relay-token.pub
    double StartSeconds = 10.0; // how long a started relay may take to listen
};

// True when a WebSocket handshake with this ws://host:port address succeeds within the time.
[[nodiscard]] bool Answers(const std::string& url, double seconds);

// The relay's address, or empty (with notes saying why) when none could be found or started.
[[nodiscard]] std::string FindOrStart(const Settings& settings, std::vector<LogEntry>& notes);

// clawbrook-relay beside this executable (or in the build tree's relay folder); empty if none.
[[nodiscard]] std::string FindProgram();

} // namespace LocalRelay
