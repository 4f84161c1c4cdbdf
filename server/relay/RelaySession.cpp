/*
 * Speaks WebSocket for one client: it answers the HTTP upgrade, cuts the byte stream into frames,
 * authenticates the user and passes later messages to the lobby. Socket, input and phase are used
 * without a lock by handlers on the connection's current loop; the outgoing queue and the closing
 * and moving flags are shared with other threads under queueLock. Output goes from Send or Close
 * through Schedule to Kick, with one write in flight at a time. A move waits until no read or
 * write is pending, then carries the bare descriptor to the other loop.
 */
#include "server/relay/RelaySession.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket/detail/hybi13.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <ctime>
#include <fmt/format.h>

#include "server/common/LogText.h"
#include "server/relay/RelayClock.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using relay::CloseCause;

namespace {

constexpr uint8_t OpContinuation = 0x0;
constexpr uint8_t OpText = 0x1;
constexpr uint8_t OpBinary = 0x2;
constexpr uint8_t OpClose = 0x8;
constexpr uint8_t OpPing = 0x9;
constexpr uint8_t OpPong = 0xa;

constexpr uint16_t CloseNormal = 1000;
constexpr uint16_t CloseProtocolError = 1002;
constexpr uint16_t CloseTooBig = 1009;

constexpr double HandshakeSeconds = 10;
constexpr double IdlePingSeconds = 10; // a quiet client is pinged ...
constexpr double IdleDropSeconds = 20; // ... and dropped when it stays silent
constexpr double CloseLingerSeconds = 2;
constexpr size_t ReadChunk = 4096;
constexpr size_t WriteBatch = 64;

Frame ControlFrame(uint8_t opcode, std::string_view payload)
{
    // A control payload may hold at most 125 bytes, which also keeps its length within the
    // header's second byte.
    return WireFrame(opcode, payload.substr(0, 125));
}

Frame CloseFrame(uint16_t code, std::string_view reason)
{
    std::string payload;
    payload += static_cast<char>(code >> 8);
    payload += static_cast<char>(code & 0xff);
    // Two bytes of code and at most 120 of reason make 122, under the control limit, so
    // ControlFrame cuts nothing.
    payload.append(reason.substr(0, 120));
    return ControlFrame(OpClose, payload);
}

} // namespace

RelaySession::RelaySession(Socket s, size_t loopIndex, const Shared& shared)
    : lobby(shared.Lobby), settings(shared.Settings), memory(shared.Memory), bans(shared.Bans), live(shared.Live),
      loops(shared.Loops), loop(loopIndex), socket(std::make_unique<Socket>(std::move(s)))
{
    // Counted from construction to destruction, handshake included; the server's idle check reads
    // this count.
    ++live;
    boost::system::error_code ec;
    const auto endpoint = socket->remote_endpoint(ec);
    if (!ec) {
        Address = endpoint.address().to_string();
        remote = fmt::format("{}:{}", Address, endpoint.port());
    }
    socket->set_option(asio::ip::tcp::no_delay(true), ec);
    timer = std::make_unique<asio::steady_timer>(loops[loopIndex]);
    // The first part of the sum is the largest payload ParseFrames accepts; the extra 64 KiB
    // leaves room for the frame header and for bytes that follow. With MaxFrameBytes at 8192, four
    // times that is 32768, so the floor of 262144 applies and the buffer may reach 327680.
    input.max_size(std::max<size_t>(size_t{4} * settings.MaxFrameBytes, size_t{256} * 1024) + size_t{64} * 1024);
}

// Handlers own the session through shared_ptr, so this runs once the last of them is gone. If the
// loops were stopped before Ended ran, the queue can still hold bytes that must go back to the
// shared budget.
RelaySession::~RelaySession()
{
    {
        std::lock_guard guard(queueLock);
        ClearQueue();
    }
    --live;
}

// The caller holds queueLock. Replayed frames were never charged, so giving back liveBytes settles
// the account, and a second call gives back nothing.
void RelaySession::ClearQueue()
{
    memory.Give(liveBytes);
    liveBytes = 0;
    liveFrames = 0;
    queue.clear();
}

// ---- the handshake

