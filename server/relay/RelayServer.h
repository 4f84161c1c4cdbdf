#pragma once
// The listening relay: accepts connections on a multi-threaded io_context and hands each to
// its own session; stops on SIGINT or SIGTERM after telling every client why.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>

#include "server/relay/RelayLobby.h"
#include "server/relay/RelaySettings.h"

class RelayServer {
public:
    explicit RelayServer(RelaySettings settings);
    // Binds, writes the port file, serves until a stop signal; returns the exit status.
    int Run();

private:
    void Accept();

    RelaySettings settings;
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    RelayLobby lobby;
};
