#pragma once
// A headless world for tests: a fresh scene made active, virtual time, a private data
// directory, a quiet console, the log capture cleared, and a pointer that presses, drags and
// releases at world positions through the main camera exactly as a player's would.
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

class HeadlessWorld {
public:
    HeadlessWorld();
    ~HeadlessWorld();

    Scene& scene() { return *scenePtr; }
    HeadlessRunner& runner() { return *run; }
    const std::string& dataDir() const { return dir; }

    // time
    void Frame() { run->Frame(); }
    void Frames(int n) { run->Frames(n); }
    void Advance(double seconds) { run->Advance(seconds); }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) { return run->RunUntil(done, maxSeconds); }
    [[nodiscard]] double Now() const { return scenePtr->time(); }

    // pointer at world positions (needs a main camera); each call runs one frame
    void PressAt(glm::vec3 world);
    void DragTo(glm::vec3 world, int frames = 6);
    void ReleaseAt(glm::vec3 world);
    [[nodiscard]] glm::vec2 ToScreen(glm::vec3 world) const;

private:
    std::string dir;
    std::unique_ptr<Scene> scenePtr;
    std::unique_ptr<HeadlessRunner> run;
    glm::vec3 pointerWorld{0.0f};
};
