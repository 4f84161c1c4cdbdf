#pragma once
// A throwaway PostgreSQL server from Debian's postgresql package: initdb into a temporary
// folder, listening only on a Unix socket in that folder, stopped and removed at the end.
// When the tests run as root the server runs as the unprivileged user "nobody".
#include <filesystem>
#include <string>

class PostgresServer {
public:
    // durable: fsync on, as a real server runs (the benchmark); off, tests run faster
    explicit PostgresServer(bool durable = false);
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // false, with the reason in Problem(), when the server could not be started
    bool Start();
    [[nodiscard]] const std::string& Problem() const { return problem; }
    // a fresh, empty database on the server and its connection URL
    [[nodiscard]] std::string NewDatabase();

private:
    bool Run(const std::string& command);

    std::filesystem::path dir;
    std::string binaries;
    std::string asUser; // the command prefix that runs as the server's owner
    std::string problem;
    bool running = false;
    bool durable = false;
    int databases = 0;
};
