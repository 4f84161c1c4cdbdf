/*
 * Offers process-wide services: a quit flag, handing web addresses to a browser, and a random
 * identifier that outlives the process. Quit only sets the flag, so a loop elsewhere has to poll
 * it. The identifier is looked up in memory first, then in the device-id file, and is generated
 * and written back when neither supplies a valid one.
 */
#include "engine/Application.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

#ifndef CLAWBROOK_VERSION
#define CLAWBROOK_VERSION "0.1.0"
#endif

namespace {
bool quitRequested = false;
// A function-local static is constructed on first use, so it is ready even if another file's
// static initialiser gets here first.
std::function<void(const std::string&)>& Opener()
{
    static std::function<void(const std::string&)> opener;
    return opener;
}
std::string& CachedId()
{
    static std::string id;
    return id;
}

bool IsHex32(const std::string& s)
{
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Each digit takes the low four bits of one draw, 128 bits in total; a draw of 0x2b gives index
// 11, 'b'.
std::string RandomHex32()
{
    std::random_device rd;
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) out.push_back(digits[rd() & 15]);
    return out;
}
} // namespace

std::string Application::version()
{
    return CLAWBROOK_VERSION;
}
void Application::Quit()
{
    quitRequested = true;
}
bool Application::QuitRequested()
{
    return quitRequested;
}
void Application::ClearQuit()
{
    quitRequested = false;
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener)
{
    Opener() = std::move(opener);
}

bool Application::OpenURL(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Refused to open {}: only web pages are opened", url);
        return false;
    }
    if (Opener()) {
        Opener()(url);
        return true;
    }
    // started without a shell, so nothing in the address can become a command
    pid_t pid;
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    // Returns an error number, not -1. Success means only that the process was started, not that a
    // page appeared.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Cannot open {}: no xdg-open", url);
        return false;
    }
    return true;
}

std::string SystemInfo::deviceUniqueIdentifier()
{
    if (!CachedId().empty()) return CachedId();
    Paths::EnsureDataDir();
    const std::string path = (std::filesystem::path(Paths::DataDir()) / "device-id").string();
    if (auto text = AtomicFile::Read(path)) {
        // The file is written with a trailing newline, which would make 33 characters and fail the
        // length test below.
        std::string id = *text;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        if (IsHex32(id)) return CachedId() = id;
        Log::Warning("The device identifier file was unreadable; a new identifier was made");
    }
    std::string id = RandomHex32();
    AtomicFile::Write(path, id + "\n");
    return CachedId() = id;
}

void SystemInfo::ForgetCachedIdentifier()
{
    CachedId().clear();
}
