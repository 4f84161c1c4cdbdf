/*
 * Runs a program as a child with pipes on its standard input and output, and makes sure it is
 * reaped. Start forks and keeps the parent's pipe ends, WriteLine and ReadLine use them, and Reap
 * is the one place that collects the exit status and clears the pid. A positive pid therefore
 * means started and not yet reaped, and the other methods test it before they signal or wait. Stop
 * goes from closing the input through SIGTERM to SIGKILL, and the destructor runs it too.
 */
#include "app/dev/game/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

double SecondsLeft(Clock::time_point until)
{
    return std::chrono::duration<double>(until - Clock::now()).count();
}
} // namespace

ChildProcess::~ChildProcess()
{
    Stop(2.0);
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::string& stderrFile)
{
    // One object holds one child at a time; starting again is possible once the earlier one is
    // reaped.
    if (args.empty() || pid > 0) return false;
    int in[2], out[2];
    // All four ends close on exec. The copies dup2 makes on 0 and 1 lack that flag and so reach
    // the program.
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    // Built before the fork, because the child may not allocate memory.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        return false;
    }
    if (child == 0) {
        // only async-signal-safe calls from here on
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127); // the tool went before the line above
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (err >= 0) ::dup2(err, 2);
        ::close_range(3, ~0U, 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    pid = child;
    inFd = in[1];
    outFd = out[0];
    return true;
}

// Without wait it only looks. Once the child is collected the pid is cleared, so a number the
// system may reuse is not signalled.
void ChildProcess::Reap(bool wait)
{
    if (pid <= 0) return;
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
    if (r != pid) return;
    if (WIFEXITED(status)) {
        exitStatus = WEXITSTATUS(status);
        ended = "status " + std::to_string(exitStatus);
    } else if (WIFSIGNALED(status)) {
        ended = std::string("signal ") + ::sigabbrev_np(WTERMSIG(status));
    }
    pid = -1;
}

bool ChildProcess::Running()
{
    Reap(false);
    return pid > 0;
}

bool ChildProcess::WriteLine(const std::string& line)
{
    if (inFd < 0) return false;
    const std::string data = line + "\n";
    size_t sent = 0;
    // A pipe may take only part of the data, so the loop sends the rest.
    while (sent < data.size()) {
        const ssize_t n = ::write(inFd, data.data() + sent, data.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(double seconds)
{
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (bool first = true;; first = false) {
        // Buffered lines are served first, even after the output has closed.
        if (const size_t nl = buffer.find('\n'); nl != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return line;
        }
        if (outFd < 0) return std::nullopt;
        const double left = SecondsLeft(until);
        if (left <= 0 && !first) return std::nullopt; // a zero wait still takes what is there
        pollfd p{outFd, POLLIN, 0};
        // Rounded up: 0.4 ms left becomes a wait of 1 ms, not a busy loop of zero waits.
        const int r = ::poll(&p, 1, left > 0 ? static_cast<int>(left * 1000) + 1 : 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue; // the time left is checked above
        char buf[4096];
        const ssize_t n = ::read(outFd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // At the end of output the next pass returns a buffered line or none.
        if (n <= 0) {
            ::close(outFd);
            outFd = -1;
            continue;
        }
        buffer.append(buf, static_cast<size_t>(n));
    }
}

void ChildProcess::Signal(int signal)
{
    if (pid > 0) ::kill(pid, signal);
}

void ChildProcess::Stop(double graceSeconds)
{
    if (inFd >= 0) {
        ::close(inFd); // a driven game ends at the end of its input
        inFd = -1;
    }
    if (pid > 0) {
        const auto until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(graceSeconds));
        bool termed = false;
        while (Running() && SecondsLeft(until) > 0) {
            // SIGTERM comes at half time: with a grace of 2 seconds, after 1 second, and SIGKILL
            // after 2.
            if (!termed && SecondsLeft(until) < graceSeconds * 0.5) {
                Signal(SIGTERM);
                termed = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid > 0) {
            Signal(SIGKILL);
            // This wait blocks, but SIGKILL cannot be ignored.
            Reap(true);
        }
    }
    if (outFd >= 0) {
        ::close(outFd);
        outFd = -1;
    }
}

std::optional<int> WaitForPortFile(const std::string& path, ChildProcess& process, double seconds)
{
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (SecondsLeft(until) > 0) {
        std::ifstream in(path);
        int port = 0;
        // A missing, empty or out-of-range file is simply read again 10 ms later.
        if (in >> port && port > 0 && port < 65536) return port;
        // A child that has ended will write no port, so the wait stops early.
        if (!process.Running()) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}
