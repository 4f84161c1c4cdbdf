#pragma once
// A small blocking HTTP/1.1 client for loopback tests and the benchmark: one keep-alive
// connection, JSON bodies, answers with a Content-Length (as the backend sends them).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HttpAnswer {
    int Status = 0; // 0: no answer (connection refused or closed)
    std::string Body;
};

class LoopbackHttp {
public:
    explicit LoopbackHttp(uint16_t port, std::string host = "127.0.0.1");
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    HttpAnswer Post(const std::string& path, const std::string& body, const std::string& ticket = "");
    HttpAnswer Get(const std::string& path);
    // any method, with headers of the caller's
    HttpAnswer Send(const std::string& method, const std::string& path, const std::string& body,
                    const std::vector<std::pair<std::string, std::string>>& headers);
    // sends raw bytes as they are and reads one answer
    HttpAnswer Raw(const std::string& bytes);

private:
    bool Connect();
    void Close();
    HttpAnswer Exchange(const std::string& bytes);

    uint16_t port;
    std::string host;
    int fd = -1;
    std::string pending; // bytes read past the last answer
};
