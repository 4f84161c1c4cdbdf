#pragma once
// Plays every audio source's clip through SDL2_mixer: at the source's volume, after its delay,
// looping when asked. One mixer channel per source, so a source that plays again restarts and
// Stop silences only its own sound. Clips are WAV or OGG files named after the clip, found in
// content/sounds, or in a "sounds" folder next to or above the executable (where the build
// writes the sounds it makes). Without an audio device the game stays silent and says so once.
#include "engine/AudioSource.h"

#include <SDL2/SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

class SdlAudio : public AudioBackend {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool Ok() const { return open; }
    void Play(const std::string& clip, float volume, float delaySeconds, bool loop, const void* source) override;
    void Stop(const void* source) override;
    void SetVolume(const void* source, float volume) override;
    // Starts the delayed sounds that are due; call once per frame.
    void Update();
    // Seconds by the audio clock (the wall clock); tests may move it.
    void SetClock(double (*now)()) { clock = now; }

    [[nodiscard]] bool IsPlaying(const void* source) const;
    [[nodiscard]] size_t PendingCount() const { return pending.size(); }
    // the mixer's volume of the source's sound, 0..128, or -1 when it is not playing
    [[nodiscard]] int MixerVolume(const void* source) const;
    [[nodiscard]] static std::string FileFor(const std::string& clip);

private:
    struct Pending {
        std::string Clip;
        float Volume;
        double Due;
        bool Loop;
        const void* Source;
    };
    Mix_Chunk* Chunk(const std::string& clip);
    void Start(const Pending& p);

    bool open = false;
    double (*clock)() = nullptr;
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<const void*, int> channelOf;
    std::vector<const void*> sourceOn; // per channel, the source last started there
    std::vector<Pending> pending;
};
