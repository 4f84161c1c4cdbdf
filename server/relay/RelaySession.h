#pragma once
// One client connection: the WebSocket handshake and framing (the relay's own: it needs to
// write a frame encoded once to many sockets, and to move a connection between event loops),
// authentication first, then every frame checked against the limits before the lobby sees it.
// Reads, writes and timers run on the connection's loop; Send, Close and MoveTo may be called
// from any thread.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "server/relay/RelayBans.h"
#include "server/relay/RelayLobby.h"
#include "server/relay/RelayLoops.h"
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
        RelayLoops& Loops;
    };
    // socket is on loop's io_context
    RelaySession(boost::asio::ip::tcp::socket socket, size_t loop, const Shared& shared);
    ~RelaySession() override;
    void Start();

    void Send(Frame frame, bool reliable = true, bool replay = false) override;
    void Close(relay::CloseCause cause, const std::string& reason) override;
    [[nodiscard]] size_t Loop() const override { return loop.load(std::memory_order_acquire); }
    void MoveTo(size_t target) override;

private:
    using Socket = boost::asio::ip::tcp::socket;
    enum class Phase { Handshake, Open, Closing, Ended };

    // handshake
    void OnHandshake(const boost::system::error_code& ec);
    // reading
    void Read();
    void OnRead(const boost::system::error_code& ec, size_t bytes);
    void ParseFrames();
    void OnFrame(uint8_t opcode, std::string_view payload);
    void OnMessage(std::string_view bytes);
    void Authenticate(const relay::Authenticate& message);
    [[nodiscard]] bool TakeToken();
    // writing (loop only; queueLock guards the queue)
    void Kick(size_t postedFor);
    void Schedule(); // queueLock held: a Kick is posted unless one is under way
    void OnWritten(const boost::system::error_code& ec);
    void CloseWith(uint16_t code, std::string reason, bool quiet); // any thread
    // timers
    void Arm();
    void OnTimer(const boost::system::error_code& ec);
    // moving between loops
    void BeginMove(size_t postedFor);
    void FinishMove();
    void Adopt(Socket::native_handle_type fd, bool v6, size_t target);
    void Ended();
    void ClearQueue(); // queueLock held

    RelayLobby& lobby;
    const RelaySettings& settings;
    RelayMemory& memory;
    const RelayBans& bans;
    std::atomic<int>& live;
    RelayLoops& loops;
    std::atomic<size_t> loop;
    std::string remote;

    // loop only
    std::unique_ptr<Socket> socket;
    std::unique_ptr<boost::asio::steady_timer> timer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> handshake;
    std::string handshakeAnswer;
    boost::beast::flat_buffer input;
    std::string fragments; // a message that came in several frames
    uint8_t fragmentOpcode = 0;
    Phase phase = Phase::Handshake;
    bool authenticated = false;
    bool readPending = false;
    bool writePending = false;
    bool pingSent = false;
    double lastRead = 0;
    double phaseDeadline = 0; // handshake, authentication or the close's linger
    double tokens = 0;        // rate limit bucket
    double lastRefill = 0;
    std::vector<Frame> writing; // the batch in flight
    std::vector<boost::asio::const_buffer> buffers;

    // guarded by queueLock
    std::mutex queueLock;
    struct Queued {
        Frame Bytes;
        bool Replay = false; // a cached frame: neither counted nor charged to the budget
    };
    std::deque<Queued> queue;
    size_t liveFrames = 0; // queued frames that are not replays
    size_t liveBytes = 0;  // their bytes, charged to the memory budget
    bool scheduled = false; // a Kick is posted or a write is in flight
    bool moving = false;
    size_t pendingTarget = 0; // the loop a move goes to
    bool closing = false; // a close is decided: nothing more is queued, read or handled
    bool closeSent = false;
    bool closeQuiet = false;
    uint16_t closeCode = 0;
    std::string closeReason;
    relay::CloseCause closeCause = relay::CloseCause::None;
};
