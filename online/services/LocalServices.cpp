/*
 * Turns a LocalServer description into the address of a process that answers. FindOrStart() first
 * tries the address in the discovery file, then takes a file lock, looks again, and only then
 * spawns the executable, reads the port it chose from a port file, probes it and writes the
 * discovery file for the next instance. The runtime folder holds what the instances share:
 * discovery files, port files and the lock. Backend() and Relay() supply what differs between the
 * two kinds, namely the extra arguments and the probe, which is an HTTP health request for one and
 * a WebSocket handshake for the other.
 */
#include "online/services/LocalServices.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <regex>
#include <sstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/Paths.h"

namespace fs = std::filesystem;

namespace {

// Function-local, so the string is built on first use; SetExecutableDir() writes through the
// reference and FindExecutable() reads it.
std::string& ExecutableDirOverride()
{
    static std::string dir;
    return dir;
}

void Note(std::vector<LogEntry>& notes, LogLevel level, std::string text)
{
    notes.push_back({level, std::move(text)});
}

// None means the file could not be opened; an empty file gives an empty string, which the callers
// reject when they parse it.
std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds the runtime folder's lock while one instance finds or starts the servers.
class ServersLock {
public:
    explicit ServersLock(const std::string& path)
    {
        // Close-on-exec matters here: flock belongs to the open file, which a forked child shares,
        // so a server that kept this descriptor would keep the lock for as long as it ran.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return;
        // 15 + 5 = 20 seconds, longer than the 15 a holder may spend waiting for its server's port
        // file, so a slow start next door does not by itself make this instance give up.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(LocalServices::StartTimeoutSeconds + 5);
        // flock has no time-out of its own, so the lock is tried without blocking every 50 ms. An
        // error other than "held by someone else" ends the wait at once.
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > until) {
                ::close(fd);
                fd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        held = true;
    }
    ~ServersLock()
    {
        if (fd >= 0) ::close(fd); // closing releases the lock
    }
    [[nodiscard]] bool Held() const { return held; }

private:
    int fd = -1;
    bool held = false;
};

// Starts argv[0] in a session of its own, its output going to logPath, reparented to init so
// that it outlives the game; the server's process id, or -1.
long SpawnDetached(const std::vector<std::string>& args, const std::string& logPath)
{
    // Built before the fork, because allocating memory is not allowed between fork and exec in a
    // program with threads. The pointers lead into args, which outlives their use.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Carries the server's process id back: the server is a grandchild, so this process's own fork
    // does not return its id.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return -1;
    }
    if (child == 0) {
        // only async-signal-safe calls from here on
        ::setsid();
        // The second fork is what detaches the server: its parent exits at once, so init adopts it
        // and reaps it when it ends. If this fork fails, -1 travels through the pipe and becomes
        // the result.
        const pid_t server = ::fork();
        if (server == 0) {
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (in >= 0) ::dup2(in, 0);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            ::close_range(3, ~0U, 0); // the game's sockets and files stay the game's
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Widened to long because the reader at the other end expects exactly sizeof(long) bytes.
        const long pid = server;
        [[maybe_unused]] const ssize_t w = ::write(pipeFds[1], &pid, sizeof pid);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    long pid = -1;
    // A short read or end of file means that the middle process ended without reporting, which
    // counts as a failed start. A failed exec does not show here: the id is valid, the process
    // exits with 127, and WaitForPortFile() notices that it is gone.
    if (::read(pipeFds[0], &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid)) pid = -1;
    ::close(pipeFds[0]);
    // The middle process exits right after writing, so this wait is brief; without it a zombie
    // would stay behind for each server started.
    int status = 0;
    ::waitpid(child, &status, 0);
    return pid;
}

// Polls every 20 ms until the file holds a port from 1 to 65535. A missing or still empty file, or
// a 0, just means another round; the wait ends with none when the time is up or the process has
// gone.
std::optional<int> WaitForPortFile(const std::string& path, long pid, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (auto text = ReadWhole(path)) {
            char* end = nullptr;
            const long port = std::strtol(text->c_str(), &end, 10);
            // end stays at the start of the text when there were no digits, which tells an empty
            // file from a number. "41237\n" gives 41237.
            if (end != text->c_str() && port > 0 && port < 65536) return static_cast<int>(port);
        }
        // Signal 0 delivers nothing and only tests whether the process exists. A server that dies
        // early is thus noticed without waiting out the full time.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return std::nullopt; // it died
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> LocalServices::RuntimeDir(std::vector<LogEntry>& notes)
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // An XDG_RUNTIME_DIR that is set but empty counts as unset. The fallback name carries the user
    // id because /tmp is shared by all users.
    const fs::path dir = (xdg && *xdg) ? fs::path(xdg) / "clawbrook" : fs::path(fmt::format("/tmp/clawbrook-{0}", ::getuid()));
    // An existing entry is accepted for now; the checks below decide whether it can be used.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        Note(notes, LogLevel::Warning,
             fmt::format("Cannot make the runtime folder {0}: {1}", dir.string(), std::strerror(errno)));
        return std::nullopt;
    }
    // lstat does not follow links, so a symbolic link under this name fails the folder test even
    // when it leads to a folder. The owner is checked because anyone can create names in /tmp.
    struct stat st { };
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        Note(notes, LogLevel::Warning,
             fmt::format("Not using the runtime folder {0}: it is not a folder of this user's own", dir.string()));
        return std::nullopt;
    }
    // Takes away group and other access from a folder that existed before: 0755 & 077 is 055, not
    // zero, so it becomes 0700.
    if ((st.st_mode & 077) != 0) ::chmod(dir.c_str(), 0700);
    return dir.string();
}

