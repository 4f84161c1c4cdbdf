/*
 * Runs one websocket session to the relay on a pool thread. Connect leads through resolving, the
 * TCP connect and the handshake to a read loop and a write queue that run side by side; Finish
 * ends all of them once. Impl's session fields belong to its strand, so calls that act on the
 * session are posted or dispatched there, while state is atomic and the incoming queue and the
 * clock have their own locks. Pending operations hold a shared owner of Impl, so it outlives them.
 * Pings after Welcome estimate the relay's clock.
 */
#include "online/services/relay/RelayConnection.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <future>
#include <optional>

namespace relay {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t ClockSamples = 16;
constexpr int QuickPings = 5; // right after Welcome, so the clock is good early

struct Url {
    std::string Host;
    std::string Port;
    std::string Path = "/";
};

// After the scheme, box:9000/a gives Host box, Port 9000 and Path /a; box alone gets port 80 and
// path /. Another scheme, an unclosed bracket or an empty host gives nullopt.
std::optional<Url> ParseUrl(const std::string& text)
{
    const std::string scheme = "ws://";
    if (text.rfind(scheme, 0) != 0) return std::nullopt;
    std::string rest = text.substr(scheme.size());
    Url url;
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        url.Path = rest.substr(slash);
        rest = rest.substr(0, slash);
    }
    if (!rest.empty() && rest.front() == '[') { // [::1]:port
        const auto close = rest.find(']');
        if (close == std::string::npos) return std::nullopt;
        url.Host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        if (!rest.empty() && rest.front() == ':') url.Port = rest.substr(1);
    } else if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
        url.Host = rest.substr(0, colon);
        url.Port = rest.substr(colon + 1);
    } else {
        url.Host = rest;
    }
    if (url.Port.empty()) url.Port = "80";
    if (url.Host.empty()) return std::nullopt;
    return url;
}

} // namespace

const char* ToString(ConnectionState state)
{
    switch (state) {
    case ConnectionState::Idle:
        return "Idle";
    case ConnectionState::Connecting:
        return "Connecting";
    case ConnectionState::Authenticating:
        return "Authenticating";
    case ConnectionState::Connected:
        return "Connected";
    case ConnectionState::Closing:
        return "Closing";
    case ConnectionState::Closed:
        return "Closed";
    }
    return "Unknown";
}

struct RelayIoPool::Impl {
    asio::io_context io;
    // Without this guard run() would return, and the threads end, as soon as no work is pending.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::vector<std::thread> threads;
};

RelayIoPool::RelayIoPool(int threads) : impl(std::make_unique<Impl>())
{
    for (int i = 0; i < std::max(1, threads); ++i) impl->threads.emplace_back([this] { impl->io.run(); });
}

RelayIoPool::~RelayIoPool()
{
    impl->work.reset();
    // stop() makes run() return without waiting for pending operations, so the joins are not held
    // up by an open socket.
    impl->io.stop();
    for (auto& t : impl->threads) t.join();
}

asio::io_context& RelayIoPool::Context()
{
    return impl->io;
}

struct RelayConnection::Impl : std::enable_shared_from_this<RelayConnection::Impl> {
    // Every I/O object is built on the strand, so its handlers run one at a time even on a pool of
    // several threads and the session flags need no lock.
    explicit Impl(asio::io_context& io)
        : strand(asio::make_strand(io)), resolver(strand), ws(strand), pingTimer(strand), closeTimer(strand)
    {
    }

    // strand only
    asio::strand<asio::io_context::executor_type> strand;
    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    asio::steady_timer pingTimer;
    asio::steady_timer closeTimer;
    ConnectSettings settings;
    Url url;
    std::deque<std::pair<std::string, bool>> outgoing; // bytes, binary
    bool open = false;                                 // handshake done: writes may go
    bool writing = false;
    bool userClosing = false;
    bool finished = false;
    bool welcomed = false;
    int pingsSent = 0;

    std::atomic<ConnectionState> state{ConnectionState::Idle};

    // delivered to the owner
    std::mutex incomingLock;
    std::condition_variable incomingReady;
    std::vector<Incoming> incoming;
    std::function<void()> notifier;

