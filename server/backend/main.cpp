// clawbrook-backend: serve the game's accounts, tokens and data, and administer them.
#include "server/backend/BackendService.h"
#include "server/backend/HttpServer.h"
#include "server/backend/LogText.h"
#include "server/backend/OpenStorage.h"
#include "server/backend/Secrets.h"
#include "server/backend/TimeText.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace backend;

namespace {

// Shared by all four subcommands. An empty DataDir means DefaultDataDir(); Database goes to
// OpenStorage as given, empty included.
struct StoreOptions {
    std::string DataDir;
    std::string Database;
};

// The first variable that is set and not empty wins, so an empty XDG_DATA_HOME counts as unset:
// with HOME=/home/u the result is /home/u/.local/share/clawbrook/backend. With neither, the folder
// lies under the current directory, so starting from elsewhere finds other data.
fs::path DefaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "clawbrook" / "backend";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/clawbrook/backend";
    return fs::current_path() / "clawbrook-backend-data";
}

// Every subcommand comes through here before it opens the store, with --database too, because
// Serve keeps the relay keys in this folder whichever store is used.
fs::path PrepareDataDir(const StoreOptions& options)
{
    fs::path dir = options.DataDir.empty() ? DefaultDataDir() : fs::path(options.DataDir);
    fs::create_directories(dir);
    // the folder holds the signing key and the accounts: owner only
    ::chmod(dir.c_str(), 0700);
    return dir;
}

// CLI11 keeps references to the two strings and fills them during parse, so options must outlive
// the app's parsing.
void AddStoreOptions(CLI::App& command, StoreOptions& options)
{
    command.add_option("--data-dir", options.DataDir, "folder of the SQLite file and the relay keys");
    command.add_option("--database", options.Database,
                       "postgresql://USER@HOST/DB to keep the data in PostgreSQL (default: SQLite). Give no password in "
                       "the URL, where every user of the machine sees it (ps): the password comes from PGPASSWORD or "
                       "from the file PGPASSFILE names (default ~/.pgpass), as for every PostgreSQL client");
}

// Where a postgresql:// URL holds a password: after "user:" before the '@', or a password=
// parameter. Empty when it has none.
std::pair<size_t, size_t> PasswordInUrl(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {0, 0};
    const size_t start = scheme + 3;
    // The user and host part ends at the first '/', '?' or '#', so an '@' further on in a path or
    // parameter is not taken for the separator. Searching backwards from there finds the last '@',
    // which keeps a password that itself holds an '@' in one piece.
    const size_t authorityEnd = std::min(url.find_first_of("/?#", start), url.size());
    const size_t at = url.rfind('@', authorityEnd);
    if (at != std::string::npos && at >= start) {
        const size_t colon = url.find(':', start);
        if (colon != std::string::npos && colon < at) return {colon + 1, at};
    }
    const size_t query = url.find('?', start);
    if (query != std::string::npos) {
        // Steps from parameter to parameter, comparing just at the start of each, so "password="
        // inside another parameter's value or name does not match. For "?a=1&password=xy" the
        // range covers "xy".
        for (size_t key = query + 1; key < url.size();) {
            const size_t end = std::min(url.find('&', key), url.size());
            if (url.compare(key, 9, "password=") == 0) return {key + 9, end};
            key = end + 1;
        }
    }
    return {0, 0};
}

// A password in --database is visible to anyone who lists processes: warn, and blank it in this
// process's own command line so at least later listings do not show it.
void WarnOfPasswordInUrl(int argc, char** argv, const std::string& url)
{
    const auto [from, to] = PasswordInUrl(url);
    // Also leaves when no --database was given. That matters below: strstr finds an empty string
    // in every argument.
    if (from == to) return;
    fmt::print(stderr, "clawbrook-backend: warning: the --database URL holds a password, which other users see in the "
                       "process list; give it in PGPASSWORD or a PGPASSFILE instead\n");
    for (int i = 1; i < argc; ++i) {
        char* arg = argv[i];
        // A substring search covers both "--database URL" and "--database=URL". The offsets count
        // from the start of the URL, hence found[k] and not arg[k].
        char* found = std::strstr(arg, url.c_str());
        if (!found) continue;
        // Overwritten in place with the length unchanged, as the argument's memory cannot be
        // swapped for another string. The parsed copy in url stays whole, and the store is opened
        // with that.
        for (size_t k = from; k < to; ++k) found[k] = '*';
    }
}

