// clawbrook-relay: the room relay two devices meet in.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fmt/format.h>

#include "server/relay/RelayServer.h"

// Turns the command line into one RelaySettings and runs the relay on it. CLI11 writes each option
// straight into its field, so an omitted option keeps the default from the struct, which is also
// what the help text prints. The key takes a detour: parse yields only a file name, and the file
// is read afterwards. Status 2 means a bad command line or a key that failed to load; otherwise
// the process returns what Run returns.
int main(int argc, char** argv)
{
    CLI::App app{"clawbrook-relay: the room relay of Clawbrook's online matches"};
    // Exactly one subcommand must be given; a bare call makes parse throw and ends with status 2.
    app.require_subcommand(1);
    RelaySettings settings;
    std::string keyFile;
    auto* serve = app.add_subcommand("serve", "serve rooms on a WebSocket port");
    serve->add_option("--host", settings.Host, "address to listen on")->capture_default_str();
    serve->add_option("--port", settings.Port, "port to listen on; 0 takes any free port")->capture_default_str();
    serve->add_option("--port-file", settings.PortFile, "file that receives the bound port once listening");
    serve->add_option("--backend-key", keyFile, "the backend's relay-token.pub (tokens are checked against it)")->required();
    serve->add_option("--app-id", settings.AppId, "relay application id the tokens must name")->capture_default_str();
    serve->add_option("--player-ttl-ms", settings.PlayerTtlMs, "longest player time-to-live a room may ask for")
        ->capture_default_str()
        ->check(CLI::Range(0, 3600000));
    serve->add_option("--threads", settings.Threads, "I/O threads; 0 = one per core")
        ->capture_default_str()
        ->check(CLI::Range(0, 256));
    serve->add_option("--max-frame-bytes", settings.MaxFrameBytes, "largest frame a client may send")
        ->capture_default_str()
        ->check(CLI::Range(256, 16 * 1024 * 1024));
    serve->add_option("--events-per-second", settings.EventsPerSecond, "messages a client may send each second (bursts of twice)")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 1e7));
    serve->add_option("--queue-limit", settings.QueueLimit, "frames that may wait to go out to one client")
        ->capture_default_str()
        ->check(CLI::Range(16, 1 << 20));
    try {
        // The two help requests derive from ParseError in CLI11, so their handlers must stay ahead
        // of the general one; otherwise --help would be reported as an error with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        fmt::print(stderr, "clawbrook-relay: {}\n", e.what());
        return 2;
    }
    try {
        // Loaded before the server object is built, so a bad key file ends the process before Run
        // is reached.
        settings.BackendKey = relay_token::LoadPublicKey(keyFile);
    } catch (const std::exception& e) {
        fmt::print(stderr, "clawbrook-relay: --backend-key: {}\n", e.what());
        return 2;
    }
    return RelayServer(settings).Run();
}
