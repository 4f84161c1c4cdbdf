/*
 * Records each play request and forwards the audible ones to the current backend, if there is one.
 * Muted or backend-less requests are still recorded. After PlayDelayed, LateUpdate passes on later
 * volume or mute changes.
 */
#include "engine/AudioSource.h"

#include "engine/Time.h"

AudioBackend* AudioBackend::current = nullptr;

void AudioSource::PlayDelayed(float delaySeconds)
{
    if (delaySeconds < 0) delaySeconds = 0;
    plays.push_back({clip, volume, delaySeconds, Time::time()});
    // The 257th entry drops the oldest 128 and leaves 129, so PlayCount is not a lifetime total.
    if (plays.size() > 256) plays.erase(plays.begin(), plays.begin() + 128);
    if (AudioBackend::current && !mute && !clip.empty()) AudioBackend::current->Play(clip, volume, delaySeconds, loop, this);
    heardVolume = mute ? 0.0f : volume;
    if (AudioBackend::current) RequestLateUpdate();
}

void AudioSource::PlayOneShot(const std::string& otherClip, float volumeScale)
{
    plays.push_back({otherClip, volume * volumeScale, 0.0f, Time::time()});
    if (AudioBackend::current && !mute && !otherClip.empty())
        AudioBackend::current->Play(otherClip, volume * volumeScale, 0.0f, false, this);
}

void AudioSource::Stop()
{
    if (AudioBackend::current) AudioBackend::current->Stop(this);
}

void AudioSource::LateUpdate()
{
    const float now = mute ? 0.0f : volume;
    // Still negative until PlayDelayed has run; one-shots do not set it.
    if (heardVolume < 0.0f || now == heardVolume) return;
    heardVolume = now;
    if (AudioBackend::current) AudioBackend::current->SetVolume(this, now);
}

void AudioSource::OnDestroy()
{
    Stop();
}
