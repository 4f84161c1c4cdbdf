// Whole campaign battles through the battle core alone (the rules-only battle): battles per real
// second on one core. Each iteration plays the six opponents in turn from the same seed, so every
// iteration and every build plays the same six battles. The rules write no log lines, as in the tool without a log.
#include "rules/MyExtensions.h"
#include "rules/RulesLog.h"
#include "rules/RulesOnlyBattle.h"

#include <benchmark/benchmark.h>

static void BM_RulesOnlyBattle(benchmark::State& state)
{
    RulesLog::SetSilent(true);
    constexpr Characters opponents[] = {Characters::Major_Mittens,     Characters::Private_Princess,
                                        Characters::Special_Ops_Oscar, Characters::Sergeant_Snowball,
                                        Characters::Captain_Cuddles,   Characters::Commander_Catrat};
    int64_t stuck = 0;
    for (auto _ : state) {
        MyExtensions::SeedRandom(1);
        for (Characters opponent : opponents) {
            RulesOnlyBattle battle;
            const RulesOnlyOutcome o = battle.Play(opponent);
            stuck += o.Finished ? 0 : 1;
            benchmark::DoNotOptimize(o.Attacks);
        }
    }
    state.SetItemsProcessed(state.iterations() * 6); // items are battles
    state.counters["stuck"] = benchmark::Counter(static_cast<double>(stuck));
    RulesLog::SetSilent(false);
}
BENCHMARK(BM_RulesOnlyBattle)->Unit(benchmark::kMicrosecond);
