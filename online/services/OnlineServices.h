#pragma once
// Sets up the game's backend client and its relay client: each at the address given (the
// --backend and --relay switches), else at the one in the settings, else at the local server,
// found or started on first use.
#include <string>

class OnlineServices {
public:
    static constexpr const char* PREF_BACKEND_URL = "BACKEND_URL"; // empty: the local backend

    // False (and logged) for an address that is not http:// or https://; nothing is set up then.
    static bool UseBackend(const std::string& url);
    static constexpr const char* PREF_RELAY_URL = "RELAY_URL"; // empty: the local relay
    // False (and logged) for an address that is not ws://; nothing is set up then.
    static bool UseRelay(const std::string& url);
    static void Shutdown(); // stops the clients; queued callbacks never run
};
