// The game executable. It opens on the title, through the first scene's loading display, in a
// window or headless (--screenshot writes one frame to a PNG); --screen opens a screen from the
// title. The developer switch --battle goes straight into a campaign battle instead: in a window
// you play the bottom side with the mouse or a finger, headless the autoplayer plays it.
#include "app/game/Drawing.h"
#include "app/game/OnlineRun.h"
#include "app/game/TitleRun.h"
#include "drivers/Autoplayer.h"
#include "drivers/HeadlessCampaignBattle.h"
#include "drivers/ScreenOpener.h"
#include "engine/Application.h"
#include "engine/DataDirLock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "flow/BoardManager.h"
#include "online/services/OnlineServices.h"
#include "rules/Characters.h"
#include "rules/EnumNames.h"
#include "rules/MyExtensions.h"
#include "rules/RulesLog.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "shell/SettingsManager.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

namespace {

// ends a windowed run after a while, for smoke runs of the window
class QuitTimer : public Component {
public:
    // An absolute time on the scene's clock, not a duration; whoever adds the component adds the
    // current time to it.
    double After = 0.0; // scene seconds
    void Update() override
    {
        if (Time::time() >= After) Application::Quit();
    }
};

// the campaign's opponents after the tutorial, in campaign order
constexpr Characters Opponents[] = {Characters::Major_Mittens,     Characters::Private_Princess, Characters::Special_Ops_Oscar,
                                    Characters::Sergeant_Snowball, Characters::Captain_Cuddles,  Characters::Commander_Catrat};

std::string OpponentNames()
{
    std::string out;
    // The separator goes in front of every name but the first, so the list has no trailing comma.
    for (Characters c : Opponents) out += (out.empty() ? "" : ", ") + std::string(MemberName(c));
    return out;
}

// "SETUP,TURN,WAIT", each a whole number of seconds from 1 to 3600.
std::optional<MatchScene::OnlineCounts> ParseOnlineTimeouts(const std::string& text)
{
    int values[3] = {0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        // The last field takes all the remaining text, so a fourth value as in "90,30,30,5" leaves
        // a comma in it and fails the digit test below.
        const size_t end = i < 2 ? text.find(',', at) : text.size();
        // Refuses a missing comma, an empty field and more than four characters. The length limit
        // also keeps std::stoi from overflowing.
        if (end == std::string::npos || end == at || end - at > 4) return std::nullopt;
        for (size_t k = at; k < end; ++k)
            if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
        values[i] = std::stoi(text.substr(at, end - at));
        // Four digits still allow 0000 and 9999, so the range needs its own test.
        if (values[i] < 1 || values[i] > 3600) return std::nullopt;
        // Steps over the comma: in "90,30,30" the fields start at 0, 3 and 6.
        at = end + 1;
    }
    return MatchScene::OnlineCounts{values[0], values[1], values[2]};
}

// Matches the whole name, case included, and leaves out untouched when it returns false.
bool ParseOpponent(const std::string& text, Characters& out)
{
    for (Characters c : Opponents) {
        if (MemberName(c) == text) {
            out = c;
            return true;
        }
    }
    return false;
}

// Plays one battle in virtual time through the battle driver and prints one summary line. The
// status is 1 when a requested screenshot was not written, whether the moment never came or the
// drawing failed.
int Headless(Characters opponent, double at, const std::string& screenshot, int width, int height, int frameRate)
{
    Screen::SetSize(width, height); // the camera fits this screen from the first frame
    HeadlessCampaignBattle battle;
    battle.PlayOnAfterEnd = true; // to --at, so a screenshot after the end shows the result
    battle.FrameRate = frameRate;
    bool written = false, ok = true;
    battle.AfterFrame = [&](Scene& scene) {
        // Frames rarely fall exactly on the requested time, so the first one at or after it is
        // drawn, and written keeps later frames from drawing again.
        if (written || screenshot.empty() || scene.time() < at) return;
        written = true;
        ok = SdlRenderer::RenderToPng(scene, width, height, screenshot);
    };
    // Asks for slightly more than at, so that a frame at or past that moment can still come; at 60
    // frames a second 0.05 s is three frames.
    const BattleOutcome outcome = battle.Play(opponent, at + 0.05);
    if (!screenshot.empty() && !written) {
        std::fprintf(stderr, "The battle ended before %.2f s; no screenshot was written.\n", at);
        return 1;
    }
    // The summary names a winner only for a finished battle; one cut off by the time limit ends
    // the line without a result.
    const std::string result = !outcome.Finished ? std::string()
        : outcome.PlayerWon                      ? std::string(": the player won")
                                                 : fmt::format(": {0} won", ToString(opponent));
    std::printf("Ran %lld frames of a battle against %s headless%s.\n", static_cast<long long>(outcome.Frames),
                ToString(opponent).c_str(), result.c_str());
    return ok ? 0 : 1;
}

// Builds the game scene directly, without the title or its loading display, and starts the
// campaign battle in it. The window is opened first, so a machine without a display gets its
// message before any scene is built.
int Windowed(Characters opponent, bool autoplay, int width, int height, double quitAfter)
{
    SdlWindow window;
    if (!window.Open("Clawbrook", width, height)) {
        std::fprintf(stderr,
                     "No display to open a window on; run with --headless (for example --headless --screenshot out.png)\n");
        return 1;
    }
    Scene scene("Game");
    scene.MakeActive();
    {
        Scene::BuildScope scope(scene);
        GameScene::Build(scene);
        MatchScene::Build(scene);
        if (autoplay) scene.CreateObject("Autoplayer")->AddComponent<Autoplayer>();
    }
    window.Frame(scene, 1.0 / 60.0); // every Start has run: the phase machine rests at EmptyBoard
    // Both singletons come from the scene just built. The opponent and the game type are set
    // before StartCampaign is called.
    if (BoardManager::instance && SettingsManager::instance) {
        SettingsManager::instance->SetCampaignSelectedCharacter(opponent);
        BoardManager::instance->GameType = GameStartEnum::Story;
        BoardManager::instance->StartCampaign();
    }
    // The first frame has already advanced the scene's clock, so the current time is added and
    // quitAfter counts from the start of the battle. At 0 no timer is created and the battle runs
    // until closed.
    if (quitAfter > 0) scene.CreateObject("QuitTimer")->AddComponent<QuitTimer>()->After = scene.time() + quitAfter;
    window.Run(scene);
    // a battle left before its end says so, so the log still tells how the run ended
    if (BoardManager::instance && BoardManager::instance->CurrentGamePhase() != GamePhases::EmptyBoard)
        Log::Info("Battle left unfinished against {0} after {1:.1f} s", MemberName(opponent), scene.time());
    return 0;
}

// another running instance holds the data folder
constexpr int DataFolderInUseStatus = 3;

// A usage error: one line on standard error and exit status 2.
int Usage(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return 2;
}

// Creates the folder when missing and proves it takes a file; the reason when it does not.
std::optional<std::string> UnwritableFolder(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing; a folder that already exists
    // is not an error.
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(dir, ec)) return std::string("not a folder");
    const fs::path probe = fs::path(dir) / ".clawbrook-write-probe";
    // Really opening a file finds causes that permission bits may not show, such as a read-only
    // file system.
    if (std::FILE* f = std::fopen(probe.c_str(), "w")) {
        std::fclose(f);
        fs::remove(probe, ec);
        // An empty result means the folder can be written; a text is the reason it cannot.
        return std::nullopt;
    }
    return std::string("no file can be written there");
}

