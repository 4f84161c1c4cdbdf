/*
 * Gives tests a scene to run and turns world positions into pointer events on it. The constructor
 * resets process-wide services such as paths, preferences and the log, so a second world built
 * while one is alive takes them over. Each pointer step sends its event through ToScreen and then
 * runs a frame, so the scene has reacted before the test looks.
 */
#include "tests/support/HeadlessWorld.h"

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "rules/RulesLog.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

HeadlessWorld::HeadlessWorld()
{
    // The process id separates test processes running side by side; the counter separates worlds
    // within one process.
    static std::atomic<int> counter{0};
    dir =
        (fs::temp_directory_path() / ("clawbrook-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
    // An earlier process with the same id may have left files here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Paths::SetDataDir(dir);
    PlayerPrefs::SetPath((fs::path(dir) / "prefs.json").string());
    PlayerPrefs::SetAutoSave(true);
    SystemInfo::ForgetCachedIdentifier();
    AtomicFile::SetFaultHook(nullptr);
    Application::ClearQuit();
    Log::SetConsole(false);
    Log::ClearCapture();
    // the rules write into the same log the tests read
    RulesLog::SetSink([](RulesLog::Level level, std::string_view text) { Log::Write(static_cast<LogLevel>(level), text); });
    scenePtr = std::make_unique<Scene>("Game");
    scenePtr->MakeActive();
    run = std::make_unique<HeadlessRunner>(*scenePtr);
}

HeadlessWorld::~HeadlessWorld()
{
    // The runner was built on a reference to the scene, so it goes first.
    run.reset();
    scenePtr.reset();
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

glm::vec2 HeadlessWorld::ToScreen(glm::vec3 world) const
{
    Camera* cam = Camera::main();
    if (!cam) return {0, 0};
    const glm::vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void HeadlessWorld::PressAt(glm::vec3 world)
{
    pointerWorld = world;
    scenePtr->Pointer().PointerDown(ToScreen(world));
    Frame();
}

void HeadlessWorld::DragTo(glm::vec3 world, int frames)
{
    frames = frames < 1 ? 1 : frames;
    const glm::vec3 from = pointerWorld;
    for (int i = 1; i <= frames; ++i) {
        // With frames = 4 the pointer visits 1/4, 1/2, 3/4 and then the target itself.
        const glm::vec3 p = from + (world - from) * (static_cast<float>(i) / static_cast<float>(frames));
        scenePtr->Pointer().PointerMove(ToScreen(p));
        Frame();
    }
    pointerWorld = world;
}

void HeadlessWorld::ReleaseAt(glm::vec3 world)
{
    pointerWorld = world;
    scenePtr->Pointer().PointerUp(ToScreen(world));
    Frame();
}
