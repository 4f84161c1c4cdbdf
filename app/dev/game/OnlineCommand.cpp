#include "app/dev/game/OnlineCommand.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/dev/game/ChildProcess.h"
#include "online/services/LocalServices.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// the texts the devices must show, exactly
constexpr const char* WrongCodeText = "Failed to join private match. Room code didn't work!";
constexpr const char* NobodyText = "Failed to find an opponent! Try again soon.";
constexpr const char* PenaltyText = "You're not allowed to start a new multiplayer game just yet. Because you dropped from your "
                                    "last game you must wait five minutes before starting a new game!";

// SIGINT or SIGTERM: the run stops at its next wait and still stops its processes.
volatile std::sig_atomic_t interrupted = 0;
// Only sets the flag, since little else is allowed in a signal handler. Pump turns it into a
// Failure, so the normal cleanup runs.
extern "C" void OnInterrupt(int)
{
    interrupted = 1;
}

// A failed expectation, a hang or a crash: the run stops and says which.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Scenario {
    std::string Name;
    // the online counts the devices get; a public room waits long enough for the second device
    int SetupSeconds = 90, TurnSeconds = 30, WaitSeconds = 600;
    int PenaltySeconds = 3;    // of the test backend
    int PlayerTtlMs = 60000;   // longest a dropped player stays in a room
    double MatchSeconds = 120; // real seconds a match may take before it counts as hung (beyond its timers)
    std::vector<int> Rates;    // the devices' frame rates, when the scenario sets them
    // Virtual seconds one match may last on the devices before the guest gives up (see the driver).
    [[nodiscard]] static double MatchVirtualSeconds() { return 900.0; }
    // Real seconds of the relay's clock one match may spend on its timers: the opening, the last
    // turns, the opponent's backstop and a dropped seat's time-to-live.
    [[nodiscard]] double MatchTimerSeconds() const { return SetupSeconds + 2.0 * TurnSeconds + 30.0 + PlayerTtlMs / 1000.0; }
};

Scenario ScenarioNamed(const std::string& name)
{
    Scenario s;
    s.Name = name;
    s.TurnSeconds = 10; // a match the guest gives up (see the driver) ends soon after
    if (name == "idle") {
        s.SetupSeconds = 4;
        s.TurnSeconds = 3;
    } else if (name == "drop") {
        s.PlayerTtlMs = 2000;
    } else if (name == "nobody") {
        s.WaitSeconds = 20;
    } else if (name == "late-move") {
        // the turn timers run on the relay's clock, in real seconds: short ones keep a late match short
        s.SetupSeconds = 4;
        s.TurnSeconds = 2;
    } else if (name == "slow") {
        s.Rates = {4, 144}; // one device far behind the other
    } else if (name != "normal" && name != "private" && name != "forfeit" && name != "crossing-rematch" &&
               name != "late-move") {
        throw CLI::ValidationError("--scenario", fmt::format("\"{}\" is not normal, private, idle, drop, forfeit, nobody, "
                                                             "crossing-rematch, late-move or slow",
                                                             name));
    }
    return s;
}

// One "driver EVENT key=value ..." line; the last value may hold spaces (a message).
struct Event {
    std::string Name;
    std::map<std::string, std::string> Values;
    // A missing key gives an empty string, so callers cannot tell it from an empty value.
    [[nodiscard]] std::string Get(const std::string& key) const
    {
        auto it = Values.find(key);
        return it == Values.end() ? std::string() : it->second;
    }
};

// Splits at white space and glues words without a key onto the last value: "driver refused
// text=Please wait" gives the name refused and the text "Please wait". Several spaces in a row
// become one. Lines without the "driver " prefix give none, which lets other output pass
// unnoticed.
std::optional<Event> ParseEvent(const std::string& line)
{
    if (line.rfind("driver ", 0) != 0) return std::nullopt;
    std::istringstream in(line.substr(7));
    Event e;
    in >> e.Name;
    std::string token, key;
    while (in >> token) {
        const size_t eq = token.find('=');
        // A key is lower-case letters and underscores right up to the equals sign, so a word such
        // as "A=1" inside a message stays part of the message.
        const bool isKey = eq != std::string::npos && eq > 0 && token.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == eq;
        if (isKey) {
            key = token.substr(0, eq);
            e.Values[key] = token.substr(eq + 1);
        } else if (!key.empty()) {
            e.Values[key] += " " + token;
        }
    }
    return e;
}

// One game process with its folder and unread events. The data folder, frame rate and seed outlive
// a process, so a killed device comes back with the same ones.
struct Device {
    std::string Label; // "a" or "b": which process; host and guest are per match
    fs::path DataDir;
    int FrameRate = 60;
    uint32_t Seed = 1;
    std::unique_ptr<ChildProcess> Process;
    std::vector<Event> Inbox;
    bool Killed = false; // on purpose: its end is not a crash
    // Length of the log when the current match began; Report reads from here on.
    uintmax_t LogMark = 0;

