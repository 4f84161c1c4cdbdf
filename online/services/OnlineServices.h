#pragma once
// Sets up the game's backend client: at the address given (the --backend switch), else at the
// one in the settings, else at the local backend, found or started on first use.
#include <string>

class OnlineServices {
public:
    static constexpr const char* PREF_BACKEND_URL = "BACKEND_URL"; // empty: the local backend

    // False (and logged) for an address that is not http:// or https://; nothing is set up then.
    static bool UseBackend(const std::string& url);
    static void Shutdown(); // stops the client; queued callbacks never run
};
