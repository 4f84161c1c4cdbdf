/*
 * Writes HTTP requests as text to one blocking TCP socket and cuts the answers out of the byte
 * stream. The request methods build their text and hand it to Exchange, which connects if needed,
 * sends, and reads until the length named in the header has arrived. The socket and the bytes read
 * past an answer are kept between calls, and closing drops both, so leftovers never reach a new
 * connection. A failed connection or an incomplete answer comes back with Status 0.
 */
#include "tests/server/support/LoopbackHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

LoopbackHttp::LoopbackHttp(uint16_t p, std::string h) : port(p), host(std::move(h)) { }

LoopbackHttp::~LoopbackHttp()
{
    Close();
}

bool LoopbackHttp::Connect()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return false;
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A receive that stays silent for 10 seconds fails, so a stuck server cannot hang the test for
    // good.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Close();
        return false;
    }
    return true;
}

void LoopbackHttp::Close()
{
    if (fd >= 0) ::close(fd);
    fd = -1;
    pending.clear();
}

HttpAnswer LoopbackHttp::Post(const std::string& path, const std::string& body, const std::string& ticket)
{
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: application/json\r\n";
    if (!ticket.empty()) request += "X-Session-Ticket: " + ticket + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return Exchange(request);
}

HttpAnswer LoopbackHttp::Get(const std::string& path)
{
    return Exchange("GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
}

HttpAnswer LoopbackHttp::Send(const std::string& method, const std::string& path, const std::string& body,
                              const std::vector<std::pair<std::string, std::string>>& headers)
{
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& [name, value] : headers) request.append(name).append(": ").append(value).append("\r\n");
    if (!body.empty()) request += "Content-Type: application/json\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return Exchange(request);
}

HttpAnswer LoopbackHttp::Raw(const std::string& bytes)
{
    // Raw bytes start on a new connection, so nothing from an earlier exchange can mix with them.
    Close();
    return Exchange(bytes);
}

HttpAnswer LoopbackHttp::Exchange(const std::string& bytes)
{
    // a kept-alive connection the server has closed meanwhile is opened again once
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fd < 0 && !Connect()) return {};
        size_t sent = 0;
        while (sent < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
            // peer into an error instead of a SIGPIPE that would end the test process.
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            // A failed send still goes on to the read, since the server may have answered before
            // it closed.
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        std::string data = std::move(pending);
        pending.clear();
        char chunk[16384];
        size_t headerEnd = std::string::npos;
        size_t length = 0;
        bool closeAfter = false;
        for (;;) {
            if (headerEnd == std::string::npos) {
                // The search covers all data so far, so a blank line split between two reads is
                // still found.
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    std::string head = data.substr(0, headerEnd);
                    // Header names may come in any case. Only this copy is lowered; the body is
                    // taken from data unchanged.
                    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    const size_t at = head.find("content-length:");
                    // 15 is the length of "content-length:", and stoul skips the space after it.
                    // Without the header the body counts as empty.
                    length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
                    closeAfter = head.find("connection: close") != std::string::npos;
                }
            }
            // The 4 is the blank line's two CRLF pairs: with headerEnd at 40 and a length of 10,
            // the answer is complete at 54 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            data.append(chunk, static_cast<size_t>(n));
        }
        if (headerEnd == std::string::npos || data.size() < headerEnd + 4 + length) {
            Close();
            // Only a request sent in full without one byte in reply is repeated, and only once.
            // After a partial answer a repeat could hide a broken reply.
            if (sent == bytes.size() && data.empty() && attempt == 0) continue;
            return {};
        }
        HttpAnswer answer;
        // The status follows the first space, so "HTTP/1.1 200 OK" gives 200.
        answer.Status = std::atoi(data.c_str() + data.find(' ') + 1);
        answer.Body = data.substr(headerEnd + 4, length);
        pending = data.substr(headerEnd + 4 + length);
        // This comes after pending is filled, so that closing also clears it.
        if (closeAfter) Close();
        return answer;
    }
    return {};
}