    [[nodiscard]] fs::path LogPath() const { return DataDir / "clawbrook.log"; }
    // A log that does not exist yet counts as empty.
    [[nodiscard]] uintmax_t LogSize() const
    {
        std::error_code ec;
        const uintmax_t n = fs::file_size(LogPath(), ec);
        return ec ? 0 : n;
    }
};

// Reads the bytes from "from" up to but not including "to". The result is cut to what was really
// read, so asking for 4096 bytes of a shorter file returns the whole file.
std::string ReadRange(const fs::path& path, uintmax_t from, uintmax_t to)
{
    std::ifstream in(path, std::ios::binary);
    if (!in || to <= from) return {};
    in.seekg(static_cast<std::streamoff>(from));
    std::string s(static_cast<size_t>(to - from), '\0');
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

// Counts occurrences that do not overlap. The search moves on by the length of the wanted text, so
// that text must not be empty.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

struct Options {
    std::string Matches = "1";
    std::string Seed = "1";
    std::string Scenario = "normal";
    std::string LogDir;
    std::string TimeScale = "50";
    bool Trace = false;
    std::string Screenshot; // device a draws its first match there, At seconds after the board came up
    std::string At = "5";
    std::string FrameRates; // "A,B": each device's frames per second; empty: drawn from the seed
    std::vector<int> Rates;  // FrameRates read
    // device b's program and its first arguments instead of the clawbrook beside this tool (an
    // emulator running another CPU's build, say); the game's own arguments follow
    std::string GuestCommand;
    std::vector<std::string> GuestWords;
};

// "A,B", each a whole number of frames per second from 1 to 1000.
std::vector<int> FrameRatesFrom(const std::string& text)
{
    std::vector<int> rates;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end != '\0' || v < 1 || v > 1000)
            throw CLI::ValidationError("--frame-rates", fmt::format("\"{}\" is not two frame rates A,B from 1 to 1000", text));
        rates.push_back(static_cast<int>(v));
    }
    if (rates.size() != 2 || text.back() == ',')
        throw CLI::ValidationError("--frame-rates", fmt::format("\"{}\" is not two frame rates A,B from 1 to 1000", text));
    return rates;
}

class Run {
public:
    Run(const Options& o, Scenario s, uint32_t seed, int matches, double timeScale)
        : options(o), scenario(std::move(s)), random(seed), matches(matches), timeScale(timeScale)
    {
        // a room waits for a device that is restarted (a second or two of real time) at any speed
        if (scenario.Name != "nobody")
            scenario.WaitSeconds = std::clamp(static_cast<int>(30 * timeScale), scenario.WaitSeconds, 3600);
        char pattern[] = "/tmp/clawbrook-online-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
        root = pattern;
    }
    ~Run()
    {
        for (Device& d : devices) d.Process.reset();
        relay.reset();
        backend.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    int Go();
    // after a failure: every log of the run into the log folder, when there is one
    void KeepLogs();

private:
    void StartServers();
    void StartDevice(Device& d);
    void Pump();
    Event WaitFor(Device& d, const std::string& name, double seconds, const std::string& what);
    std::optional<Event> Take(Device& d, const std::string& name);
    void Send(Device& d, const std::string& command);
    void Mark();
    // agree: both devices named the same reason and complementary results
    void Report(int k, const std::string& room, bool isPublic, const std::string& winner, const std::string& reason,
                int extraMismatches, bool agree);
    // the creator's search, retried while a penalty refuses it; the room it waits in
    Event OpenRoom(Device& creator, bool isPublic, double penaltySeconds);
    // the joiner's command (a public search, a join by code), sent again while the penalty's text
    // refuses it; returns once an event of that name is in the inbox (left there)
    void SendAgainWhileRefused(Device& joiner, const std::string& command, const std::string& until);
    void Meet(Device& creator, Device& joiner, int k);
    int OneMatch(int k);

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }

    Options options;
    Scenario scenario;
    std::mt19937 random;
    int matches;
    double timeScale;
    fs::path root;
    std::unique_ptr<ChildProcess> backend, relay;
    std::string backendUrl, relayUrl;
    std::vector<Device> devices;
    int totalMismatches = 0;
    int disagreements = 0; // matches whose two devices did not end alike
    bool together = false; // both devices are in one room from the last match: a rematch may follow
    int hostIndex = 0;     // of the last match
    std::string lastRoom;
    bool lastPublic = true;
    std::optional<Event> openRoom; // a room a device already waits in, for the next match
    // Has a meaning only while openRoom holds an event.
    int openRoomDevice = 0;
    bool timeoutsSwitch = false; // the game takes --online-timeouts
    bool screenshotAsked = false;
};