// Writes an argument so that a POSIX shell reads it back as the same single word, for the command
// line kept in the log.
std::string Quoted(const std::string& arg)
{
    // Plain words stay as they are. An empty argument fails this test and becomes '', so it does
    // not vanish from the line.
    if (!arg.empty() && arg.find_first_of(" \t\"'\\$") == std::string::npos) return arg;
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // written and the quoting reopened: it's becomes 'it'\''s'.
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Arguments(int argc, char** argv)
{
    std::string out;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i) out += (i > 1 ? " " : "") + Quoted(argv[i]);
    return out;
}

// A seed from 0 to one below the largest int32_t, never negative, so it can be typed back after
// --seed as it was logged.
int32_t FreshSeed()
{
    std::random_device device;
    return std::uniform_int_distribution<int32_t>(0, 2147483646)(device);
}

// Carries one start of the game from its arguments to its exit status. The order matters: options
// are parsed and checked first, then the data folder is settled and claimed, then the log opens,
// then the random source is seeded, and only after that does one of the five kinds of run begin.
// Usage errors return 2, a data folder in use returns 3, and otherwise the status is that of the
// run.
int Run(int argc, char** argv)
{
    CLI::App app{"Clawbrook: a card battle of cat commanders. Without options it opens a window on the title, "
                 "played with the mouse (Escape is the quit control)."};
    // Built before parsing, so the help shows the data folder as it stands without --data-dir.
    app.footer(fmt::format(
        "Opponents for --battle: {0}. Lieutenant_Luna is the tutorial, which the campaign opens "
        "with; --battle does not take her.\nScreens for --screen: {2}.\nThe log is written to clawbrook.log in the data folder "
        "({1} unless --data-dir); its first line holds the version, the arguments and the seed.",
        OpponentNames(), Paths::DataDir(), fmt::join(ScreenOpener::Names(), ", ")));
    std::string dataDir, contentDir, screenshot, backend, relayUrl, opponentName = "Major_Mittens";
    bool headless = false, autoplay = false, verbose = false;
    double at = 5.0, quitAfter = 0.0;
    int width = 1280, height = 720;
    int frameRate = HeadlessCampaignBattle::DefaultFrameRate;
    app.add_option("--data-dir", dataDir, "Folder for preferences, the device identifier and the log (created when missing)");
    app.add_option("--content", contentDir, "The content folder (art, sounds, texts); default: the one beside the game");
    app.add_option("--backend", backend, "Backend address (http://host:port); default: the setting, else a local one");
    app.add_option("--relay", relayUrl, "Relay address (ws://host:port); default: the setting, else a local one");
    // developer switches: straight into a campaign battle, or a screen opened from the title
    auto* battleOption = app.add_option("--battle,--opponent", opponentName,
                                        "Developer: go straight into a battle against this campaign opponent (names below)");
    std::string screenName = "title";
    app.add_option("--screen", screenName, "Developer: once the title is up, open this screen as a player would (names below)")
        ->check(CLI::IsMember(ScreenOpener::Names()))
        ->capture_default_str();
    // Optional, so that an explicit --seed 0 differs from no seed at all.
    std::optional<int32_t> seed;
    app.add_option("--seed", seed,
                   "Seed of the shared random source, so a battle repeats its deals exactly; default: a fresh one, "
                   "written to the log");
    auto* headlessFlag =
        app.add_flag("--headless", headless,
                     "No window, in virtual time until --at seconds; with --battle the autoplayer plays your side and "
                     "the game then prints how many frames ran and who won (and writes --screenshot, when given)");
    app.add_flag("--autoplay", autoplay, "In a window too, let the autoplayer play your side");
    app.add_flag("--verbose", verbose, "Headless: write the game's log to the console too (a window always does)");
    // Depends on the headless flag: without --headless the parser refuses it, which ends in status
    // 2.
    app.add_option("--screenshot", screenshot, "Headless: write the frame at --at seconds to this .png file")
        ->needs(headlessFlag);
    app.add_option("--at", at, "Headless: virtual seconds into the battle to run (and to take the screenshot at)")
        ->check(CLI::Range(0.0, 3600.0))
        ->capture_default_str();
    app.add_option("--frame-rate", frameRate, "Headless: frames per virtual second")
        ->check(CLI::Range(HeadlessCampaignBattle::MinFrameRate, HeadlessCampaignBattle::MaxFrameRate))
        ->capture_default_str();
    bool onlineDriver = false;
    double timeScale = OnlineRunOptions{}.TimeScale;
    app.add_flag("--online-driver", onlineDriver,
                 "Headless, for clawbrook-dev online: play online matches through the menus as told on standard "
                 "input, one command a line, and report on standard output")
        ->needs(headlessFlag);
    app.add_option("--time-scale", timeScale, "With --online-driver: virtual seconds per real second, at most")
        ->check(CLI::Range(0.1, 1000.0))
        ->capture_default_str();
    std::string onlineTimeouts;
    app.add_option("--online-timeouts", onlineTimeouts,
                   "Online match counts in seconds, SETUP,TURN,WAIT: the opening placements, each later turn and a "
                   "public room's wait for an opponent (default 90,30,30)");
    app.add_option("--quit-after", quitAfter, "In a window: quit after this many seconds (0: play until closed)")
        ->check(CLI::Range(0.0, 86400.0))
        ->capture_default_str();
    app.add_option("--width", width, "Window or screenshot width in pixels")->check(CLI::Range(64, 8192))->capture_default_str();
    app.add_option("--height", height, "Window or screenshot height in pixels")
        ->check(CLI::Range(64, 8192))
        ->capture_default_str();
    // CallForHelp derives from ParseError, so it has to be caught first; the other way round
    // --help would be reported as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(fmt::format("{0} (see --help)", e.what()));
    }
    if (!onlineTimeouts.empty()) {
        const std::optional<MatchScene::OnlineCounts> counts = ParseOnlineTimeouts(onlineTimeouts);
        if (!counts)
            return Usage(fmt::format("--online-timeouts: \"{0}\" is not three whole seconds from 1 to 3600, like 90,30,30",
                                     onlineTimeouts));
        // Changes the shared counts in place, before any scene of this run is built.
        MatchScene::Online() = *counts;
    }
    Characters opponent = Characters::Major_Mittens;
    // Also runs without --battle, where the default name passes. The list holds no tutorial
    // opponent, so that name is refused here.
    if (!ParseOpponent(opponentName, opponent)) {
        return Usage(
            fmt::format("--battle: \"{0}\" is not a campaign opponent; choose one of {1}", opponentName, OpponentNames()));
    }
    if (!screenshot.empty()) {
        std::string ext = std::filesystem::path(screenshot).extension().string();
        // Lower case lets .PNG pass as well. The cast to unsigned char is needed because
        // std::tolower is undefined for negative values other than EOF.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".png") return Usage(fmt::format("--screenshot: \"{0}\" must end in .png", screenshot));
    }
    if (!contentDir.empty()) {
        std::error_code ec;
        // With an error_code a missing path simply gives false rather than an exception.
        if (!std::filesystem::is_directory(contentDir, ec))
            return Usage(fmt::format("--content: \"{0}\" is not a folder", contentDir));
        Paths::SetContentDir(contentDir);
    }
    if (!dataDir.empty()) {
        // A folder the user named must work, so a failure here ends the run. The same test further
        // down, on whichever folder is then in force, costs just the log file and the claim.
        if (auto why = UnwritableFolder(dataDir)) return Usage(fmt::format("--data-dir: \"{0}\": {1}", dataDir, *why));
        Paths::SetDataDir(dataDir);
    }
    // headless runs are for scripts and screenshots: their output is the one summary line
    if (headless && !verbose) Log::SetConsole(false);
    // Declared at this level so that the claim lasts until Run returns, through the whole game and
    // the last log line. It stays empty when the folder cannot be written.
    std::optional<DataDirLock> folderLock;
    if (auto why = UnwritableFolder(Paths::DataDir())) {
        std::fprintf(stderr, "No log file: the data folder %s cannot be written (%s)\n", Paths::DataDir().c_str(), why->c_str());
    } else {
        // before the log opens, so a refused second instance leaves the first one's files alone
        folderLock.emplace(Paths::DataDir());
        if (folderLock->Result() == DataDirLock::Outcome::HeldByOther) {
            std::fprintf(stderr, "%s\n", folderLock->InUseMessage().c_str());
            return DataFolderInUseStatus;
        }
        Log::OpenFile((std::filesystem::path(Paths::DataDir()) / "clawbrook.log").string());
        // A claim that could not be tried is not a refusal: the game goes on and leaves a warning,
        // which is why the log is opened first.
        if (folderLock->Result() == DataDirLock::Outcome::Unavailable)
            Log::Warning("The data folder {0} cannot be claimed ({1}); a second game on it would share its account",
                         Paths::DataDir(), folderLock->Reason());
    }
    // Chosen even when none was given, so the log names a seed with which the run can be repeated.
    const int32_t battleSeed = seed ? *seed : FreshSeed();
    MyExtensions::SeedRandom(battleSeed);
    // The level is converted by its number, so the two level enums must keep the same order and
    // values.
    RulesLog::SetSink([](RulesLog::Level level, std::string_view text) { Log::Write(static_cast<LogLevel>(level), text); });
    Log::Info("Clawbrook {0} started with arguments \"{1}\" and seed {2} (add --seed {2} to repeat its deals)",
              Application::version(), Arguments(argc, argv), battleSeed);
    Log::Info("Content from {0}", Paths::ContentDir());
    // a window goes online by default; a headless run only when asked
    const bool online = !headless || !backend.empty() || !relayUrl.empty();
    // The address is passed on even when empty. A failure is a usage error only if the user gave
    // an address; without one the game carries on.
    if (online && !OnlineServices::UseBackend(backend) && !backend.empty())
        return Usage(fmt::format("--backend: \"{0}\" is not an http:// or https:// address", backend));
    if (online && !OnlineServices::UseRelay(relayUrl) && !relayUrl.empty())
        return Usage(fmt::format("--relay: \"{0}\" is not a ws:// address", relayUrl));
    // opponentName has a default and cannot show whether the option was used, so the parser's
    // count decides.
    const bool battle = battleOption->count() > 0;
    OnlineRunOptions driven;
    driven.FrameRate = frameRate;
    driven.TimeScale = timeScale;
    // The conversion wraps for a negative seed, -1 becoming 4294967295, so the same --seed still
    // gives the driver the same number.
    driven.Seed = static_cast<uint32_t>(battleSeed);
    // In an online run --quit-after limits real seconds; at 0 the default of 3600 stays.
    if (quitAfter > 0) driven.MaxSeconds = quitAfter;
    driven.Screenshot = screenshot;
    driven.At = at;
    driven.Width = width;
    driven.Height = height;
    // The online driver goes first and leaves --battle and --screen without effect. Otherwise
    // --battle chooses between battle and title, and --headless between virtual time and a window.
    const int status = onlineDriver ? RunOnlineHeadless(driven)
        : battle                    ? (headless ? Headless(opponent, at, screenshot, width, height, frameRate)
                                                : Windowed(opponent, autoplay, width, height, quitAfter))
                                    : (headless ? RunTitleHeadless(screenName, at, screenshot, width, height, frameRate)
                                                : RunTitleWindowed(screenName, width, height, quitAfter));
    // Comes after the run has returned, when its scenes no longer run frames, and before the
    // closing log line.
    OnlineServices::Shutdown();
    Log::Info("Clawbrook quits with status {0}", status);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // a failure outside the frame's guards is logged and ends the game with status 1, not an abort
    try {
        // The status passes through unchanged; an exception that leaves Run ends in status 1, with
        // its text on standard error, since the log may not be open yet.
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Clawbrook failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Clawbrook failed\n");
    }
    return 1;
}