void RelaySession::Start()
{
    // The accept handler runs on loop 0, perhaps not this connection's loop; posting brings the
    // state that has no lock onto its own thread. The constructor could not do this, as
    // shared_from_this does not work there yet.
    asio::post(loops[Loop()], [self = shared_from_this()] {
        self->lastRead = RelayClock::Now();
        self->phaseDeadline = self->lastRead + HandshakeSeconds;
        self->Arm();
        self->handshake.emplace();
        self->handshake->header_limit(8 * 1024);
        self->readPending = true;
        http::async_read(*self->socket, self->input, *self->handshake,
                         [self](const boost::system::error_code& ec, size_t) { self->OnHandshake(ec); });
    });
}

void RelaySession::OnHandshake(const boost::system::error_code& ec)
{
    readPending = false;
    // When the deadline ends the connection first, closing the socket brings this read back with
    // an error, and the second call of Ended does nothing.
    if (ec || phase != Phase::Handshake) return Ended();
    const auto& req = handshake->get();
    const auto key = req[http::field::sec_websocket_key];
    const bool good = beast::websocket::is_upgrade(req) && req[http::field::sec_websocket_version] == "13" && !key.empty() &&
        key.size() <= 64;
    if (!good) {
        handshakeAnswer = "HTTP/1.1 400 Bad Request\r\nServer: clawbrook-relay\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        beast::websocket::detail::sec_ws_accept_type accept;
        beast::websocket::detail::make_sec_ws_accept(accept, key);
        handshakeAnswer = fmt::format("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                      "Sec-WebSocket-Accept: {}\r\nServer: clawbrook-relay\r\n\r\n",
                                      std::string_view(accept.data(), accept.size()));
    }
    // req and key point into the parser, so it is freed only once the answer is built. The answer
    // is a member because async_write reads it until its handler runs.
    handshake.reset();
    writePending = true;
    asio::async_write(*socket, asio::buffer(handshakeAnswer),
                      [self = shared_from_this(), good](const boost::system::error_code& e, size_t) {
                          self->writePending = false;
                          self->handshakeAnswer.clear();
                          if (e || !good) return self->Ended();
                          self->phase = Phase::Open;
                          const double now = RelayClock::Now();
                          self->phaseDeadline = now + self->settings.AuthTimeoutSeconds;
                          self->tokens = 2 * self->settings.EventsPerSecond;
                          self->lastRefill = now;
                          self->Arm();
                          self->ParseFrames(); // anything sent right behind the request
                          self->Read();
                      });
}

// ---- reading

void RelaySession::Read()
{
    // One read at a time: several paths call this, and a second read would split the stream
    // between two handlers. After a stop for closing, OnWritten starts reading again; after a
    // move, Adopt does.
    if (readPending || phase == Phase::Ended) return;
    {
        std::lock_guard guard(queueLock);
        // decided to close: nothing more is read until our close frame is out
        if (moving || (closing && phase == Phase::Open)) return;
    }
    // a buffer that grew for one large message goes back to its usual size
    if (input.size() == 0 && input.capacity() > size_t{64} * 1024) input.shrink_to_fit();
    // prepare throws when asked to grow past max_size, so the chunk is cut to what is left.
    const size_t room = std::min(ReadChunk, input.max_size() - input.size());
    if (room == 0) return CloseWith(CloseTooBig, "Message too big", false);
    readPending = true;
    socket->async_read_some(input.prepare(room), [self = shared_from_this()](const boost::system::error_code& ec, size_t n) {
        self->OnRead(ec, n);
    });
}

void RelaySession::OnRead(const boost::system::error_code& ec, size_t bytes)
{
    readPending = false;
    input.commit(bytes);
    bool isMoving;
    {
        std::lock_guard guard(queueLock);
        isMoving = moving;
    }
    // BeginMove cancels the read, but it may have finished just before. Either way the committed
    // bytes stay in input and Adopt parses them on the new loop; other errors end the connection.
    if (isMoving) {
        if (!ec || ec == asio::error::operation_aborted) return FinishMove();
    }
    if (ec) return Ended();
    lastRead = RelayClock::Now();
    pingSent = false;
    ParseFrames();
    Read();
}