void Run::StartServers()
{
    const std::string backendExe = LocalServices::FindExecutable("clawbrook-backend");
    const std::string relayExe = LocalServices::FindExecutable("clawbrook-relay");
    if (backendExe.empty() || relayExe.empty()) throw Failure("clawbrook-backend or clawbrook-relay is not beside clawbrook-dev");
    fs::create_directories(root / "backend");
    backend = std::make_unique<ChildProcess>();
    if (!backend->Start({backendExe, "serve", "--host", "127.0.0.1", "--port", "0", "--port-file",
                         (root / "backend.port").string(), "--data-dir", (root / "backend").string(), "--penalty-seconds",
                         std::to_string(scenario.PenaltySeconds), "--threads", "1", "--workers", "2"},
                        (root / "backend.log").string()))
        throw Failure("cannot start clawbrook-backend");
    const auto backendPort = WaitForPortFile((root / "backend.port").string(), *backend, 15);
    if (!backendPort) throw Failure("clawbrook-backend did not start: " + ReadRange(root / "backend.log", 0, 4096));
    backendUrl = fmt::format("http://127.0.0.1:{}", *backendPort);
    relay = std::make_unique<ChildProcess>();
    // the devices live timeScale seconds each real second, so the relay's per-second and
    // per-minute limits, counted in real time, are scaled alike
    std::vector<std::string> relayArgs{relayExe,
                                       "serve",
                                       "--host",
                                       "127.0.0.1",
                                       "--port",
                                       "0",
                                       "--port-file",
                                       (root / "relay.port").string(),
                                       "--backend-key",
                                       (root / "backend" / "relay-token.pub").string(),
                                       "--player-ttl-ms",
                                       // the scenarios' times are set for 100 virtual seconds a real one
                                       std::to_string(std::max(1, static_cast<int>(scenario.PlayerTtlMs * 100 / std::max(100.0, timeScale)))),
                                       "--threads",
                                       "1",
                                       "--events-per-second",
                                       fmt::format("{}", 100 * std::max(1.0, timeScale)),
                                       "--rooms-per-minute",
                                       fmt::format("{}", 20 * std::max(1.0, timeScale)),
                                       "--name-joins-per-minute",
                                       fmt::format("{}", 5 * std::max(1.0, timeScale))};
    std::error_code keyError;
    const fs::path reportKey = root / "backend" / "relay-report.key";
    if (fs::is_regular_file(reportKey, keyError))
        relayArgs.insert(relayArgs.end(), {"--backend-url", backendUrl, "--report-key", reportKey.string()});
    if (!relay->Start(relayArgs, (root / "relay.log").string()))
        throw Failure("cannot start clawbrook-relay");
    const auto relayPort = WaitForPortFile((root / "relay.port").string(), *relay, 15);
    if (!relayPort) throw Failure("clawbrook-relay did not start: " + ReadRange(root / "relay.log", 0, 4096));
    relayUrl = fmt::format("ws://127.0.0.1:{}", *relayPort);
}

void Run::StartDevice(Device& d)
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path game = self.parent_path() / "clawbrook";
    fs::create_directories(d.DataDir);
    d.Process = std::make_unique<ChildProcess>();
    d.Inbox.clear();
    d.Killed = false;
    std::vector<std::string> args{game.string(),
                                  "--headless",
                                  "--online-driver",
                                  "--data-dir",
                                  d.DataDir.string(),
                                  "--backend",
                                  backendUrl,
                                  "--relay",
                                  relayUrl,
                                  "--seed",
                                  std::to_string(d.Seed),
                                  "--frame-rate",
                                  std::to_string(d.FrameRate),
                                  "--time-scale",
                                  fmt::format("{}", timeScale),
                                  "--quit-after",
                                  "3600"};
    if (!options.Screenshot.empty() && &d == &devices[0] && !screenshotAsked) {
        screenshotAsked = true; // a restarted device does not draw again
        for (const std::string& a : {std::string("--screenshot"), options.Screenshot, std::string("--at"), options.At})
            args.push_back(a);
    }
    if (timeoutsSwitch) {
        args.push_back("--online-timeouts");
        args.push_back(fmt::format("{},{},{}", scenario.SetupSeconds, scenario.TurnSeconds, scenario.WaitSeconds));
    }
    if (devices.size() > 1 && &d == &devices[1] && !options.GuestWords.empty())
        args.insert(args.erase(args.begin()), options.GuestWords.begin(), options.GuestWords.end());
    if (!d.Process->Start(args, (d.DataDir / "stderr.log").string())) throw Failure("cannot start " + args.front());
    WaitFor(d, "ready", 30, "the title, connected to the relay");
}

// Moves all output that is ready into the inboxes without waiting. Waits go through here, so a
// stuck driver, a process that ended or an interrupt on either device stops the run, whichever
// device is being waited for.
void Run::Pump()
{
    if (interrupted) throw Failure("interrupted");
    for (Device& d : devices) {
        if (!d.Process) continue;
        // A zero wait takes the lines already there and goes on to the next device.
        while (auto line = d.Process->ReadLine(0)) {
            // Output that is not an event line is dropped here.
            if (auto e = ParseEvent(*line)) {
                if (e->Name == "stuck")
                    throw Failure(fmt::format("device {} found no control for {}", d.Label, e->Get("action")));
                if (options.Trace) std::cerr << "<- " << d.Label << ": " << *line << '\n';
                d.Inbox.push_back(*e);
            }
        }
        // A device is expected to run until it is told to stop, so even an orderly exit counts as
        // a crash unless it was killed on purpose.
        if (!d.Killed && !d.Process->Running())
            throw Failure(fmt::format("device {} ended ({}): crash; its error output: {}", d.Label, d.Process->Ended(),
                                      ReadRange(d.DataDir / "stderr.log", 0, 2000)));
    }
}

