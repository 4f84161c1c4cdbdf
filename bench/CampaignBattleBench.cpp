// Whole campaign battles, StartCampaign to game over, the local side played through gestures:
// battles per real second on one core. Each iteration plays the six opponents in turn from the
// same seed, so every iteration and every build plays the same six battles.
#include "drivers/HeadlessCampaignBattle.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "rules/MyExtensions.h"
#include "rules/RulesLog.h"

#include <benchmark/benchmark.h>

#include <filesystem>

static void BM_CampaignBattle(benchmark::State& state)
{
    Log::SetConsole(false);
    Log::SetCaptureLimit(0);
    RulesLog::SetSink([](RulesLog::Level level, std::string_view text) { Log::Write(static_cast<LogLevel>(level), text); });
    PlayerPrefs::SetAutoSave(false);
    PlayerPrefs::SetPath((std::filesystem::temp_directory_path() / "clawbrook-bench-prefs.json").string());
    constexpr Characters opponents[] = {Characters::Major_Mittens,     Characters::Private_Princess,
                                        Characters::Special_Ops_Oscar, Characters::Sergeant_Snowball,
                                        Characters::Captain_Cuddles,   Characters::Commander_Catrat};
    int64_t frames = 0;
    int64_t stuck = 0;
    for (auto _ : state) {
        MyExtensions::SeedRandom(1);
        for (Characters opponent : opponents) {
            HeadlessCampaignBattle battle;
            const BattleOutcome o = battle.Play(opponent);
            frames += o.Frames;
            stuck += o.Finished ? 0 : 1;
            benchmark::DoNotOptimize(o.Attacks);
        }
    }
    const auto battles = static_cast<double>(state.iterations() * 6);
    state.SetItemsProcessed(state.iterations() * 6); // items are battles
    state.counters["frames_per_battle"] = benchmark::Counter(static_cast<double>(frames) / battles);
    state.counters["stuck"] = benchmark::Counter(static_cast<double>(stuck));
}
BENCHMARK(BM_CampaignBattle)->Unit(benchmark::kMillisecond)->MinTime(3.0);