    // clock
    mutable std::mutex clockLock;
    std::deque<std::pair<double, double>> samples; // round trip, offset
    double offset = 0;
    double roundTrip = 0;
    bool synchronised = false;

    void Deliver(Incoming item)
    {
        std::function<void()> notify;
        {
            std::lock_guard guard(incomingLock);
            incoming.push_back(std::move(item));
            // Copied under the lock and called after it is released, so a notifier can call Take()
            // or SetNotifier() without locking the same mutex twice.
            notify = notifier;
        }
        incomingReady.notify_all();
        if (notify) notify();
    }

    void Start()
    {
        const auto parsed = ParseUrl(settings.Url);
        if (!parsed) return Finish(CloseCause::ConnectFailed, "Not a ws:// address: " + settings.Url);
        url = *parsed;
        state = ConnectionState::Connecting;
        resolver.async_resolve(
            url.Host, url.Port,
            [self = shared_from_this()](const boost::system::error_code& ec, const tcp::resolver::results_type& results) {
                if (ec) return self->Finish(CloseCause::ConnectFailed, ec.message());
                self->OnResolved(results);
            });
    }

    void OnResolved(const tcp::resolver::results_type& results)
    {
        // A success may already be queued when Finish cancels the work, so each step checks
        // finished before it goes on.
        if (finished) return;
        beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(5));
        beast::get_lowest_layer(ws).async_connect(
            results, [self = shared_from_this()](const boost::system::error_code& ec, const tcp::endpoint&) {
                if (ec) return self->Finish(CloseCause::ConnectFailed, ec.message());
                self->OnConnected();
            });
    }

    void OnConnected()
    {
        if (finished) return;
        boost::system::error_code ignored;
        beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
        // The stream's own timer must be off before the websocket time-outs take over, or the 5 s
        // limit would go on counting against the session.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(5);
        timeout.idle_timeout = std::chrono::seconds(20);
        timeout.keep_alive_pings = true;
        ws.set_option(timeout);
        ws.auto_fragment(false);
        ws.read_message_max(std::size_t{16} * 1024 * 1024);
        ws.async_handshake(url.Host + ":" + url.Port, url.Path, [self = shared_from_this()](const boost::system::error_code& ec) {
            if (ec) return self->Finish(CloseCause::ConnectFailed, ec.message());
            self->OnHandshake();
        });
    }

    void OnHandshake()
    {
        if (finished) return;
        open = true;
        state = ConnectionState::Authenticating;
        if (settings.SendAuthenticate) {
            Authenticate auth;
            auth.UserId = settings.UserId;
            auth.Token = settings.Token;
            auth.GameVersion = settings.GameVersion;
            auth.NickName = settings.NickName;
            // Put at the front, ahead of frames queued before the handshake; nothing is being
            // written yet, so the front is free.
            outgoing.emplace_front(Encode(ClientMessage{std::move(auth)}), true);
        }
        Read();
        Write();
    }

    void Read()
    {
        ws.async_read(buffer, [self = shared_from_this()](const boost::system::error_code& ec, size_t) {
            if (ec) return self->OnReadError(ec);
            const auto data = self->buffer.cdata();
            // The view points into buffer, so the bytes are consumed only after OnMessage returns.
            // One read is pending at a time; the next starts here unless the message ended the
            // session.
            self->OnMessage(std::string_view(static_cast<const char*>(data.data()), data.size()));
            self->buffer.consume(self->buffer.size());
            if (!self->finished) self->Read();
        });
    }

    void OnMessage(std::string_view bytes)
    {
        auto message = DecodeServerMessage(bytes);
        if (!message) return Finish(CloseCause::MalformedFrame, "The relay sent a malformed frame");
        if (const auto* pong = std::get_if<Pong>(&*message)) return OnPong(*pong);
        if (const auto* welcome = std::get_if<Welcome>(&*message)) {
            welcomed = true;
            state = ConnectionState::Connected;
            {
                std::lock_guard guard(clockLock);
                // A first guess that ignores the travel time; the pongs replace it.
                offset = welcome->ServerTime - LocalNow();
            }
            SchedulePing(std::chrono::milliseconds(0));
        }
        Deliver(std::move(*message));
    }

    void OnPong(const Pong& pong)
    {
        const double now = LocalNow();
        const double rtt = std::max(0.0, now - pong.ClientTime);
        std::lock_guard guard(clockLock);
        // Assumes both ways took equally long. With ClientTime 10.0, server time 50.0 and now
        // 10.2, the round trip is 0.2 and the offset 50.0 + 0.1 - 10.2 = 39.9.
        samples.emplace_back(rtt, pong.ServerTime + rtt / 2 - now);
        // The 17th sample pushes out the oldest, so a quick but outdated one cannot win forever.
        if (samples.size() > ClockSamples) samples.pop_front();
        // the quickest round trip of the recent ones carries the least queueing error
        const auto best = std::min_element(samples.begin(), samples.end());
        roundTrip = best->first;
        offset = best->second;
        synchronised = true;
    }

    void SchedulePing(std::chrono::milliseconds delay)
    {
        pingTimer.expires_after(delay);
        pingTimer.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
            // Cancelling sets ec, but a wait that has already expired arrives without it, so the
            // flags are checked too.
            if (ec || self->finished || self->userClosing) return;
            self->Queue(Encode(ClientMessage{Ping{LocalNow()}}), true);
            ++self->pingsSent;
            // The first five pings go out 20 ms apart, later ones a second apart: after the fourth
            // pingsSent is 4, below 5, after the fifth it is not.
            self->SchedulePing(self->pingsSent < QuickPings ? std::chrono::milliseconds(20) : std::chrono::milliseconds(1000));
        });
    }

    // Frames queued after a close began or the session ended are dropped without notice to the
    // sender.
    void Queue(std::string bytes, bool binary)
    {
        if (finished || userClosing) return;
        outgoing.emplace_back(std::move(bytes), binary);
        Write();
    }

    // Starts at most one write, as a websocket stream allows only one at a time; its completion
    // calls Write again for the next frame. Before the handshake frames just wait.
    void Write()
    {
        if (!open || writing || finished) return;
        if (outgoing.empty()) {
            if (userClosing) CloseNow();
            return;
        }
        writing = true;
        ws.binary(outgoing.front().second);
        // The buffer refers to the string at the queue's front. It must stay there until the write
        // completes; adding at the back of a deque does not move it.
        ws.async_write(asio::buffer(outgoing.front().first),
                       [self = shared_from_this()](const boost::system::error_code& ec, size_t) {
                           self->writing = false;
                           if (ec) return self->OnReadError(ec);
                           self->outgoing.pop_front();
                           self->Write();
                       });
    }

    // Closes in order: no new frames, no pings, then the queued ones go out before the close
    // frame. Before the handshake there is nothing to finish, so it ends at once.
    void BeginClose()
    {
        if (finished || userClosing) return;
        userClosing = true;
        state = ConnectionState::Closing;
        pingTimer.cancel();
        if (!open) return Finish(CloseCause::ClosedByClient, "Closed by the client");
        // Limits the whole farewell to 2 s, for a relay that no longer answers; if the close
        // completes first, Finish cancels this timer.
        closeTimer.expires_after(std::chrono::seconds(2));
        closeTimer.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
            if (!ec) self->Finish(CloseCause::ClosedByClient, "Closed by the client");
        });
        Write(); // closes once what is queued went out
    }

    void CloseNow()
    {
        ws.async_close(websocket::close_code::normal, [self = shared_from_this()](const boost::system::error_code&) {
            self->Finish(CloseCause::ClosedByClient, "Closed by the client");
        });
    }

    void AbortNow()
    {
        if (finished) return;
        boost::system::error_code ignored;
        auto& socket = beast::get_lowest_layer(ws).socket();
        socket.set_option(asio::socket_base::linger(true, 0), ignored); // a reset, as a lost link looks
        Finish(CloseCause::ConnectionLost, "Connection dropped by the client");
    }

    // Also gets write errors. A close code between CloseCodeBase and CloseCodeBase + 100, both
    // excluded, carries a CloseCause: CloseCodeBase + 3 is cause 3. Apart from too_big, any other
    // end counts as ours once a close was asked for, else as a lost link.
    void OnReadError(const boost::system::error_code& ec)
    {
        if (finished) return;
        if (ec == websocket::error::closed) {
            const auto& why = ws.reason();
            const int code = static_cast<int>(why.code);
            if (code > CloseCodeBase && code < CloseCodeBase + 100)
                return Finish(static_cast<CloseCause>(code - CloseCodeBase), std::string(why.reason.c_str()));
            if (code == websocket::close_code::too_big) return Finish(CloseCause::FrameTooLarge, "Frame too large");
        }
        if (userClosing) return Finish(CloseCause::ClosedByClient, "Closed by the client");
        Finish(CloseCause::ConnectionLost, ec.message());
    }

    // The single way out: the first caller's cause wins and Closed is delivered once. Closing the
    // socket makes pending operations fail, and the handlers of those failures then find finished
    // set and do nothing.
    void Finish(CloseCause cause, std::string reason)
    {
        if (finished) return;
        finished = true;
        state = ConnectionState::Closed;
        pingTimer.cancel();
        closeTimer.cancel();
        resolver.cancel();
        boost::system::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
        Deliver(Closed{cause, std::move(reason), welcomed});
    }
};

