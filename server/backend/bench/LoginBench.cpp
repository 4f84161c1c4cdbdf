// Device logins per second against a clawbrook-backend: many concurrent clients on loopback,
// each with its own keep-alive connection. Reports logins per second of the server's CPU time
// (logins per core used) and the latency percentiles. On PostgreSQL (--database) it measures,
// in the same run, the database's own rate of durable one-row inserts on 32 connections, before
// and after the logins, and gives the logins' rate as a share of it.
//   clawbrook-backend-bench [--clients 64] [--seconds 5] [--server-threads 1] [--returning]
//                           [--database private|postgresql://...]
#include "tests/server/support/BackendProcess.h"
#include "tests/server/support/LoopbackHttp.h"
#include "tests/server/support/PostgresServer.h"

#include <pqxx/pqxx>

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
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The second field is the program's name in parentheses, which may itself hold spaces or a
    // ')'. Reading from two characters past the last ')' starts at the state field whatever the
    // name is.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip; // state .. cmajflt
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    // Both counts are in clock ticks. At 100 ticks a second, 250 user and 50 system ticks make 3.0
    // seconds.
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::string LoginBody(const std::string& device, bool create)
{
    // Doubled braces print as single ones. The device goes in without JSON escaping, so it must
    // hold no quotes or backslashes; the names built in this program are letters, digits and
    // dashes.
    return fmt::format(R"({{"kind":"custom","deviceId":"{}","titleId":"clawbrook","createAccount":{}}})", device, create);
}

// durable single-row inserts per second, each its own transaction, on this many connections
double RawInsertRate(const std::string& url, int connections, double seconds)
{
    {
        // Creates the table before any thread needs it; the scope closes this connection, so only
        // the measured ones stay open during the run.
        pqxx::connection db(url);
        pqxx::nontransaction tx(db);
        tx.exec("CREATE TABLE IF NOT EXISTS bench_raw(id BIGSERIAL PRIMARY KEY, device TEXT NOT NULL, at BIGINT NOT NULL)");
    }
    std::atomic<bool> stop = false;
    std::atomic<int64_t> inserts = 0;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(connections));
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&, c] {
            pqxx::connection db(url);
            db.prepare("insert", "INSERT INTO bench_raw(device, at) VALUES ($1, $2)");
            // Counted per thread and added once at the end, so the threads do not contend for the
            // shared counter while they are measured.
            int64_t mine = 0;
            while (!stop) {
                pqxx::nontransaction tx(db); // autocommit: one durable commit an insert
                tx.exec_prepared("insert", fmt::format("raw-{}-{}", c, mine), mine);
                ++mine;
            }
            inserts += mine;
        });
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    // The clock is read after the joins, so the inserts still running when stop was set count
    // together with the time they took.
    return static_cast<double>(inserts.load()) / std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

