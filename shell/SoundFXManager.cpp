/*
 * Plays sound effects through one shared path that reads the stored volume at each call, so a
 * changed setting is heard from the next play on; an unset source is skipped.
 */
#include "shell/SoundFXManager.h"

#include "shell/SettingsManager.h"

void SoundFXManager::Awake()
{
    ClaimInstance();
}

void SoundFXManager::Play(const Ref<AudioSource>& source, float delay)
{
    AudioSource* s = source.Get();
    if (!s) return;
    if (SettingsManager::instance) s->volume = SettingsManager::instance->VolumeSFX();
    s->Stop();
    s->PlayDelayed(delay);
}

void SoundFXManager::Play_CardSlide_Random(int32_t variant, float delay)
{
    // Any variant other than 0 takes CardSlide5.
    if (variant == 0) Play(CardSlide3, delay);
    else Play(CardSlide5, delay);
}

void SoundFXManager::Stop_Switch13_Loop(float /*delay*/)
{
    if (AudioSource* s = Switch13_Loop.Get()) s->Stop();
}
