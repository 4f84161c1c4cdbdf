/*
 * Switches what a card's face shows and animates its effect indicators. UpdateCardDisplay picks
 * one piece of art from the suit, or from the deck type for a Health card, and sets the awake or
 * sleeping look in the same pass. RevealAbilityIndicator works apart from it: it finds the suit's
 * renderer and full size, then starts a punch, a zoom-and-fade or a shrink. Awake has to run
 * before the first reveal, because the reveals grow to the scales it stores.
 */
#include "board/CardFrontExtension.h"

#include "board/SpriteImageAnimation.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"

void CardFrontExtension::Awake()
{
    if (SleepIndicator) SleepIndicatorSprite = SleepIndicator->gameObject()->GetComponent<SpriteRenderer>();
    // The scales are read before an animation touches them: a shrink ends at scale 0, so reading
    // the size later would leave nothing to grow back to. A null indicator keeps the default of 1.
    auto remember = [](SpriteRenderer* r, glm::vec3& full) {
        if (r) full = r->transform()->localScale;
    };
    remember(Indicator_Catnip, catnipFull);
    remember(Indicator_WaterGun, waterGunFull);
    remember(Indicator_Cheese, cheeseFull);
    remember(Indicator_ScratcherShield, shieldFull);
}

void CardFrontExtension::EnableRenderer(Component* renderer, bool enable)
{
    if (renderer) renderer->SetEnabled(enable);
}

void CardFrontExtension::UpdateCardDisplay(CardSuit cs, bool sleep, DeckType dt)
{
    // The old art goes off while currentCharacter still points at it; after the switch the pointer
    // may name another renderer.
    EnableRenderer(currentCharacter, false);
    bool hasArt = true;
    auto ability = [&](SpriteRenderer* art, const char* name) {
        currentCharacter = art;
        if (Ability_Name) {
            Ability_Name->SetEnabled(true);
            Ability_Name->text = name;
        }
    };
    switch (cs) {
    case CardSuit::LitterBox:
        ability(Ability_LitterBox, "LITTER BOX");
        break;
    case CardSuit::Catnip:
        ability(Ability_Catnip, "CATNIP");
        break;
    case CardSuit::ScratchingPost:
        ability(Ability_ScratchingPost, "SCRATCH POST");
        break;
    case CardSuit::WaterGun:
        ability(Ability_WaterGun, "WATER GUN");
        break;
    case CardSuit::CopyCat:
        ability(Ability_CopyCat, "COPY CAT");
        break;
    case CardSuit::Cheese:
        ability(Abilty_Cheese, "CHEESE");
        break;
    case CardSuit::Health:
        switch (dt) {
        case DeckType::Lieutenant_Luna:
            currentCharacter = Luna;
            break;
        case DeckType::Secret_Agent_Alfie:
            currentCharacter = Alfie;
            break;
        case DeckType::Major_Mittens:
            currentCharacter = Mittens;
            break;
        case DeckType::Private_Princess:
            currentCharacter = Princess;
            break;
        case DeckType::Special_Ops_Oscar:
            currentCharacter = Oscar;
            break;
        case DeckType::Sergeant_Snowball:
            currentCharacter = Snowball;
            break;
        case DeckType::Captain_Cuddles:
            currentCharacter = Cuddles;
            break;
        case DeckType::Commander_Catrat:
            currentCharacter = Catrat;
            break;
        // currentCharacter keeps its previous value here, so a deck type without a case shows the
        // art used last.
        default:
            break;
        }
        EnableRenderer(Ability_Name, false);
        break;
    case CardSuit::DropHere:
    case CardSuit::None:
        // Leaves currentCharacter pointing at the hidden art; the flag stops the last step from
        // switching it on again.
        hasArt = false;
        break;
    }

    EnableRenderer(BackgroundSprite, !sleep);
    EnableRenderer(BackgroundSleepSprite, sleep);
    if (SleepIndicator)
        if (auto* anim = SleepIndicator->gameObject()->GetComponent<SpriteImageAnimation>()) anim->Show(sleep);
    // Set on every update, since each art piece is its own renderer and may hold the value from
    // its last use.
    if (currentCharacter) currentCharacter->SetFloat(EffectAmount, sleep ? 1.0f : 0.0f);

    if (hasArt) EnableRenderer(currentCharacter, true);
}

