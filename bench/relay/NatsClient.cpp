/*
 * Talks to a NATS server in its text protocol, with each call blocking the calling thread.
 * Incoming bytes collect in one buffer with a read position: commands are taken off it as CRLF
 * lines, payloads by their byte count. The constructor connects and finishes the handshake, after
 * which a subscriber should flush before anyone publishes to it, then loop on Next. Server PINGs
 * are answered only while Flush or Next is reading.
 */
#include "bench/relay/NatsClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

NatsClient::NatsClient(const std::string& host, uint16_t port)
{
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    // Small frames leave at once instead of being held back to be merged, which would distort a
    // round-trip measurement.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to nats-server");
    std::string info;
    // The server speaks first, so its INFO line is read before CONNECT goes out.
    if (!ReadLine(info) || info.rfind("INFO", 0) != 0) throw std::runtime_error("nats-server sent no INFO");
    Write("CONNECT {\"verbose\":false,\"pedantic\":false,\"name\":\"clawbrook-bench\"}\r\n");
    // With verbose off the server doesn't acknowledge CONNECT. The PONG proves it was accepted,
    // and an -ERR makes the constructor throw.
    Flush();
}

NatsClient::~NatsClient()
{
    if (fd >= 0) ::close(fd);
}

void NatsClient::Write(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("nats write failed");
        sent += static_cast<size_t>(n);
    }
}

bool NatsClient::ReadLine(std::string& line)
{
    for (;;) {
        const auto end = buffer.find("\r\n", start);
        if (end != std::string::npos) {
            line = buffer.substr(start, end - start);
            start = end + 2;
            return true;
        }
        // Consumed bytes are dropped only when more input is needed, so several lines from one
        // recv are handed out without shifting the buffer.
        if (start > 0) {
            buffer.erase(0, start);
            start = 0;
        }
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

bool NatsClient::ReadExact(size_t n, std::string& out)
{
    // A payload of 5 bytes needs 7 in the buffer, its CRLF included. The position never passes the
    // buffer's end, so the subtraction can't wrap.
    while (buffer.size() - start < n + 2) {
        char chunk[4096];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(got));
    }
    out = buffer.substr(start, n);
    start += n + 2; // the payload's CRLF
    return true;
}

void NatsClient::Subscribe(const std::string& subject, int sid)
{
    Write("SUB " + subject + " " + std::to_string(sid) + "\r\n");
}

void NatsClient::Publish(const std::string& subject, const std::string& reply, const std::string& payload)
{
    std::string frame = "PUB " + subject + (reply.empty() ? "" : " " + reply) + " " + std::to_string(payload.size()) + "\r\n";
    frame += payload;
    frame += "\r\n";
    Write(frame);
}

void NatsClient::Flush()
{
    Write("PING\r\n");
    std::string line;
    // Other lines read here are discarded, a MSG header among them, so flush before messages can
    // arrive.
    while (ReadLine(line)) {
        if (line == "PONG") return;
        if (line == "PING") Write("PONG\r\n");
        if (line.rfind("-ERR", 0) == 0) throw std::runtime_error("nats-server: " + line);
    }
    throw std::runtime_error("nats-server closed the connection");
}

bool NatsClient::Next(Message& message)
{
    std::string line;
    while (ReadLine(line)) {
        if (line == "PING") {
            Write("PONG\r\n");
            continue;
        }
        if (line.rfind("MSG ", 0) != 0) continue; // +OK, PONG, INFO updates
        // MSG <subject> <sid> [reply-to] <#bytes>
        std::vector<std::string> parts;
        size_t pos = 4;
        while (pos < line.size()) {
            const auto space = line.find(' ', pos);
            parts.push_back(line.substr(pos, space == std::string::npos ? std::string::npos : space - pos));
            if (space == std::string::npos) break;
            pos = space + 1;
        }
        if (parts.size() < 3) return false;
        message.Subject = parts[0];
        // "bench.echo 1 bench.reply 32" has four fields and a reply subject; without one there are
        // three. The size is last in both.
        message.Reply = parts.size() == 4 ? parts[2] : "";
        return ReadExact(std::stoul(parts.back()), message.Payload);
    }
    return false;
}
