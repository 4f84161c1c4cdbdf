#pragma once
// The card's particle bursts, each followed by a delayed sprite swap on the face. A reveal
// plays once while its flag stays set, so a continuing effect does not burst again.
#include "engine/Component.h"

class CardExtensions;
class CardFrontExtension;
class ParticleSystem;

class CardParticleEffects : public Component {
public:
    CardExtensions* cardExtensions = nullptr;
    CardFrontExtension* CardFront = nullptr;

    ParticleSystem* CardReveal = nullptr;
    ParticleSystem* CopyCatFlas = nullptr;
    ParticleSystem* HeartPoweredReveal = nullptr;
    ParticleSystem* AttackPoweredReveal_1 = nullptr;
    ParticleSystem* AttackPoweredReveal_2 = nullptr;
    ParticleSystem* AttackReduceReveal = nullptr;
    ParticleSystem* CardDeath = nullptr;
    ParticleSystem* SmokeReveal = nullptr;
    ParticleSystem* CameraFlash = nullptr;

    bool HeartPoweredRevealed = false;
    bool AttackPoweredRevealed = false;
    bool AttackReduceRevealed = false;
    bool DeathRevealed = false;

    void Play_CardReveal();
    void Play_CopyCatFlas();
    void Play_CameraFlashReveal();

    void Play_DeathReveal();
    void Play_DeathHide();
    void Play_AttackPoweredReveal();
    void Play_AttackPoweredHide();
    void Play_AttackReduceReveal();
    void Play_AttackReduceHide();
    void Play_HeartPoweredReveal();
    void Play_HeartReduceHide();

    static constexpr float DeathSwapSeconds = 0.1f;
    static constexpr float AttackPoweredSwapSeconds = 0.5f;
    static constexpr float AttackReduceSwapSeconds = 0.6f;
    static constexpr float HeartPoweredSwapSeconds = 0.5f;
};