// ScratchingPost lands on 3 through the default. Other suits would too, but RevealAbilityIndicator
// returns before asking when the suit has no indicator.
size_t CardFrontExtension::IndicatorSlot(CardSuit cs)
{
    switch (cs) {
    case CardSuit::Catnip:
        return 0;
    case CardSuit::WaterGun:
        return 1;
    case CardSuit::Cheese:
        return 2;
    default:
        return 3;
    }
}

SpriteRenderer* CardFrontExtension::IndicatorFor(CardSuit cs) const
{
    switch (cs) {
    case CardSuit::Catnip:
        return Indicator_Catnip;
    case CardSuit::WaterGun:
        return Indicator_WaterGun;
    case CardSuit::Cheese:
        return Indicator_Cheese;
    case CardSuit::ScratchingPost:
        return Indicator_ScratcherShield;
    default:
        return nullptr;
    }
}

glm::vec3 CardFrontExtension::IndicatorFullSize(CardSuit cs) const
{
    switch (cs) {
    case CardSuit::Catnip:
        return catnipFull;
    case CardSuit::WaterGun:
        return waterGunFull;
    case CardSuit::Cheese:
        return cheeseFull;
    case CardSuit::ScratchingPost:
        return shieldFull;
    default:
        return glm::vec3(1.0f);
    }
}

void CardFrontExtension::RevealAbilityIndicator(CardSuit cs, bool reveal)
{
    SpriteRenderer* indicator = IndicatorFor(cs);
    if (!indicator) return;
    const size_t slot = IndicatorSlot(cs);
    // a hide already under way is left to finish; repeated refreshes must not postpone it
    if (!reveal && (!indicator->enabled() || hiding[slot])) return;
    // Stops the running animation before another starts, so that a reveal 0.1 s into a 0.3 s hide
    // does not fight the shrink over the same scale.
    if (Scene* s = scene()) s->Tweens().Kill(indicator->gameObject());
    hiding[slot] = !reveal;
    if (!reveal) {
        ShrinkHide(indicator, slot);
        return;
    }
    if (cs == CardSuit::ScratchingPost) PunchReveal(indicator, IndicatorFullSize(cs));
    else ZoomFadeReveal(indicator, IndicatorFullSize(cs));
}

void CardFrontExtension::PunchReveal(SpriteRenderer* indicator, glm::vec3 full)
{
    Transform* t = indicator->transform();
    t->localScale = glm::vec3(0.0f);
    indicator->SetEnabled(true);
    auto seq = Tweens::NewSequence();
    seq->SetLink(indicator->gameObject());
    // Overshoots by 0.02 and settles: a full scale of 1 goes from 0 to 1.02 in 0.2 s, then back to
    // 1 at 0.4 s.
    seq->Insert(0.0f, Tweens::Scale(t, full + glm::vec3(0.02f), 0.2f));
    seq->Insert(0.2f, Tweens::Scale(t, full, 0.2f));
}

void CardFrontExtension::ZoomFadeReveal(SpriteRenderer* indicator, glm::vec3 full)
{
    Transform* t = indicator->transform();
    // Set again each time because the fade below ends at alpha 0. The renderer stays enabled after
    // that, so a later hide still runs.
    indicator->color.a = 0.9f;
    t->localScale = glm::vec3(0.0f);
    indicator->SetEnabled(true);
    auto seq = Tweens::NewSequence();
    seq->SetLink(indicator->gameObject());
    seq->Insert(0.0f, Tweens::Scale(t, full, 0.8f));
    seq->Insert(0.4f, Tweens::Fade(indicator, 0.0f, 0.4f));
}

void CardFrontExtension::ShrinkHide(SpriteRenderer* indicator, size_t slot)
{
    Transform* t = indicator->transform();
    auto seq = Tweens::NewSequence();
    seq->SetLink(indicator->gameObject());
    seq->Insert(0.0f, Tweens::Scale(t, glm::vec3(0.0f), 0.3f));
    Ref<SpriteRenderer> keep(indicator);
    // Due when the shrink ends. The renderer is checked again, as it may be gone by then; the slot
    // is freed either way.
    seq->InsertCallback(0.3f, [this, keep, slot] {
        if (SpriteRenderer* r = keep.Get()) r->SetEnabled(false);
        hiding[slot] = false;
    });
}
