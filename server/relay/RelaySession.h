#pragma once
// One client connection: the WebSocket handshake, authentication first, then every frame
// checked against the limits before the lobby sees it. Reads, writes and timers run on the
// connection's own strand; Send and Close may be called from any thread.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "server/relay/RelayBans.h"
#include "server/relay/RelayLobby.h"
#include "server/relay/RelaySettings.h"

class RelaySession : public RelayPeer, public std::enable_shared_from_this<RelaySession> {
public:
    // what every connection shares: the server's settings and state
    struct Shared {
        RelayLobby& Lobby;
        const RelaySettings& Settings;
        RelayMemory& Memory;
        const RelayBans& Bans;
        std::atomic<int>& Live; // connections open now, for the idle exit
    };
    RelaySession(boost::asio::ip::tcp::socket socket, const Shared& shared);
    ~RelaySession() override;
    void Start();

    void Send(Frame frame, bool reliable = true, bool replay = false) override;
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
    void ClearQueue(); // queueLock held

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
    boost::beast::flat_buffer buffer;
    RelayLobby& lobby;
    const RelaySettings& settings;
    RelayMemory& memory;
    const RelayBans& bans;
    std::atomic<int>& live;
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
    struct Queued {
        Frame Bytes;
        bool Replay = false; // a cached frame: neither counted nor charged to the budget
    };
    std::deque<Queued> queue;
    size_t liveFrames = 0; // queued frames that are not replays
    size_t liveBytes = 0;  // their bytes, charged to the memory budget
    bool writing = false;
    bool closing = false; // a close is requested: nothing more is queued or read
    bool closeSent = false;
    relay::CloseCause closeCause = relay::CloseCause::None;
    std::string closeReason;
};
