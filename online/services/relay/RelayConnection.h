#pragma once
// The low-level client of the relay: one WebSocket connection with its own I/O thread (or a
// shared RelayIoPool), authentication on connect, the relay's clock kept in step, and a
// thread-safe queue of what arrived that the owner drains on its own thread.
//
//   lifecycle ... Connect, Disconnect, Abort, State
//   sending ..... Send (any ClientMessage), SendRaw (tests)
//   receiving ... Take, Wait, SetNotifier
//   clock ....... ServerTime, RoundTrip, ClockSynchronised
//
// Knows nothing of the engine: tests, benchmarks and the game's networking facade all use it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "protocol/relay/RelayProtocol.h"

namespace boost::asio {
class io_context;
}

namespace relay {

// An io_context run by a few threads, shared by many connections (benchmarks open thousands).
class RelayIoPool {
public:
    explicit RelayIoPool(int threads = 1);
    ~RelayIoPool();
    RelayIoPool(const RelayIoPool&) = delete;
    RelayIoPool& operator=(const RelayIoPool&) = delete;
    [[nodiscard]] boost::asio::io_context& Context();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

struct ConnectSettings {
    std::string Url;         // ws://host:port[/path]
    std::string UserId;      // the "username" custom-authentication value
    std::string Token;       // the "token" value
    std::string GameVersion; // only clients of the same version meet
    std::string NickName;
    bool SendAuthenticate = true; // false only for tests that speak out of turn
};

enum class ConnectionState : int32_t {
    Idle,           // not connected yet
    Connecting,     // TCP connection and WebSocket handshake
    Authenticating, // Authenticate sent, waiting for Welcome
    Connected,      // Welcome received: ready for room operations
    Closing,        // our own close under way
    Closed,         // ended; see the Closed message
};
[[nodiscard]] const char* ToString(ConnectionState state);

// The last thing a connection delivers.
struct Closed {
    CloseCause Cause = CloseCause::None;
    std::string Reason;
    bool WasConnected = false; // a Welcome had arrived (lost) or not (failed to connect)
};

using Incoming = std::variant<ServerMessage, Closed>;

class RelayConnection {
public:
    // Without a pool the connection runs its own I/O thread.
    explicit RelayConnection(std::shared_ptr<RelayIoPool> pool = nullptr);
    // Drops the connection at once; the notifier is not called after this returns (do not
    // destroy a connection from inside its own notifier).
    ~RelayConnection();
    RelayConnection(const RelayConnection&) = delete;
    RelayConnection& operator=(const RelayConnection&) = delete;

    // lifecycle: Connect once per object
    void Connect(ConnectSettings settings);
    void Disconnect(); // clean WebSocket close; Closed{ClosedByClient} follows
    void Abort();      // drop the TCP connection without a close (a lost link, for tests)
    [[nodiscard]] ConnectionState State() const;

    // sending (any thread; queued in order)
    void Send(const ClientMessage& message);
    void SendRaw(std::string bytes, bool binary = true);

    // receiving
    [[nodiscard]] std::vector<Incoming> Take();
    // Blocks until something is waiting or the time is up; true when something is waiting.
    bool Wait(std::chrono::milliseconds timeout);
    // Called on the I/O thread each time something is queued (to wake an owner's loop).
    void SetNotifier(std::function<void()> notifier);

    // clock
    [[nodiscard]] double ServerTime() const;      // relay seconds, as estimated now
    [[nodiscard]] double RoundTrip() const;       // seconds, of the sample the estimate uses
    [[nodiscard]] bool ClockSynchronised() const; // at least one Pong arrived

    // local monotonic seconds, the base of the estimate
    [[nodiscard]] static double LocalNow();

private:
    struct Impl;
    std::shared_ptr<RelayIoPool> pool; // outlives impl's handlers
    std::shared_ptr<Impl> impl;
};

} // namespace relay
