#pragma once
// Drives a scene in virtual time: frames of a fixed length (1/60 s by default), as many as
// asked, with no display. Tests, tools and the headless game use it.
#include "engine/Time.h"

#include <functional>

class Scene;

class HeadlessRunner {
public:
    explicit HeadlessRunner(Scene& scene, double frameSeconds = 1.0 / 60.0) : scene(scene), frameLength(frameSeconds) { }

    void Frame();               // one frame of the set length
    void Frame(double seconds); // one frame of this length
    void Frames(int count);
    void Advance(double seconds); // whole frames until this much virtual time has passed
    // Frames until done() holds or maxSeconds have passed; true if done() held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    [[nodiscard]] double Now() { return clock.Now(); }
    [[nodiscard]] double FrameLength() const { return frameLength; }

private:
    Scene& scene;
    double frameLength;
    VirtualClock clock;
};