// Takes the whole frames that input holds and leaves a partial one for the next read. The closing
// flag is checked before each frame, since handling the previous one may have decided to close.
void RelaySession::ParseFrames()
{
    const size_t limit = std::max<size_t>(size_t{4} * settings.MaxFrameBytes, size_t{256} * 1024);
    for (;;) {
        if (phase == Phase::Ended) return;
        {
            std::lock_guard guard(queueLock);
            if (closing && phase == Phase::Open) {
                // decided to close: what the client still sends is neither handled nor kept
                input.consume(input.size());
                return;
            }
        }
        auto* p = static_cast<unsigned char*>(input.data().data());
        const size_t size = input.size();
        if (size < 2) return;
        const bool fin = (p[0] & 0x80) != 0;
        const uint8_t opcode = p[0] & 0x0f;
        const bool masked = (p[1] & 0x80) != 0;
        // A length below 126 stands for itself; 126 and 127 mean that 2 or 8 bytes follow, high
        // byte first. For 300 bytes these are 0x01 0x2c, 1 x 256 + 44.
        uint64_t length = p[1] & 0x7f;
        size_t header = 2;
        if (length == 126) {
            if (size < 4) return;
            length = (uint64_t{p[2]} << 8) | p[3];
            header = 4;
        } else if (length == 127) {
            if (size < 10) return;
            length = 0;
            for (int i = 0; i < 8; ++i) length = (length << 8) | p[2 + i];
            header = 10;
        }
        const bool control = (opcode & 0x8) != 0;
        // The three reserved bits belong to extensions, and the handshake agreed to none. Clients
        // must mask what they send, and control frames may not be split.
        if ((p[0] & 0x70) != 0 || !masked || (control && (!fin || length > 125)) ||
            (opcode > OpBinary && opcode != OpClose && opcode != OpPing && opcode != OpPong))
            return CloseWith(CloseProtocolError, "Protocol error", true);
        // length is tested alone first: it can be close to 2^64, and the sum would wrap round.
        // Both tests need only the header, so an oversized payload is never waited for, and the
        // sum bounds a message sent in many fragments.
        if (length > limit || fragments.size() + length > limit) {
            fmt::print("relay: closed {} ({}): FrameTooLarge\n", remote,
                       UserId.empty() ? std::string("-") : log_text::Escape(UserId, 64));
            return CloseWith(CloseTooBig, "Message too big", true);
        }
        if (size < header + 4 + length) return; // the rest is still on its way
        const unsigned char* mask = p + header;
        unsigned char* payload = p + header + 4;
        // Unmasking in place must happen once per byte, as a second XOR would mask it again. That
        // is why it waits for the whole frame: each call starts over at the frame's header.
        for (uint64_t i = 0; i < length; ++i) payload[i] ^= mask[i & 3];
        const std::string_view bytes(reinterpret_cast<const char*>(payload), length);
        const size_t frameSize = header + 4 + length;

        if (phase == Phase::Closing) {
            // the answer to our close, or the end: nothing else matters now
            input.consume(frameSize);
            if (opcode == OpClose) return Ended();
            continue;
        }
        if (control) {
            // Control frames may come between the fragments of a message, so they leave fragments
            // and fragmentOpcode alone.
            OnFrame(opcode, bytes);
        } else if (opcode == OpContinuation) {
            if (fragmentOpcode == 0) return CloseWith(CloseProtocolError, "Protocol error", true);
            fragments.append(bytes);
            if (fin) {
                const std::string whole = std::move(fragments);
                fragments.clear();
                const uint8_t op = fragmentOpcode;
                fragmentOpcode = 0;
                OnFrame(op, whole);
            }
        } else {
            if (fragmentOpcode != 0) return CloseWith(CloseProtocolError, "Protocol error", true);
            if (fin) {
                OnFrame(opcode, bytes);
            } else {
                fragmentOpcode = opcode;
                fragments.assign(bytes);
            }
        }
        // bytes points into input, so the frame is dropped only after it was handled.
        input.consume(frameSize);
    }
}

