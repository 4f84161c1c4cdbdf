#pragma once
// The background music: one track per opponent and one for the title, changed with the
// opponent being fought, played at the stored music volume.
#include "engine/AudioSource.h"
#include "engine/SingleInstance.h"
#include "rules/Characters.h"

class MusicManager : public SingleInstance<MusicManager> {
public:
    // tracks, set by the scene
    Ref<AudioSource> MainMusic;
    Ref<AudioSource> Mittens;
    Ref<AudioSource> Princess;
    Ref<AudioSource> Oscar;
    Ref<AudioSource> Cuddles;
    Ref<AudioSource> Snowball;
    Ref<AudioSource> Catrat;

    void Awake() override;
    void Start() override;

    void SetVolume(float v);
    void PlayCurrent();
    void StopCurrent();
    void ChangeSong(Characters character);

    [[nodiscard]] AudioSource* Current() const { return current.Get(); }
    [[nodiscard]] float CurrentVolume() const { return currentVolume; }

private:
    Ref<AudioSource> current;
    float currentVolume = 0.5f; // 0..1
};
