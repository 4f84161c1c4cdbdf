#pragma once
// The named sound effects of menus, dialogue and card handling; each plays at the stored
// sound-effect volume after the given delay (seconds), restarting if it was playing.
#include "engine/AudioSource.h"
#include "engine/SingleInstance.h"

class SoundFXManager : public SingleInstance<SoundFXManager> {
public:
    // effects, set by the scene
    Ref<AudioSource> Click1;
    Ref<AudioSource> Click3;
    Ref<AudioSource> CardPlace1;
    Ref<AudioSource> CardPlace4;
    Ref<AudioSource> CardSlide3;
    Ref<AudioSource> CardSlide5;
    Ref<AudioSource> CardSlide8;
    Ref<AudioSource> Swish1;
    Ref<AudioSource> Swish2;
    Ref<AudioSource> Swish3;
    // The only source that also has a stop method.
    Ref<AudioSource> Switch13_Loop;
    Ref<AudioSource> SelectCard;
    Ref<AudioSource> HandCardSelect;
    Ref<AudioSource> HandCardPlace;

    void Awake() override;

    void Play_Click1(float delay) { Play(Click1, delay); }
    void Play_Click3(float delay) { Play(Click3, delay); }
    void Play_CardPlace1(float delay) { Play(CardPlace1, delay); }
    void Play_CardPlace4(float delay) { Play(CardPlace4, delay); }
    void Play_CardSlide3(float delay) { Play(CardSlide3, delay); }
    void Play_CardSlide5(float delay) { Play(CardSlide5, delay); }
    void Play_CardSlide8(float delay) { Play(CardSlide8, delay); }
    // One of the two slide sounds; the variant (0 or 1) is drawn from the shared source by the
    // rules when they ask for the move, so a sound never shifts the source's sequence.
    void Play_CardSlide_Random(int32_t variant, float delay);
    void Play_Swish1(float delay) { Play(Swish1, delay); }
    void Play_Swish2(float delay) { Play(Swish2, delay); }
    void Play_Swish3(float delay) { Play(Swish3, delay); }
    void Play_Switch13_Loop(float delay) { Play(Switch13_Loop, delay); }
    void Stop_Switch13_Loop(float delay);
    void Play_SelectCard(float delay) { Play(SelectCard, delay); }
    void Play_HandCardSelect(float delay) { Play(HandCardSelect, delay); }
    void Play_HandCardPlace(float delay) { Play(HandCardPlace, delay); }

private:
    // Static, as it needs only the source handed in and the SettingsManager instance. It takes the
    // reference, not a raw pointer, which keeps the check for an unset source in one place.
    static void Play(const Ref<AudioSource>& source, float delay);
};
