// clawbrook-relay-bench: the relay measured beside nats-server, the reference of a fast message
// relay. Two parts, both against real processes on loopback and bounded in time:
//   rtt       the round trip of a small event between two clients (p50, p99) against a NATS
//             request/reply of the same payload;
//   capacity  N rooms of two clients, each sending a move a second, with the relay's CPU and
//             memory (the relay pinned to --relay-cores cores).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <netinet/in.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "bench/relay/NatsClient.h"
#include "tests/relay/RelayTestSupport.h"

using namespace relay;
using namespace std::chrono_literals;

namespace {

// Both values are in microseconds. A Count of 0 means nothing was measured, and the two
// percentiles then stay 0.
struct Percentiles {
    double P50 = 0;
    double P99 = 0;
    size_t Count = 0;
};

// Takes its own copy of the samples, so sorting leaves the caller's vector in arrival order.
Percentiles Summarise(std::vector<double> values) // seconds in, microseconds out
{
    Percentiles p;
    p.Count = values.size();
    if (values.empty()) return p;
    std::sort(values.begin(), values.end());
    // Picks elements of the sorted list without interpolating: 20000 values give index 10000 for
    // p50 and 19800 for p99, and a single value serves as both.
    p.P50 = values[values.size() / 2] * 1e6;
    p.P99 = values[std::min(values.size() - 1, values.size() * 99 / 100)] * 1e6;
    return p;
}

// The letters a to z repeated up to the wanted length: 32 bytes are the alphabet followed by
// "abcdef". Both round trips build their payload here, so they carry the same bytes.
std::string Payload(size_t bytes)
{
    std::string payload(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) payload[i] = static_cast<char>('a' + i % 26);
    return payload;
}

// The port in the address stays 0, which makes the kernel choose a free one, and getsockname reads
// back which. The socket is closed before returning so that the server can bind that port itself.
// Returns 0 when the bind fails.
uint16_t FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return 0;
    }
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// waits for predicate, at most timeout; false when it never held
template <class F>
bool WaitUntil(F&& predicate, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The predicate runs before the deadline is looked at, so it is tried at least once, and time
    // spent inside it counts towards the timeout.
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// the relay's round trip: A raises, B echoes, both handled as they arrive on the I/O threads
Percentiles RelayRoundTrip(int samples, size_t payloadBytes, int relayThreads, size_t& frameBytes)
{
    RelayProcessOptions options;
    options.EventsPerSecond = 1e6;
    options.Threads = relayThreads;
    RelayProcess relay(options);
    TestClient a(relay, "RTT-A"), b(relay, "RTT-B");
    if (!a.WaitWelcome() || !b.WaitWelcome()) throw std::runtime_error("relay refused the benchmark clients");
    a.Connection.Send(CreateRoom{"rtt", RoomOptionsData{2, false, true, 0, Value::object()}, {}});
    if (!a.WaitFor<Joined>()) throw std::runtime_error("no room");
    b.Connection.Send(JoinRoom{"rtt", {}});
    // A must have seen B enter before the first event goes out: the exchange is driven by echoes
    // alone, so an event raised to an empty room would never start it.
    if (!b.WaitFor<Joined>() || !a.WaitFor<PlayerEntered>()) throw std::runtime_error("no second member");

    const std::string payload = Payload(payloadBytes);
    const Value content = Value::binary(std::vector<uint8_t>(payload.begin(), payload.end()));
    // Encoded just for its size, which the report prints; this frame is not sent.
    frameBytes = Encode(ServerMessage{Event{1, content, 1}}).size();
    // B answers with event code 2 and the content it received. Take may hand over several messages
    // at once, so all of them are walked.
    b.Connection.SetNotifier([&] {
        for (auto& in : b.Connection.Take())
            if (const auto* m = std::get_if<ServerMessage>(&in))
                if (const auto* e = std::get_if<Event>(m)) b.Connection.Send(RaiseEvent{2, e->Content, true, false});
    });
    // A tenth of the samples, at most 1000: 20000 samples get 1000 extra trips, 100 samples get
    // 10. They are run first and dropped at the end.
    const int warmup = std::min(1000, samples / 10);
    std::vector<double> rtts;
    rtts.reserve(static_cast<size_t>(samples) + static_cast<size_t>(warmup));
    // Guards rtts and sentAt, which A's notifier and this thread both use.
    std::mutex lock;
    std::condition_variable done;
    double sentAt = 0;
    // Each echo triggers the next send, so one event is in flight at a time and a single sentAt is
    // enough. Once samples plus warm-up trips are in, the notifier wakes the waiting thread and
    // sends nothing more, which ends the chain.
    a.Connection.SetNotifier([&] {
        for (auto& in : a.Connection.Take()) {
            const auto* m = std::get_if<ServerMessage>(&in);
            if (!m || !std::holds_alternative<Event>(*m)) continue;
            // Read before taking the lock, so that waiting for it does not count as round-trip
            // time.
            const double now = RelayConnection::LocalNow();
            std::lock_guard guard(lock);
            rtts.push_back(now - sentAt);
            if (rtts.size() >= static_cast<size_t>(samples) + static_cast<size_t>(warmup)) {
                done.notify_all();
                continue;
            }
            // The clock is read afresh, after the bookkeeping, so that storing the previous result
            // is not charged to the next trip.
            sentAt = RelayConnection::LocalNow();
            a.Connection.Send(RaiseEvent{1, content, true, false});
        }
    });
    {
        // The lock is held from the first send until wait_for releases it, so the notifier cannot
        // record a trip or signal completion before this thread is waiting.
        std::unique_lock guard(lock);
        sentAt = RelayConnection::LocalNow();
        a.Connection.Send(RaiseEvent{1, content, true, false});
        // After 120 s the run goes on with the trips gathered so far. The count is checked again
        // on each wake-up, which covers spurious ones.
        done.wait_for(guard, 120s, [&] { return rtts.size() >= static_cast<size_t>(samples) + static_cast<size_t>(warmup); });
    }
    // The notifiers hold references to locals of this function, so they are taken off before those
    // locals go out of scope.
    a.Connection.SetNotifier({});
    b.Connection.SetNotifier({});
    std::lock_guard guard(lock);
    // Drops the warm-up trips. The min keeps the start of the range inside the vector when the
    // wait timed out early; the result is then empty.
    return Summarise(
        std::vector<double>(rtts.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(rtts.size(), warmup)), rtts.end()));
}

