#pragma once
// A sound on an object: which clip, how loud, and every time it was asked to play.
#include "engine/Component.h"

#include <string>
#include <vector>

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays a clip (name under content/sounds, without extension) after a delay.
    virtual void Play(const std::string& clip, float volume, float delaySeconds, bool loop, const void* source) = 0;
    virtual void Stop(const void* source) = 0;
    // The source's volume changed while it may be playing (a volume slider, a fade).
    virtual void SetVolume(const void* /*source*/, float /*volume*/) { }
    static AudioBackend* current; // null: sounds are only recorded
};

struct SoundPlay {
    std::string Clip;
    float Volume;
    float Delay;    // seconds waited before it starts
    double AskedAt; // scene time of the request
};

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;

    void Play() { PlayDelayed(0.0f); }
    void PlayDelayed(float delaySeconds);
    void PlayOneShot(const std::string& otherClip, float volumeScale = 1.0f);
    void Stop();
    [[nodiscard]] const std::vector<SoundPlay>& Plays() const { return plays; }
    [[nodiscard]] int PlayCount() const { return static_cast<int>(plays.size()); }

    // Watches the volume only once a sound was given to a backend: most sources never play one.
    static constexpr bool LateUpdateOnRequest = true;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::vector<SoundPlay> plays;
    float heardVolume = -1.0f; // what the backend last heard, so a changed volume reaches a playing sound
};
