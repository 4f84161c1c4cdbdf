// 200 objects, each on a looping tween sequence, stepped through 10 simulated minutes at
// 60 frames per second.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessRunner.h"

#include <benchmark/benchmark.h>

// Each iteration builds its own scene, objects and sequences, so the measured time includes that
// set-up as well as the frames.
static void BM_TweenScene200x10min(benchmark::State& state)
{
    Log::SetConsole(false);
    for (auto _ : state) {
        Scene scene("Bench");
        scene.MakeActive();
        for (int i = 0; i < 200; ++i) {
            GameObject* o = scene.CreateObject("o" + std::to_string(i));
            // Object 45 lands at column 5, row 2.
            const int column = i % 20, row = i / 20; // rows of twenty
            o->transform()->localPosition = {static_cast<float>(column), static_cast<float>(row), 0.0f};
            auto seq = Tweens::NewSequence();
            // Move, turn and scale follow one another without overlap, ending at 0.5, 1.0 and 1.3
            // s. The empty callback sits at that end, so one loop lasts 1.3 s and restarts about
            // 461 times in the 600 simulated seconds.
            seq->Insert(0.0f, Tweens::Move(o->transform(), o->transform()->localPosition + glm::vec3(0, 1, 0), 0.5f));
            seq->Insert(0.5f, Tweens::RotateAdd(o->transform(), {0, 180, 0}, 0.5f));
            seq->Insert(1.0f, Tweens::Scale(o->transform(), {1.2f, 1.2f, 1}, 0.3f));
            seq->InsertCallback(1.3f, [] {});
            seq->SetLoops(-1, LoopType::Restart).SetLink(o);
        }
        HeadlessRunner runner(scene);
        // 60 frames x 60 seconds x 10 minutes makes 36000 frames.
        runner.Frames(60 * 60 * 10);
        benchmark::DoNotOptimize(scene.frameCount());
    }
}
BENCHMARK(BM_TweenScene200x10min)->Unit(benchmark::kMillisecond)->Iterations(3);
