/*
 * Finds a relay that already answers on loopback, or starts one and waits for its port.
 * FindOrStart takes the address from relay.json only after Answers has completed a handshake with
 * it; otherwise it launches the program, reads the port from a file and records the new address
 * for the next instance. Answers works on a non-blocking socket, with a single deadline across
 * connecting, sending and receiving. Failures come back as false or an empty string, not as a
 * half-usable address.
 */
#include "online/services/LocalRelay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

#include "online/services/LocalServerRuntime.h"

namespace fs = std::filesystem;

namespace LocalRelay {

namespace {

struct Address {
    std::string host;
    int port = 0;
    std::string path = "/";
};

bool Parse(const std::string& url, Address& out)
{
    // At most five digits, so stoi cannot overflow; 99999 matches here and is turned down by the
    // range check below. The path is optional and stays "/" when absent.
    static const std::regex form(R"(ws://(127\.0\.0\.1|localhost):([0-9]{1,5})(/[^\s]*)?)");
    std::smatch m;
    if (!std::regex_match(url, m, form)) return false; // only loopback: this is the local relay
    // localhost is replaced by the numeric address, because inet_pton does not resolve names.
    out.host = "127.0.0.1";
    out.port = std::stoi(m[2].str());
    if (m[3].matched) out.path = m[3].str();
    return out.port > 0 && out.port < 65536;
}

class Socket {
public:
    // Non-blocking, so that connect, send and recv return at once and the waiting is done in
    // WaitFor, where the deadline applies.
    Socket() : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) { }
    ~Socket()
    {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

// Works out the time left on each call. Less than a millisecond rounds down to zero and counts as
// expired; an error or hang-up without the wanted event is also false.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, static_cast<int>(left)) == 1 && (p.revents & events);
}

} // namespace

bool Answers(const std::string& url, double seconds)
{
    Address a;
    if (!Parse(url, a)) return false;
    // One deadline for the whole exchange: with 1.0 second, a connect that takes 0.7 leaves 0.3
    // for the handshake.
    const auto until = std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    Socket s;
    if (s.fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(a.port));
    ::inet_pton(AF_INET, a.host.c_str(), &addr.sin_addr);
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // A non-blocking connect normally reports EINPROGRESS. The socket turns writable when the
        // attempt ends, well or badly, and SO_ERROR tells which.
        if (errno != EINPROGRESS || !WaitFor(s.fd, POLLOUT, until)) return false;
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return false;
    }
    const std::string request = fmt::format("GET {0} HTTP/1.1\r\nHost: {1}:{2}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
                                            a.path, a.host, a.port);
    size_t sent = 0;
    while (sent < request.size()) {
        if (!WaitFor(s.fd, POLLOUT, until)) return false;
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
        // game. A short send goes on from where it stopped.
        const ssize_t n = ::send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    // Only the status line matters, so reading stops at the first line end; the size limit stops a
    // peer that never sends one.
    while (answer.find("\r\n") == std::string::npos && answer.size() < 4096) {
        if (!WaitFor(s.fd, POLLIN, until)) return false;
        char buf[512];
        const ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        answer.append(buf, static_cast<size_t>(n));
    }
    return answer.rfind("HTTP/1.1 101", 0) == 0;
}

std::string FindOrStart(const Settings& settings, std::vector<LogEntry>& notes)
{
    const std::string discovery = (fs::path(settings.RuntimeDir) / "relay.json").string();
    // A relay.json left behind by a relay that has died fails the handshake, and the code goes on
    // to start a new one.
    if (auto known = LocalServerRuntime::ReadDiscovery(discovery); known && Answers(known->Url, 1.0)) return known->Url;
    if (settings.Program.empty()) {
        notes.push_back({LogLevel::Error, "No clawbrook-relay beside the game; online play is off"});
        return {};
    }
    std::error_code ec;
    fs::create_directories(settings.DataDir, ec);
    const std::string portFile = (fs::path(settings.DataDir) / "relay.port").string();
    // A port file from an earlier run must go first, or WaitForPortFile would return the old port
    // at once.
    fs::remove(portFile, ec);
    // Port 0 leaves the choice of a free port to the system, which is why the number has to come
    // back through the file.
    std::vector<std::string> args = {"serve", "--port", "0", "--port-file", portFile};
    if (!settings.BackendKeyFile.empty()) {
        args.push_back("--backend-key");
        args.push_back(settings.BackendKeyFile);
    }
    const std::string log = (fs::path(settings.DataDir) / "relay.log").string();
    const int pid = LocalServerRuntime::StartDetached(settings.Program, args, log, notes);
    if (pid <= 0) return {};
    const int port = LocalServerRuntime::WaitForPortFile(portFile, pid, settings.StartSeconds);
    if (port <= 0) {
        notes.push_back({LogLevel::Error, fmt::format("The local relay did not start listening; see {0}", log)});
        return {};
    }
    const std::string url = fmt::format("ws://127.0.0.1:{0}", port);
    // Written only once the port is known, so the next instance never reads an address without
    // one. The result is not needed: this instance already has its address.
    LocalServerRuntime::WriteDiscovery(discovery, {url, pid});
    notes.push_back({LogLevel::Info, fmt::format("Started the local relay at {0}", url)});
    return url;
}

std::string FindProgram()
{
    const fs::path here = LocalServerRuntime::ExecutableDir();
    // Tried in order, beside the executable and then in a sibling bin folder. The error_code
    // overload makes a missing file a plain false instead of an exception.
    for (const fs::path& p : {here / "clawbrook-relay", here / ".." / "bin" / "clawbrook-relay"}) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0) return fs::weakly_canonical(p).string();
    }
#ifdef CLAWBROOK_RELAY_PROGRAM
    // The path fixed at build time comes last, so a relay beside the game wins over it.
    if (::access(CLAWBROOK_RELAY_PROGRAM, X_OK) == 0) return CLAWBROOK_RELAY_PROGRAM;
#endif
    return {};
}

} // namespace LocalRelay
