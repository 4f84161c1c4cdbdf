// The game executable. Until the board has a window, it runs a short headless demo of the
// engine: a few objects on looping tweens and a routine, stepped in virtual time.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessRunner.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

namespace {

class DemoMarker : public Component {
public:
    int Laps = 0;
    void Start() override {
        auto seq = Tweens::NewSequence();
        seq->Insert(0.0f, Tweens::Move(transform(), transform()->position() + glm::vec3(0, 1, 0), 0.5f));
        seq->Insert(0.5f, Tweens::Move(transform(), transform()->position(), 0.5f));
        seq->AppendCallback([this] { ++Laps; });
        seq->SetLoops(-1).SetLink(gameObject());
        StartCoroutine(Report());
    }
    Routine Report() {
        for (;;) {
            co_await WaitForSeconds{1.0f};
            std::printf("t=%.2fs %s at y=%.2f after %d laps\n", Time::time(), gameObject()->name.c_str(), transform()->position().y, Laps);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Clawbrook: a card battle of cat commanders"};
    std::string dataDir, contentDir;
    double seconds = 3.0;
    app.add_option("--data-dir", dataDir, "Where preferences and logs are kept");
    app.add_option("--content", contentDir, "The content folder (art, sounds, texts)");
    app.add_option("--demo-seconds", seconds, "How long the headless demo runs, in virtual seconds")->check(CLI::Range(0.0, 3600.0));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!dataDir.empty()) Paths::SetDataDir(dataDir);
    if (!contentDir.empty()) Paths::SetContentDir(contentDir);
    if (Paths::EnsureDataDir()) Log::OpenFile((std::filesystem::path(Paths::DataDir()) / "clawbrook.log").string());

    std::printf("Clawbrook has no window yet: this is a headless demo of the engine, %.1f virtual seconds.\n", seconds);
    Scene scene("Game");
    scene.MakeActive();
    for (int i = 0; i < 3; ++i) {
        GameObject* o = scene.CreateObject("marker" + std::to_string(i + 1));
        o->transform()->localPosition = {static_cast<float>(i) * 2.0f, 0.0f, 0.0f};
        o->AddComponent<DemoMarker>();
    }
    HeadlessRunner runner(scene);
    runner.Advance(seconds);
    std::printf("Ran %lld frames and %lld fixed steps.\n", static_cast<long long>(scene.frameCount()), static_cast<long long>(scene.fixedStepCount()));
    return 0;
}
