// clawbrook-relay: the room relay two devices meet in.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>

#include "server/relay/RelayServer.h"

// Settings are built in stages: defaults from RelaySettings, then the command line, then unit
// conversion and the two key files. Bad arguments or keys return 2 before a RelayServer exists, so
// a failed start never opens the port.
int main(int argc, char** argv)
{
    // one line at a time into the log, whatever the log is
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CLI::App app{"clawbrook-relay: the room relay of Clawbrook's online matches"};
    // Exactly one subcommand must be given, so running the program bare is a parse error and ends
    // with status 2.
    app.require_subcommand(1);
    RelaySettings settings;
    std::string keyFile;
    std::string reportKeyFile;
    // The command line takes MiB and KiB while the settings hold bytes. These two locals start
    // from the defaults, 256 and 1024, so the help shows them in the option's unit, and they are
    // converted back after parsing.
    double memoryBudgetMb = static_cast<double>(settings.MemoryBudgetBytes >> 20);
    size_t roomCacheKb = settings.RoomCacheBytes >> 10;
    // Each option writes straight into the variable it is bound to, and one that is not given
    // leaves the default there. capture_default_str copies the current value into the help text,
    // so the defaults must be in place before this point.
    auto* serve = app.add_subcommand("serve", "serve rooms on a WebSocket port");
    serve->add_option("--host", settings.Host, "address to listen on")->capture_default_str();
    serve->add_option("--port", settings.Port, "port to listen on; 0 takes any free port")->capture_default_str();
    serve->add_option("--port-file", settings.PortFile, "file that receives the bound port once listening");
    // Parsing stores only the path; the key is loaded further down, where a bad file gets its own
    // message.
    serve->add_option("--backend-key", keyFile, "the backend's relay-token.pub (tokens are checked against it)")->required();
    serve->add_option("--app-id", settings.AppId, "relay application id the tokens must name")->capture_default_str();
    serve->add_option("--player-ttl-ms", settings.PlayerTtlMs, "longest player time-to-live a room may ask for")
        ->capture_default_str()
        ->check(CLI::Range(0, 3600000));
    serve->add_option("--threads", settings.Threads, "event loops, a thread each; both members of a room are kept on one loop; 0 = one per core")
        ->capture_default_str()
        ->check(CLI::Range(0, 256));
    serve->add_option("--max-frame-bytes", settings.MaxFrameBytes, "largest frame a client may send")
        ->capture_default_str()
        ->check(CLI::Range(256, 16 * 1024 * 1024));
    serve->add_option("--events-per-second", settings.EventsPerSecond, "messages (WebSocket pings included) a client may send each second, in bursts of twice (past it: RateLimited)")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 1e7));
    serve->add_option("--queue-limit", settings.QueueLimit, "live frames that may wait to go out to one client (past it: QueueOverflow); a replay of the room's cache is not counted")
        ->capture_default_str()
        ->check(CLI::Range(16, 1 << 20));
    // Fractions are accepted: 1.5 becomes 1572864 bytes. The upper bound of 1e6 is about 1.05e12
    // bytes, which needs a 64-bit size_t.
    serve->add_option("--memory-budget-mb", memoryBudgetMb,
                      "memory the relay may hold in cached events and queued frames, all rooms and clients together; "
                      "past it rooms and cached events are refused (RelayFull) and a client holding queued frames is cut (OverLimit)")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 1e6));
    serve->add_option("--room-cache-kb", roomCacheKb, "cached events one room may hold, in KiB (past it: CacheFull)")
        ->capture_default_str()
        ->check(CLI::Range(1, 1 << 20));
    serve->add_option("--rooms-per-minute", settings.RoomsPerMinute, "rooms one account may create a minute (past it: RoomLimit)")
        ->capture_default_str()
        ->check(CLI::Range(0.01, 1e7));
    serve->add_option("--rooms-held", settings.RoomsHeld,
                      "rooms one account may have a seat in at once, away seats included (past it: RoomLimit)")
        ->capture_default_str()
        ->check(CLI::Range(1, 1 << 20));
    serve->add_option("--name-joins-per-minute", settings.NameJoinsPerMinute,
                      "joins by name (a join, or a join-or-create of a name no room has) per account and per address "
                      "each minute, in bursts of as many (past it: TooManyJoins); a member going back to its seat is not counted")
        ->capture_default_str()
        ->check(CLI::Range(0.01, 1e7));
    serve->add_option("--backend-url", settings.BackendUrl,
                      "the backend (http://HOST:PORT): its ban list is polled every 10 s and its banned players refused and "
                      "cut (Banned); members whose time-to-live runs out in a running match are reported to it")
        ->check([](const std::string& url) {
            // For CLI11 an empty string means the value passes, and other text is the error shown.
            // The parsed result is used here only as a yes or no.
            return RelayBackendLink::ParseUrl(url) ? std::string() : std::string("an http://HOST:PORT address");
        });
    serve->add_option("--ban-poll-seconds", settings.BanPollSeconds, "how often the ban list is fetched from --backend-url")
        ->capture_default_str()
        ->check(CLI::Range(0.05, 3600.0));
    // ExistingFile looks at the path alone. The contents are read after parsing, and only when a
    // backend URL was given.
    serve->add_option("--report-key", reportKeyFile, "the backend's relay-report.key, sent with every call to --backend-url")
        ->check(CLI::ExistingFile);
    serve->add_option("--idle-exit-seconds", settings.IdleExitSeconds,
                      "exit after this many seconds without any connection; 0 = never")
        ->capture_default_str()
        ->check(CLI::Range(0, 1 << 30));
    serve->footer("Every piece of outside text a log line holds (a claimed user name, a room name) is escaped. "
                  "The key of --report-key is never logged. Bad arguments print one line on standard error and exit with status 2.");
    try {
        // Help requests arrive as exceptions derived from ParseError, so their handlers must stand
        // before the general one, or --help would be reported as an error with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // exit prints the help text and returns 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        fmt::print(stderr, "clawbrook-relay: {}\n", e.what());
        return 2;
    }
    try {
        settings.BackendKey = relay_token::LoadPublicKey(keyFile);
    } catch (const std::exception& e) {
        fmt::print(stderr, "clawbrook-relay: --backend-key: {}\n", e.what());
        return 2;
    }
    // This must follow the parse, since only then do the locals hold the user's values; the
    // default 256 gives 268435456 bytes.
    settings.MemoryBudgetBytes = static_cast<size_t>(memoryBudgetMb * 1024 * 1024);
    settings.RoomCacheBytes = roomCacheKb << 10;
    if (!settings.BackendUrl.empty()) {
        if (reportKeyFile.empty()) {
            fmt::print(stderr, "clawbrook-relay: --backend-url needs --report-key\n");
            return 2;
        }
        std::ifstream in(reportKeyFile);
        std::string key;
        // Only the first line counts, without its newline. A missing or empty file leaves key
        // empty, and a trailing space makes it 65 characters; both fail the length test below.
        std::getline(in, key);
        const bool hex = key.size() == 64 && key.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (!hex) {
            // the key itself is never printed
            fmt::print(stderr, "clawbrook-relay: --report-key {} does not hold 64 hex characters\n", reportKeyFile);
            return 2;
        }
        // The key is kept as its 64 characters of text, in the case the file has, not decoded to
        // bytes.
        settings.ReportKey = key;
    }
    // Run's result becomes the exit status.
    return RelayServer(settings).Run();
}
