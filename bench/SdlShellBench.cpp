// The shell on the software renderer at 1280x720, one core:
//   - StartToTitle: from nothing (SDL started, a drawing surface, the art the window preloads)
//     through the first scene's loading display until the first title frame is drawn;
//   - TitleFrames: 600 frames of the title (the logo's shine running);
//   - SettingsOverBoardFrames: 600 frames of the settings panel open over a battle under way;
//   - CameraMoveFrames: the frames while the camera moves between its views (the table's
//     on-screen size changes every frame).
// Each reports the mean and the 99th percentile of the drawing time per frame (target p99 < 6 ms).
#include "drivers/ScreenOpener.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "flow/BoardManager.h"
#include "menus/MainMenu.h"
#include "scene/MenuScene.h"
#include "shell/CameraManager.h"
#include "shell/SettingsManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using WallClock = std::chrono::steady_clock;

void Report(benchmark::State& state, std::vector<double> ms)
{
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[static_cast<size_t>(0.99 * static_cast<double>(ms.size() - 1))];
    state.counters["max_ms"] = ms.back();
}

// "Game" built whole in a scene of its own, its first frame run
struct GameWorld {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("Game");
    std::unique_ptr<HeadlessRunner> run;
    GameWorld()
    {
        Screen::SetSize(1280, 720);
        scene->MakeActive();
        {
            Scene::BuildScope scope(*scene);
            for (const auto& step : MenuScene::GameSteps()) step(*scene);
        }
        run = std::make_unique<HeadlessRunner>(*scene);
        run->Frame();
    }
};

// frames of a world drawn one by one, each timed
std::vector<double> TimeFrames(Scene& scene, HeadlessRunner& run, int frames, const std::function<void(int)>& before = {})
{
    SoftwareCanvas canvas(1280, 720);
    canvas.Renderer().Sprites().PreloadAll();
    canvas.Draw(scene);
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        if (before) before(i);
        run.Frame();
        const auto t0 = WallClock::now();
        canvas.Draw(scene);
        ms.push_back(std::chrono::duration<double, std::milli>(WallClock::now() - t0).count());
    }
    return ms;
}

} // namespace

static void BM_StartToTitle(benchmark::State& state)
{
    Log::SetConsole(false);
    double firstTitleMs = 0;
    for (auto _ : state) {
        const auto t0 = WallClock::now();
        SdlSystem::Start(false);
        SoftwareCanvas canvas(1280, 720); // the window's art loads as it is first drawn, as in the game
        SceneManager::Reset();
        MenuScene::RegisterScenes();
        SceneManager::LoadScene(0);
        for (int frame = 0; frame < 60; ++frame) {
            SceneManager::Frame(1.0 / 60.0);
            canvas.Draw(*SceneManager::ActiveScene());
            if (MainMenu::instance && MainMenu::instance->IsActive()) break;
        }
        firstTitleMs = std::chrono::duration<double, std::milli>(WallClock::now() - t0).count();
        SceneManager::Reset();
    }
    state.counters["first_title_ms"] = firstTitleMs;
}
BENCHMARK(BM_StartToTitle)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_SoftwareTitleFrames(benchmark::State& state)
{
    Log::SetConsole(false);
    std::vector<double> ms;
    for (auto _ : state) {
        GameWorld w;
        ms = TimeFrames(*w.scene, *w.run, 600);
    }
    Report(state, ms);
}
BENCHMARK(BM_SoftwareTitleFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_SoftwareSettingsOverBoardFrames(benchmark::State& state)
{
    Log::SetConsole(false);
    std::vector<double> ms;
    for (auto _ : state) {
        GameWorld w;
        MainMenu::instance->SlideMenuOut();
        SettingsManager::instance->SetCampaignSelectedCharacter(Characters::Commander_Catrat);
        BoardManager::instance->GameType = GameStartEnum::Story;
        BoardManager::instance->StartCampaign();
        w.run->Advance(4.0); // dealt and placed
        ScreenOpener::Click(*w.scene, "SettingsButton");
        w.run->Advance(0.6); // slid in, the screen dimmed
        ms = TimeFrames(*w.scene, *w.run, 600);
    }
    Report(state, ms);
}
BENCHMARK(BM_SoftwareSettingsOverBoardFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_SoftwareCameraMoveFrames(benchmark::State& state)
{
    Log::SetConsole(false);
    std::vector<double> ms;
    for (auto _ : state) {
        GameWorld w;
        // the camera goes back and forth between its three views, a one-second move every 70 frames
        ms = TimeFrames(*w.scene, *w.run, 630, [](int i) {
            CameraManager* cam = CameraManager::instance;
            if (!cam || i % 70 != 0) return;
            switch ((i / 70) % 3) {
            case 0:
                cam->FocusPlayer();
                break;
            case 1:
                cam->FocusEnemy();
                break;
            default:
                cam->FocusMainMenu();
                break;
            }
        });
    }
    Report(state, ms);
}
BENCHMARK(BM_SoftwareCameraMoveFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
