#pragma once
// The view of one card object: binds a Card to the object, draws it through the face and the
// particle effects, and performs every card animation the message queue asks for. Each
// animation takes an optional completion callback, called exactly once when it has finished.
//
// Sections: parts · binding and drawing · outline, shimmer, shine · animations
#include "engine/Component.h"
#include "flow/AnimationType.h"
#include "rules/BattleRequests.h"
#include "rules/Card.h"
#include "rules/CardHighlightColor.h"
#include "rules/CardState.h"
#include "rules/Tag.h"

#include <functional>
#include <memory>
#include <vector>

class AudioSource;
class CardFrontExtension;
class CardParticleEffects;
class GameObject;
class SpriteRenderer;
class Transform;

class CardExtensions : public Component {
public:
    using Action = std::function<void()>;

    // parts; all of them live in this card's own object tree, so they last as long as the view
    Transform* CardParent = nullptr; // the root; every move, rotation and shake acts on it
    CardState State = CardState::None;
    int BaseSortOrder = 0;
    CardFrontExtension* CardFront = nullptr;
    Transform* Mod_CatScratch = nullptr;
    SpriteRenderer* Mod_CatScratchSprite = nullptr; // found at creation
    SpriteRenderer* Mod_Highlight = nullptr;        // the outline
    GameObject* Mod_Shimmer = nullptr;              // carries a SpriteImageAnimation
    SpriteRenderer* Mod_ShimmerSprite = nullptr;    // found at creation
    GameObject* Mod_Shine = nullptr;                // carries a SpriteImageAnimation
    SpriteRenderer* Mod_ShineSprite = nullptr;      // found at creation
    SpriteRenderer* CardBackSprite = nullptr;       // the back; drawn with the background's order
    bool Raised = false;                            // lifted toward the viewer
    bool HandLowered = false;                       // a hand card put down out of play: it rests below its slot
    CardParticleEffects* ParticleEffects = nullptr;
    AudioSource* CardSlide3 = nullptr;
    AudioSource* CardSlide5 = nullptr;
    AudioSource* CardWoosh1 = nullptr;
    AudioSource* Slash1 = nullptr;
    AudioSource* LitterBox_Card = nullptr;

    void Awake() override;

    // binding and drawing
    [[nodiscard]] const std::shared_ptr<::Card>& Card() const { return card; }
    // Binds c when given, applies pending damage when asked, redraws, then calls syncCallback.
    void UpdateCardDisplay(std::shared_ptr<::Card> c, const Action& syncCallback, bool includePendingDamage);
    void UpdateTag(Tag tag);
    void SetBaseSortOrder(int sortOrder);
    // Puts the bound card to sleep for num turns, re-runs the ability pass and takes away the
    // face's attack drag.
    void ExhaustCard(int num);
    // A sleeping card cannot attack: its face loses the attack drag.
    void TakeAwayAttackDrag();

    // outline, shimmer, shine
    void ShowShimmer(bool show);
    void ShowShine(bool show);
    void HighlightCard(bool highlight, CardHighlightColor color);
    // A lowered hand card rests HandLowerDistance below its slot; slides into the hand keep that.
    void LowerAndDim();
    void RaiseAndRemoveDim(Transform* targetLocation);
    static constexpr float HandLowerDistance = 0.3f; // world units; the lowered hand stays in the picture

    // animations (delays in seconds; cb may be empty)
    // slideSound: which of the two slide sounds plays (0 or 1), drawn by whoever asked
    void CardFlip(Transform* destination, AnimationType direction, float delay, Action cb, int32_t slideSound = 0);
    void CardSlide(Transform* destination, float delay, Action cb);
    void CardRotate(bool counterClock, float delay, Action cb);
    void CardRaise(CardHighlightColor highlightColor, float delay, Action cb);
    void CardLower(float delay, Action cb);
    void CardExhaustAnim(float delay, Action cb);
    void MoveOffscreenLeft(Action cb);
    void MoveOffscreenRight(Action cb);
    void MoveOffscreenDown(Action cb);
    void MoveOffscreenUp(Action cb);
    void DeathAnimation(Action cb);
    void CatScratch(Action cb);
    void CardSpinToReveal(float delay, Action cb, int32_t slideSound = 0);
    // spins through digits (empty: counts 1 to 8) before it shows the card's values
    void SlotMachineToReveal(float delay, Action cb, std::vector<int32_t> digits = {});
    void FlashToReveal(float delay, Action cb);

    static constexpr int SlotMachineSteps = BattleRequests::SlotMachineSteps;
    static constexpr float SlotMachineStepSeconds = 0.02f;
    static constexpr float RevealHoldSeconds = 1.1f;

private:
    void SettleInHand(); // to its slot's height, lowered or not, when a move left it elsewhere
    void UpdateIndicators();
    Routine SlotMachineNum(std::vector<int32_t> digits, Action cb);
    Routine FlashNum(Action cb);
    void PlaySound(AudioSource* source, float delay);
    void PlayCardSlideSound(int32_t variant, float delay);
    void MoveOffscreen(int axis, float to, float duration, Action cb);
    void SetNumberTexts(const std::string& attack, const std::string& health);

    std::shared_ptr<::Card> card;
};
