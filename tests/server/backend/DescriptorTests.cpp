// A backend at its descriptor limit, held there by idle connections: it neither spins nor floods
// its log, it closes the oldest idle connections to make room, and a real login gets through.
#include "tests/server/support/BackendProcess.h"
#include "tests/server/support/LoopbackHttp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono;

double CpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;
    long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// a connection that says nothing
int OpenIdle(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// the server closed it (or reset it)
bool ClosedByServer(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1) return false;
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

constexpr bool Sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BackendDescriptors, IdleConnectionsAtTheLimitCostNoCpuNoLogAndDoNotLockOutALogin)
{
    struct Case {
        const char* What;
        std::vector<std::string> Extra;
    };
    // the connection limit the server derives from its descriptors, and one set past them, so
    // that accept itself runs out
    const Case cases[] = {
        {"derived limit", {"--workers", "4"}},
        {"past the descriptors", {"--workers", "4", "--max-connections", "5000"}},
    };
    for (const Case& c : cases) {
        // the undefined-behaviour sanitizer checks a vtable by writing it to a pipe: in a process
        // with no descriptor left every such check fails, and the process with it
        if (Sanitized() && c.Extra.size() > 2) continue;
        TempDir dir;
        BackendProcess server(dir.Path() / "data", c.Extra);
        server.LimitDescriptors(160);
        ASSERT_TRUE(server.Start()) << server.Log();
        std::vector<int> idle;
        idle.reserve(400);
        for (int i = 0; i < 400; ++i) idle.push_back(OpenIdle(server.Port()));
        std::this_thread::sleep_for(milliseconds(500));

        const double cpuBefore = CpuSeconds(server.Pid());
        const auto start = steady_clock::now();
        std::this_thread::sleep_for(seconds(2));
        const double busy = (CpuSeconds(server.Pid()) - cpuBefore) / duration<double>(steady_clock::now() - start).count();
        EXPECT_LT(busy, 0.2) << c.What << ": share of a core used while held at the limit";

        LoopbackHttp http(server.Port());
        const auto sent = steady_clock::now();
        const HttpAnswer login =
            http.Post("/v1/login", R"({"kind":"custom","deviceId":"real","titleId":"clawbrook","createAccount":true})");
        EXPECT_EQ(login.Status, 200) << c.What << " " << login.Body;
        EXPECT_LT(duration<double>(steady_clock::now() - sent).count(), 5.0) << c.What;

        // the oldest went first
        EXPECT_TRUE(ClosedByServer(idle.front())) << c.What;
        for (int fd : idle) ::close(fd);
        server.Stop(SIGTERM);
        const std::string log = server.Log();
        EXPECT_LT(log.size(), 4096u) << c.What << "\n" << log.substr(0, 2000);
        EXPECT_LE(Count(log, "accept failed"), 2u) << c.What << "\n" << log.substr(0, 2000);
        // the start and stop lines and a few more at most: nothing per connection or per failure
        EXPECT_LE(Count(log, "\n"), 6u) << c.What << "\n" << log.substr(0, 2000);
    }
}

} // namespace