// Written under a temporary name and renamed, so a reader never sees half a number.
void WritePortFile(const fs::path& file, uint16_t port)
{
    // The temporary file sits beside the target because a rename replaces a file in one step only
    // within one file system.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << port << "\n";
        // Flushed and checked before the rename, so a full disk raises an error here and an
        // earlier port file stays as it was.
        if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, file);
}

// Builds storage, service and HTTP server in that order, each using the one before, so that the
// locals are destroyed the other way round. Blocks in Run() until the server ends, then stops the
// service and the purge thread.
int Serve(const StoreOptions& store, const ServerOptions& server, const ServiceSettings& settings, const std::string& portFile)
{
    const fs::path dir = PrepareDataDir(store);
    auto storage = OpenStorage(dir, store.Database);
    const auto keys = relay_token::LoadOrCreateKeyPair(dir);
    ServiceSettings withKey = settings;
    withKey.RelayReportKey = LoadOrCreateRelayReportKey(dir);
    // Once at the start, since the thread below first purges after a full hour; a server that is
    // restarted often would otherwise never get to it.
    storage->PurgeExpiredTickets(NowMs());
    BackendService service(*storage, keys, withKey);
    HttpServer http(service, server);
    // The port is asked of the server, not read from the options, where 0 stands for any free
    // port. A script waiting for this file learns the real number.
    if (!portFile.empty()) WritePortFile(portFile, http.Port());
    spdlog::info("{} {} listening on {} (data in {}, {} store, {} connections at most)", ServiceName, ServiceVersion,
                 http.Url(), LogText(dir.string()), StorageKind(store.Database), http.MaxConnections());

    std::mutex mutex;
    std::condition_variable stop;
    bool stopping = false;
    std::thread purge([&] {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value: false after an hour without a stop, which runs a
        // purge, and true once stopping is set, which ends the thread. The lock is held during a
        // purge, so shutdown waits for one under way.
        while (!stop.wait_for(lock, std::chrono::hours(1), [&] { return stopping; })) {
            try {
                storage->PurgeExpiredTickets(NowMs());
            } catch (const std::exception& e) {
                // A failed purge is only logged and tried again an hour later; an exception
                // leaving a thread function would end the whole process.
                spdlog::warn("purging expired tickets failed: {}", e.what());
            }
        }
    });
    http.Run();
    service.Stop();
    {
        // Set under the mutex so the change cannot fall between the thread's check of the flag and
        // its going to sleep, where the notification would be lost and the join could last up to
        // an hour.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    stop.notify_all();
    // Joined before the function returns, because the thread uses storage, mutex and stop, all
    // locals here.
    purge.join();
    spdlog::info("{} stopped", ServiceName);
    return 0;
}

// Works on the store directly, without a running server. Exit code 1 tells a script that the store
// knew no such player; 2 is kept for wrong usage.
int Ban(const StoreOptions& store, const std::string& playFabId)
{
    auto storage = OpenStorage(PrepareDataDir(store), store.Database);
    if (!storage->Ban(playFabId)) {
        fmt::print(stderr, "clawbrook-backend: no player {}\n", LogText(playFabId));
        return 1;
    }
    fmt::print("banned {}\n", LogText(playFabId));
    return 0;
}

// Prints one tab-separated line per event: time, player id, name. Without --since the start is 0,
// the Unix epoch.
int Events(const StoreOptions& store, const std::string& since)
{
    int64_t sinceMs = 0;
    if (!since.empty()) {
        // Parsed before the store is opened, so a mistyped date ends with code 2 and creates no
        // folder or database.
        const auto parsed = ParseIsoUtc(since);
        if (!parsed) {
            fmt::print(stderr,
                       "clawbrook-backend: --since must be an ISO-8601 UTC date, e.g. 2026-12-24 or 2026-12-24T10:00:00Z\n");
            return 2;
        }
        sinceMs = *parsed;
    }
    auto storage = OpenStorage(PrepareDataDir(store), store.Database);
    for (const auto& e : storage->PlayerEvents(sinceMs))
        fmt::print("{}\t{}\t{}\n", FormatIsoUtc(e.TimeMs), LogText(e.PlayFabId), LogText(e.Name));
    return 0;
}

int Analytics(const StoreOptions& store)
{
    auto storage = OpenStorage(PrepareDataDir(store), store.Database);
    for (const auto& c : storage->AnalyticsCounts()) fmt::print("{}\t{}\t{}\n", c.Day, LogText(c.Name), c.Count);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"clawbrook-backend: accounts, relay tokens, user data and events of Clawbrook", "clawbrook-backend"};
    // Exactly one subcommand must be given. The shared store below and the last return in main,
    // which takes analytics as the remaining case, both rely on it.
    app.require_subcommand(1);

    StoreOptions store;
    ServerOptions server;
    ServiceSettings settings;
    std::string portFile;
    auto* serve = app.add_subcommand("serve", "serve the HTTP API");
    AddStoreOptions(*serve, store);
    // capture_default_str shows the variable's present value in the help, so a default is changed
    // in the options struct and not here.
    serve->add_option("--host", server.Host, "address to listen on")->capture_default_str();
    serve->add_option("--port", server.Port, "port to listen on; 0 = any free port")->capture_default_str();
    serve->add_option("--port-file", portFile, "write the bound port here once listening");
    serve->add_option("--title-id", settings.TitleId, "the title id clients must send")->capture_default_str();
    serve->add_option("--relay-app-id", settings.RelayAppId, "the relay application id tokens are signed for")
        ->capture_default_str();
    serve->add_option("--penalty-seconds", settings.PenaltySeconds, "penalty ForfeitGame sets")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve->add_option("--ticket-hours", settings.TicketHours, "session ticket lifetime")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    serve->add_option("--token-seconds", settings.TokenSeconds, "relay token lifetime")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    serve->add_option("--threads", server.IoThreads, "network threads (0 = one per core)")->check(CLI::NonNegativeNumber);
    serve->add_option("--password-tries-per-account", settings.PasswordTriesPerAccount,
                      "user-name (password) tries a minute per account; 0 = no limit")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve->add_option("--password-tries-per-address", settings.PasswordTriesPerAddress,
                      "user-name (password) tries a minute per client address; 0 = no limit (behind a load balancer)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve->add_option("--idle-exit-seconds", server.IdleExitSeconds,
                      "stop cleanly after this many seconds without a request (0 = never)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve->add_option("--max-connections", server.MaxConnections,
                      "open connections at most; past it the oldest idle one is closed (0 = the descriptor limit less "
                      "what the store needs)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve->add_option("--workers", server.Workers, "request handler threads (0 = four per core, -1 = on the network threads)")
        ->check(CLI::Range(-1, 4096));

    std::string playFabId;
    auto* ban = app.add_subcommand("ban", "ban a player and end their session tickets");
    AddStoreOptions(*ban, store);
    ban->add_option("PLAYER_ID", playFabId, "the player id (16 hex digits)")->required();

    std::string since;
    auto* events = app.add_subcommand("events", "list player events, oldest first");
    AddStoreOptions(*events, store);
    events->add_option("--since", since, "only events at or after this ISO-8601 UTC date or time");

    auto* analytics = app.add_subcommand("analytics", "count analytics events per day and name");
    AddStoreOptions(*analytics, store);

    try {
        // The two help exceptions derive from ParseError and must be caught before it; otherwise
        // --help would print as an error and exit with 2 instead of 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        fmt::print(stderr, "clawbrook-backend: {}\n", e.what());
        return 2;
    }

    // Has to follow the parse, which copies the URL out of argv, and comes before any work so the
    // password is visible as briefly as possible.
    WarnOfPasswordInUrl(argc, argv, store.Database);
    try {
        if (*serve) return Serve(store, server, settings, portFile);
        if (*ban) return Ban(store, playFabId);
        if (*events) return Events(store, since);
        return Analytics(store);
    } catch (const std::invalid_argument& e) {
        fmt::print(stderr, "clawbrook-backend: {}\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        fmt::print(stderr, "clawbrook-backend: {}\n", e.what());
        return 1;
    }
}
