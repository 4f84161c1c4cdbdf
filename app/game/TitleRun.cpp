/*
 * Runs the game from its first scene, either in a window or for a set stretch of virtual time.
 * Both ways register the scenes, load scene 0 and let one shared watcher look at the active scene
 * after each frame. Once the game scene is active, the watcher adds the component that opens the
 * requested screen. Both reset the scene manager before returning.
 */
#include "app/game/TitleRun.h"

#include "app/game/Drawing.h"
#include "drivers/ScreenOpener.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "menus/MainMenu.h"
#include "scene/MenuScene.h"

#include <cstdio>

namespace {

// Puts the opener into "Game" once it is the active scene; notes when the title was first drawn.
class TitleWatch {
public:
    explicit TitleWatch(std::string screen) : screen(std::move(screen)) { }

    void AfterFrame(Scene& scene)
    {
        if (scene.name != MenuScene::GameSceneName) return;
        // A game scene at a new address gets an opener of its own; the same one is not given a
        // second.
        if (openerScene != &scene) {
            openerScene = &scene;
            auto* o = scene.CreateObject("ScreenOpener")->AddComponent<ScreenOpener>();
            o->ScreenName = screen;
            opener = o;
        }
        // Logged once per run, in the first frame that finds the main menu active, which may come
        // some frames after the scene itself.
        if (!titleDrawn && MainMenu::instance && MainMenu::instance->IsActive()) {
            titleDrawn = true;
            Log::Info("First title frame drawn {0:.3f} s after the start", Time::realtimeSinceStartup());
        }
    }

private:
    std::string screen;
    Scene* openerScene = nullptr;
    Ref<ScreenOpener> opener;
    bool titleDrawn = false;
};

} // namespace

int RunTitleWindowed(const std::string& screen, int width, int height, double quitAfter)
{
    SdlWindow window;
    if (!window.Open("Clawbrook", width, height)) {
        std::fprintf(stderr,
                     "No display to open a window on; run with --headless (for example --headless --screenshot out.png)\n");
        return 1;
    }
    MenuScene::RegisterScenes();
    SceneManager::LoadScene(0);
    TitleWatch watch(screen);
    // quitAfter counts from here, after the window has opened and the first scene was requested.
    const double started = Time::realtimeSinceStartup();
    window.RunScenes([&](Scene& scene) {
        watch.AfterFrame(scene);
        if (quitAfter > 0 && Time::realtimeSinceStartup() - started >= quitAfter) Application::Quit();
    });
    SceneManager::Reset();
    return 0;
}

int RunTitleHeadless(const std::string& screen, double at, const std::string& screenshot, int width, int height, int frameRate)
{
    Screen::SetSize(width, height);
    MenuScene::RegisterScenes();
    SceneManager::LoadScene(0);
    TitleWatch watch(screen);
    const double dt = 1.0 / static_cast<double>(frameRate);
    bool ok = true;
    long long frames = 0;
    // The small tolerance keeps rounding in the summed steps from dropping the last frame: with at
    // 5 and 60 frames a second, t runs from 0 to 5 and 301 frames are run. With at 0 there is
    // still one.
    for (double t = 0.0; t <= at + 1e-9; t += dt) {
        SceneManager::Frame(dt);
        ++frames;
        if (Scene* scene = SceneManager::ActiveScene()) watch.AfterFrame(*scene);
        if (Application::QuitRequested()) break;
    }
    // the frame at `at` as drawn: every frame's work is done, so its picture is what a window showed
    if (Scene* scene = SceneManager::ActiveScene(); scene && !screenshot.empty())
        ok = SdlRenderer::RenderToPng(*scene, width, height, screenshot);
    std::printf("Ran %lld frames of the title (screen %s) headless.\n", frames, screen.c_str());
    SceneManager::Reset();
    return ok ? 0 : 1;
}
