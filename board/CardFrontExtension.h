#pragma once
// The card's face: art, numbers, ability label, sleeping look and the effect indicators.
// It is the pointer target of the card (it carries the collider and the input components).
#include "engine/Component.h"
#include "rules/CardSuit.h"
#include "rules/DeckType.h"

#include <array>
#include <cstddef>
#include <glm/glm.hpp>

class SpriteRenderer;
class TextRenderer;
class Transform;

class CardFrontExtension : public Component {
public:
    // numbers
    SpriteRenderer* HeartSprite = nullptr;
    SpriteRenderer* HeartPoweredSprite = nullptr; // Cheese
    SpriteRenderer* AttackSprite = nullptr;
    SpriteRenderer* AttackPoweredSprite = nullptr; // Catnip
    SpriteRenderer* AttackReducedSprite = nullptr; // Water Gun
    TextRenderer* AttackNum = nullptr;
    TextRenderer* HealthNum = nullptr;

    // background and sleep
    SpriteRenderer* BackgroundSprite = nullptr;
    SpriteRenderer* BackgroundSleepSprite = nullptr;
    Transform* SleepIndicator = nullptr;            // carries a SpriteImageAnimation
    SpriteRenderer* SleepIndicatorSprite = nullptr; // found at creation

    // art
    SpriteRenderer* Alfie = nullptr;
    SpriteRenderer* Luna = nullptr;
    SpriteRenderer* Catrat = nullptr;
    SpriteRenderer* Cuddles = nullptr;
    SpriteRenderer* Mittens = nullptr;
    SpriteRenderer* Princess = nullptr;
    SpriteRenderer* Snowball = nullptr;
    SpriteRenderer* Oscar = nullptr;
    SpriteRenderer* currentCharacter = nullptr; // the art in use; Alfie at creation
    TextRenderer* Ability_Name = nullptr;
    SpriteRenderer* Ability_Catnip = nullptr;
    SpriteRenderer* Abilty_Cheese = nullptr;
    SpriteRenderer* Ability_CopyCat = nullptr;
    SpriteRenderer* Ability_LitterBox = nullptr;
    SpriteRenderer* Ability_ScratchingPost = nullptr;
    SpriteRenderer* Ability_WaterGun = nullptr;
    SpriteRenderer* Death = nullptr;

    // effect indicators; their scale at creation is their full size
    SpriteRenderer* Indicator_Catnip = nullptr;
    SpriteRenderer* Indicator_WaterGun = nullptr;
    SpriteRenderer* Indicator_Cheese = nullptr;
    SpriteRenderer* Indicator_ScratcherShield = nullptr;

    void Awake() override;

    void UpdateCardDisplay(CardSuit cs, bool sleep, DeckType dt);
    void RevealAbilityIndicator(CardSuit cs, bool reveal);
    static void EnableRenderer(Component* renderer, bool enable);
    // The indicator of an effect, or null for a suit that has none.
    [[nodiscard]] SpriteRenderer* IndicatorFor(CardSuit cs) const;
    [[nodiscard]] glm::vec3 IndicatorFullSize(CardSuit cs) const;

    static constexpr const char* EffectAmount = "_EffectAmount"; // art effect: 0 awake, 1 asleep

private:
    void PunchReveal(SpriteRenderer* indicator, glm::vec3 full);
    void ZoomFadeReveal(SpriteRenderer* indicator, glm::vec3 full);
    void ShrinkHide(SpriteRenderer* indicator, size_t slot);
    [[nodiscard]] static size_t IndicatorSlot(CardSuit cs);

    std::array<bool, 4> hiding{}; // a shrink-hide is under way, by IndicatorSlot
    glm::vec3 catnipFull{1.0f}, waterGunFull{1.0f}, cheeseFull{1.0f}, shieldFull{1.0f};
};