void RelaySession::OnFrame(uint8_t opcode, std::string_view payload)
{
    switch (opcode) {
    case OpPing:
        // a ping costs an answer like any message: it takes from the same bucket
        if (!TakeToken()) return Close(CloseCause::RateLimited, "Too many messages");
        return Send(ControlFrame(OpPong, payload));
    case OpPong:
        return;
    case OpClose: {
        // A close without a code is answered with CloseNormal. Otherwise the code is in network
        // order: 0x03 0xe8 gives 3 x 256 + 232 = 1000.
        uint16_t code = CloseNormal;
        if (payload.size() >= 2) code = static_cast<uint16_t>((static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]));
        return CloseWith(code, "", true); // the client's own close, answered in kind
    }
    default:
        // ParseFrames lets larger messages through up to its own limit, and here they get the
        // relay's own close cause. With MaxFrameBytes at 8192, a message of 100000 bytes is closed
        // here, while one of 300000 is refused there from its header.
        if (payload.size() > settings.MaxFrameBytes)
            return Close(CloseCause::FrameTooLarge, fmt::format("Frames are at most {} bytes", settings.MaxFrameBytes));
        if (opcode == OpText) return Close(CloseCause::MalformedFrame, "Frames are binary MessagePack");
        return OnMessage(payload);
    }
}

void RelaySession::OnMessage(std::string_view bytes)
{
    // Before authentication no token is taken: the first message either authenticates the client
    // or closes the connection.
    if (authenticated) {
        if (!TakeToken()) return Close(CloseCause::RateLimited, "Too many messages");
        // the move: read and sent on without building a value
        if (const auto event = relay::ViewRaiseEvent(bytes)) return lobby.RaiseEvent(shared_from_this(), *event);
    }
    // Also reached when ViewRaiseEvent gave nothing, so the decoder decides whether the bytes are
    // another message or malformed.
    auto message = relay::DecodeClientMessage(bytes);
    if (!message) return Close(CloseCause::MalformedFrame, "Malformed frame");
    if (!authenticated) {
        if (const auto* auth = std::get_if<relay::Authenticate>(&*message)) return Authenticate(*auth);
        return Close(CloseCause::NotAuthenticated, "Authenticate first");
    }
    if (const auto* ping = std::get_if<relay::Ping>(&*message))
        return Send(MakeFrame(relay::Pong{ping->ClientTime, RelayClock::Now()}));
    if (std::holds_alternative<relay::Authenticate>(*message))
        return Close(CloseCause::NotAuthenticated, "Already authenticated");
    lobby.Handle(shared_from_this(), *message);
}

void RelaySession::Authenticate(const relay::Authenticate& message)
{
    if (message.Protocol != relay::ProtocolVersion)
        return Close(
            CloseCause::UnsupportedProtocol,
            fmt::format("Protocol {} is not spoken here; this relay speaks {}", message.Protocol, relay::ProtocolVersion));
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const auto result = message.UserId.empty()
        ? relay_token::VerifyError::WrongSubject
        : relay_token::Verify(message.Token, settings.BackendKey, settings.AppId, message.UserId, now);
    if (result != relay_token::VerifyError::None) {
        // the user name is the client's claim, escaped; the token itself never reaches the log
        fmt::print("relay: refused {} claiming user {}: {}\n", remote, log_text::Escape(message.UserId, 64),
                   relay_token::ToString(result));
        return Close(CloseCause::AuthenticationFailed, fmt::format("Authentication failed: {}", relay_token::ToString(result)));
    }
    if (bans.IsBanned(message.UserId)) {
        fmt::print("relay: refused {} ({}): banned\n", remote, log_text::Escape(message.UserId, 64));
        return Close(CloseCause::Banned, "This account is banned");
    }
    // Set before the lobby learns of the peer, because Ended reports a disconnect only for an
    // authenticated session. The names below are written without the lobby's lock, so they too
    // must be in place before Authenticated.
    authenticated = true;
    // Switches the authentication deadline off. The timer armed for it still fires, finds nothing
    // due and arms itself again for the idle check.
    phaseDeadline = 0;
    UserId = message.UserId;
    GameVersion = message.GameVersion.substr(0, 64);
    NickName = message.NickName.substr(0, 64);
    lobby.Authenticated(shared_from_this());
    // Queued before the room list is asked for on the client's behalf, so the Welcome goes out
    // ahead of that answer.
    Send(MakeFrame(relay::Welcome{UserId, RelayClock::Now()}));
    lobby.Handle(shared_from_this(), relay::GetRoomList{});
}

