/*
 * Plays the effects through one shared routine that asks SettingsManager for the volume at every
 * call, so a changed level is heard from the next effect on.
 */
#include "shell/SoundFXManager.h"

#include "rules/MyExtensions.h"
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

void SoundFXManager::Play_CardSlide_Random(float delay)
{
    // One draw decides between the two slide sounds; only 0 picks CardSlide3.
    if (MyExtensions::Random()->Next(0, 2) == 0) Play(CardSlide3, delay);
    else Play(CardSlide5, delay);
}

void SoundFXManager::Stop_Switch13_Loop(float /*delay*/)
{
    if (AudioSource* s = Switch13_Loop.Get()) s->Stop();
}
