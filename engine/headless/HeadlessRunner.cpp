/*
 * Each frame moves the virtual clock first and then runs the scene with the same length.
 */
#include "engine/headless/HeadlessRunner.h"

#include "engine/Scene.h"

void HeadlessRunner::Frame()
{
    Frame(frameLength);
}

void HeadlessRunner::Frame(double seconds)
{
    clock.Advance(seconds);
    scene.Frame(seconds);
}

void HeadlessRunner::Frames(int count)
{
    for (int i = 0; i < count; ++i) Frame();
}

void HeadlessRunner::Advance(double seconds)
{
    // The tiny margin stops rounding in the summed frame times from adding an extra frame.
    const double end = clock.Now() + seconds - 1e-9;
    while (clock.Now() < end) Frame();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, double maxSeconds)
{
    const double end = clock.Now() + maxSeconds;
    while (!done()) {
        if (clock.Now() >= end) return false;
        Frame();
    }
    return true;
}
