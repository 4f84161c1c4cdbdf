#pragma once
// A program run as a child of the developer tool: its standard input a pipe the tool writes
// lines to, its standard output a pipe the tool reads lines from (with a time limit), its
// standard error into a file. A child dies with the tool (the kernel sends it SIGKILL when the
// tool goes), and the destructor ends and reaps it, so no child outlives its owner.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // args[0] is the executable's path; false when it could not be started.
    bool Start(const std::vector<std::string>& args, const std::string& stderrFile);
    [[nodiscard]] bool Running();
    [[nodiscard]] pid_t Pid() const { return pid; }
    // how it ended: "status N" or "signal NAME"; empty while it runs
    [[nodiscard]] const std::string& Ended() const { return ended; }
    [[nodiscard]] int ExitStatus() const { return exitStatus; } // -1 unless it exited

    bool WriteLine(const std::string& line);
    // The next line of its output, waiting at most this long; none at the time limit or once
    // its output has ended (then Closed()).
    std::optional<std::string> ReadLine(double seconds);
    [[nodiscard]] bool Closed() const { return outFd < 0 && buffer.find('\n') == std::string::npos; }

    void Signal(int signal);
    // SIGTERM, then SIGKILL after graceSeconds; reaps it.
    void Stop(double graceSeconds = 3.0);

private:
    void Reap(bool wait);
    pid_t pid = -1;
    int inFd = -1, outFd = -1;
    std::string buffer;
    std::string ended;
    int exitStatus = -1;
};

// Waits for a file holding a port number, while the process runs; none at the time limit.
std::optional<int> WaitForPortFile(const std::string& path, ChildProcess& process, double seconds);
