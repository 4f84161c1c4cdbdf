/*
 * Answers time queries from two sources: the active scene for game time, with zero when none is
 * active, and the steady clock for real time.
 */
#include "engine/Time.h"

#include "engine/Scene.h"

#include <chrono>

namespace {
// Set during static initialisation, before main runs.
const auto processStart = std::chrono::steady_clock::now();
}

double Time::time()
{
    Scene* s = Scene::Active();
    return s ? s->time() : 0.0;
}
float Time::deltaTime()
{
    Scene* s = Scene::Active();
    return s ? s->deltaTime() : 0.0f;
}
int64_t Time::frameCount()
{
    Scene* s = Scene::Active();
    return s ? s->frameCount() : 0;
}
double Time::fixedTime()
{
    Scene* s = Scene::Active();
    return s ? s->fixedStepTime() : 0.0;
}

double Time::realtimeSinceStartup()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

int64_t Time::tickCount()
{
    // The steady clock's epoch is unspecified, so only differences between counts mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double RealClock::Now()
{
    return Time::realtimeSinceStartup();
}
