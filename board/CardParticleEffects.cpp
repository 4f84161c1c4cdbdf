/*
 * Plays a card's particle bursts and swaps face sprites once a burst is under way. Each of the
 * four reveals with a swap checks its flag, starts the particles, schedules the swap by name and
 * sets the flag at once; the matching hide cancels the name, puts the sprites back immediately and
 * clears the flag. CardFront has to be set before these run, while the particle systems and
 * sprites may be null.
 */
#include "board/CardParticleEffects.h"

#include "board/CardFrontExtension.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"

namespace {
void PlayIf(ParticleSystem* p)
{
    if (p) p->Play();
}
void Enable(SpriteRenderer* r, bool on)
{
    CardFrontExtension::EnableRenderer(r, on);
}
// Names of the delayed swaps, so that a hide can cancel a reveal's swap still waiting.
constexpr const char* DeathSwap = "DeathSwap";
constexpr const char* AttackPoweredSwap = "AttackPoweredSwap";
constexpr const char* AttackReduceSwap = "AttackReduceSwap";
constexpr const char* HeartPoweredSwap = "HeartPoweredSwap";
} // namespace

void CardParticleEffects::Play_CardReveal()
{
    PlayIf(CardReveal);
}

void CardParticleEffects::Play_CopyCatFlas()
{
    PlayIf(CopyCatFlas);
}

void CardParticleEffects::Play_CameraFlashReveal()
{
    PlayIf(CameraFlash);
    PlayIf(SmokeReveal);
}

void CardParticleEffects::Play_DeathReveal()
{
    if (DeathRevealed) return;
    PlayIf(CardDeath);
    // The flag below is set now, not when the swap fires 0.1 s later, so a second call inside that
    // wait does nothing.
    Invoke(DeathSwap, DeathSwapSeconds, [this] { Enable(CardFront->Death, true); });
    DeathRevealed = true;
}

void CardParticleEffects::Play_DeathHide()
{
    CancelInvoke(DeathSwap);
    Enable(CardFront->Death, false);
    DeathRevealed = false;
}

void CardParticleEffects::Play_AttackPoweredReveal()
{
    if (AttackPoweredRevealed) return;
    PlayIf(AttackPoweredReveal_1);
    PlayIf(AttackPoweredReveal_2);
    Invoke(AttackPoweredSwap, AttackPoweredSwapSeconds, [this] {
        Enable(CardFront->AttackSprite, false);
        Enable(CardFront->AttackPoweredSprite, true);
    });
    AttackPoweredRevealed = true;
}

void CardParticleEffects::Play_AttackPoweredHide()
{
    // Hiding 0.2 s after a reveal drops the swap due at 0.5 s; otherwise it would bring the
    // powered icon back with the flag already cleared.
    CancelInvoke(AttackPoweredSwap);
    Enable(CardFront->AttackSprite, true);
    Enable(CardFront->AttackPoweredSprite, false);
    AttackPoweredRevealed = false;
}

void CardParticleEffects::Play_AttackReduceReveal()
{
    if (AttackReduceRevealed) return;
    PlayIf(AttackReduceReveal);
    // AttackSprite stays enabled here, unlike in the powered swap, so the hide has just one sprite
    // to switch off.
    Invoke(AttackReduceSwap, AttackReduceSwapSeconds, [this] { Enable(CardFront->AttackReducedSprite, true); });
    AttackReduceRevealed = true;
}

void CardParticleEffects::Play_AttackReduceHide()
{
    CancelInvoke(AttackReduceSwap);
    Enable(CardFront->AttackReducedSprite, false);
    AttackReduceRevealed = false;
}

void CardParticleEffects::Play_HeartPoweredReveal()
{
    if (HeartPoweredRevealed) return;
    PlayIf(HeartPoweredReveal);
    Invoke(HeartPoweredSwap, HeartPoweredSwapSeconds, [this] {
        Enable(CardFront->HeartSprite, false);
        Enable(CardFront->HeartPoweredSprite, true);
    });
    HeartPoweredRevealed = true;
}

void CardParticleEffects::Play_HeartReduceHide()
{
    CancelInvoke(HeartPoweredSwap);
    Enable(CardFront->HeartSprite, true);
    Enable(CardFront->HeartPoweredSprite, false);
    HeartPoweredRevealed = false;
}
