// A campaign battle drawn by the software renderer at 1280x720, 600 frames from the moment the
// hands are dealt: ten cards in the hands, battle cards placed, flips, slides, raises and bursts
// as the autoplayer and the computer play. Reports the mean and the 99th percentile of the
// drawing time per frame (target: under 8 ms on one core).
#include "drivers/HeadlessCampaignBattle.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/sdl/SoftwareCanvas.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

static void BM_SoftwareBattle600Frames(benchmark::State& state)
{
    Log::SetConsole(false);
    std::vector<double> frameMs;
    for (auto _ : state) {
        Screen::SetSize(1280, 720);
        std::unique_ptr<SoftwareCanvas> canvas;
        int frame = 0;
        frameMs.clear();
        HeadlessCampaignBattle battle;
        battle.AfterFrame = [&](Scene& scene) {
            if (++frame < 240) return; // dealing and the first placements
            if (!canvas) {
                canvas = std::make_unique<SoftwareCanvas>(1280, 720);
                canvas->Renderer().Sprites().PreloadAll(); // as the game does when its window opens
                canvas->Draw(scene);
            }
            if (frameMs.size() >= 600) return;
            const auto t0 = std::chrono::steady_clock::now();
            canvas->Draw(scene);
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        };
        battle.Play(Characters::Commander_Catrat, (240 + 620) / 60.0);
    }
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    double sum = 0;
    for (double v : frameMs) sum += v;
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["mean_ms"] = sum / static_cast<double>(frameMs.size());
    state.counters["p99_ms"] = frameMs[static_cast<size_t>(0.99 * static_cast<double>(frameMs.size() - 1))];
    state.counters["max_ms"] = frameMs.back();
}
BENCHMARK(BM_SoftwareBattle600Frames)->Unit(benchmark::kMillisecond)->Iterations(1);
