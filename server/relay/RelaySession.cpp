#include "server/relay/RelaySession.h"

#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <ctime>
#include <fmt/format.h>

#include "server/common/LogText.h"
#include "server/relay/RelayClock.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using relay::CloseCause;

RelaySession::RelaySession(asio::ip::tcp::socket socket, const Shared& shared)
    : ws(std::move(socket)), lobby(shared.Lobby), settings(shared.Settings), memory(shared.Memory), bans(shared.Bans),
      live(shared.Live), authTimer(ws.get_executor()), closeTimer(ws.get_executor())
{
    ++live;
    boost::system::error_code ec;
    const auto endpoint = beast::get_lowest_layer(ws).socket().remote_endpoint(ec);
    if (!ec) {
        Address = endpoint.address().to_string();
        remote = fmt::format("{}:{}", Address, endpoint.port());
    }
    beast::get_lowest_layer(ws).socket().set_option(asio::ip::tcp::no_delay(true), ec);
}

RelaySession::~RelaySession()
{
    {
        std::lock_guard guard(queueLock);
        ClearQueue();
    }
    --live;
}

void RelaySession::ClearQueue()
{
    memory.Give(liveBytes);
    liveBytes = 0;
    liveFrames = 0;
    queue.clear();
}

void RelaySession::Start()
{
    asio::dispatch(ws.get_executor(), [self = shared_from_this()] {
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(10);
        timeout.idle_timeout = std::chrono::seconds(20);
        timeout.keep_alive_pings = true;
        self->ws.set_option(timeout);
        // frames a little over the limit are read whole and refused with a clean close; only
        // far larger ones are cut off by the WebSocket layer
        self->ws.read_message_max(std::max<size_t>(size_t{4} * self->settings.MaxFrameBytes, size_t{256} * 1024));
        self->ws.auto_fragment(false);
        self->ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(beast::http::field::server, "clawbrook-relay"); }));
        // a ping costs an answer like any message: it takes from the same bucket
        self->ws.control_callback([weak = std::weak_ptr<RelaySession>(self)](websocket::frame_type kind, beast::string_view) {
            auto me = weak.lock();
            if (!me || kind != websocket::frame_type::ping) return;
            if (!me->TakeToken()) me->Close(CloseCause::RateLimited, "Too many messages");
        });
        self->ws.async_accept([self](const boost::system::error_code& ec) { self->OnAccepted(ec); });
    });
}

void RelaySession::OnAccepted(const boost::system::error_code& ec)
{
    if (ec) return Ended();
    authTimer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(settings.AuthTimeoutSeconds)));
    authTimer.async_wait([self = shared_from_this()](const boost::system::error_code& e) {
        if (!e && !self->authenticated) self->Close(CloseCause::AuthTimeout, "No authentication in time");
    });
    tokens = 2 * settings.EventsPerSecond;
    lastRefill = RelayClock::Now();
    Read();
}

void RelaySession::Read()
{
    ws.async_read(buffer,
                  [self = shared_from_this()](const boost::system::error_code& ec, size_t bytes) { self->OnRead(ec, bytes); });
}

void RelaySession::OnRead(const boost::system::error_code& ec, size_t /*bytes*/)
{
    if (ec) {
        if (ec == websocket::error::message_too_big)
            fmt::print("relay: closed {} ({}): FrameTooLarge\n", remote, UserId.empty() ? std::string("-") : log_text::Escape(UserId, 64));
        return Ended();
    }
    const auto closingNow = [this] {
        std::lock_guard guard(queueLock);
        return closing;
    };
    if (closingNow()) return; // decided to close: nothing more is read or handled
    if (buffer.size() > settings.MaxFrameBytes) {
        Close(CloseCause::FrameTooLarge, fmt::format("Frames are at most {} bytes", settings.MaxFrameBytes));
    } else if (!ws.got_binary()) {
        Close(CloseCause::MalformedFrame, "Frames are binary MessagePack");
    } else {
        const auto data = buffer.cdata();
        OnMessage(std::string_view(static_cast<const char*>(data.data()), data.size()));
    }
    buffer.consume(buffer.size());
    if (!closingNow()) Read();
}

