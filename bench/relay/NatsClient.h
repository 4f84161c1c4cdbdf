#pragma once
// Just enough of the NATS text protocol for a reference round trip: CONNECT, SUB, PUB, MSG and
// PING/PONG over one blocking TCP socket.
#include <cstdint>
#include <string>

class NatsClient {
public:
    NatsClient(const std::string& host, uint16_t port); // connects and completes the handshake; throws
    ~NatsClient();
    NatsClient(const NatsClient&) = delete;
    NatsClient& operator=(const NatsClient&) = delete;

    void Subscribe(const std::string& subject, int sid);
    void Publish(const std::string& subject, const std::string& reply, const std::string& payload);
    // Waits for the server's PONG, so every earlier command has been processed.
    void Flush();

    struct Message {
        std::string Subject;
        std::string Reply;
        std::string Payload;
    };
    // Blocks for the next MSG, answering the server's PINGs meanwhile; false when closed.
    bool Next(Message& message);

private:
    bool ReadLine(std::string& line);
    bool ReadExact(size_t n, std::string& out);
    void Write(const std::string& bytes);

    int fd = -1;
    std::string buffer;
    size_t start = 0;
};
