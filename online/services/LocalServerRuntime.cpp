/*
 * Provides what is needed to share local servers between game instances: a folder private to the
 * user, a lock in it, a JSON record of a server's address, and a detached launch. The order
 * matters: get the folder, hold the lock, read the record, and only if no server answers start
 * one, wait for its port and write the record. Failures are reported as an empty string, nullopt,
 * zero or false, in some cases with a note.
 */
#include "online/services/LocalServerRuntime.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/AtomicFile.h"

namespace fs = std::filesystem;

namespace LocalServerRuntime {

namespace {
void Note(std::vector<LogEntry>& notes, LogLevel level, std::string text)
{
    notes.push_back(LogEntry{level, std::move(text)});
}
} // namespace

std::string RuntimeDir(std::vector<LogEntry>& notes)
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable counts as unset. User 1000 then gets /tmp/clawbrook-1000, so users do not
    // collide in the shared folder.
    const std::string dir =
        (xdg && *xdg) ? (fs::path(xdg) / "clawbrook").string() : fmt::format("/tmp/clawbrook-{0}", ::getuid());
    // An existing folder is fine, usually one from an earlier run; whose it is gets checked below.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        Note(notes, LogLevel::Error, fmt::format("Cannot make the runtime folder {0}: {1}", dir, std::strerror(errno)));
        return {};
    }
    struct stat st { };
    // lstat: a link planted by someone else must not lead us elsewhere
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        Note(notes, LogLevel::Error, fmt::format("The runtime folder {0} is not ours; local servers stay off", dir));
        return {};
    }
    // mkdir's mode only applies to a new folder, so an older one is narrowed here: 0755 has the
    // bits 0055 set for others and becomes 0700.
    if ((st.st_mode & 0077) != 0) ::chmod(dir.c_str(), 0700);
    return dir;
}

ServersLock::ServersLock(const std::string& runtimeDir)
{
    if (runtimeDir.empty()) return;
    // Close-on-exec matters for the lock: flock belongs to the open file, which a forked child
    // shares, so a started server would otherwise hold the lock for as long as it runs.
    fd = ::open((fs::path(runtimeDir) / "servers.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Waits without a time limit until another holder lets go. If locking fails, fd goes back to
    // -1 and the constructor still returns normally.
    if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        fd = -1;
    }
}

ServersLock::~ServersLock()
{
    if (fd >= 0) ::close(fd); // closing releases the lock
}

std::optional<Discovery> ReadDiscovery(const std::string& path)
{
    const std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) return std::nullopt;
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // falls out at the next check.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("url") || !j["url"].is_string()) return std::nullopt;
    Discovery d;
    d.Url = j["url"].get<std::string>();
    // The pid is optional: a record without a usable one keeps the default and is still returned.
    if (j.contains("pid") && j["pid"].is_number_integer()) d.Pid = j["pid"].get<int>();
    return d;
}

bool WriteDiscovery(const std::string& path, const Discovery& d)
{
    return AtomicFile::Write(path, nlohmann::json{{"url", d.Url}, {"pid", d.Pid}}.dump() + "\n");
}

int StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& logFile,
                  std::vector<LogEntry>& notes)
{
    // Checked up front because a failed execv happens in a detached process that has no way to
    // report it here.
    if (::access(program.c_str(), X_OK) != 0) {
        Note(notes, LogLevel::Error, fmt::format("No server program at {0}", program));
        return 0;
    }
    int pidPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) return 0;
    // Holds the strings that argv points into, so it must not change once the pointers are taken.
    // Both are built before the fork, as allocating in the child of a threaded process can
    // deadlock.
    std::vector<std::string> argvStore{program};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        return 0;
    }
    if (child == 0) {
        // a new session, then a second fork: the server is nobody's child and no terminal's
        ::setsid();
        const pid_t server = ::fork();
        if (server != 0) {
            // The middle process is the only one that learns the server's pid, so it sends it
            // through the pipe and exits; a failed fork goes out as 0.
            const int32_t sent = server > 0 ? server : 0;
            [[maybe_unused]] auto n = ::write(pidPipe[1], &sent, sizeof sent);
            ::_exit(0);
        }
        const int in = ::open("/dev/null", O_RDONLY);
        // Appended to, so the output of earlier runs is kept. If the log cannot be opened, the
        // server still starts with the inherited output.
        const int out = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in >= 0) ::dup2(in, 0);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pidPipe[1]);
    int32_t server = 0;
    // The parent has closed its own write end, so if the child dies without writing, this read
    // ends instead of hanging; anything short of a full number counts as failure.
    if (::read(pidPipe[0], &server, sizeof server) != sizeof server) server = 0;
    ::close(pidPipe[0]);
    // Collects the middle process, which exits at once, so that it does not stay behind as a
    // zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A positive pid only shows that the fork worked. If execv failed, the process exits with 127
    // and WaitForPortFile finds it gone.
    if (server <= 0) Note(notes, LogLevel::Error, fmt::format("Could not start {0}", program));
    return server;
}

int WaitForPortFile(const std::string& path, int pid, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (const std::optional<std::string> text = AtomicFile::Read(path)) {
            char* end = nullptr;
            const long port = std::strtol(text->c_str(), &end, 10);
            // A missing or empty file, or a number out of range, is no error yet: the loop looks
            // again until the time is up.
            if (end != text->c_str() && port > 0 && port < 65536) return static_cast<int>(port);
        }
        // Signal 0 sends nothing and only asks whether the process exists, which saves waiting out
        // the full time for a dead server. A pid of zero or less skips the question.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) return 0; // it died before listening
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

std::string ExecutableDir()
{
    std::error_code ec;
    // The link names the running program whatever the working folder or the way it was started; if
    // it cannot be read, the current folder stands in.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

} // namespace LocalServerRuntime