bool RelaySession::TakeToken()
{
    const double now = RelayClock::Now();
    // The bucket holds two seconds' worth. At 50 events per second it is full at 100; emptied and
    // left for 0.1 s, it has 5 again.
    tokens = std::min(2 * settings.EventsPerSecond, tokens + (now - lastRefill) * settings.EventsPerSecond);
    lastRefill = now;
    if (tokens < 1) return false;
    tokens -= 1;
    return true;
}

// ---- writing

void RelaySession::Send(Frame frame, bool reliable, bool replay)
{
    std::lock_guard guard(queueLock);
    if (closing) return;
    // With QueueLimit at 256, unreliable frames are dropped once 129 are waiting, while reliable
    // ones are queued until 256 wait and the next one cuts the client off. Replayed frames skip
    // these checks and are not charged to the memory budget.
    if (replay) {
        queue.push_back({std::move(frame), true});
    } else if (!reliable && liveFrames > settings.QueueLimit / 2) {
        return;
    } else if (liveFrames >= settings.QueueLimit) {
        // a client that does not read is cut off rather than kept growing
        ClearQueue();
        closing = true;
        closeCause = CloseCause::QueueOverflow;
        closeCode = static_cast<uint16_t>(relay::CloseCodeBase + static_cast<int>(closeCause));
        closeReason = "Outgoing queue overflow";
    } else if (memory.Over() && liveBytes > 4 * settings.MaxFrameBytes) {
        // the relay is out of memory and this client holds a share of it unread: it goes, nobody else
        ClearQueue();
        closing = true;
        closeCause = CloseCause::OverLimit;
        closeCode = static_cast<uint16_t>(relay::CloseCodeBase + static_cast<int>(closeCause));
        closeReason = "The relay's memory is spent and this connection held a share of it unread";
    } else {
        const size_t size = frame->size();
        // A frame shared by several receivers is charged to each queue in full: 1000 bytes sent to
        // two clients count as 2000.
        memory.Take(size);
        liveBytes += size;
        ++liveFrames;
        queue.push_back({std::move(frame), false});
    }
    Schedule();
}

// The first cause wins. Frames already queued still go out, since Kick sends the close frame only
// once the queue is empty; the cut-offs in Send clear the queue first.
void RelaySession::Close(CloseCause cause, const std::string& reason)
{
    std::lock_guard guard(queueLock);
    if (closing) return;
    closing = true;
    closeCause = cause;
    closeCode = static_cast<uint16_t>(relay::CloseCodeBase + static_cast<int>(cause));
    closeReason = reason;
    Schedule();
}

// Closes with a plain WebSocket code instead of a relay cause; quiet suppresses the log line in
// Kick.
void RelaySession::CloseWith(uint16_t code, std::string reason, bool quiet)
{
    std::lock_guard guard(queueLock);
    if (closing) return;
    closing = true;
    closeQuiet = quiet;
    closeCode = code;
    closeReason = std::move(reason);
    Schedule();
}

// The caller holds queueLock. scheduled stays true until Kick finds nothing left, so a burst of
// frames costs one post. The loop's number goes along so that Kick can tell whether the connection
// has moved since.
void RelaySession::Schedule()
{
    if (scheduled) return;
    scheduled = true;
    const size_t at = loop.load(std::memory_order_acquire);
    asio::post(loops[at], [self = shared_from_this(), at] { self->Kick(at); });
}

