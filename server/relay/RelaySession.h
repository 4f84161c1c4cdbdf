#pragma once
// One client connection: the WebSocket handshake, authentication first, then every frame
// checked against the limits before the lobby sees it. Reads, writes and timers run on the
// connection's own strand; Send and Close may be called from any thread.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <mutex>

#include "server/relay/RelayLobby.h"
#include "server/relay/RelaySettings.h"

class RelaySession : public RelayPeer, public std::enable_shared_from_this<RelaySession> {
public:
    RelaySession(boost::asio::ip::tcp::socket socket, RelayLobby& lobby, const RelaySettings& settings);
    void Start();

    void Send(Frame frame, bool reliable = true) override;
    void Close(relay::CloseCause cause, const std::string& reason) override;

private:
    void OnAccepted(const boost::system::error_code& ec);
    void Read();
    void OnRead(const boost::system::error_code& ec, size_t bytes);
    void OnMessage(std::string_view bytes);
    void Authenticate(const relay::Authenticate& message);
    [[nodiscard]] bool TakeToken();
    void Write();
    void Ended();

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
    boost::beast::flat_buffer buffer;
    RelayLobby& lobby;
    const RelaySettings& settings;
    boost::asio::steady_timer authTimer;
    boost::asio::steady_timer closeTimer;
    std::string remote;

    // strand only
    bool authenticated = false;
    bool ended = false;
    double tokens = 0; // rate limit bucket
    double lastRefill = 0;

    // guarded by queueLock
    std::mutex queueLock;
    std::deque<Frame> queue;
    bool writing = false;
    bool closing = false; // a close is requested: nothing more is queued or read
    bool closeSent = false;
    relay::CloseCause closeCause = relay::CloseCause::None;
    std::string closeReason;
};
