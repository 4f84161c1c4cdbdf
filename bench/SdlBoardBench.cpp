// A full board drawn by the software renderer at 1280x720: ten cards in the hands, six in
// battle, a card flipping, one lifting and a burst running, 600 frames. Reports the mean and
// the 99th percentile of the drawing time per frame (target: under 8 ms on one core).
#include "app/game/DemoBoard.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/sdl/SoftwareCanvas.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

static void BM_SoftwareBoard600Frames(benchmark::State& state) {
    Log::SetConsole(false);
    std::vector<double> frameMs;
    for (auto _ : state) {
        Scene scene("Bench");
        scene.MakeActive();
        DemoBoard::Build(scene);
        HeadlessRunner runner(scene);
        SoftwareCanvas canvas(1280, 720);
        runner.Frame();
        canvas.Draw(scene); // loads the art once, as the first frame of a game would
        frameMs.clear();
        for (int i = 0; i < 600; ++i) {
            runner.Frame();
            const auto t0 = std::chrono::steady_clock::now();
            canvas.Draw(scene);
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        benchmark::DoNotOptimize(canvas.PixelAt(640, 360));
    }
    std::sort(frameMs.begin(), frameMs.end());
    double sum = 0;
    for (double v : frameMs) sum += v;
    state.counters["mean_ms"] = sum / static_cast<double>(frameMs.size());
    state.counters["p99_ms"] = frameMs[static_cast<size_t>(0.99 * static_cast<double>(frameMs.size() - 1))];
    state.counters["max_ms"] = frameMs.back();
}
BENCHMARK(BM_SoftwareBoard600Frames)->Unit(benchmark::kMillisecond)->Iterations(1);
