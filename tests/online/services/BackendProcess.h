/*
 * Forks and executes a server binary, then learns which port it took by polling a file named on
 * its command line. Construction blocks until a port is read or about ten seconds have passed, so
 * callers check Running() before they use Url(). dataDir must hold no port file from an earlier
 * run, as it would be read as this child's.
 */
#pragma once
// The real clawbrook-backend, started for one test on a free loopback port with a temporary
// data folder, and stopped (SIGTERM, then SIGKILL) when the test ends.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class BackendProcess {
public:
    BackendProcess(const std::string& exe, const std::string& dataDir)
    {
        namespace fs = std::filesystem;
        fs::create_directories(dataDir);
        const std::string portFile = (fs::path(dataDir) / "port").string();
        std::vector<std::string> args{exe, "serve", "--port", "0", "--port-file", portFile, "--data-dir", dataDir};
        // These pointers lead into the strings of args, which must stay unchanged until execv has
        // run.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string log = (fs::path(dataDir) / "server.log").string();
        pid = ::fork();
        if (pid == 0) {
            if (FILE* f = std::freopen(log.c_str(), "a", stdout)) ::dup2(::fileno(f), 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // 500 tries of 20 ms; after that port stays 0.
        for (int i = 0; i < 500 && port == 0; ++i) {
            std::ifstream in(portFile);
            int p = 0;
            if (in >> p) port = p;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~BackendProcess()
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        // Polls for about two seconds, and a successful waitpid also reaps the child.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    [[nodiscard]] bool Running() const { return port != 0; }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    pid_t pid = -1;
    int port = 0;
};
