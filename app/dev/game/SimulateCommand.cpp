/*
 * Plays batches of campaign battles without a display, prints one result line per battle and a
 * closing throughput line. Registration binds the command line to a shared options object, and the
 * callback hands that object to the run once parsing has filled it. The run checks the values,
 * sets up the process-wide log, preferences and random source, then plays each chosen opponent in
 * turn through either the full headless battle or the rules alone. Battles that do not end are
 * counted rather than stopping the batch, and are turned into an exception after the summary is
 * out.
 */
#include "app/dev/game/SimulateCommand.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "drivers/HeadlessCampaignBattle.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "rules/Characters.h"
#include "rules/EnumNames.h"
#include "rules/MyExtensions.h"
#include "rules/RulesLog.h"
#include "rules/RulesOnlyBattle.h"

namespace {

// The order here is both the order of play when no opponent is chosen and the order of the names
// in the error for an unknown one.
constexpr Characters CampaignOpponents[] = {
    Characters::Major_Mittens,     Characters::Private_Princess, Characters::Special_Ops_Oscar,
    Characters::Sergeant_Snowball, Characters::Captain_Cuddles,  Characters::Commander_Catrat,
};

// Numbers are kept as text so that ParseWhole decides what is accepted and words the error. The
// option pointers belong to the CLI app; they are filled in at registration and serve to tell an
// option that was given from one left out.
struct SimulateOptions {
    std::string opponent;
    std::string matches = "1";
    std::string seed;
    std::string log;
    std::string rulesLog;
    std::string frameRate = std::to_string(HeadlessCampaignBattle::DefaultFrameRate);
    bool rulesOnly = false;
    CLI::Option* seedOption = nullptr;
    CLI::Option* opponentOption = nullptr;
    CLI::Option* logOption = nullptr;
    CLI::Option* rulesLogOption = nullptr;
};

// Accepts decimal text only if the whole of it is a number that fits 32 bits and is at least
// lowest; anything else becomes a ValidationError naming the option.
int32_t ParseWhole(const std::string& text, const std::string& option, int32_t lowest)
{
    int32_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 and is caught
    // by end != last. It also takes no leading space or plus sign, and reports 2147483648 as out
    // of range.
    if (text.empty() || error != std::errc() || end != last) {
        throw CLI::ValidationError(option, fmt::format("\"{}\" is not a whole number from {} to 2147483647", text, lowest));
    }
    if (value < lowest) throw CLI::ValidationError(option, fmt::format("{} is below {}", value, lowest));
    return value;
}

// The match is exact, including case. The list of valid names is built only once the search has
// failed.
Characters ParseOpponent(const std::string& text)
{
    for (Characters c : CampaignOpponents) {
        if (MemberName(c) == text) return c;
    }
    std::string names;
    for (Characters c : CampaignOpponents) names += (names.empty() ? "" : ", ") + std::string(MemberName(c));
    throw CLI::ValidationError("--opponent", fmt::format("\"{}\" is not a campaign opponent ({})", text, names));
}

// Output goes to standard output and, when asked for, into the log beside the game's own lines.
void Report(const std::string& line)
{
    std::cout << line << '\n';
    Log::Info(line);
}

void RunSimulate(const SimulateOptions& options)
{
    // Numbers and the opponent are checked before anything is touched, so a mistyped value leaves
    // the log of an earlier run in place. The frame rate is checked even for a rules-only run.
    const int32_t matches = ParseWhole(options.matches, "--matches", 1);
    const int32_t frameRate = ParseWhole(options.frameRate, "--frame-rate", HeadlessCampaignBattle::MinFrameRate);
    if (frameRate > HeadlessCampaignBattle::MaxFrameRate) {
        throw CLI::ValidationError("--frame-rate",
                                   fmt::format("{} is above {}", frameRate, HeadlessCampaignBattle::MaxFrameRate));
    }
    std::vector<Characters> opponents;
    // The test is whether the option was given, not whether its text is empty, so an empty name
    // goes to ParseOpponent instead of meaning all opponents.
    if (options.opponentOption->count() > 0) opponents.push_back(ParseOpponent(options.opponent));
    else opponents.assign(std::begin(CampaignOpponents), std::end(CampaignOpponents));
    std::optional<int32_t> seed;
    // INT32_MIN as the lower bound lets negative seeds through. An optional keeps a seed of 0
    // distinct from no seed.
    if (options.seedOption->count() > 0) seed = ParseWhole(options.seed, "--seed", INT32_MIN);

    // The game log: kept off the console, in the file when asked for, and not captured.
    Log::SetConsole(false);
    Log::SetCaptureLimit(0);
    if (options.logOption->count() > 0) {
        std::error_code ec;
        std::filesystem::remove(options.log, ec); // a fresh log per run
        // Opening a temporary stream tests that the path can be written and creates the file; it
        // is closed again before the log opens the same path.
        if (!std::ofstream(options.log, std::ios::app)) {
            throw CLI::ValidationError("--log", fmt::format("cannot write \"{}\"", options.log));
        }
        Log::OpenFile(options.log);
    }
    // with no log asked for, the rules do not even write their lines
    RulesLog::SetSilent(options.logOption->count() == 0 && options.rulesLogOption->count() == 0);
    // the rules' own lines, apart, so that a full run and a rules-only run can be compared
    auto rulesFile = std::make_shared<std::ofstream>();
    if (options.rulesLogOption->count() > 0) {
        rulesFile->open(options.rulesLog, std::ios::trunc);
        if (!*rulesFile) throw CLI::ValidationError("--rules-log", fmt::format("cannot write \"{}\"", options.rulesLog));
    }
    // The sink holds its own share of the file, so the stream lives as long as the sink does. The
    // cast passes the level's number on unchanged, so the two level enums must keep matching
    // values.
    RulesLog::SetSink([rulesFile](RulesLog::Level level, std::string_view text) {
        Log::Write(static_cast<LogLevel>(level), text);
        if (rulesFile->is_open()) *rulesFile << text << '\n';
    });
    // Battles read settings but must never change the player's own preferences.
    PlayerPrefs::SetAutoSave(false);
    PlayerPrefs::SetPath((std::filesystem::temp_directory_path() / "clawbrook-dev-simulate-prefs.json").string());
    // Seeded once for the whole run, not per battle, so repeating a run means repeating its
    // opponent and match count as well.
    if (seed) MyExtensions::SeedRandom(*seed);

    int stuck = 0;
    int battles = 0;
    const auto began = std::chrono::steady_clock::now();
    for (Characters opponent : opponents) {
        // The mode is part of both loop conditions, so exactly one of the two loops runs for an
        // opponent. Each match gets a new battle object.
        for (int32_t i = 0; i < matches && options.rulesOnly; ++i) {
            // the same battle through the battle core alone: no scene, no clock, so no virtual time
            RulesOnlyBattle battle;
            const RulesOnlyOutcome o = battle.Play(opponent);
            ++battles;
            if (o.Finished) {
                Report(fmt::format("opponent={} winner={} attacks={} turns={}", ToString(opponent),
                                   o.PlayerWon ? "player" : "enemy", o.Attacks, o.Turns));
            } else {
                ++stuck;
                Report(fmt::format("opponent={} stuck attacks={} turns={}", ToString(opponent), o.Attacks, o.Turns));
            }
        }
        for (int32_t i = 0; i < matches && !options.rulesOnly; ++i) {
            HeadlessCampaignBattle battle;
            // Must be set before Play, which runs the whole battle.
            battle.FrameRate = frameRate;
            const BattleOutcome o = battle.Play(opponent);
            ++battles;
            if (o.Finished) {
                Report(fmt::format("opponent={} winner={} attacks={} turns={} virtual_s={:.2f}", ToString(opponent),
                                   o.PlayerWon ? "player" : "enemy", o.Attacks, o.Turns, o.VirtualSeconds));
            } else {
                ++stuck;
                Report(fmt::format("opponent={} stuck attacks={} turns={} virtual_s={:.2f}", ToString(opponent), o.Attacks,
                                   o.Turns, o.VirtualSeconds));
            }
        }
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Guards the division when the clock shows no elapsed time. For example, 12 battles in 3
    // seconds give battles_per_s=4.00.
    Report(fmt::format("battles={} real_s={:.3f} battles_per_s={:.2f}", battles, real, real > 0 ? battles / real : 0.0));
    // Closed only after the summary, so that line reaches the log file too.
    Log::CloseFile();
    RulesLog::SetSink(nullptr);
    RulesLog::SetSilent(false);
    // Output is buffered, so a full disk may show only at this flush. A write that failed earlier
    // is reported here as well, because the stream keeps its error state.
    if (rulesFile->is_open() && !rulesFile->flush())
        throw std::runtime_error(fmt::format("could not write \"{}\"", options.rulesLog));
    std::cout.flush();
    // Thrown last, so every result line and the summary are already printed when the run is
    // declared failed.
    if (stuck > 0 && options.rulesOnly)
        throw std::runtime_error(fmt::format("{} of {} battles did not end within {} turns", stuck, battles, RulesOnlyBattle::MaxTurns));
    if (stuck > 0)
        throw std::runtime_error(fmt::format("{} of {} battles did not end within 30 virtual minutes", stuck, battles));
}

} // namespace

void RegisterSimulateCommand(CLI::App& app)
{
    auto options = std::make_shared<SimulateOptions>();
    CLI::App* simulate = app.add_subcommand(
        "simulate",
        "Play whole campaign battles headless in virtual time, the local side played through pointer gestures. "
        "Prints one line per battle, 'opponent=NAME winner=player|enemy attacks=N turns=N virtual_s=S', then "
        "'battles=N real_s=S battles_per_s=R'. A battle still running after 30 virtual minutes is printed as "
        "'opponent=NAME stuck ...' and makes the tool exit with status 1.");
    options->opponentOption = simulate
                                  ->add_option("--opponent", options->opponent,
                                               "Campaign opponent, Major_Mittens to Commander_Catrat (default: each of the six)")
                                  ->type_name("CHARACTER");
    simulate->add_option("--matches", options->matches, "Battles against each chosen opponent (1 or more, default 1)")
        ->type_name("N");
    options->seedOption = simulate
                              ->add_option("--seed", options->seed,
                                           "Seed of the shared random source, so a run repeats exactly (32-bit whole number)")
                              ->type_name("S");
    simulate
        ->add_option("--frame-rate", options->frameRate,
                     fmt::format("Frames per virtual second, {} to {} (default {})", HeadlessCampaignBattle::MinFrameRate,
                                 HeadlessCampaignBattle::MaxFrameRate, HeadlessCampaignBattle::DefaultFrameRate))
        ->type_name("N");
    options->logOption =
        simulate->add_option("--log", options->log, "Write the game's log of every battle to FILE")->type_name("FILE");
    options->rulesLogOption =
        simulate->add_option("--rules-log", options->rulesLog, "Write the rules' own log lines (and nothing else) to FILE")
            ->type_name("FILE");
    simulate->add_flag("--rules-only", options->rulesOnly,
                       "Play the same battles through the rules alone: no scene, no animations, no gestures, the local side "
                       "choosing as the autoplayer does. Lines as above without virtual_s (there is no clock); a battle "
                       "still going after " +
                           std::to_string(RulesOnlyBattle::MaxTurns) + " turns is stuck; --frame-rate has no effect");
    // The callback runs during parsing, after this function has returned. Its copy of the shared
    // pointer keeps alive the options object, whose fields the parser writes into by reference.
    simulate->callback([options] { RunSimulate(*options); });
}