// Returns the first event of that name and discards it together with the events before it. With
// title, ready, started in the inbox, taking ready leaves only started. Code that needs an earlier
// event has to take it first.
std::optional<Event> Run::Take(Device& d, const std::string& name)
{
    for (auto it = d.Inbox.begin(); it != d.Inbox.end(); ++it) {
        if (it->Name == name) {
            Event e = *it;
            d.Inbox.erase(d.Inbox.begin(), it + 1);
            return e;
        }
    }
    return std::nullopt;
}

// Looks every 5 ms until the event is there. The limit is in real seconds, not the devices' scaled
// time, and reaching it counts as a hang.
Event Run::WaitFor(Device& d, const std::string& name, double seconds, const std::string& what)
{
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        Pump();
        if (auto e = Take(d, name)) return *e;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw Failure(fmt::format("device {} showed no {} within {:.0f} s (hang)", d.Label, what, seconds));
}

// A device whose input can no longer be written to ends the run.
void Run::Send(Device& d, const std::string& command)
{
    if (options.Trace) std::cerr << "-> " << d.Label << ": " << command << '\n';
    if (!d.Process || !d.Process->WriteLine(command)) throw Failure(fmt::format("device {} takes no commands", d.Label));
}

// Called before each match starts, so that Report sees only that match's part of the logs.
void Run::Mark()
{
    for (Device& d : devices) d.LogMark = d.LogSize();
}

void Run::Report(int k, const std::string& room, bool isPublic, const std::string& winner, const std::string& reason,
                 int extraMismatches, bool agree)
{
    if (!agree) ++disagreements;
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the last snapshot's comparison lands
    const Device& host = devices[static_cast<size_t>(hostIndex)];
    const Device* guest = devices.size() > 1 ? &devices[static_cast<size_t>(1 - hostIndex)] : nullptr;
    const std::string hostLog = ReadRange(host.LogPath(), host.LogMark, host.LogSize());
    const std::string guestLog = guest ? ReadRange(guest->LogPath(), guest->LogMark, guest->LogSize()) : std::string();
    const int mismatches = Count(guestLog, "Remote and local snapshots do not match") + Count(guestLog, "Snapshot missing") +
        Count(guestLog, "Unreadable snapshot checksum") + extraMismatches;
    totalMismatches += mismatches;
    const std::string line =
        fmt::format("match={} room={} public={} winner={} reason={} moves={} snapshots={} compared={} mismatches={} behind={} "
                    "agree={}",
                    k,
                    room.empty() ? "-" : room, isPublic ? "yes" : "no", winner, reason, Count(hostLog, "OnPlayerMove: "),
                    Count(hostLog, "Taking snapshot: "),
                    Count(guestLog, "Snapshots match. All quiet") + Count(guestLog, "Remote and local snapshots do not match"),
                    mismatches, Count(guestLog, "No corresponding snapshot found"), agree ? "yes" : "no");
    std::cout << line << std::endl;
    if (!options.LogDir.empty()) {
        fs::create_directories(options.LogDir);
        std::ofstream(fs::path(options.LogDir) / fmt::format("match-{}-host.log", k), std::ios::binary) << hostLog;
        if (guest) std::ofstream(fs::path(options.LogDir) / fmt::format("match-{}-guest.log", k), std::ios::binary) << guestLog;
    }
}