// Writes one batch; OnWritten calls it again until the queue and any close frame are out.
void RelaySession::Kick(size_t postedFor)
{
    if (phase == Phase::Handshake || phase == Phase::Ended) {
        // nothing is queued before the connection is open; after its end nothing is written
        std::lock_guard guard(queueLock);
        if (postedFor == Loop()) scheduled = false;
        return;
    }
    {
        std::lock_guard guard(queueLock);
        // a Kick from the loop the connection has left does nothing: the new loop's goes on
        if (postedFor != Loop() || moving) return;
        // OnWritten will call Kick again, so scheduled stays true here.
        if (writePending) return;
        writing.clear();
        buffers.clear();
        while (!queue.empty() && writing.size() < WriteBatch) {
            Queued& front = queue.front();
            // A frame stops counting when it joins a batch, so a client that does not read can
            // hold up to 64 frames beyond its QueueLimit.
            if (!front.Replay) {
                memory.Give(front.Bytes->size());
                liveBytes -= front.Bytes->size();
                --liveFrames;
            }
            writing.push_back(std::move(front.Bytes));
            queue.pop_front();
        }
        // With 150 frames queued, batches of 64, 64 and 22 go first; the fourth round finds the
        // queue empty and sends the close frame alone. closeSent keeps it from going out twice.
        if (writing.empty() && closing && !closeSent) {
            closeSent = true;
            if (!closeQuiet && closeCause != CloseCause::Replaced && closeCause != CloseCause::ServerShutdown)
                fmt::print("relay: closed {} ({}): {}\n", remote, UserId.empty() ? std::string("-") : log_text::Escape(UserId, 64),
                           relay::ToString(closeCause));
            writing.push_back(CloseFrame(closeCode, closeReason));
        }
        if (writing.empty()) {
            scheduled = false;
            return;
        }
    }
    // buffers only points into the frames; writing owns them until OnWritten clears it.
    for (const Frame& f : writing) buffers.emplace_back(asio::buffer(*f));
    writePending = true;
    asio::async_write(*socket, buffers, [self = shared_from_this()](const boost::system::error_code& ec, size_t) { self->OnWritten(ec); });
}

void RelaySession::OnWritten(const boost::system::error_code& ec)
{
    writePending = false;
    bool isMoving;
    bool sentClose;
    {
        std::lock_guard guard(queueLock);
        isMoving = moving;
        sentClose = closeSent;
    }
    if (isMoving && !ec) {
        // the batch is out whole: now the read may be called off and the socket handed over
        writing.clear();
        boost::system::error_code ignored;
        socket->cancel(ignored);
        return FinishMove();
    }
    writing.clear();
    if (ec) return Ended();
    if (sentClose && phase == Phase::Open) {
        // our close is out: the client may answer it for a moment, then the connection goes
        phase = Phase::Closing;
        boost::system::error_code ignored;
        socket->shutdown(Socket::shutdown_send, ignored);
        phaseDeadline = RelayClock::Now() + CloseLingerSeconds;
        Arm();
        input.consume(input.size());
        Read();
        return;
    }
    // This already runs on the connection's loop with scheduled still set, so the next batch
    // starts without a post.
    Kick(Loop());
}

// ---- timers: the handshake, authentication, the idle check and the close's linger

void RelaySession::Arm()
{
    if (!timer || phase == Phase::Ended) return;
    const double now = RelayClock::Now();
    // Reads do not touch the timer; OnTimer sets it again when it fires too early. With the last
    // read at 0 it is due at 10; after a read at 7 it finds 3 seconds of silence and waits until
    // 17.
    double at = lastRead + (pingSent ? IdleDropSeconds : IdlePingSeconds);
    if (phaseDeadline > 0) at = std::min(at, phaseDeadline);
    // A new expiry cancels the wait before it, whose handler comes back with an error and does
    // nothing. The extra millisecond keeps the timer from firing just short of the deadline.
    timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, at - now) + 0.001)));
    timer->async_wait([self = shared_from_this()](const boost::system::error_code& ec) { self->OnTimer(ec); });
}

void RelaySession::OnTimer(const boost::system::error_code& ec)
{
    if (ec || phase == Phase::Ended) return;
    const double now = RelayClock::Now();
    if (phaseDeadline > 0 && now >= phaseDeadline) {
        // Cleared so that Arm does not find a past deadline and fire again and again while the
        // close is being written.
        phaseDeadline = 0;
        if (phase == Phase::Handshake || phase == Phase::Closing) return Ended();
        if (!authenticated) Close(CloseCause::AuthTimeout, "No authentication in time");
    }
    if (now - lastRead >= IdleDropSeconds) return Ended(); // silent for too long: gone
    if (now - lastRead >= IdlePingSeconds && !pingSent && phase == Phase::Open) {
        pingSent = true;
        Send(ControlFrame(OpPing, ""));
    }
    Arm();
}

