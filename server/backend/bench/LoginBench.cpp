// Device logins per second against a clawbrook-backend on the SQLite store: many concurrent
// clients on loopback, each with its own keep-alive connection. Reports logins per second of
// the server's CPU time (logins per core used) and the latency percentiles.
//   clawbrook-backend-bench [--clients 64] [--seconds 5] [--server-threads 1] [--returning]
#include "tests/server/support/BackendProcess.h"
#include "tests/server/support/LoopbackHttp.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// user + system CPU seconds the process has used so far
double CpuSeconds(pid_t pid)
{
    // The stat line counts CPU time in clock ticks, summed over the threads of the process, which
    // must still be running when it is read.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The second field is the program name in parentheses and may itself hold spaces or
    // parentheses, so splitting starts after the last ')' and the space that follows it.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skip;
    // The name was field 2, so reading resumes at field 3; skipping 11 words leaves utime (14) and
    // stime (15) next.
    for (int i = 0; i < 11; ++i) fields >> skip; // state .. cmajflt
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    // Ticks become seconds by the system's tick rate: at 100 ticks per second, 250 ticks are 2.5
    // s.
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The device id is pasted in without JSON escaping, so it must hold no quotes or backslashes.
// Doubled braces are fmt's way to write a literal one.
std::string LoginBody(const std::string& device, bool create)
{
    return fmt::format(R"({{"kind":"custom","deviceId":"{}","titleId":"clawbrook","createAccount":{}}})", device, create);
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"clawbrook-backend-bench: device logins per second per core on the SQLite store"};
    int clients = 64;
    double seconds = 5;
    int serverThreads = 1;
    int workers = 0;
    bool returning = false;
    app.add_option("--clients", clients, "concurrent clients, one connection each")->capture_default_str();
    app.add_option("--seconds", seconds, "how long to measure")->capture_default_str();
    app.add_option("--server-threads", serverThreads, "the server's network threads")->capture_default_str();
    app.add_option("--workers", workers, "the server's handler threads (0: its default)")->capture_default_str();
    app.add_flag("--returning", returning, "log in known devices (default: every login creates an account)");
    int sleepBefore = 0;
    app.add_option("--pause", sleepBefore, "seconds to wait after the server starts (to attach a profiler)");
    CLI11_PARSE(app, argc, argv);

    TempDir dir;
    std::vector<std::string> extra = {"--threads", std::to_string(serverThreads)};
    // Zero leaves the option out, so the server picks its own worker count.
    if (workers > 0) extra.insert(extra.end(), {"--workers", std::to_string(workers)});
    // Declared after dir, so the server object is destroyed before the folder object its data path
    // comes from.
    BackendProcess server(dir.Path() / "data", extra);
    if (!server.Start()) {
        fmt::print(stderr, "the backend did not start: {}\n", server.Log());
        return 1;
    }
    if (sleepBefore > 0) {
        fmt::print("server pid {}\n", server.Pid());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(sleepBefore));
    }
    // Creates 100 accounts per client before the clock and the CPU reading start, so the measured
    // loop finds known devices and the cost of creating them stays out of the result.
    if (returning) {
        LoopbackHttp http(server.Port());
        for (int c = 0; c < clients; ++c)
            for (int i = 0; i < 100; ++i) (void)http.Post("/v1/login", LoginBody(fmt::format("known-{}-{}", c, i), true));
    }

    std::atomic<bool> stop = false;
    std::atomic<int64_t> failures = 0;
    std::mutex mutex;
    std::vector<double> latencies; // microseconds
    // Read before the clients start, so opening their connections counts as server work too.
    const double cpuBefore = CpuSeconds(server.Pid());
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(clients));
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            LoopbackHttp http(server.Port());
            std::vector<double> mine;
            // Room for 100000 samples up front keeps the vector from reallocating between most
            // requests.
            mine.reserve(100000);
            for (int64_t i = 0; !stop; ++i) {
                // Returning clients cycle through their own 100 devices: client 3 at i = 205 logs
                // in as known-3-5. New ones count up, so no name repeats within a run.
                const std::string device = returning ? fmt::format("known-{}-{}", c, i % 100) : fmt::format("new-{}-{}", c, i);
                const auto sent = Clock::now();
                const HttpAnswer answer = http.Post("/v1/login", LoginBody(device, true));
                const auto took = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
                // Failures leave no latency sample, so the login count and the percentiles cover
                // successful answers alone.
                if (answer.Status != 200) ++failures;
                else mine.push_back(took);
            }
            // Each thread collects privately and merges once at its end, so the lock costs nothing
            // while requests are being timed.
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // Both readings are taken before the clients are told to stop, so joining them does not
    // stretch the measured window.
    const double cpu = CpuSeconds(server.Pid()) - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    for (auto& t : threads) t.join();

    std::sort(latencies.begin(), latencies.end());
    // Needs latencies sorted. The index is p times the count, rounded down and capped at the last
    // element: with 200 samples p50 reads index 100.
    const auto percentile = [&](double p) {
        return latencies.empty()
            ? 0.0
            : latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * static_cast<double>(latencies.size())))];
    };
    const double logins = static_cast<double>(latencies.size());
    fmt::print("{} logins ({}) by {} clients in {:.2f} s, {} failed\n", latencies.size(),
               returning ? "returning devices" : "new accounts", clients, wall, failures.load());
    fmt::print("  {:.0f} logins/s; server CPU {:.2f} s = {:.2f} cores used\n", logins / wall, cpu, cpu / wall);
    // CPU time comes in whole ticks and can be 0 in a very short run, hence the guard. 10000
    // logins on 2.5 CPU seconds give 4000 per core.
    fmt::print("  {:.0f} logins/s per core used\n", cpu > 0 ? logins / cpu : 0.0);
    fmt::print("  latency p50 {:.0f} us, p99 {:.0f} us, max {:.0f} us\n", percentile(0.50), percentile(0.99),
               latencies.empty() ? 0.0 : latencies.back());
    // One failed login is enough for a non-zero exit, so a script can tell a disturbed run from a
    // good one.
    return failures > 0 ? 1 : 0;
}