RelayConnection::RelayConnection(std::shared_ptr<RelayIoPool> pool)
    : pool(pool ? std::move(pool) : std::make_shared<RelayIoPool>(1))
{
    impl = std::make_shared<Impl>(this->pool->Context());
}

RelayConnection::~RelayConnection()
{
    // no notifier may reach this object once it is gone; one running now finishes before the
    // abort below, which runs on the same strand
    SetNotifier({});
    // drop the link before the pool goes, so the relay sees it end now
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    // The wait below is bounded, so the strand may run the abort later; shared ownership of Impl
    // and the promise keeps both valid until then.
    asio::post(impl->strand, [keep = impl, done] {
        keep->AbortNow();
        done->set_value();
    });
    finished.wait_for(std::chrono::seconds(1));
}

void RelayConnection::Connect(ConnectSettings settings)
{
    asio::post(impl->strand, [self = impl, settings = std::move(settings)]() mutable {
        // Only the first Connect on an idle connection counts: after an end the state stays
        // Closed, so another session needs a new object.
        if (self->state != ConnectionState::Idle) return;
        self->settings = std::move(settings);
        self->Start();
    });
}

void RelayConnection::Disconnect()
{
    asio::post(impl->strand, [self = impl] { self->BeginClose(); });
}

void RelayConnection::Abort()
{
    asio::post(impl->strand, [self = impl] { self->AbortNow(); });
}

