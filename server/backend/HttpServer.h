#pragma once
// HTTP/1.1 in front of the service: Asio threads read and write the sockets, a pool of workers
// runs the handlers (which may wait for the store), so a slow disk never stalls the network.
#include "server/backend/BackendService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace backend {

struct ServerOptions {
    std::string Host = "127.0.0.1";
    uint16_t Port = 7350; // 0: any free port
    int IoThreads = 0;    // 0: one per core
    int Workers = 0;      // 0: a few per core; -1: none, the network threads run the handlers
    int IdleExitSeconds = 0; // stop after this long without a request; 0: never
    // open connections at most; 0: the descriptor limit less what the store and the rest need
    int MaxConnections = 0;
};

class HttpServer {
public:
    HttpServer(BackendService& service, const ServerOptions& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    [[nodiscard]] uint16_t Port() const;
    [[nodiscard]] std::string Url() const;
    [[nodiscard]] int MaxConnections() const;
    // serves until Stop() or SIGINT / SIGTERM
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Parses one raw HTTP request the way the server does and answers it: the fuzz target's door.
[[nodiscard]] Response HandleRawRequest(BackendService& service, std::string_view bytes);

} // namespace backend
