/*
 * Runs the backend executable as a child process, with its output going to files that the tests
 * read back. A one-off command is waited for at once, while a server is kept running and its
 * chosen port is learned from a file it writes. The child's pid is the shared state: it turns to
 * -1 as soon as the child is reaped, so later calls neither wait for it again nor signal a process
 * that has since got the same number.
 */
#include "tests/server/support/BackendProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err, unsigned descriptorLimit = 0)
{
    std::vector<char*> argv;
    std::string exe = CLAWBROOK_BACKEND_EXE;
    argv.push_back(exe.data());
    // execv wants writable char pointers, so they point into copies that must live until the call.
    // All of it is built before the fork, leaving the child only system calls to make.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // The limit is set in the child, so the test process keeps its own.
        if (descriptorLimit > 0) {
            const rlimit limit{descriptorLimit, descriptorLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

} // namespace

TempDir::TempDir()
{
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "clawbrook-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

CommandResult RunBackendCommand(const std::vector<std::string>& args)
{
    TempDir dir;
    const pid_t pid = Spawn(args, dir.Path() / "out", dir.Path() / "err");
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and reports -1. The files are read here, before
    // dir is destroyed and removes them.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(dir.Path() / "out"), ReadAll(dir.Path() / "err")};
}

// The port and log files lie beside the data folder, so /tmp/x gives /tmp/x.port and /tmp/x.log.
// They are derived from dataDir, which must stay declared before them.
BackendProcess::BackendProcess(fs::path dir, std::vector<std::string> args)
    : dataDir(std::move(dir)), extra(std::move(args)), portFile(dataDir.string() + ".port"), logFile(dataDir.string() + ".log")
{
}

BackendProcess::~BackendProcess()
{
    if (pid > 0) Stop(SIGTERM);
    std::error_code ignored;
    fs::remove(portFile, ignored);
    fs::remove(logFile, ignored);
    fs::remove(logFile.string() + ".err", ignored);
}

bool BackendProcess::Start()
{
    std::error_code ignored;
    // A port file left from an earlier start would be taken for this one's answer.
    fs::remove(portFile, ignored);
    std::vector<std::string> args = {"serve", "--port", "0", "--port-file", portFile.string(), "--data-dir", dataDir.string()};
    // two network threads keep many test servers side by side light, unless the caller says otherwise
    if (std::find(extra.begin(), extra.end(), "--threads") == extra.end()) args.insert(args.end(), {"--threads", "2"});
    args.insert(args.end(), extra.begin(), extra.end());
    pid = Spawn(args, logFile, logFile.string() + ".err", descriptorLimit);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(portFile)) {
            port = static_cast<uint16_t>(std::stoi(ReadAll(portFile)));
            return true;
        }
        int status = 0;
        // A backend that dies during startup is noticed here and reaped, instead of using up the
        // whole 10 seconds.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After a timeout pid is still set, so Stop or the destructor can end the slow child.
    return false;
}

int BackendProcess::Stop(int signal)
{
    if (pid <= 0) return 0;
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
}

std::optional<int> BackendProcess::WaitForExit(double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0) {
        int status = 0;
        // The child is checked before the deadline, so even a wait of 0 seconds looks once.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::string BackendProcess::Log() const
{
    return ReadAll(logFile) + ReadAll(logFile.string() + ".err");
}