ConnectionState RelayConnection::State() const
{
    return impl->state.load();
}

void RelayConnection::Send(const ClientMessage& message)
{
    SendRaw(Encode(message), true);
}

void RelayConnection::SendRaw(std::string bytes, bool binary)
{
    // from the connection's own thread (a notifier) the frame goes out at once, else it is queued there
    asio::dispatch(impl->strand,
                   [self = impl, bytes = std::move(bytes), binary]() mutable { self->Queue(std::move(bytes), binary); });
}

std::vector<Incoming> RelayConnection::Take()
{
    std::lock_guard guard(impl->incomingLock);
    return std::exchange(impl->incoming, {});
}

bool RelayConnection::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(impl->incomingLock);
    return impl->incomingReady.wait_for(guard, timeout, [&] { return !impl->incoming.empty(); });
}

void RelayConnection::SetNotifier(std::function<void()> notifier)
{
    std::lock_guard guard(impl->incomingLock);
    impl->notifier = std::move(notifier);
}

double RelayConnection::ServerTime() const
{
    std::lock_guard guard(impl->clockLock);
    return LocalNow() + impl->offset;
}

double RelayConnection::RoundTrip() const
{
    std::lock_guard guard(impl->clockLock);
    return impl->roundTrip;
}

bool RelayConnection::ClockSynchronised() const
{
    std::lock_guard guard(impl->clockLock);
    return impl->synchronised;
}

double RelayConnection::LocalNow()
{
    // Counts seconds from the first call in this process. A steady clock does not jump when the
    // system time is set, which would spoil round trips and offsets.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace relay
