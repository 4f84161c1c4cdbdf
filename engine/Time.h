#pragma once
// The game's clock as the active scene sees it. During a fixed step, time() is the fixed
// step's time and deltaTime() the fixed step.
#include <cstdint>

class Time {
public:
    static constexpr double fixedDeltaTime = 0.02;        // seconds per fixed step
    static constexpr double maximumDeltaTime = 1.0 / 3.0; // a longer frame is cut to this

    [[nodiscard]] static double time();     // seconds since the scene started
    [[nodiscard]] static float deltaTime(); // seconds the current frame covers
    [[nodiscard]] static int64_t frameCount();
    [[nodiscard]] static double fixedTime();
    [[nodiscard]] static double realtimeSinceStartup(); // wall-clock seconds since the process started
    [[nodiscard]] static int64_t tickCount();           // milliseconds, wall clock, like the system tick count
};

// Where frames get their length: the wall clock for play, or one that tests and tools move.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double Now() = 0; // seconds
};

class RealClock : public Clock {
public:
    double Now() override;
};

class VirtualClock : public Clock {
public:
    double Now() override { return now; }
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0.0;
};