// nats-server started on a free loopback port; stopped when destroyed
class NatsProcess {
public:
    // Returns as soon as the child is forked, without waiting for the server to listen;
    // NatsRoundTrip retries its connection for that reason.
    NatsProcess()
    {
        port = FreePort();
        const std::string portText = std::to_string(port);
        pid = fork();
        // Child side: output goes to /dev/null to keep the report readable. execlp returns only on
        // failure, and _exit then leaves without running the exit handlers copied from the parent.
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("nats-server", "nats-server", "-a", "127.0.0.1", "-p", portText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~NatsProcess()
    {
        // The check matters after a failed fork: pid is then -1, and kill(-1) would signal every
        // process this user may signal. waitpid reaps the child so that no zombie stays behind.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    uint16_t port = 0;
    pid_t pid = -1;
};

Percentiles NatsRoundTrip(int samples, size_t payloadBytes)
{
    // Declared before the clients and so destroyed after them.
    NatsProcess nats;
    std::unique_ptr<NatsClient> responder;
    // The constructor throws while the server is not yet listening, so each attempt builds a new
    // client, 5 ms after the last failure, for up to 10 s.
    const bool up = WaitUntil(
        [&] {
            try {
                responder = std::make_unique<NatsClient>("127.0.0.1", nats.port);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        10s);
    if (!up) throw std::runtime_error("nats-server did not start (is it installed?)");
    responder->Subscribe("bench.echo", 1);
    // The subscription has to be in place before the requester publishes on another connection.
    // NATS drops a message that has no subscriber, and the requester would then block in Next.
    responder->Flush();
    // From here on the responder belongs to this thread alone. It publishes to the reply subject
    // of each message until Next reports the connection closed.
    std::thread echo([&] {
        NatsClient::Message m;
        while (responder->Next(m)) responder->Publish(m.Reply, "", m.Payload);
    });
    // A second connection, so that a request and its reply each cross the server, as the event and
    // its echo cross the relay.
    NatsClient requester("127.0.0.1", nats.port);
    requester.Subscribe("bench.reply", 2);
    requester.Flush();
    const std::string payload = Payload(payloadBytes);
    const int warmup = std::min(1000, samples / 10);
    std::vector<double> rtts;
    NatsClient::Message reply;
    for (int i = 0; i < samples + warmup; ++i) {
        const double start = RelayConnection::LocalNow();
        requester.Publish("bench.echo", "bench.reply", payload);
        if (!requester.Next(reply)) break;
        if (i >= warmup) rtts.push_back(RelayConnection::LocalNow() - start);
    }
    // The destructor signals the same pid again, which is still valid because the child has not
    // been reaped yet.
    kill(nats.pid, SIGTERM); // ends the responder's read
    echo.join();
    return Summarise(rtts);
}

// CpuSeconds counts from the start of the process, so the cost of a phase is the difference of two
// readings. Values that cannot be read stay 0.
struct ProcessUse {
    double CpuSeconds = 0;
    double RssMb = 0;
    double PeakRssMb = 0;
};

ProcessUse Use(pid_t pid)
{
    ProcessUse use;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The second field is the program name in parentheses, which may itself hold spaces or
    // parentheses, so parsing starts after the last one.
    const auto close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        long long utime = 0, stime = 0;
        // Skipping ") " makes the first field read number 3, the state. Fields 14 and 15 are user
        // and system time in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stoll(field);
            if (i == 15) stime = std::stoll(field);
        }
        use.CpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives kB; stod skips the leading blanks and stops at the unit, so "204800 kB"
        // becomes 200 MB. VmHWM is the highest resident size so far.
        if (line.rfind("VmRSS:", 0) == 0) use.RssMb = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) use.PeakRssMb = std::stod(line.substr(6)) / 1024;
    }
    return use;
}

struct CapacityClient {
    explicit CapacityClient(std::shared_ptr<RelayIoPool> pool) : Connection(std::move(pool)) { }
    RelayConnection Connection;
};

// Written by the notifiers on the client I/O threads while Capacity polls them, hence the atomics;
// the vector needs LatencyLock.
struct CapacityCounters {
    std::atomic<int> Welcomed{0};
    std::atomic<int> Joined{0};
    std::atomic<int> Closed{0};
    std::atomic<long> Received{0};
    std::mutex LatencyLock;
    std::vector<double> Latencies;
};

void Capacity(int rooms, int seconds, int relayCores, int clientThreads)
{
    RelayProcessOptions options;
    options.Threads = relayCores;
    options.Cores = relayCores;
    // every client of the benchmark joins by name from 127.0.0.1: the per-address limit on
    // guessing names is not what is measured here
    options.ExtraArgs = {"--name-joins-per-minute", "10000000"};
    RelayProcess relay(options);
    // the benchmark's own clients stay off the relay's cores
    const unsigned cores = std::thread::hardware_concurrency();
    // With 2 relay cores this needs at least 4 hardware threads, and the clients then get cores 2
    // and up. On smaller machines they share the relay's cores.
    if (cores > static_cast<unsigned>(relayCores) + 1) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (unsigned i = static_cast<unsigned>(relayCores); i < cores; ++i) CPU_SET(i, &set);
        // Applies to the calling thread and is inherited by threads it creates later, so it has to
        // come before the client pools.
        sched_setaffinity(0, sizeof set, &set);
    }
    const ProcessUse idle = Use(relay.Pid());

    // one single-threaded io_context per client thread: no lock shared by every connection
    std::vector<std::shared_ptr<RelayIoPool>> pools;
    pools.reserve(static_cast<size_t>(clientThreads));
    for (int t = 0; t < clientThreads; ++t) pools.push_back(std::make_shared<RelayIoPool>(1));
    CapacityCounters counters;
    const int total = 2 * rooms;
    std::vector<std::unique_ptr<CapacityClient>> clients;
    clients.reserve(static_cast<size_t>(total));
    const auto setupStart = std::chrono::steady_clock::now();
    for (int i = 0; i < total; ++i) {
        // Clients are dealt to the pools in turn, so with two or more pools the two members of a
        // room run on different threads.
        auto client = std::make_unique<CapacityClient>(pools[static_cast<size_t>(i) % pools.size()]);
        RelayConnection* connection = &client->Connection;
        // The raw pointer stays valid because each client lives on the heap and moves into the
        // vector by its unique_ptr.
        connection->SetNotifier([connection, &counters] {
            for (auto& in : connection->Take()) {
                if (const auto* closed = std::get_if<Closed>(&in)) {
                    // Prints the first three closures and merely counts the rest, so a mass
                    // refusal does not flood the terminal.
                    if (++counters.Closed <= 3)
                        fmt::print(stderr, "  a client closed: {} {}\n", ToString(closed->Cause), closed->Reason);
                    continue;
                }
                const auto& m = std::get<ServerMessage>(in);
                if (std::holds_alternative<Welcome>(m)) ++counters.Welcomed;
                if (std::holds_alternative<Joined>(m)) ++counters.Joined;
                if (const auto* e = std::get_if<Event>(&m)) {
                    // One-way time: the sender stamped the move with the same clock in this same
                    // process, so the two readings can be subtracted.
                    const double latency = RelayConnection::LocalNow() - e->Content.value("sent", 0.0);
                    ++counters.Received;
                    std::lock_guard guard(counters.LatencyLock);
                    counters.Latencies.push_back(latency);
                }
            }
        });
        const std::string user = fmt::format("CAP{:013}", i);
        connection->Connect({relay.Url(), user, relay.Token(user), "bench", ""});
        clients.push_back(std::move(client));
        // a bounded number of handshakes in flight at once
        if ((i + 1) % 200 == 0) WaitUntil([&] { return counters.Welcomed + counters.Closed >= i + 1; }, 30s);
    }
    // Closed connections count towards the total, so refusals do not hold the wait to its full 60
    // s. A shortfall is reported and the run continues.
    if (!WaitUntil([&] { return counters.Welcomed + counters.Closed >= total; }, 60s) || counters.Closed > 0)
        fmt::print("  only {} of {} connections were admitted ({} closed)\n", counters.Welcomed.load(), total,
                   counters.Closed.load());
    const double connectSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count();
    RoomOptionsData roomOptions{2, false, true, 60000, Value{{"Seed", 1}}};
    // Client 2r creates room r and client 2r+1 joins it by name: room 3 holds clients 6 and 7.
    for (int r = 0; r < rooms; ++r)
        clients[static_cast<size_t>(2) * r]->Connection.Send(CreateRoom{fmt::format("cap-{}", r), roomOptions, {}});
    // A room must exist before its second client asks for it. The creators are half of the
    // clients, so half the welcomed count marks the end of this step.
    WaitUntil([&] { return counters.Joined >= counters.Welcomed / 2; }, 30s);
    for (int r = 0; r < rooms; ++r) clients[2 * r + 1]->Connection.Send(JoinRoom{fmt::format("cap-{}", r), {}});
    WaitUntil([&] { return counters.Joined >= counters.Welcomed; }, 30s);
    const double setupSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count();
    // Read after setup, so that handshakes and room creation stay out of the CPU figure for the
    // moves.
    const ProcessUse connected = Use(relay.Pid());

    // every client sends a move a second, spread over the second in 100 slices
    const auto start = std::chrono::steady_clock::now();
    long sent = 0;
    for (int tick = 0; tick < seconds * 100; ++tick) {
        // Multiplying before dividing makes neighbouring slices meet exactly, so each client sends
        // once a second. 20000 clients give 200 a tick; with 2 clients, client 0 sends in slice 49
        // and client 1 in slice 99.
        const int from = total * (tick % 100) / 100;
        const int to = total * (tick % 100 + 1) / 100;
        for (int i = from; i < to; ++i) {
            Value move{{"turn", 0},
                       {"move", {{"Phase", 0}, {"CardInHandIndex", 1}, {"CardOnBoardIndex", 2}}},
                       {"sent", RelayConnection::LocalNow()}};
            clients[static_cast<size_t>(i)]->Connection.Send(RaiseEvent{11, std::move(move), true, true});
            ++sent;
        }
        // Measured from the fixed start, so delays do not add up: a late tick skips the sleep and
        // the loop catches up.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (tick + 1)));
    }
    std::this_thread::sleep_for(500ms); // the last moves land
    // Includes the half second of waiting above, so the rates are averaged over slightly more than
    // the requested time.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const ProcessUse after = Use(relay.Pid());
    Percentiles latency;
    {
        // Notifiers are still installed and may be adding latencies, so the vector is copied under
        // its lock.
        std::lock_guard guard(counters.LatencyLock);
        latency = Summarise(counters.Latencies);
    }
    fmt::print("  {} rooms, {} connections admitted in {:.1f} s, rooms set up after {:.1f} s; relay on {} cores\n", rooms,
               counters.Welcomed.load(), connectSeconds, setupSeconds, relayCores);
    fmt::print("  moves: {} sent, {} delivered in {:.1f} s ({:.0f} a second)\n", sent, counters.Received.load(), wall,
               static_cast<double>(counters.Received.load()) / wall);
    fmt::print("  move latency under load: p50 {:.0f} us, p99 {:.0f} us\n", latency.P50, latency.P99);
    // CPU seconds used divided by elapsed seconds gives cores: 30 CPU seconds over 20 s are 1.5
    // cores, printed as 150.0%.
    fmt::print("  relay CPU: {:.1f}% of one core while exchanging moves ({:.2f} of {} cores)\n",
               100 * (after.CpuSeconds - connected.CpuSeconds) / wall, (after.CpuSeconds - connected.CpuSeconds) / wall,
               relayCores);
    fmt::print("  relay memory: {:.0f} MB resident idle, {:.0f} MB with every room, {:.0f} MB at the end (peak {:.0f} MB)\n",
               idle.RssMb, connected.RssMb, after.RssMb, after.PeakRssMb);
    // Met only by a full-size run: fewer than 10000 rooms prints "not met" however well the relay
    // did. Memory is judged by its peak, and 99% of the moves must have arrived.
    fmt::print("  target 10 000 rooms / 20 000 connections on 2 cores under 500 MB: {}\n",
               rooms >= 10000 && counters.Welcomed >= 20000 && after.PeakRssMb < 500 && counters.Received >= sent * 99 / 100
                   ? "met"
                   : "not met");
    // the clients go before the pool that runs them
    clients.clear();
}

// Tries to lift the soft and hard limits together, then settles for the soft limit alone, up to
// the hard one. Wanting 21024 with a soft limit of 1024 and a hard limit of 4096 gives 4096. A
// soft limit already above wanted is kept.
void RaiseDescriptorLimit(rlim_t wanted)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max < wanted) {
        rlimit wider{wanted, wanted};
        if (setrlimit(RLIMIT_NOFILE, &wider) == 0) return; // privileged: past the hard limit
    }
    limit.rlim_cur = std::min<rlim_t>(std::max(limit.rlim_cur, wanted), limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"clawbrook-relay-bench: the relay's round trip and capacity beside nats-server"};
    int samples = 20000;
    size_t payload = 32;
    int rooms = 10000;
    int seconds = 20;
    int relayCores = 2;
    int clientThreads = 4;
    int rttThreads = 1;
    bool skipRtt = false;
    bool skipCapacity = false;
    app.add_option("--samples", samples, "round trips measured (after a warm-up)")
        ->capture_default_str()
        ->check(CLI::Range(100, 1000000));
    app.add_option("--payload", payload, "event payload bytes")->capture_default_str()->check(CLI::Range(1, 8192));
    app.add_option("--rooms", rooms, "rooms of two clients in the capacity run")
        ->capture_default_str()
        ->check(CLI::Range(1, 30000));
    app.add_option("--seconds", seconds, "how long the rooms exchange moves")->capture_default_str()->check(CLI::Range(1, 300));
    app.add_option("--relay-cores", relayCores, "cores (and I/O threads) the relay gets")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--client-threads", clientThreads, "I/O threads of the benchmark's clients")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--rtt-relay-threads", rttThreads, "I/O threads of the relay in the round trip")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_flag("--skip-rtt", skipRtt, "leave out the round trip");
    app.add_flag("--skip-capacity", skipCapacity, "leave out the capacity run");
    CLI11_PARSE(app, argc, argv);
    // A write to a connection the other side has closed then fails with an error instead of ending
    // the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    // Done before any child is started, because child processes inherit the limit.
    RaiseDescriptorLimit(static_cast<rlim_t>(2) * rooms + 1024);
    // Read back, since the raise may have been granted in part or not at all.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // every client is a descriptor here and in the relay; leave room for the rest
    const int fit = static_cast<int>((limit.rlim_cur - 256) / 2);
    // A limit of 4096 leaves room for (4096 - 256) / 2 = 1920 rooms.
    if (rooms > fit) {
        fmt::print("Descriptors are limited to {} a process here (raising it was refused): {} rooms instead of {}\n",
                   limit.rlim_cur, fit, rooms);
        rooms = fit;
    }
    try {
        if (!skipRtt) {
            size_t frameBytes = 0;
            fmt::print("Round trip of a {}-byte event on loopback, {} samples:\n", payload, samples);
            // The two round trips run one after the other, so they do not compete for the
            // processor.
            const auto ours = RelayRoundTrip(samples, payload, rttThreads, frameBytes);
            const auto nats = NatsRoundTrip(samples, payload);
            fmt::print("  clawbrook-relay  p50 {:7.1f} us  p99 {:7.1f} us  ({} round trips, {}-byte frames)\n", ours.P50,
                       ours.P99, ours.Count, frameBytes);
            fmt::print("  nats-server      p50 {:7.1f} us  p99 {:7.1f} us  ({} request/replies)\n", nats.P50, nats.P99,
                       nats.Count);
            fmt::print("  target p99 no worse than NATS: {}\n", ours.P99 <= nats.P99 ? "met" : "not met");
        }
        if (!skipCapacity) {
            fmt::print("Capacity: {} rooms of two, a move a second per client for {} s:\n", rooms, seconds);
            Capacity(rooms, seconds, relayCores, clientThreads);
        }
    } catch (const std::exception& e) {
        fmt::print(stderr, "clawbrook-relay-bench: {}\n", e.what());
        return 1;
    }
    // A missed target is only printed; the exit code turns 1 when a part throws.
    return 0;
}
