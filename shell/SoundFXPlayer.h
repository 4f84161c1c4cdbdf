#pragma once
// A sound on any object: its own audio source, played at the stored sound-effect volume.
#include "engine/AudioSource.h"
#include "engine/Component.h"

class SoundFXPlayer : public Component {
public:
    void Awake() override;
    void PlayAudio();

private:
    Ref<AudioSource> myAudio; // taken at creation
};
