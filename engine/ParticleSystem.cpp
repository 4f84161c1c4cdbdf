/*
 * Derives a burst's progress from the clock, with no per-frame work: played at 10 with duration 2,
 * it gives 0.5 at 11 and -1 after 12.
 */
#include "engine/ParticleSystem.h"

#include "engine/Time.h"

void ParticleSystem::Play()
{
    ++plays;
    lastPlay = Time::time();
    stopped = false;
}

float ParticleSystem::Progress() const
{
    if (stopped || lastPlay < 0 || duration <= 0) return -1.0f;
    const double p = (Time::time() - lastPlay) / duration;
    return p > 1.0 ? -1.0f : static_cast<float>(p);
}

bool ParticleSystem::isPlaying() const
{
    return Progress() >= 0.0f;
}