// ---- moving between loops

void RelaySession::MoveTo(size_t target)
{
    std::lock_guard guard(queueLock);
    if (closing || moving || target == Loop() || target >= loops.Size()) return;
    const size_t at = Loop();
    // A request that comes before the move begins replaces the earlier target; once moving is set,
    // further requests are ignored, so the target stays fixed.
    pendingTarget = target;
    asio::post(loops[at], [self = shared_from_this(), at] { self->BeginMove(at); });
}

// postedFor catches a request made for a loop the connection has already left. A closing
// connection stays where it is and finishes its close there.
void RelaySession::BeginMove(size_t postedFor)
{
    {
        std::lock_guard guard(queueLock);
        if (postedFor != Loop() || moving || closing || phase != Phase::Open) return;
        moving = true;
    }
    // a write is never called off (half a frame would be lost): a move waits for it
    if (!writePending) {
        boost::system::error_code ignored;
        socket->cancel(ignored);
    }
    if (timer) timer->cancel();
    FinishMove();
}

// BeginMove, OnRead and OnWritten all call this; the call that finds nothing pending does the
// handover, and the reset socket stops a second one.
void RelaySession::FinishMove()
{
    if (readPending || writePending) return; // each handler that comes back tries again
    if (!socket || phase == Phase::Ended) return;
    boost::system::error_code ec;
    const auto local = socket->local_endpoint(ec);
    const bool v6 = !ec && local.address().is_v6();
    // release gives up the descriptor without closing it, as a socket is tied to its io_context
    // and cannot be handed over itself. The address family is looked up first because the new
    // socket must be told it.
    const auto fd = ec ? Socket::native_handle_type(-1) : socket->release(ec);
    if (ec) {
        {
            std::lock_guard guard(queueLock);
            moving = false;
        }
        return Ended();
    }
    socket.reset();
    timer.reset();
    size_t target;
    {
        std::lock_guard guard(queueLock);
        target = pendingTarget;
    }
    asio::post(loops[target], [self = shared_from_this(), fd, v6, target] { self->Adopt(fd, v6, target); });
}

void RelaySession::Adopt(Socket::native_handle_type fd, bool v6, size_t target)
{
    socket = std::make_unique<Socket>(loops[target], v6 ? asio::ip::tcp::v6() : asio::ip::tcp::v4(), fd);
    timer = std::make_unique<asio::steady_timer>(loops[target]);
    {
        std::lock_guard guard(queueLock);
        // Stored under the same lock that clears moving, so Schedule and Kick never see the move
        // finished with the old loop still set.
        loop.store(target, std::memory_order_release);
        moving = false;
        // A Kick that ran on the old loop during the move gave up and left scheduled set, so later
        // Sends post nothing; without the direct call below, their frames would stay in the queue.
        scheduled = true; // this Kick takes whatever waited meanwhile
    }
    Arm();
    // Bytes that arrived on the old loop are parsed before reading: the client may send nothing
    // more until they are answered.
    ParseFrames();
    Read();
    Kick(target);
}

// Failed reads and writes, expired deadlines and finished closes all lead here. Setting phase
// first makes repeated calls and late handlers do nothing.
void RelaySession::Ended()
{
    if (phase == Phase::Ended) return;
    phase = Phase::Ended;
    {
        std::lock_guard guard(queueLock);
        // Makes later Sends drop their frames, which nothing would write any more.
        closing = true;
        ClearQueue();
    }
    if (timer) timer->cancel();
    // queueLock is released by now: the lobby calls Send while holding its own lock, so taking the
    // two in the opposite order could deadlock.
    if (authenticated) lobby.Disconnected(shared_from_this());
    if (socket) {
        boost::system::error_code ec;
        socket->close(ec);
    }
}
