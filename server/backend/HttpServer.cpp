#include "server/backend/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/asio/steady_timer.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "server/backend/LogText.h"

#include <atomic>
#include <future>
#include <list>
#include <mutex>
#include <sys/resource.h>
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
// after an accept that failed for want of descriptors or memory: what the relay waits too
constexpr auto AcceptBackOff = std::chrono::milliseconds(50);
// a condition that repeats is logged at most once in this long, with its count
constexpr auto LogInterval = std::chrono::seconds(10);

using SteadyClock = std::chrono::steady_clock;

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

Request FromBeast(const http::request<http::string_body>& message)
{
    Request request;
    request.Method = std::string(message.method_string());
    request.Target = std::string(message.target());
    if (const auto it = message.find("X-Session-Ticket"); it != message.end()) request.Ticket = std::string(it->value());
    if (const auto it = message.find("X-Relay-Key"); it != message.end()) request.RelayKey = std::string(it->value());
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

class Session;

// The open connections, and of them those waiting for a request, oldest first: when descriptors
// run short the oldest idle one is closed to make room for a client that has something to say.
class Connections {
public:
    explicit Connections(size_t limit) : limit(limit) { }

    [[nodiscard]] size_t Limit() const { return limit; }
    [[nodiscard]] size_t Open()
    {
        std::lock_guard lock(mutex);
        return open;
    }
    void Opened()
    {
        std::lock_guard lock(mutex);
        ++open;
    }
    void Closed(Session& session);
    void Idle(const std::shared_ptr<Session>& session);
    void Busy(Session& session);
    // closes the connection that has waited longest for a request; false when none waits
    bool ShedOldestIdle();

    using IdleList = std::list<std::weak_ptr<Session>>;

private:
    void Forget(Session& session);

    size_t limit;
    std::mutex mutex;
    size_t open = 0;
    IdleList idle; // oldest first
};

class Session : public std::enable_shared_from_this<Session> {
public:
    // workers null: handlers run on the network thread that read the request
    Session(tcp::socket socket, BackendService& service, asio::thread_pool* workers, Connections& connections,
            std::atomic<int64_t>& lastRequestMs)
        : stream(std::move(socket)), service(service), workers(workers), connections(connections), lastRequestMs(lastRequestMs)
    {
        beast::error_code ec;
        const auto remote = stream.socket().remote_endpoint(ec);
        if (!ec) peer = remote.address().to_string();
        connections.Opened();
    }
    ~Session() { connections.Closed(*this); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Start() { Read(); }

    // from another thread: close this idle connection on its own strand
    void Shed()
    {
        asio::post(stream.get_executor(), [self = shared_from_this()] { self->Close(); });
    }

    // where Connections keeps this session while it is idle; guarded by its mutex
    bool isIdle = false;
    Connections::IdleList::iterator idleSlot;

private:
    void Read()
    {
        parser.emplace();
        PrepareParser(*parser);
        stream.expires_after(IdleTimeout);
        connections.Idle(shared_from_this());
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec)
    {
        connections.Busy(*this);
        if (ec) {
            if (auto answer = AnswerToReadError(ec)) Write(std::move(*answer), false, 11);
            else Close();
            return;
        }
        lastRequestMs.store(SteadyMs(), std::memory_order_relaxed);
        auto message = parser->release();
        const bool keepAlive = message.keep_alive();
        const unsigned version = message.version();
        Request request = FromBeast(message);
        request.Peer = peer;
        auto answer = [self = shared_from_this(), keepAlive, version](Response response) {
            asio::post(self->stream.get_executor(), [self, response = std::move(response), keepAlive, version]() mutable {
                self->Write(std::move(response), keepAlive, version);
            });
        };
        // logins wait for the group commit without holding a thread
        if (service.HandleAsync(request, answer)) return;
        if (!workers) {
            service.Handle(request, std::move(answer));
            return;
        }
        asio::post(*workers, [self = shared_from_this(), request = std::move(request), answer = std::move(answer)]() mutable {
            self->service.Handle(request, std::move(answer));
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
    Connections& connections;
    std::atomic<int64_t>& lastRequestMs;
    std::string peer;
};

void Connections::Forget(Session& session)
{
    if (!session.isIdle) return;
    idle.erase(session.idleSlot);
    session.isIdle = false;
}

void Connections::Closed(Session& session)
{
    std::lock_guard lock(mutex);
    Forget(session);
    --open;
}

void Connections::Idle(const std::shared_ptr<Session>& session)
{
    std::lock_guard lock(mutex);
    Forget(*session);
    session->idleSlot = idle.insert(idle.end(), session);
    session->isIdle = true;
}

void Connections::Busy(Session& session)
{
    std::lock_guard lock(mutex);
    Forget(session);
}

bool Connections::ShedOldestIdle()
{
    std::shared_ptr<Session> oldest;
    {
        std::lock_guard lock(mutex);
        // an entry that no longer locks belongs to a session on its way out: its destructor,
        // waiting for this lock, takes the entry away itself
        for (auto it = idle.begin(); !oldest && it != idle.end(); ++it) oldest = it->lock();
        if (oldest) Forget(*oldest);
    }
    if (!oldest) return false;
    oldest->Shed();
    return true;
}

int Cores()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

// What the descriptor limit leaves for connections: the store's files and connections (a read
// connection per worker at most), the log and the listening socket stay within the rest.
size_t ConnectionLimit(const ServerOptions& options, size_t workers)
{
    if (options.MaxConnections > 0) return static_cast<size_t>(options.MaxConnections);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65536;
    const size_t descriptors = limit.rlim_cur;
    const size_t reserved = 96 + 2 * workers;
    return descriptors > reserved + 16 ? descriptors - reserved : 16;
}

struct HttpServer::Impl {
    Impl(BackendService& s, const ServerOptions& o)
        : service(s), ioThreads(o.IoThreads > 0 ? o.IoThreads : Cores()), inlineHandlers(o.Workers < 0),
          workerCount(static_cast<size_t>(o.Workers > 0 ? o.Workers : std::max(16, 4 * Cores()))),
          connections(ConnectionLimit(o, inlineHandlers ? static_cast<size_t>(ioThreads) : workerCount)),
          idleExit(std::chrono::seconds(o.IdleExitSeconds)), lastRequestMs(SteadyMs()), workers(workerCount), io(ioThreads),
          acceptor(io), signals(io, SIGINT, SIGTERM), acceptTimer(io), idleTimer(io)
    {
        beast::error_code ec;
        const auto address = asio::ip::make_address(o.Host, ec);
        if (ec) throw std::invalid_argument("--host must be an IP address, e.g. 127.0.0.1 or ::1");
        const tcp::endpoint endpoint(address, o.Port);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(asio::socket_base::max_listen_connections);
    }

    void Accept()
    {
        // the socket of the next connection, with the strand it will run on; one that an accept
        // failed to fill waits for the next try
        if (!next) next = std::make_unique<tcp::socket>(asio::make_strand(io));
        acceptor.async_accept(*next, [this](beast::error_code ec) {
            if (!acceptor.is_open()) return;
            if (ec) {
                AcceptFailed(ec);
                return;
            }
            AcceptRecovered();
            tcp::socket socket = std::move(*next);
            next.reset();
            // at the limit the oldest idle connection makes room; with none idle the newcomer is turned away
            if (connections.Open() >= connections.Limit() && !connections.ShedOldestIdle()) {
                ++turnedAway;
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                socket.set_option(tcp::no_delay(true), ec);
                std::make_shared<Session>(std::move(socket), service, inlineHandlers ? nullptr : &workers, connections,
                                          lastRequestMs)
                    ->Start();
            }
            ReportTurnedAway();
            Accept();
        });
    }

    // Out of descriptors (or memory): an idle connection is closed to make room, and accept waits
    // a moment rather than spinning on the same error; the log gets one line an interval.
    void AcceptFailed(const beast::error_code& ec)
    {
        ++acceptFailures;
        const auto now = SteadyClock::now();
        if (now - lastAcceptLog >= LogInterval) {
            spdlog::warn("accept failed {} times in the last {} s ({}); closing the oldest idle connections to make room",
                         acceptFailures, std::chrono::duration_cast<std::chrono::seconds>(LogInterval).count(),
                         LogText(ec.message()));
            lastAcceptLog = now;
            acceptFailures = 0;
        }
        const bool outOfResources = ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
            ec == asio::error::no_memory || ec.value() == ENFILE;
        // a handful at once, so a queue of waiting connections drains in a few back-offs
        for (int shed = 0; outOfResources && shed < 16 && connections.ShedOldestIdle();) ++shed;
        if (ec == asio::error::connection_aborted && !outOfResources) {
            Accept();
            return;
        }
        acceptTimer.expires_after(AcceptBackOff);
        acceptTimer.async_wait([this](beast::error_code waitError) {
            if (!waitError && acceptor.is_open()) Accept();
        });
    }

    // failures since the last line are told with the first success an interval later, not sooner:
    // at the limit failures and successes alternate
    void AcceptRecovered()
    {
        if (acceptFailures == 0 || SteadyClock::now() - lastAcceptLog < LogInterval) return;
        spdlog::info("accept failed {} more times before it worked again", acceptFailures);
        lastAcceptLog = SteadyClock::now();
        acceptFailures = 0;
    }

    void ReportTurnedAway()
    {
        if (turnedAway == 0 || SteadyClock::now() - lastTurnedAwayLog < LogInterval) return;
        spdlog::warn("turned {} connections away in the last {} s: all {} connections were busy", turnedAway,
                     std::chrono::duration_cast<std::chrono::seconds>(LogInterval).count(), connections.Limit());
        lastTurnedAwayLog = SteadyClock::now();
        turnedAway = 0;
    }

    void WatchForIdleness()
    {
        if (idleExit.count() <= 0) return;
        idleTimer.expires_after(std::min<SteadyClock::duration>(idleExit, std::chrono::seconds(1)));
        idleTimer.async_wait([this](beast::error_code ec) {
            if (ec) return;
            const auto quiet = std::chrono::milliseconds(SteadyMs() - lastRequestMs.load(std::memory_order_relaxed));
            if (quiet >= idleExit) {
                spdlog::info("no request for {} s: stopping", idleExit.count());
                io.stop();
                return;
            }
            WatchForIdleness();
        });
    }

    BackendService& service;
    int ioThreads;
    bool inlineHandlers;
    size_t workerCount;
    // before the sockets, which tell them of their end when they go
    Connections connections;
    std::chrono::seconds idleExit;
    std::atomic<int64_t> lastRequestMs;
    asio::thread_pool workers;
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::signal_set signals;
    // the accept handlers run one after another (one accept is pending at a time): no lock needed
    asio::steady_timer acceptTimer;
    std::unique_ptr<tcp::socket> next;
    int64_t acceptFailures = 0;
    SteadyClock::time_point lastAcceptLog{};
    int64_t turnedAway = 0;
    SteadyClock::time_point lastTurnedAwayLog{};
    asio::steady_timer idleTimer;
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

int HttpServer::MaxConnections() const
{
    return static_cast<int>(impl->connections.Limit());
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
    impl->Accept();
    impl->WatchForIdleness();
    std::vector<std::thread> threads;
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