void RelaySession::OnMessage(std::string_view bytes)
{
    auto message = relay::DecodeClientMessage(bytes);
    if (!message) return Close(CloseCause::MalformedFrame, "Malformed frame");
    if (!authenticated) {
        if (const auto* auth = std::get_if<relay::Authenticate>(&*message)) return Authenticate(*auth);
        return Close(CloseCause::NotAuthenticated, "Authenticate first");
    }
    if (!TakeToken()) return Close(CloseCause::RateLimited, "Too many messages");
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
    authenticated = true;
    authTimer.cancel();
    UserId = message.UserId;
    GameVersion = message.GameVersion.substr(0, 64);
    NickName = message.NickName.substr(0, 64);
    lobby.Authenticated(shared_from_this());
    Send(MakeFrame(relay::Welcome{UserId, RelayClock::Now()}));
    lobby.Handle(shared_from_this(), relay::GetRoomList{});
}

bool RelaySession::TakeToken()
{
    const double now = RelayClock::Now();
    tokens = std::min(2 * settings.EventsPerSecond, tokens + (now - lastRefill) * settings.EventsPerSecond);
    lastRefill = now;
    if (tokens < 1) return false;
    tokens -= 1;
    return true;
}

void RelaySession::Send(Frame frame, bool reliable, bool replay)
{
    std::lock_guard guard(queueLock);
    if (closing) return;
    if (replay) {
        queue.push_back({std::move(frame), true});
    } else if (!reliable && liveFrames > settings.QueueLimit / 2) {
        return;
    } else if (liveFrames >= settings.QueueLimit) {
        // a client that does not read is cut off rather than kept growing
        ClearQueue();
        closing = true;
        closeCause = CloseCause::QueueOverflow;
        closeReason = "Outgoing queue overflow";
    } else if (memory.Over() && liveBytes > 4 * settings.MaxFrameBytes) {
        // the relay is out of memory and this client holds a share of it unread: it goes, nobody else
        ClearQueue();
        closing = true;
        closeCause = CloseCause::OverLimit;
        closeReason = "The relay's memory is spent and this connection held a share of it unread";
    } else {
        const size_t size = frame->size();
        memory.Take(size);
        liveBytes += size;
        ++liveFrames;
        queue.push_back({std::move(frame), false});
    }
    if (!writing) {
        writing = true;
        asio::post(ws.get_executor(), [self = shared_from_this()] { self->Write(); });
    }
}

void RelaySession::Close(CloseCause cause, const std::string& reason)
{
    std::lock_guard guard(queueLock);
    if (closing) return;
    closing = true;
    closeCause = cause;
    closeReason = reason;
    if (!writing) {
        writing = true;
        asio::post(ws.get_executor(), [self = shared_from_this()] { self->Write(); });
    }
}

void RelaySession::Write()
{
    Frame next;
    {
        std::lock_guard guard(queueLock);
        if (ended) {
            writing = false;
            return;
        }
        if (queue.empty() && closing && !closeSent) {
            closeSent = true;
            writing = false;
            if (closeCause != CloseCause::Replaced && closeCause != CloseCause::ServerShutdown)
                fmt::print("relay: closed {} ({}): {}\n", remote, UserId.empty() ? std::string("-") : log_text::Escape(UserId, 64), relay::ToString(closeCause));
            const auto code = static_cast<uint16_t>(relay::CloseCodeBase + static_cast<int>(closeCause));
            websocket::close_reason why(static_cast<websocket::close_code>(code), closeReason.substr(0, 120));
            // a peer that never answers the close is cut off all the same
            closeTimer.expires_after(std::chrono::seconds(2));
            closeTimer.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
                if (!ec) beast::get_lowest_layer(self->ws).socket().close();
            });
            ws.async_close(why, [self = shared_from_this()](const boost::system::error_code&) {});
            return;
        }
        if (queue.empty()) {
            writing = false;
            return;
        }
        Queued& front = queue.front();
        next = std::move(front.Bytes);
        if (!front.Replay) {
            memory.Give(next->size());
            liveBytes -= next->size();
            --liveFrames;
        }
        queue.pop_front();
    }
    ws.binary(true);
    ws.async_write(asio::buffer(*next), [self = shared_from_this(), next](const boost::system::error_code& ec, size_t) {
        if (ec) {
            std::lock_guard guard(self->queueLock);
            self->writing = false;
            self->ClearQueue();
            self->closing = true;
            return;
        }
        self->Write();
    });
}

void RelaySession::Ended()
{
    if (ended) return;
    {
        std::lock_guard guard(queueLock);
        ended = true;
        closing = true;
        ClearQueue();
    }
    authTimer.cancel();
    closeTimer.cancel();
    if (authenticated) lobby.Disconnected(shared_from_this());
    boost::system::error_code ec;
    beast::get_lowest_layer(ws).socket().close(ec);
}
