/*
 * Brings the relay up and takes it down again. Run binds and listens, publishes the real port,
 * then blocks in the loops while Accept re-arms itself and hands each socket to a session on the
 * loop chosen for it. A signal or the idle timer leads to Stop, which queues the closes, waits
 * briefly and stops the loops, and that lets Run return. Accepting, signals and the timers here
 * run on loop 0.
 */
#include "server/relay/RelayServer.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "server/relay/RelaySession.h"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Written under a temporary name and renamed, so a reader never sees half a number.
bool WritePortFile(const std::string& file, uint16_t port)
{
    // The temporary file sits beside the target because a rename replaces a file in one step only
    // within one filesystem; the inner scope closes the stream before the rename.
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return false;
        out << port << '\n';
        if (!out.flush()) return false;
    }
    return std::rename(temp.c_str(), file.c_str()) == 0;
}

// every connection is a descriptor: take all the kernel allows this process
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // With a soft limit of 1024 and a hard one of 4096, a privileged process ends at 65536 for
    // both; for others this call fails and the soft limit rises to 4096 below.
    if (limit.rlim_max < 65536) {
        // a privileged relay may go past the hard limit; anyone else keeps it
        rlimit wider{65536, 65536};
        if (setrlimit(RLIMIT_NOFILE, &wider) == 0) return;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

namespace {

int LoopCount(int threads)
{
    return threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

// s is moved from first, so what follows must read the settings member, which the lobby then keeps
// using by reference.
RelayServer::RelayServer(RelaySettings s)
    : settings(std::move(s)), memory(settings.MemoryBudgetBytes), loops(LoopCount(settings.Threads)), acceptor(loops[0]),
      lobby(loops[0], settings, memory)
{
    if (!settings.BackendUrl.empty()) {
        backend = std::make_unique<RelayBackendLink>(settings, lobby, bans);
        lobby.OnDropped = [this](const std::string& player, const std::string& room) { backend->ReportDropped(player, room); };
    }
}

void RelayServer::Stop(const char* why)
{
    // A signal and the idle timer can both get here; only the first runs the shutdown.
    if (stopping.exchange(true)) return;
    fmt::print("clawbrook-relay stopping{}\n", why);
    std::fflush(stdout);
    acceptor.close();
    if (idleTimer) idleTimer->cancel();
    lobby.CloseAll(relay::CloseCause::ServerShutdown, "The relay is stopping");
    // CloseAll only queues the closes, so the loops get 300 ms to write them before they are
    // stopped.
    stopTimer = std::make_unique<asio::steady_timer>(loops[0], std::chrono::milliseconds(300));
    stopTimer->async_wait([this](const boost::system::error_code&) { loops.Stop(); });
}

void RelayServer::WatchIdle(double idleFor)
{
    // counted in whole seconds: a connection at any check starts the count again
    idleTimer->expires_after(std::chrono::seconds(1));
    idleTimer->async_wait([this, idleFor](const boost::system::error_code& ec) {
        if (ec || stopping) return;
        // With IdleExitSeconds at 3, three checks in a row without a connection give 1, 2 and 3,
        // and the third stops the relay.
        const double next = live.load() > 0 ? 0.0 : idleFor + 1;
        if (next >= settings.IdleExitSeconds) return Stop(" after its idle time without a connection");
        WatchIdle(next);
    });
}

int RelayServer::Run()
{
    RaiseDescriptorLimit();
    boost::system::error_code ec;
    const auto address = asio::ip::make_address(settings.Host, ec);
    if (ec) {
        fmt::print(stderr, "clawbrook-relay: --host {} is not an IP address\n", settings.Host);
        return 2;
    }
    const tcp::endpoint endpoint(address, settings.Port);
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        fmt::print(stderr, "clawbrook-relay: cannot listen on {}:{}: {}\n", settings.Host, settings.Port, ec.message());
        return 1;
    }
    // Port 0 lets the system choose, so the port is read back; the file is written after listen,
    // so whoever reads it can connect at once.
    const uint16_t port = acceptor.local_endpoint().port();
    if (!settings.PortFile.empty() && !WritePortFile(settings.PortFile, port)) {
        fmt::print(stderr, "clawbrook-relay: cannot write --port-file {}\n", settings.PortFile);
        return 1;
    }
    fmt::print("clawbrook-relay listening on ws://{}:{} (app id {}, player time-to-live at most {} ms)\n", settings.Host, port,
               settings.AppId, settings.PlayerTtlMs);
    std::fflush(stdout);

    asio::signal_set signals(loops[0], SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code& e, int) {
        if (!e) Stop("");
    });
    if (settings.IdleExitSeconds > 0) {
        idleTimer = std::make_unique<asio::steady_timer>(loops[0]);
        WatchIdle(0);
    }
    if (backend) backend->Start();
    Accept();

    loops.Run();
    // Only now are the loop threads joined, so no handler can still reach backend through
    // OnDropped.
    backend.reset();
    return 0;
}

void RelayServer::Accept()
{
    const size_t loop = loops.Next();
    acceptor.async_accept(loops[loop], [this, loop](const boost::system::error_code& ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
        if (!ec)
            std::make_shared<RelaySession>(std::move(socket), loop, RelaySession::Shared{lobby, settings, memory, bans, live, loops})
                ->Start();
        if (ec == asio::error::no_descriptors) {
            // out of descriptors: wait a moment rather than spin
            auto wait = std::make_shared<asio::steady_timer>(loops[0], std::chrono::milliseconds(50));
            // The handler holds the timer, which would otherwise be destroyed here and cancel its
            // own wait.
            wait->async_wait([this, wait](const boost::system::error_code&) { Accept(); });
            return;
        }
        Accept();
    });
}
