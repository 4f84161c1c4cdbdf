#pragma once
// App services: version, quitting, opening a web page, and the installation's identifier.
#include <functional>
#include <string>

class Application {
public:
    [[nodiscard]] static std::string version();
    static void Quit();
    [[nodiscard]] static bool QuitRequested();
    static void ClearQuit();

    // Opens an http or https address in the user's browser; other schemes are refused and logged.
    static bool OpenURL(const std::string& url);
    // Replaces how pages are opened (tests record instead of starting a browser).
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
};

class SystemInfo {
public:
    // Random on first use, then the same for this installation (kept in the data directory).
    [[nodiscard]] static std::string deviceUniqueIdentifier();
    static void ForgetCachedIdentifier(); // for tests that switch data directories
};
