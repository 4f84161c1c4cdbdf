// The game executable. Until the board and menus are built by the scene, it shows a stand-in
// board: in a window, or headless into a PNG at a chosen moment (--headless --screenshot).
#include "app/game/DemoBoard.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    CLI::App app{"Clawbrook: a card battle of cat commanders"};
    std::string dataDir, contentDir, screenshot;
    bool headless = false;
    double at = 0.0;
    int width = 1280, height = 720;
    app.add_option("--data-dir", dataDir, "Where preferences and logs are kept");
    app.add_option("--content", contentDir, "The content folder (art, sounds, texts)");
    app.add_flag("--headless", headless, "Run without a window, in virtual time");
    app.add_option("--screenshot", screenshot, "Headless: write the frame at --at seconds to this PNG file");
    app.add_option("--at", at, "Headless: virtual seconds to run before the screenshot")->check(CLI::Range(0.0, 3600.0));
    app.add_option("--width", width, "Window or screenshot width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", height, "Window or screenshot height in pixels")->check(CLI::Range(64, 8192));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!dataDir.empty()) Paths::SetDataDir(dataDir);
    if (!contentDir.empty()) Paths::SetContentDir(contentDir);
    if (Paths::EnsureDataDir()) Log::OpenFile((std::filesystem::path(Paths::DataDir()) / "clawbrook.log").string());

    Scene scene("Game");
    scene.MakeActive();
    DemoBoard::Build(scene);

    if (headless) {
        HeadlessRunner runner(scene);
        runner.Advance(at);
        if (screenshot.empty()) {
            std::printf("Ran %lld frames headless.\n", static_cast<long long>(scene.frameCount()));
            return 0;
        }
        return SdlRenderer::RenderToPng(scene, width, height, screenshot) ? 0 : 1;
    }
    SdlWindow window;
    if (!window.Open("Clawbrook", width, height)) {
        std::fprintf(stderr, "No display for a window; try --headless --screenshot out.png\n");
        return 1;
    }
    window.Run(scene);
    return 0;
}
