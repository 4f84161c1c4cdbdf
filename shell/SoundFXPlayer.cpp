/*
 * Plays the AudioSource found on its own object, reading the volume afresh each time; an object
 * without one stays silent.
 */
#include "shell/SoundFXPlayer.h"

#include "engine/GameObject.h"
#include "shell/SettingsManager.h"

void SoundFXPlayer::Awake()
{
    myAudio = gameObject()->GetComponent<AudioSource>();
}

void SoundFXPlayer::PlayAudio()
{
    AudioSource* source = myAudio.Get();
    if (!source) return;
    if (SettingsManager::instance) source->volume = SettingsManager::instance->VolumeSFX();
    source->Play();
}
