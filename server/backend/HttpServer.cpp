/*
 * Serves BackendService over HTTP/1.1 on Asio sockets. Impl accepts connections and gives each a
 * Session, which reads one request, has it answered and writes the answer before it reads the
 * next. HandleAsync is asked first; when it declines, Handle runs on a worker, or on the network
 * thread if the session has no workers. Answers made on another thread are posted back to the
 * connection's strand before they are written. HandleRawRequest uses the same parser limits and
 * order of calls without a socket.
 */
#include "server/backend/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <future>
#include <thread>
#include <vector>

namespace backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t MaxHeaderBytes = size_t{16} * 1024;
constexpr auto IdleTimeout = std::chrono::seconds(60);

// Copies everything out of the message, because the Request may go to a worker after the message
// is gone. Beast matches the header name without regard to case.
Request FromBeast(const http::request<http::string_body>& message)
{
    Request request;
    request.Method = std::string(message.method_string());
    request.Target = std::string(message.target());
    if (const auto it = message.find("X-Session-Ticket"); it != message.end()) request.Ticket = std::string(it->value());
    request.Body = message.body();
    return request;
}

// A read error that is the client's fault gets an answer; a closed or broken socket does not.
std::optional<Response> AnswerToReadError(const beast::error_code& ec)
{
    // Tested first: these are HTTP errors too, and the next test would report them as malformed.
    if (ec == http::error::body_limit || ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return BackendService::ErrorResponse(ErrorCode::RequestTooLarge, "the request is too large");
    // A bad method or header line lands here. end_of_stream and partial_message mean the client
    // left, and timeouts and socket errors have another category, so they get no answer.
    if (ec.category() == http::make_error_code(http::error::end_of_stream).category() && ec != http::error::end_of_stream &&
        ec != http::error::partial_message)
        return BackendService::ErrorResponse(ErrorCode::MalformedRequest, "the request is not valid HTTP");
    return std::nullopt;
}

// Both limits hold while parsing: a body over 65536 bytes or a header over 16384 stops the read
// with an error instead of filling memory.
void PrepareParser(http::request_parser<http::string_body>& parser)
{
    parser.body_limit(MaxBodyBytes);
    parser.header_limit(MaxHeaderBytes);
}

// One connection. Each pending callback holds a shared pointer to the session, so it lives as long
// as work is left without anyone storing it.
class Session : public std::enable_shared_from_this<Session> {
public:
    // workers null: handlers run on the network thread that read the request
    Session(tcp::socket socket, BackendService& service, asio::thread_pool* workers)
        : stream(std::move(socket)), service(service), workers(workers)
    {
    }

    void Start() { Read(); }

private:
    void Read()
    {
        // A Beast parser serves one message, so each request gets a new one; buffer stays, as it
        // may already hold the start of the next request.
        parser.emplace();
        PrepareParser(*parser);
        stream.expires_after(IdleTimeout);
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec)
    {
        if (ec) {
            // No version was parsed, so 11 (HTTP/1.1) is used, and the connection ends because the
            // start of a next request is unknown.
            if (auto answer = AnswerToReadError(ec)) Write(std::move(*answer), false, 11);
            else Close();
            return;
        }
        auto message = parser->release();
        const bool keepAlive = message.keep_alive();
        const unsigned version = message.version();
        Request request = FromBeast(message);
        // logins wait for the group commit without holding a thread
        const bool handled = service.HandleAsync(request, [self = shared_from_this(), keepAlive, version](Response response) {
            // The callback may come on the store's thread, while the stream belongs to the strand.
            asio::post(self->stream.get_executor(), [self, response = std::move(response), keepAlive, version]() mutable {
                self->Write(std::move(response), keepAlive, version);
            });
        });
        if (handled) return;
        if (!workers) {
            Write(service.Handle(request), keepAlive, version);
            return;
        }
        asio::post(*workers, [self = shared_from_this(), request = std::move(request), keepAlive, version]() mutable {
            Response response = self->service.Handle(request);
            asio::post(self->stream.get_executor(), [self, response = std::move(response), keepAlive, version]() mutable {
                self->Write(std::move(response), keepAlive, version);
            });
        });
    }

    void Write(Response response, bool keepAlive, unsigned version)
    {
        // async_write only refers to the message, so the callback shares it to keep it alive until
        // the write ends.
        auto message = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(response.Status), version);
        message->set(http::field::server, ServiceName);
        message->set(http::field::content_type, "application/json");
        message->keep_alive(keepAlive);
        message->body() = std::move(response.Body);
        message->prepare_payload();
        // The deadline set by Read kept running while the handler worked; the answer gets its own.
        stream.expires_after(IdleTimeout);
        http::async_write(stream, *message, [self = shared_from_this(), message, keepAlive](beast::error_code ec, size_t) {
            if (ec || !keepAlive) self->Close();
            else self->Read();
        });
    }

    void Close()
    {
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream.close();
    }

    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    BackendService& service;
    asio::thread_pool* workers;
};

