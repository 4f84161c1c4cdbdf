#pragma once
// Where the game keeps its files: the data directory (preferences, device identifier, logs,
// the local servers' database) and the content root (art, sounds, text files).
#include <string>

class Paths {
public:
    // $XDG_DATA_HOME/clawbrook, else ~/.local/share/clawbrook, unless overridden.
    [[nodiscard]] static std::string DataDir();
    static void SetDataDir(const std::string& dir);
    // Creates the data directory when missing; false (and logged) when that fails.
    static bool EnsureDataDir();

    // Unless overridden (--content): BIN/../share/clawbrook/content for an installed game, else
    // the first folder "content" above the executable, else the source tree's of the build.
    [[nodiscard]] static std::string ContentDir();
    static constexpr const char* InstalledContent = "share/clawbrook/content"; // below the install prefix
    static void SetContentDir(const std::string& dir);
    [[nodiscard]] static std::string Content(const std::string& relative);
};
