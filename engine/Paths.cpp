/*
 * Works out the folder for saved data and the folder for game content, and joins relative names to
 * the latter. Nothing is cached: each call looks at the override first and, when that is empty, at
 * environment variables or the place of the executable. An override therefore takes effect at
 * once, and setting an empty one brings the normal search back.
 */
#include "engine/Paths.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string& DataOverride()
{
    static std::string s;
    return s;
}
std::string& ContentOverride()
{
    static std::string s;
    return s;
}
} // namespace

std::string Paths::DataDir()
{
    if (!DataOverride().empty()) return DataOverride();
    // A variable that is set but empty counts as unset, so the search moves on to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "clawbrook").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local/share/clawbrook").string();
    return (fs::temp_directory_path() / "clawbrook").string();
}

void Paths::SetDataDir(const std::string& dir)
{
    DataOverride() = dir;
}

bool Paths::EnsureDataDir()
{
    std::error_code ec;
    fs::create_directories(DataDir(), ec);
    // create_directories also returns false for a folder that already exists, so only ec tells a
    // failure.
    if (ec) {
        Log::Error("Cannot create the data directory {}: {}", DataDir(), ec.message());
        return false;
    }
    return true;
}

std::string Paths::ContentDir()
{
    if (!ContentOverride().empty()) return ContentOverride();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // an installed game: PREFIX/bin/clawbrook reads PREFIX/share/clawbrook/content
        const fs::path installed = exe.parent_path().parent_path() / InstalledContent;
        if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
        // a build inside the source tree: the first "content" above the executable
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            // From /src/game/build/clawbrook this tries /src/game/build/content, then
            // /src/game/content, and so on upwards; the root folder itself is not tried.
            if (fs::is_directory(dir / "content", ec)) return (dir / "content").string();
        }
    }
#ifdef CLAWBROOK_SOURCE_CONTENT
    // a build folder anywhere else still has the source tree it was configured from
    if (fs::is_directory(CLAWBROOK_SOURCE_CONTENT, ec)) return CLAWBROOK_SOURCE_CONTENT;
#endif
    return "content";
}

void Paths::SetContentDir(const std::string& dir)
{
    ContentOverride() = dir;
}

std::string Paths::Content(const std::string& relative)
{
    // An absolute argument replaces the content root, as the path operator / does.
    return (fs::path(ContentDir()) / relative).string();
}
