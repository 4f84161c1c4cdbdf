/*
 * Plays the title and its online matches with no window, driven by text commands, until told to
 * stop or out of time. The main loop steps the scene manager by a fixed virtual time, puts a
 * driver into the game scene when that becomes active, optionally draws one picture, and then
 * passes on the waiting input lines. The input is polled without blocking, so a silent controller
 * does not hold up the frames. Commands are kept until a driver exists to take them. A sleep at
 * the end of the loop holds virtual time to its ratio with the wall clock.
 */
#include "app/game/OnlineRun.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/game/Drawing.h"
#include "drivers/OnlineDriver.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "flow/BoardManager.h"
#include "online/match/MultiplayerManager.h"
#include "scene/MenuScene.h"

namespace {

// The lines standard input has ready, without waiting; closed once it has ended.
class LineReader {
public:
    std::vector<std::string> Ready()
    {
        std::vector<std::string> lines;
        while (!closed) {
            // A timeout of 0 makes poll answer at once; anything but one ready descriptor means
            // there is nothing to read in this frame.
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1) break;
            char buf[512];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            // End of input and a read error are treated alike: either sets closed, and no later
            // call polls again.
            if (n <= 0) {
                closed = true;
                break;
            }
            pending.append(buf, static_cast<size_t>(n));
        }
        // Hands out complete lines and keeps the rest for a later call: reading "a\nb" returns "a"
        // and leaves "b" in pending until its newline arrives.
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            lines.push_back(pending.substr(0, nl));
            pending.erase(0, nl + 1);
        }
        return lines;
    }
    [[nodiscard]] bool Closed() const { return closed; }

private:
    std::string pending;
    bool closed = false;
};

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    // Standard output into a pipe is block buffered, so without the flush the reader would get
    // events late and in bursts.
    std::fflush(stdout);
    Log::Info("Driver: {0}", line);
}

} // namespace

int RunOnlineHeadless(const OnlineRunOptions& options)
{
    Screen::SetSize(options.Width, options.Height);
    MenuScene::RegisterScenes();
    SceneManager::LoadScene(0);
    const double dt = 1.0 / static_cast<double>(options.FrameRate);
    const auto began = std::chrono::steady_clock::now();
    const auto realSeconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    LineReader input;
    Ref<OnlineDriver> driver;
    Scene* driverScene = nullptr;
    std::vector<std::string> early; // commands that came before the title
    double virtualNow = 0.0;
    double boardSince = -1.0; // virtual time the first match's board came up
    bool shot = false;
    int status = 1;
    while (realSeconds() < options.MaxSeconds) {
        SceneManager::Frame(dt);
        virtualNow += dt;
        Scene* scene = SceneManager::ActiveScene();
        // Comparing addresses gives one driver to each newly seen game scene rather than one per
        // frame.
        if (scene && scene->name == MenuScene::GameSceneName && driverScene != scene) {
            driverScene = scene;
            auto* d = scene->CreateObject("OnlineDriver")->AddComponent<OnlineDriver>();
            d->Seed = options.Seed;
            d->Say = Say;
            driver = d;
        }
        if (!options.Screenshot.empty() && !shot && scene) {
            const BoardManager* phases = BoardManager::instance;
            const MultiplayerManager* online = MultiplayerManager::instance;
            const bool onBoard =
                phases && online && online->IsPlayingMultiplayer() && phases->CurrentGamePhase() != GamePhases::EmptyBoard;
            if (onBoard && boardSince < 0) boardSince = virtualNow;
            // boardSince stays at -1 until the board is up, so At counts from there and not from
            // the start: a board seen at 12 s with At 5 is drawn at about 17 s.
            if (boardSince >= 0 && virtualNow - boardSince >= options.At) {
                shot = true;
                if (!SdlRenderer::RenderToPng(*scene, options.Width, options.Height, options.Screenshot)) {
                    Log::Error("Could not write the screenshot {0}", options.Screenshot);
                    break;
                }
                Log::Info("Wrote the screenshot {0}, {1:.2f} s into the first match", options.Screenshot, options.At);
            }
        }
        for (std::string& line : input.Ready()) early.push_back(std::move(line));
        if (OnlineDriver* d = driver.Get()) {
            for (const std::string& line : early) d->Command(line);
            early.clear();
            if (d->ExitRequested()) {
                status = 0;
                break;
            }
        }
        // Tested after the commands were handed over, so lines that came together with the end of
        // input still reach an existing driver.
        if (input.Closed() || Application::QuitRequested()) {
            status = 0;
            break;
        }
        // keep virtual time within its ratio to the wall clock
        const double ahead = virtualNow / options.TimeScale - realSeconds();
        // With TimeScale 20, 40 virtual seconds are due after 2 real ones; if just 1.5 have
        // passed, this sleeps 0.5 s. A run that is behind does not sleep.
        if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    }
    if (status != 0) Log::Error("The online run ended after {0:.0f} s without being told to", options.MaxSeconds);
    SceneManager::Reset();
    return status;
}