std::string LocalServices::ServerDataDir(const std::string& name)
{
    return (fs::path(Paths::DataDir()) / "local-server" / name).string();
}

void LocalServices::SetExecutableDir(const std::string& dir)
{
    ExecutableDirOverride() = dir;
}

// Tries the candidates in order and returns the first that is an executable regular file. A folder
// set with SetExecutableDir() comes first, but when the file is not in it the search goes on
// beside the game.
std::string LocalServices::FindExecutable(const std::string& name)
{
    std::vector<fs::path> candidates;
    if (!ExecutableDirOverride().empty()) candidates.push_back(fs::path(ExecutableDirOverride()) / name);
    std::error_code ec;
    // The link names the running program itself, so the search does not depend on the working
    // directory. If it cannot be read, only the override is tried.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path here = exe.parent_path();
        candidates.push_back(here / name);
        candidates.push_back(here.parent_path() / "bin" / name);
        // the build tree: build/app/clawbrook beside build/server/<kind>/clawbrook-<kind>
        const std::string kind = name.rfind("clawbrook-", 0) == 0 ? name.substr(10) : name;
        // With the game in build/app and the name "clawbrook-relay", the ten characters of the
        // prefix are cut off and this becomes build/server/relay/clawbrook-relay.
        candidates.push_back(here.parent_path() / "server" / kind / name);
        candidates.push_back(here.parent_path() / "server" / name);
    }
    // access() also grants X_OK on folders that may be searched, hence the second test.
    for (const fs::path& p : candidates)
        if (::access(p.c_str(), X_OK) == 0 && fs::is_regular_file(p, ec)) return p.string();
    return {};
}

std::optional<LocalServices::Discovery> LocalServices::ReadDiscovery(const std::string& path)
{
    const auto text = ReadWhole(path);
    if (!text) return std::nullopt;
    // Parses without exceptions: broken JSON gives a discarded value, which is not an object and
    // so ends as none on the next line.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("url") || !j["url"].is_string()) return std::nullopt;
    Discovery d;
    d.Url = j["url"].get<std::string>();
    // The pid is optional and stays 0 when absent; a url that is a string is required.
    if (j.contains("pid") && j["pid"].is_number_integer()) d.Pid = j["pid"].get<long>();
    return d;
}

// Writes a temporary file and renames it over the old one. FindOrStart() reads discovery files
// before it takes the lock, and the rename lets such a reader see either the old content or the
// new, not half of it.
bool LocalServices::WriteDiscovery(const std::string& path, const Discovery& d)
{
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << nlohmann::json{{"url", d.Url}, {"pid", d.Pid}}.dump() << "\n";
        out.flush();
        if (!out) return false;
    }
    // The block above has closed the stream by now, so the whole content is in the file before it
    // gets its final name.
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

