/*
 * Keeps one current track and swaps it by character. Awake claims the single instance, hooks the
 * title reset and picks the main track; Start then reads the stored volume and begins playback.
 * ChangeSong ends in PlayCurrent, which applies the remembered volume to whichever track is
 * current.
 */
#include "shell/MusicManager.h"

#include "shell/ReturnToTitle.h"
#include "shell/SettingsManager.h"

void MusicManager::Awake()
{
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::Music, this, [this] { ChangeSong(Characters::None); });
    current = MainMusic;
}

void MusicManager::Start()
{
    // A duplicate that lost the claim in Awake must not start a second track.
    if (instance != this) return;
    if (!current) current = MainMusic;
    if (SettingsManager::instance) currentVolume = SettingsManager::instance->VolumeMusic();
    PlayCurrent();
}

void MusicManager::SetVolume(float v)
{
    if (AudioSource* track = current.Get()) track->volume = v;
    // Kept even with no track set, so the next PlayCurrent uses it.
    currentVolume = v;
}

void MusicManager::PlayCurrent()
{
    if (AudioSource* track = current.Get()) {
        track->volume = currentVolume;
        track->Play();
    }
}

void MusicManager::StopCurrent()
{
    if (AudioSource* track = current.Get()) track->Stop();
}

void MusicManager::ChangeSong(Characters character)
{
    // Must come before current changes, or the old track would play on beneath the new one.
    StopCurrent();
    switch (character) {
    case Characters::None:
        current = MainMusic;
        break;
    case Characters::Lieutenant_Luna:
        current = Cuddles;
        break;
    case Characters::Secret_Agent_Alfie:
        break; // the current track starts again
    case Characters::Major_Mittens:
        current = Mittens;
        break;
    case Characters::Private_Princess:
        current = Princess;
        break;
    case Characters::Special_Ops_Oscar:
        current = Oscar;
        break;
    case Characters::Sergeant_Snowball:
        current = Snowball;
        break;
    case Characters::Captain_Cuddles:
        current = Cuddles;
        break;
    case Characters::Commander_Catrat:
        current = Catrat;
        break;
    }
    PlayCurrent();
}