// Starts the servers, logs in during one window on SQLite or several on PostgreSQL, and prints the
// totals. The exit code is 1 when a server does not start or a login fails, so a script can rely
// on it.
int main(int argc, char** argv)
{
    CLI::App app{"clawbrook-backend-bench: device logins per second per core, on SQLite or PostgreSQL"};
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
    std::string database;
    app.add_option("--database", database,
                   "PostgreSQL to log in on: 'private' (a throwaway durable server in a temporary folder) or a "
                   "postgresql:// URL (with no password in it: PGPASSWORD); default SQLite");
    int rounds = 5;
    app.add_option("--rounds", rounds, "on PostgreSQL: alternating windows of raw inserts and logins, --seconds in all")
        ->capture_default_str();
    int rawConnections = 32;
    app.add_option("--raw-connections", rawConnections, "connections of the raw insert loop beside PostgreSQL logins")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // Declared before the backend's process object and so destroyed after it: the database
    // outlives the server that uses it.
    std::unique_ptr<PostgresServer> privateServer;
    if (database == "private") {
        privateServer = std::make_unique<PostgresServer>(true);
        if (!privateServer->Start()) {
            fmt::print(stderr, "no private PostgreSQL server: {}\n", privateServer->Problem());
            return 1;
        }
        // From here on a private server looks like any given URL, and an empty string means
        // SQLite.
        database = privateServer->NewDatabase();
    }
    TempDir dir;
    std::vector<std::string> extra = {"--threads", std::to_string(serverThreads)};
    // At 0 the option is left out, so the backend picks its own number.
    if (workers > 0) extra.insert(extra.end(), {"--workers", std::to_string(workers)});
    if (!database.empty()) extra.insert(extra.end(), {"--database", database});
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
    // Creates the known devices before the measurement, 100 for each client, or 6400 with the
    // default 64. The names have to match those runLogins builds, or its logins would create
    // accounts after all.
    if (returning) {
        LoopbackHttp http(server.Port());
        for (int c = 0; c < clients; ++c)
            for (int i = 0; i < 100; ++i) (void)http.Post("/v1/login", LoginBody(fmt::format("known-{}-{}", c, i), true));
    }

    // one window of logins: its rate, the server's CPU in it, its latencies
    struct Window {
        double Logins = 0, Wall = 0, Cpu = 0;
        int64_t Failures = 0;
        std::vector<double> Latencies; // microseconds
    };
    // Part of each new device's name. Without it the second window would send new-0-0 again, find
    // the account of the first and measure a returning login.
    int64_t window = 0;
    // Runs all clients for the given time and returns that window's figures. Each client sends its
    // next login only when the last one is answered, so there are never more requests under way
    // than clients.
    const auto runLogins = [&](double length) {
        Window w;
        std::atomic<bool> stop = false;
        std::atomic<int64_t> failures = 0;
        std::mutex mutex;
        const double cpuBefore = CpuSeconds(server.Pid());
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        threads.reserve(static_cast<size_t>(clients));
        // Raised before the threads start, since they read it without a lock.
        ++window;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                LoopbackHttp http(server.Port());
                std::vector<double> mine;
                // Room made in advance keeps the vector from growing, and copying, between
                // requests.
                mine.reserve(100000);
                for (int64_t i = 0; !stop; ++i) {
                    const std::string device =
                        returning ? fmt::format("known-{}-{}", c, i % 100) : fmt::format("new-{}-{}-{}", window, c, i);
                    const auto sent = Clock::now();
                    const HttpAnswer answer = http.Post("/v1/login", LoginBody(device, true));
                    const auto took = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
                    // A failed login is counted apart and leaves no latency, so it adds nothing to
                    // the rate or the percentiles.
                    if (answer.Status != 200) ++failures;
                    else mine.push_back(took);
                }
                // Each client merges its list once, after its last request, so the lock does not
                // touch the measured times.
                std::lock_guard lock(mutex);
                w.Latencies.insert(w.Latencies.end(), mine.begin(), mine.end());
            });
        std::this_thread::sleep_for(std::chrono::duration<double>(length));
        // CPU and wall time are both read before stop is set, so they cover the same span and
        // leave out winding the clients down. Requests under way at that moment still add their
        // latencies, about one for each client.
        w.Cpu = CpuSeconds(server.Pid()) - cpuBefore;
        w.Wall = std::chrono::duration<double>(Clock::now() - start).count();
        stop = true;
        for (auto& t : threads) t.join();
        w.Logins = static_cast<double>(w.Latencies.size());
        w.Failures = failures;
        return w;
    };

    Window total;
    std::vector<double> ratios;
    // on PostgreSQL the two alternate, so both see the same machine (a shared one changes by the second)
    const int windows = database.empty() ? 1 : std::max(1, rounds);
    // With the defaults on PostgreSQL this makes five rounds, each with 1 second of raw inserts
    // followed by 1 second of logins.
    for (int r = 0; r < windows; ++r) {
        double raw = 0;
        if (!database.empty()) raw = RawInsertRate(database, rawConnections, seconds / windows);
        Window w = runLogins(seconds / windows);
        if (!database.empty()) {
            // The share for this round: 3000 logins a second beside 10000 raw inserts a second
            // gives 0.300.
            ratios.push_back(w.Logins / w.Wall / raw);
            fmt::print("round {}: PostgreSQL alone {:.0f} durable inserts/s on {} connections, then the backend {:.0f} "
                       "logins/s: {:.3f}\n",
                       r + 1, raw, rawConnections, w.Logins / w.Wall, ratios.back());
            std::fflush(stdout);
        }
        total.Logins += w.Logins;
        total.Wall += w.Wall;
        total.Cpu += w.Cpu;
        total.Failures += w.Failures;
        // Every single latency is kept, because percentiles of the whole run cannot be worked out
        // from those of its rounds.
        total.Latencies.insert(total.Latencies.end(), w.Latencies.begin(), w.Latencies.end());
    }
    auto& latencies = total.Latencies;
    const double logins = total.Logins, wall = total.Wall, cpu = total.Cpu;
    const int64_t failed = total.Failures;

    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted list. Of 200 latencies, p99 takes index 198; the min keeps a p of 1 at the
    // last entry, 199. With no successful login the result is 0.
    const auto percentile = [&](double p) {
        return latencies.empty()
            ? 0.0
            : latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * static_cast<double>(latencies.size())))];
    };
    fmt::print("{} logins ({}) by {} clients in {:.2f} s, {} failed\n", latencies.size(),
               returning ? "returning devices" : "new accounts", clients, wall, failed);
    fmt::print("  {:.0f} logins/s; server CPU {:.2f} s = {:.2f} cores used\n", logins / wall, cpu, cpu / wall);
    // Logins divided by CPU seconds, whatever the wall time: 20000 logins for 4 CPU seconds give
    // 5000. Only the backend's process is counted, not PostgreSQL's. The test avoids dividing by
    // zero when a short run uses less than a clock tick.
    fmt::print("  {:.0f} logins/s per core used\n", cpu > 0 ? logins / cpu : 0.0);
    fmt::print("  latency p50 {:.0f} us, p99 {:.0f} us, max {:.0f} us\n", percentile(0.50), percentile(0.99),
               latencies.empty() ? 0.0 : latencies.back());
    if (!ratios.empty()) {
        // Sorting puts the median in the middle and the extremes at the ends. For an even number
        // of rounds it takes the upper of the two middle values, index 2 of 4.
        std::sort(ratios.begin(), ratios.end());
        fmt::print("  logins / raw durable inserts: median {:.3f} of {} rounds (lowest {:.3f}, highest {:.3f})\n",
                   ratios[ratios.size() / 2], ratios.size(), ratios.front(), ratios.back());
    }
    return failed > 0 ? 1 : 0;
}
