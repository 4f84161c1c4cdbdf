/*
 * Runs a real relay as a child process and drives client connections against it. The RelayProcess
 * constructor makes a temporary folder and key pair, starts the relay and blocks until the port
 * file holds a port, so Url and Token can be used as soon as it returns. Token signs with the pair
 * whose public key file was named to the child. TestClient moves what its connection delivers into
 * a received list through Pump, and its wait methods scan that list before they pump again, so a
 * message that came early is still found.
 */
#include "tests/relay/RelayTestSupport.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

std::string RelayExecutable()
{
    // another build of the relay, for a benchmark of one beside the other
    if (const char* other = std::getenv("CLAWBROOK_RELAY_UNDER_TEST"); other && *other) return other;
#ifdef CLAWBROOK_RELAY_EXE
    return CLAWBROOK_RELAY_EXE;
#else
    return "clawbrook-relay";
#endif
}

RelayProcess::RelayProcess(RelayProcessOptions options)
{
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
    // afterwards the pattern itself is the folder's name.
    std::string pattern = (fs::temp_directory_path() / "clawbrook-relay-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
    // The pair has to exist before the fork, because the relay's command line points at the public
    // key file in this folder.
    keys = relay_token::LoadOrCreateKeyPair(folder);
    const std::string portFile = folder + "/port";

    // Port 0 lets the system choose a free port, so relays running side by side do not collide;
    // the chosen one comes back through the port file.
    std::vector<std::string> args = {RelayExecutable(),
                                     "serve",
                                     "--host",
                                     "127.0.0.1",
                                     "--port",
                                     "0",
                                     "--port-file",
                                     portFile,
                                     "--backend-key",
                                     folder + "/" + relay_token::PublicKeyFileName,
                                     "--app-id",
                                     AppId,
                                     "--player-ttl-ms",
                                     std::to_string(options.PlayerTtlMs),
                                     "--events-per-second",
                                     std::to_string(options.EventsPerSecond),
                                     "--max-frame-bytes",
                                     std::to_string(options.MaxFrameBytes),
                                     "--threads",
                                     std::to_string(options.Threads)};
    args.insert(args.end(), options.ExtraArgs.begin(), options.ExtraArgs.end());
    // These pointers reach into the strings of args, so args must stay unchanged until execv.
    // Building the array before the fork leaves the child nothing to allocate, which matters if
    // the parent has other threads.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = folder + "/relay.log";

    const int cores = options.Cores;
    pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives a test or benchmark that died
        // The CPU mask survives execv and so holds for the relay itself: with 2 cores the loop
        // sets CPUs 0 and 1.
        if (cores > 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int i = 0; i < cores; ++i) CPU_SET(i, &set);
            sched_setaffinity(0, sizeof(set), &set);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which sees the end through Running().
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Opened afresh on each pass: a file that is absent or still empty makes the read fail,
        // and the loop tries again.
        std::ifstream in(portFile);
        int value = 0;
        if (in >> value && value > 0) {
            port = static_cast<uint16_t>(value);
            return;
        }
        // A relay that has already exited ends the wait at once instead of after the full ten
        // seconds.
        if (!Running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the relay did not start; see " + log);
}

RelayProcess::~RelayProcess()
{
    if (pid > 0) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // it ended on its own: say how, with the end of its log
            std::fprintf(stderr, "clawbrook-relay ended early (%s %d); its log ends:\n",
                         WIFSIGNALED(status) ? "signal" : "status", WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            std::ifstream in(folder + "/relay.log");
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            // Prints at most the last 20 lines: 50 lines start at index 30, 5 lines at 0. The
            // comparison keeps the unsigned subtraction from wrapping.
            for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
                std::fprintf(stderr, "  %s\n", lines[i].c_str());
            pid = -1;
        }
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        // 300 polls of 10 ms give about three seconds for an orderly exit. After that SIGKILL ends
        // it, and the blocking waitpid collects the child so that no zombie stays.
        for (int i = 0; i < 300; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    fs::remove_all(folder, ec);
}

std::string RelayProcess::Url() const
{
    return "ws://127.0.0.1:" + std::to_string(port);
}

bool RelayProcess::Running() const
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

std::string RelayProcess::Token(const std::string& user, int64_t expiresInSeconds, const std::string& app) const
{
    // A negative lifetime gives a token that has already run out: -10 puts the expiry ten seconds
    // before the issue time.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    return relay_token::Sign({user, app, now, now + expiresInSeconds}, keys.Secret);
}

TestClient::TestClient(const RelayProcess& relay, const std::string& user, std::string version, std::string nick)
    : TestClient(relay::ConnectSettings{relay.Url(), user, relay.Token(user), std::move(version), std::move(nick)})
{
}

// User is copied in the initializer list, before the body moves settings away.
TestClient::TestClient(relay::ConnectSettings settings, std::shared_ptr<relay::RelayIoPool> pool)
    : Connection(std::move(pool)), User(settings.UserId)
{
    Connection.Connect(std::move(settings));
}

void TestClient::Pump(std::chrono::milliseconds wait)
{
    if (wait.count() > 0) Connection.Wait(wait);
    // Runs even with a zero wait, so Pump(0) collects what is already there. Entries are never
    // removed from received, only marked read.
    for (auto& item : Connection.Take()) received.push_back({std::move(item), false});
}

void TestClient::Settle(std::chrono::milliseconds time)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline)
        Pump(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    Pump(std::chrono::milliseconds(0));
}

std::optional<relay::Closed> TestClient::WaitClosed(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Scanned before the deadline is checked, so a zero timeout still finds a Closed that was
        // already received. It is not marked read, and a second call returns it again.
        for (auto& entry : received)
            if (const auto* closed = std::get_if<relay::Closed>(&entry.Item)) return *closed;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return std::nullopt;
        Pump(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    }
}

bool TestClient::WaitWelcome()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        // Goes in order of arrival: a Closed ahead of any Welcome means refused, while a
        // connection that closed after its Welcome still gives true. The Welcome stays unread for
        // a later WaitFor.
        for (auto& entry : received) {
            if (std::holds_alternative<relay::Closed>(entry.Item)) return false;
            if (const auto* server = std::get_if<relay::ServerMessage>(&entry.Item))
                if (std::holds_alternative<relay::Welcome>(*server)) return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        Pump(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    }
}
