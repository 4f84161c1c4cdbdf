// The game executable. Until the title menus are built by the scene, it opens straight into a
// campaign battle: in a window, where you play the bottom side with the mouse or a finger, or
// headless, where the autoplayer plays it and one frame is written to a PNG (--screenshot).
#include "board/Autoplayer.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "flow/BoardManager.h"
#include "rules/Characters.h"
#include "rules/EnumNames.h"
#include "rules/MyExtensions.h"
#include "rules/RulesLog.h"
#include "scene/GameScene.h"
#include "scene/HeadlessCampaignBattle.h"
#include "scene/MatchScene.h"
#include "shell/SettingsManager.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

// ends a windowed run after a while, for smoke runs of the window
class QuitTimer : public Component {
public:
    double After = 0.0; // scene seconds
    void Update() override
    {
        if (Time::time() >= After) Application::Quit();
    }
};

bool ParseOpponent(const std::string& text, Characters& out)
{
    for (Characters c : {Characters::Major_Mittens, Characters::Private_Princess, Characters::Special_Ops_Oscar,
                         Characters::Sergeant_Snowball, Characters::Captain_Cuddles, Characters::Commander_Catrat}) {
        if (MemberName(c) == text) {
            out = c;
            return true;
        }
    }
    return false;
}

int Headless(Characters opponent, double at, const std::string& screenshot, int width, int height)
{
    Screen::SetSize(width, height); // the camera fits this screen from the first frame
    HeadlessCampaignBattle battle;
    bool written = false, ok = true;
    battle.AfterFrame = [&](Scene& scene) {
        if (written || screenshot.empty() || scene.time() < at) return;
        written = true;
        ok = SdlRenderer::RenderToPng(scene, width, height, screenshot);
    };
    const BattleOutcome outcome = battle.Play(opponent, at + 0.05);
    if (!screenshot.empty() && !written) {
        std::fprintf(stderr, "The battle ended before %.2f s; no screenshot was written.\n", at);
        return 1;
    }
    std::printf("Ran %lld frames of a battle against %s headless.\n", static_cast<long long>(outcome.Frames),
                ToString(opponent).c_str());
    return ok ? 0 : 1;
}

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
    if (BoardManager::instance && SettingsManager::instance) {
        SettingsManager::instance->SetCampaignSelectedCharacter(opponent);
        BoardManager::instance->GameType = GameStartEnum::Story;
        BoardManager::instance->StartCampaign();
    }
    if (quitAfter > 0) scene.CreateObject("QuitTimer")->AddComponent<QuitTimer>()->After = scene.time() + quitAfter;
    window.Run(scene);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Clawbrook: a card battle of cat commanders"};
    std::string dataDir, contentDir, screenshot, opponentName = "Major_Mittens";
    bool headless = false, autoplay = false;
    double at = 5.0, quitAfter = 0.0;
    int width = 1280, height = 720;
    app.add_option("--data-dir", dataDir, "Where preferences and logs are kept");
    app.add_option("--content", contentDir, "The content folder (art, sounds, texts)");
    // a developer switch until the title menu is in: straight into a campaign battle
    app.add_option("--battle,--opponent", opponentName, "Campaign opponent to battle, Major_Mittens to Commander_Catrat");
    std::optional<int32_t> seed;
    app.add_option("--seed", seed, "Seed of the shared random source, so a battle repeats exactly (headless)");
    app.add_flag("--headless", headless, "Run without a window, in virtual time, the autoplayer playing your side");
    app.add_flag("--autoplay", autoplay, "In a window too, let the autoplayer play your side");
    app.add_option("--screenshot", screenshot, "Headless: write the frame at --at seconds to this PNG file");
    app.add_option("--at", at, "Headless: virtual seconds into the battle for the screenshot")->check(CLI::Range(0.0, 3600.0));
    app.add_option("--quit-after", quitAfter, "In a window: quit after this many seconds (0: play until closed)")
        ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--width", width, "Window or screenshot width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", height, "Window or screenshot height in pixels")->check(CLI::Range(64, 8192));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    Characters opponent = Characters::Major_Mittens;
    if (!ParseOpponent(opponentName, opponent)) {
        std::fprintf(stderr,
                     "--battle: \"%s\" is not a campaign opponent; choose one of Major_Mittens, Private_Princess, "
                     "Special_Ops_Oscar, Sergeant_Snowball, Captain_Cuddles, Commander_Catrat\n",
                     opponentName.c_str());
        return 2;
    }
    if (!dataDir.empty()) Paths::SetDataDir(dataDir);
    if (!contentDir.empty()) Paths::SetContentDir(contentDir);
    if (Paths::EnsureDataDir()) Log::OpenFile((std::filesystem::path(Paths::DataDir()) / "clawbrook.log").string());
    if (seed) MyExtensions::SeedRandom(*seed);
    RulesLog::SetSink([](RulesLog::Level level, std::string_view text) { Log::Write(static_cast<LogLevel>(level), text); });
    return headless ? Headless(opponent, at, screenshot, width, height) : Windowed(opponent, autoplay, width, height, quitAfter);
}
