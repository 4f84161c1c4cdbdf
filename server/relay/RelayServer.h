#pragma once
// The listening relay: accepts connections onto its event loops in turn and hands each to its
// own session; stops on SIGINT or SIGTERM after telling every client why, or by itself
// after --idle-exit-seconds without any connection.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <atomic>
#include <memory>

#include "server/relay/RelayBackendLink.h"
#include "server/relay/RelayBans.h"
#include "server/relay/RelayLimits.h"
#include "server/relay/RelayLobby.h"
#include "server/relay/RelayLoops.h"
#include "server/relay/RelaySettings.h"

class RelayServer {
public:
    explicit RelayServer(RelaySettings settings);
    // Binds, writes the port file, serves until a stop signal; returns the exit status.
    int Run();

private:
    void Accept();
    void Stop(const char* why);
    void WatchIdle(double idleSince);

    // in this order: the connections that the loops' handlers still hold, ended with the
    // loops, count themselves out of the budget and the live count, which outlive them; the
    // lobby's timers go before their loop
    RelaySettings settings;
    RelayMemory memory;
    std::atomic<int> live{0};
    RelayBans bans;
    RelayLoops loops;
    boost::asio::ip::tcp::acceptor acceptor;
    RelayLobby lobby;
    std::unique_ptr<RelayBackendLink> backend;
    std::atomic<bool> stopping{false};
    std::unique_ptr<boost::asio::steady_timer> stopTimer;
    std::unique_ptr<boost::asio::steady_timer> idleTimer;
};