int Cores()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

// Members are built in declared order: ioThreads before io, and io before acceptor and signals,
// which run on it. With Workers 0, 2 cores give max(16, 8) = 16 workers and 8 cores give 32.
struct HttpServer::Impl {
    Impl(BackendService& s, const ServerOptions& o)
        : service(s), ioThreads(o.IoThreads > 0 ? o.IoThreads : Cores()), inlineHandlers(o.Workers < 0),
          workers(static_cast<size_t>(o.Workers > 0 ? o.Workers : std::max(16, 4 * Cores()))), io(ioThreads), acceptor(io),
          signals(io, SIGINT, SIGTERM)
    {
        beast::error_code ec;
        const auto address = asio::ip::make_address(o.Host, ec);
        if (ec) throw std::invalid_argument("--host must be an IP address, e.g. 127.0.0.1 or ::1");
        const tcp::endpoint endpoint(address, o.Port);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        // Listening from construction on lets Port and Url answer before Run; early clients wait
        // in the backlog.
        acceptor.listen(asio::socket_base::max_listen_connections);
    }

    void Accept()
    {
        // Each socket gets its own strand, so the callbacks of one connection do not overlap even
        // with several network threads.
        acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (!acceptor.is_open()) return;
            if (!ec) {
                socket.set_option(tcp::no_delay(true), ec);
                std::make_shared<Session>(std::move(socket), service, inlineHandlers ? nullptr : &workers)->Start();
            } else {
                // out of descriptors or similar: keep serving the open connections
                spdlog::warn("accept failed: {}", ec.message());
            }
            Accept();
        });
    }

    BackendService& service;
    int ioThreads;
    bool inlineHandlers;
    asio::thread_pool workers;
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::signal_set signals;
};

HttpServer::HttpServer(BackendService& service, const ServerOptions& options) : impl(std::make_unique<Impl>(service, options)) { }

HttpServer::~HttpServer()
{
    Stop();
    // A handler still running posts its answer to io, which is destroyed before workers, so wait
    // for the pool while io exists.
    impl->workers.join();
}

uint16_t HttpServer::Port() const
{
    return impl->acceptor.local_endpoint().port();
}

std::string HttpServer::Url() const
{
    const auto endpoint = impl->acceptor.local_endpoint();
    const auto address = endpoint.address();
    return address.is_v6() ? fmt::format("http://[{}]:{}", address.to_string(), endpoint.port())
                           : fmt::format("http://{}:{}", address.to_string(), endpoint.port());
}

void HttpServer::Run()
{
    impl->signals.async_wait([this](beast::error_code ec, int) {
        if (!ec) Stop();
    });
    // The signal wait and the first accept come before run, which would return at once with no
    // work pending.
    impl->Accept();
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread runs io too: 4 network threads mean 3 new ones.
    for (int i = 1; i < impl->ioThreads; ++i) threads.emplace_back([this] { impl->io.run(); });
    impl->io.run();
    for (auto& t : threads) t.join();
}

void HttpServer::Stop()
{
    impl->io.stop();
}

Response HandleRawRequest(BackendService& service, std::string_view bytes)
{
    http::request_parser<http::string_body> parser;
    PrepareParser(parser);
    parser.eager(true);
    beast::error_code ec;
    size_t used = 0;
    while (!ec && used < bytes.size() && !parser.is_done()) {
        const size_t n = parser.put(asio::buffer(bytes.data() + used, bytes.size() - used), ec);
        if (n == 0 && !ec) break;
        used += n;
    }
    if (!ec && !parser.is_done()) {
        parser.put_eof(ec);
        if (!ec && !parser.is_done()) ec = http::error::partial_message;
    }
    if (ec) {
        if (auto answer = AnswerToReadError(ec)) return *answer;
        // end_of_stream and partial_message get no answer on a socket, but here the caller must
        // have a Response.
        return BackendService::ErrorResponse(ErrorCode::MalformedRequest, "the request is incomplete");
    }
    const Request request = FromBeast(parser.get());
    // The get below blocks until the callback has set the answer, so the captured reference stays
    // valid.
    std::promise<Response> answer;
    if (service.HandleAsync(request, [&answer](Response response) { answer.set_value(std::move(response)); }))
        return answer.get_future().get();
    return service.Handle(request);
}

} // namespace backend