std::string LocalServices::FindOrStart(const LocalServer& server, std::vector<LogEntry>& notes)
{
    const auto runtime = RuntimeDir(notes);
    if (!runtime) return {};
    const fs::path dir(*runtime);
    const std::string discovery = (dir / (server.Name + ".json")).string();
    // another instance's server, most of the time: no lock needed to use it
    if (auto d = ReadDiscovery(discovery); d && server.Answers(d->Url)) return d->Url;

    ServersLock lock((dir / "servers.lock").string());
    if (!lock.Held()) {
        Note(notes, LogLevel::Warning, fmt::format("Could not lock {0}", (dir / "servers.lock").string()));
        return {};
    }
    // it may have been started while this instance waited for the lock
    if (auto d = ReadDiscovery(discovery); d && server.Answers(d->Url)) return d->Url;

    const std::string exe = FindExecutable(server.Executable);
    if (exe.empty()) {
        Note(notes, LogLevel::Warning, fmt::format("No {0} beside the game: online play is off", server.Executable));
        return {};
    }
    const std::string data = ServerDataDir(server.Name);
    std::error_code ec;
    // Made even for a server that takes no data folder, since its log is written here.
    fs::create_directories(data, ec);
    const std::string portFile = (dir / (server.Name + ".port")).string();
    // A port file left by an earlier server would otherwise be read as the new one's port. This
    // must come before the spawn.
    fs::remove(portFile, ec);
    // Port 0 lets the system pick a free port; the server reports which one through the port file.
    std::vector<std::string> args{exe, "serve", "--host", "127.0.0.1", "--port", "0", "--port-file", portFile};
    if (server.TakesDataDir) {
        args.push_back("--data-dir");
        args.push_back(data);
    }
    // An empty function means no extra arguments. It is called here, at the moment of starting, so
    // it sees the files as they are now.
    if (server.ExtraArguments)
        for (std::string& a : server.ExtraArguments()) args.push_back(std::move(a));
    const long pid = SpawnDetached(args, (fs::path(data) / "server.log").string());
    if (pid <= 0) {
        Note(notes, LogLevel::Warning, fmt::format("Could not start {0}", exe));
        return {};
    }
    const auto port = WaitForPortFile(portFile, pid, StartTimeoutSeconds);
    if (!port) {
        Note(notes, LogLevel::Warning, fmt::format("{0} did not start; see {1}", exe, (fs::path(data) / "server.log").string()));
        return {};
    }
    std::string url = fmt::format("{0}://127.0.0.1:{1}", server.Scheme, *port);
    // Having a port is not enough: the same probe that judges a discovered server must pass before
    // the address is published.
    if (!server.Answers(url)) {
        Note(notes, LogLevel::Warning, fmt::format("{0} is listening at {1} but does not answer", exe, url));
        return {};
    }
    // Written while the lock is still held, so an instance waiting for it finds this server on its
    // second look instead of starting another.
    WriteDiscovery(discovery, {url, pid});
    Note(notes, LogLevel::Info, fmt::format("Started the local {0} at {1} (process {2})", server.Name, url, pid));
    return url;
}

LocalServer LocalServices::Backend()
{
    LocalServer s;
    s.Name = "backend";
    s.Executable = "clawbrook-backend";
    s.Scheme = "http";
    // it stops by itself once no game has used it for a while; the next game starts it again
    s.ExtraArguments = [] { return std::vector<std::string>{"--idle-exit-seconds", std::to_string(IdleExitSeconds)}; };
    // Wrapped in a lambda because Answers takes one parameter and BackendAnswers() two; the call
    // here uses the default time-out.
    s.Answers = [](const std::string& url) { return BackendAnswers(url); };
    return s;
}

bool LocalServices::BackendAnswers(const std::string& url, double timeoutSeconds)
{
    // The colon is part of each prefix, so a longer host name that merely begins with "localhost"
    // does not match, and the port must be given.
    if (url.rfind("http://127.0.0.1:", 0) != 0 && url.rfind("http://[::1]:", 0) != 0 && url.rfind("http://localhost:", 0) != 0)
        return false; // a discovery file only ever names loopback
    httplib::Client http(url);
    // 1.0 second becomes 1000000 microseconds. The limit applies to connecting and to reading
    // separately, so the call as a whole can take longer.
    const auto t = std::chrono::microseconds(static_cast<int64_t>(timeoutSeconds * 1e6));
    http.set_connection_timeout(t);
    http.set_read_timeout(t);
    const auto res = http.Get("/v1/health");
    if (!res || res->status != 200) return false;
    const nlohmann::json j = nlohmann::json::parse(res->body, nullptr, false);
    // The service name is compared because a discovery file can outlive its server, and another
    // program may since have been given the same port.
    return j.is_object() && j.value("service", std::string()) == "clawbrook-backend";
}