// Sends the search and waits for one of three answers: a room to wait in, a refusal, or a return
// to the title, which is a failure. With a penalty of 3 seconds the attempts may go on for 33.
Event Run::OpenRoom(Device& creator, bool isPublic, double penaltySeconds)
{
    // a refusal (the penalty) is answered by closing the panel and trying again a little later
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(penaltySeconds + 30));
    while (Clock::now() < until) {
        Send(creator, isPublic ? "public" : "private");
        bool refused = false;
        const auto answerBy = Clock::now() + std::chrono::seconds(30);
        while (!refused && Clock::now() < answerBy) {
            Pump();
            if (auto e = Take(creator, "waiting")) return *e;
            if (auto e = Take(creator, "refused")) {
                // Only the penalty's refusal is worth another try; a different text ends the run.
                if (e->Get("text") != PenaltyText) throw Failure("device " + creator.Label + " refused: " + e->Get("text"));
                Send(creator, "close-error");
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                refused = true;
            }
            if (auto e = Take(creator, "title"))
                throw Failure("device " + creator.Label + " back at the title: " + e->Get("error"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // No answer at all within 30 seconds is not tried again.
        if (!refused) break;
    }
    throw Failure("device " + creator.Label + " opened no room (hang)");
}

void Run::SendAgainWhileRefused(Device& joiner, const std::string& command, const std::string& awaited)
{
    // Like the creator's, the joiner's search or join is refused with the penalty's text until its
    // user data has loaded, which under a slow (sanitized, loaded) build can outlast its connection.
    Send(joiner, command);
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until) {
        Pump();
        for (const Event& e : joiner.Inbox)
            if (e.Name == awaited) return; // left in the inbox for the caller's wait
        if (auto e = Take(joiner, "refused")) {
            if (e->Get("text") != PenaltyText) throw Failure("device " + joiner.Label + " refused: " + e->Get("text"));
            Send(joiner, "close-error");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Send(joiner, command);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Run::Meet(Device& creator, Device& joiner, int k)
{
    const bool isPublic = scenario.Name != "private";
    const Event waiting = openRoom ? *openRoom : OpenRoom(creator, isPublic, scenario.PenaltySeconds);
    openRoom.reset();
    const std::string room = waiting.Get("room");
    if (!isPublic) {
        if (k == 1) {
            // a code of the right form that names no room first
            const size_t dash = room.rfind('-');
            const int number = std::atoi(room.c_str() + dash + 1);
            const std::string wrong = room.substr(0, dash + 1) + std::to_string((number - 10 + 1) % 90 + 10);
            SendAgainWhileRefused(joiner, "join " + wrong, "title");
            const Event back = WaitFor(joiner, "title", 30, "return to the title after a wrong code");
            if (back.Get("error") != WrongCodeText)
                throw Failure(fmt::format("device {} after a wrong code: \"{}\"", joiner.Label, back.Get("error")));
            Send(joiner, "close-error");
            WaitFor(joiner, "ready", 30, "the title after the wrong code");
        }
        SendAgainWhileRefused(joiner, "join " + room, "started");
    } else {
        SendAgainWhileRefused(joiner, "public", "started");
    }
    const Event a = WaitFor(creator, "started", 30, "match start");
    WaitFor(joiner, "started", 30, "match start");
    hostIndex = a.Get("host") == "yes" ? (&creator == &devices[0] ? 0 : 1) : (&creator == &devices[0] ? 1 : 0);
    lastRoom = room;
    lastPublic = isPublic;
}

int Run::OneMatch(int k)
{
    Device& a = devices[0];
    Device& b = devices[1];
    Mark();
    if (together && scenario.Name == "crossing-rematch") {
        // both ask at once: the two requests cross, and count as one agreement (a request that
        // arrives first opens the other's prompt over its button, and asking back there accepts)
        Send(a, "rematch-now");
        Send(b, "rematch-now");
        // a press that met the other's prompt sliding in did not ask: that player accepts the prompt
        const auto until = Clock::now() + std::chrono::seconds(30);
        bool startedA = false, startedB = false;
        while (!startedA || !startedB) {
            if (Clock::now() > until) throw Failure("the crossing rematch did not start on both devices (hang)");
            Pump();
            startedA = startedA || Take(a, "started").has_value();
            startedB = startedB || Take(b, "started").has_value();
            if (!startedA && Take(a, "prompt")) Send(a, "accept");
            if (!startedB && Take(b, "prompt")) Send(b, "accept");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else if (together) {
        // a rematch: one asks, the other accepts
        Device& asker = devices[static_cast<size_t>(std::uniform_int_distribution<int>(0, 1)(random))];
        Device& other = &asker == &a ? b : a;
        Send(asker, "rematch");
        WaitFor(other, "prompt", 30, "the rematch prompt");
        Send(other, "accept");
        WaitFor(a, "started", 30, "rematch start");
        WaitFor(b, "started", 30, "rematch start");
    } else if (openRoom && openRoomDevice == 1) {
        Meet(b, a, k);
    } else {
        Meet(a, b, k);
    }
    Device& host = devices[static_cast<size_t>(hostIndex)];
    const auto side = [&](const Device& d, const std::string& who) {
        // a device's own view ("me", "opponent") as host or guest
        const bool isHost = &d == &host;
        if (who == "me") return std::string(isHost ? "host" : "guest");
        if (who == "opponent") return std::string(isHost ? "guest" : "host");
        if (who == "draw") return std::string("draw");
        return std::string("none");
    };
    std::string winner, reason;
    int disagree = 0;
    if (scenario.Name == "drop") {
        // mid-match at any speed: the pause is set for 100 virtual seconds a real one
        std::this_thread::sleep_for(std::chrono::duration<double>(Uniform(0.3, 1.5) * 100 / std::max(100.0, timeScale)));
        Device& victim = devices[static_cast<size_t>(std::uniform_int_distribution<int>(0, 1)(random))];
        Device& survivor = &victim == &a ? b : a;
        victim.Killed = true;
        victim.Process->Signal(SIGKILL);
        const Event over =
            WaitFor(survivor, "over", scenario.MatchSeconds + scenario.MatchVirtualSeconds() / timeScale + scenario.MatchTimerSeconds(),
                    "game over after the drop");
        winner = side(survivor, over.Get("winner"));
        reason = over.Get("reason");
        if (over.Get("winner") != "me" || (reason != "PlayerDisconnected" && reason != "PlayerOutOfTime"))
            throw Failure(fmt::format("after device {} dropped, device {} ended with winner={} reason={}", victim.Label,
                                      survivor.Label, over.Get("winner"), reason));
        // the killed device says nothing: the survivor's end is the whole of it
        Report(k, lastRoom, lastPublic, winner, reason, 0, true);
        Send(survivor, "quit");
        WaitFor(survivor, "ready", 30, "the title after quitting");
        victim.Process->Stop(1);
        StartDevice(victim); // on the same data folder, which the killed process no longer holds
        together = false;
        return 0;
    }
    int idler = -1;
    if (scenario.Name == "idle") {
        idler = std::uniform_int_distribution<int>(0, 1)(random);
        Send(devices[static_cast<size_t>(idler)], fmt::format("idle {}", std::uniform_int_distribution<int>(0, 4)(random)));
    }
    int forfeiter = -1;
    if (scenario.Name == "forfeit") {
        // mid-match at any speed: the pause is set for 100 virtual seconds a real one
        std::this_thread::sleep_for(std::chrono::duration<double>(Uniform(0.3, 1.5) * 100 / std::max(100.0, timeScale)));
        forfeiter = std::uniform_int_distribution<int>(0, 1)(random);
        Send(devices[static_cast<size_t>(forfeiter)], "forfeit");
    }
    // real seconds: a match lives in virtual time, so at a low scale it takes longer
    const double limit = scenario.MatchSeconds + scenario.MatchVirtualSeconds() / timeScale + scenario.MatchTimerSeconds();
    const Event overA = WaitFor(a, "over", limit, "game over");
    const Event overB = WaitFor(b, "over", limit, "game over");
    const std::string wa = side(a, overA.Get("winner")), wb = side(b, overB.Get("winner"));
    if (forfeiter >= 0) {
        Device& f = devices[static_cast<size_t>(forfeiter)];
        const Event& fo = forfeiter == 0 ? overA : overB;
        const Event& so = forfeiter == 0 ? overB : overA;
        if (fo.Get("reason") != "Forfeit" || so.Get("reason") != "PlayerDisconnected" || so.Get("winner") != "me")
            throw Failure(fmt::format("forfeit by device {}: its end {}, the other's {} won by {}", f.Label, fo.Get("reason"),
                                      so.Get("winner"), so.Get("reason")));
        winner = forfeiter == 0 ? wb : wa;
        reason = "Forfeit";
    } else {
        winner = wa;
        reason = overA.Get("reason");
        if (wa != wb || overA.Get("reason") != overB.Get("reason")) {
            std::cerr << fmt::format("match {}: device a says {} by {}, device b says {} by {}\n", k, wa, overA.Get("reason"), wb,
                                     overB.Get("reason"));
            disagree = 1;
        }
        if (idler >= 0) {
            const std::string active = side(devices[static_cast<size_t>(1 - idler)], "me");
            if (reason != "PlayerOutOfTime" || winner != active)
                throw Failure(fmt::format("device {} went idle: the match ended {} by {}",
                                          devices[static_cast<size_t>(idler)].Label, winner, reason));
        }
    }
    Report(k, lastRoom, lastPublic, winner, reason, disagree, disagree == 0);
    if (forfeiter >= 0) {
        Device& f = devices[static_cast<size_t>(forfeiter)];
        Device& s = forfeiter == 0 ? b : a;
        Send(s, "quit");
        WaitFor(s, "ready", 30, "the title after quitting");
        // the forfeiting side is refused a new match until its penalty ends
        WaitFor(f, "ready", 30, "the title after forfeiting");
        Send(f, "public");
        const Event refused = WaitFor(f, "refused", 30, "the penalty's refusal");
        if (refused.Get("text") != PenaltyText) throw Failure("after a forfeit: \"" + refused.Get("text") + "\"");
        Send(f, "close-error");
        // once allowed, its search opens the next match's room
        openRoom = OpenRoom(f, true, scenario.PenaltySeconds);
        openRoomDevice = forfeiter;
        together = false;
        return 0;
    }
    // the first match always goes on to a rematch, so even a short run has one; later ones by chance
    const bool rematch =
        (scenario.Name == "normal" && k < matches && (std::uniform_int_distribution<int>(0, 2)(random) == 0 || k == 1)) ||
        (scenario.Name == "crossing-rematch" && k < matches);
    if (rematch) {
        together = true;
    } else {
        Send(a, "quit");
        Send(b, "quit");
        WaitFor(a, "ready", 30, "the title after quitting");
        WaitFor(b, "ready", 30, "the title after quitting");
        together = false;
    }
    return 0;
}

// Has to run while the Run exists, since its destructor deletes the folder the logs are copied
// from. Errors are ignored, so after an early failure the logs that do exist are still copied.
void Run::KeepLogs()
{
    if (options.LogDir.empty()) return;
    std::error_code ec;
    fs::create_directories(options.LogDir, ec);
    for (const Device& d : devices) {
        fs::copy_file(d.LogPath(), fs::path(options.LogDir) / ("device-" + d.Label + ".log"),
                      fs::copy_options::overwrite_existing, ec);
        fs::copy_file(d.DataDir / "stderr.log", fs::path(options.LogDir) / ("device-" + d.Label + "-stderr.log"),
                      fs::copy_options::overwrite_existing, ec);
    }
    for (const char* server : {"backend.log", "relay.log"})
        fs::copy_file(root / server, fs::path(options.LogDir) / server, fs::copy_options::overwrite_existing, ec);
    std::cerr << "clawbrook-dev online: the run's logs are in " << options.LogDir << '\n';
}

int Run::Go()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    {
        // the switch of the online counts, when this build of the game has it
        std::error_code ec;
        const fs::path game = fs::read_symlink("/proc/self/exe", ec).parent_path() / "clawbrook";
        ChildProcess help;
        if (help.Start({game.string(), "--help"}, "/dev/null")) {
            while (auto line = help.ReadLine(10))
                if (line->find("--online-timeouts") != std::string::npos) timeoutsSwitch = true;
        }
    }
    StartServers();
    const int count = scenario.Name == "nobody" ? 1 : 2;
    constexpr int Rates[] = {30, 45, 60, 90, 144};
    for (int i = 0; i < count; ++i) {
        Device d;
        d.Label = i == 0 ? "a" : "b";
        d.DataDir = root / (i == 0 ? "device-a" : "device-b");
        d.Seed = static_cast<uint32_t>(std::uniform_int_distribution<uint32_t>(0, 2147483646)(random));
        d.FrameRate = Rates[std::uniform_int_distribution<int>(0, 4)(random)];
        devices.push_back(std::move(d));
    }
    if (count == 2 && devices[0].FrameRate == devices[1].FrameRate) devices[1].FrameRate = devices[0].FrameRate == 60 ? 45 : 60;
    // asked for: the draws above still happen, so the rest of a seed's run stays the same
    const std::vector<int>& rates = options.Rates.empty() ? scenario.Rates : options.Rates;
    for (size_t i = 0; i < devices.size() && i < rates.size(); ++i) devices[i].FrameRate = rates[i];
    for (Device& d : devices) StartDevice(d);
    // every gesture of both players in the last seconds of its clock
    if (scenario.Name == "late-move")
        for (Device& d : devices) Send(d, "late");
    const auto began = Clock::now();
    for (int k = 1; k <= matches; ++k) {
        if (scenario.Name == "nobody") {
            Mark();
            Device& a = devices[0];
            const Event waiting = OpenRoom(a, true, 0);
            const Event back = WaitFor(a, "title", scenario.WaitSeconds + 30, "return to the title with nobody to meet");
            if (back.Get("error") != NobodyText) throw Failure("a lone search ended with \"" + back.Get("error") + "\"");
            hostIndex = 0;
            Report(k, waiting.Get("room"), true, "none", "None", 0, true);
            Send(a, "close-error");
            WaitFor(a, "ready", 30, "the title");
            continue;
        }
        OneMatch(k);
    }
    const double real = std::chrono::duration<double>(Clock::now() - began).count();
    std::cout << fmt::format("matches={} mismatches={} disagreements={} real_s={:.3f}", matches, totalMismatches, disagreements,
                             real)
              << std::endl;
    for (Device& d : devices) d.Process->Stop(3);
    return totalMismatches > 0 || disagreements > 0 ? 1 : 0;
}

// The words of --guest-command, the first made a path (found on PATH when it has no slash), since
// the devices are started without a shell; an unknown program is refused before anything starts.
std::vector<std::string> GuestWords(const std::string& command)
{
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return words;
    std::error_code ec;
    if (words[0].find('/') == std::string::npos) {
        const char* path = std::getenv("PATH");
        std::istringstream dirs(path ? path : "");
        std::string found;
        for (std::string dir; found.empty() && std::getline(dirs, dir, ':');)
            if (!dir.empty() && ::access((fs::path(dir) / words[0]).c_str(), X_OK) == 0) found = (fs::path(dir) / words[0]).string();
        if (found.empty()) throw CLI::ValidationError("--guest-command", fmt::format("\"{}\" is not on PATH", words[0]));
        words[0] = found;
    } else if (::access(words[0].c_str(), X_OK) != 0) {
        throw CLI::ValidationError("--guest-command", fmt::format("\"{}\" is not an executable", words[0]));
    } else {
        words[0] = fs::absolute(words[0], ec).string(); // the devices run elsewhere
    }
    return words;
}

// The whole text must be a number. A value too large for strtol comes back as the largest long,
// which the range test then refuses.
int32_t Whole(const std::string& text, const std::string& option, int32_t lowest)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < lowest || v > 2147483647)
        throw CLI::ValidationError(option, fmt::format("\"{}\" is not a whole number from {} to 2147483647", text, lowest));
    return static_cast<int32_t>(v);
}

} // namespace

void RegisterOnlineCommand(CLI::App& app)
{
    auto options = std::make_shared<Options>();
    CLI::App* online = app.add_subcommand(
        "online",
        "Play online matches between two headless game processes through the real menus and gestures, with a backend and "
        "a relay of their own on loopback. Prints one line per match, 'match=K room=NAME public=yes|no "
        "winner=host|guest|draw|none reason=REASON moves=N snapshots=N compared=N mismatches=N behind=N "
        "agree=yes|no', then 'matches=N mismatches=M disagreements=D real_s=S'; exits with status 1 on a mismatch, a "
        "disagreement, a hang or a crash; status 2 on bad arguments or an unwritable --log-dir.");
    online->add_option("--matches", options->Matches, "Matches to play (1 or more, default 1)")->type_name("N");
    online->add_option("--seed", options->Seed, "Seed of the devices' seeds, frame rates, pauses and choices (default 1)")
        ->type_name("S");
    online
        ->add_option("--scenario", options->Scenario,
                     "normal (rematches mixed in), private (with a wrong code first), idle (a side stops acting), drop (a "
                     "side is killed), forfeit (then refused until its penalty ends), nobody (a lone public search), "
                     "crossing-rematch (both ask for every rematch at once), late-move (every gesture in the last seconds "
                     "of its turn), slow (one device at 4 frames a second, the other at 144)")
        ->type_name("NAME");
    online->add_option("--log-dir", options->LogDir, "Keep each device's log of match K as DIR/match-K-host.log and -guest.log")
        ->type_name("DIR");
    online->add_option("--time-scale", options->TimeScale, "Virtual seconds of the devices per real second, at most (default 50)")
        ->type_name("X");
    online->add_option("--frame-rates", options->FrameRates, "Frames per second of device a and device b (default: drawn)")
        ->type_name("A,B");
    online
        ->add_option("--guest-command", options->GuestCommand,
                     "Start device b, the first match's guest, as this command instead of the clawbrook beside the tool: "
                     "words separated by spaces, the first a path or a name on PATH, then the game's arguments follow "
                     "(e.g. \"qemu-aarch64 -L SYSROOT build-aarch64/app/clawbrook\")")
        ->type_name("\"PROGRAM ARGS\"");
    online->add_flag("--trace", options->Trace, "Write every command sent and event seen to standard error");
    online
        ->add_option("--screenshot", options->Screenshot,
                     "Device a writes a frame of its first match to this .png file (for the docs)")
        ->type_name("FILE.png");
    online
        ->add_option("--at", options->At, "With --screenshot: virtual seconds after the first match's board came up (default 5)")
        ->type_name("S");
    online->callback([options] {
        const Scenario scenario = ScenarioNamed(options->Scenario);
        const int32_t matches = Whole(options->Matches, "--matches", 1);
        const uint32_t seed = static_cast<uint32_t>(Whole(options->Seed, "--seed", 0));
        const double scale = std::strtod(options->TimeScale.c_str(), nullptr);
        if (!options->FrameRates.empty()) options->Rates = FrameRatesFrom(options->FrameRates);
        if (!(scale >= 0.1 && scale <= 1000)) throw CLI::ValidationError("--time-scale", "must be from 0.1 to 1000");
        if (!options->Screenshot.empty()) {
            if (fs::path(options->Screenshot).extension() != ".png")
                throw CLI::ValidationError("--screenshot", "must name a .png file");
            options->Screenshot = fs::absolute(options->Screenshot).string(); // the devices run elsewhere
            char* end = nullptr;
            const double at = std::strtod(options->At.c_str(), &end);
            if (end == options->At.c_str() || *end != '\0' || !(at >= 0 && at <= 3600))
                throw CLI::ValidationError("--at", "must be a number of seconds from 0 to 3600");
        }
        if (!options->LogDir.empty()) {
            // found unwritable only after a whole match, the logs it was asked for would be lost
            std::error_code ec;
            const fs::path dir = fs::absolute(options->LogDir, ec);
            fs::create_directories(dir, ec);
            const fs::path probe = dir / ".clawbrook-write-check";
            const bool writable = !ec && std::ofstream(probe, std::ios::binary) << "";
            fs::remove(probe, ec);
            if (!writable) throw CLI::ValidationError("--log-dir", fmt::format("\"{}\" cannot be written", options->LogDir));
        }
        if (!options->GuestCommand.empty()) {
            options->GuestWords = GuestWords(options->GuestCommand);
            if (options->GuestWords.empty())
                throw CLI::ValidationError("--guest-command", "names no program");
        }
        int status = 1;
        {
            Run run(*options, scenario, seed, matches, scale);
            try {
                status = run.Go();
            } catch (const Failure& f) {
                std::cout.flush();
                std::cerr << "clawbrook-dev online: " << f.what() << '\n';
                run.KeepLogs();
            }
        }
        std::cout.flush();
        if (status != 0) std::exit(status); // the Run is gone: its processes are stopped and reaped
    });
}