namespace {
// the relay's probe: a WebSocket handshake by hand, so the finder needs no WebSocket library
struct Address {
    std::string host;
    int port = 0;
    std::string path = "/";
};

bool Parse(const std::string& url, Address& out)
{
    static const std::regex form(R"(ws://(127\.0\.0\.1|localhost):([0-9]{1,5})(/[^\s]*)?)");
    std::smatch m;
    if (!std::regex_match(url, m, form)) return false; // only loopback: this is the local relay
    // "localhost" is replaced by the number, since inet_pton() does not resolve names.
    out.host = "127.0.0.1";
    // At most five digits reach stoi, so it cannot overflow; values such as 0 or 70000 are turned
    // down by the range test below.
    out.port = std::stoi(m[2].str());
    if (m[3].matched) out.path = m[3].str();
    return out.port > 0 && out.port < 65536;
}

// Owns a non-blocking descriptor and closes it on each way out of RelayAnswers(). Non-blocking, so
// that waiting happens in WaitFor(), where the deadline applies.
class Socket {
public:
    Socket() : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) { }
    ~Socket()
    {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

// Waits for one of the events until a fixed point in time. The steps of a probe pass the same
// point, so their waits share one allowance. Under a millisecond left rounds down to 0 and counts
// as expired; an error or hang-up without the wanted event is false too.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, static_cast<int>(left)) == 1 && (p.revents & events);
}

} // namespace

LocalServer LocalServices::Relay()
{
    LocalServer s;
    s.Name = "relay";
    s.Executable = "clawbrook-relay";
    s.Scheme = "ws";
    s.TakesDataDir = false;
    // the key the local backend made in its data folder on its first start; the relay stops by
    // itself once no game has been connected for ten minutes, and the next game starts it again
    s.ExtraArguments = [] {
        const fs::path data(ServerDataDir("backend"));
        std::vector<std::string> args{"--backend-key", (data / "relay-token.pub").string(), "--idle-exit-seconds", "600"};
        // bans and drops reach the local backend when it has made the relay's key
        std::vector<LogEntry> ignored;
        // Any notes are dropped, because FindOrStart() has already checked this folder with its
        // own notes before it asks for the arguments.
        const auto runtime = RuntimeDir(ignored);
        const auto backend = runtime ? ReadDiscovery((fs::path(*runtime) / "backend.json").string()) : std::nullopt;
        std::error_code ec;
        const fs::path reportKey = data / "relay-report.key";
        // Both are needed: the backend's address from its discovery file and the key file in its
        // data folder. Otherwise the relay starts without these two options, so the backend has to
        // be up first for them to be passed.
        if (backend && fs::is_regular_file(reportKey, ec)) {
            args.insert(args.end(), {"--backend-url", backend->Url, "--report-key", reportKey.string()});
        }
        return args;
    };
    s.Answers = [](const std::string& url) { return RelayAnswers(url); };
    return s;
}

// Connects, sends the upgrade request and reads the first line of the answer, all before one
// deadline. A failure at any step means false, and the connection is closed again either way.
bool LocalServices::RelayAnswers(const std::string& url, double seconds)
{
    Address a;
    if (!Parse(url, a)) return false;
    const auto until = std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    Socket s;
    if (s.fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(a.port));
    ::inet_pton(AF_INET, a.host.c_str(), &addr.sin_addr);
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // A non-blocking connect normally reports EINPROGRESS and finishes later, when the socket
        // becomes writable.
        if (errno != EINPROGRESS || !WaitFor(s.fd, POLLOUT, until)) return false;
        int err = 0;
        socklen_t len = sizeof err;
        // A refused connection makes the socket writable as well; SO_ERROR tells the two apart.
        if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return false;
    }
    const std::string request = fmt::format("GET {0} HTTP/1.1\r\nHost: {1}:{2}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
                                            a.path, a.host, a.port);
    size_t sent = 0;
    while (sent < request.size()) {
        if (!WaitFor(s.fd, POLLOUT, until)) return false;
        // send() may take just part of the request, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a connection closed by the other side into an error instead of a
        // SIGPIPE that would end the game.
        const ssize_t n = ::send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    // The status line can arrive in pieces. The size limit stops a peer that keeps sending without
    // ever ending the line.
    while (answer.find("\r\n") == std::string::npos && answer.size() < 4096) {
        if (!WaitFor(s.fd, POLLIN, until)) return false;
        char buf[512];
        const ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        answer.append(buf, static_cast<size_t>(n));
    }
    // Status 101 means the switch to WebSocket was accepted; the headers after it are not looked
    // at.
    return answer.rfind("HTTP/1.1 101", 0) == 0;
}
