/*
 * Draws a card and plays its movements, from the rule state in the bound card. UpdateCardDisplay
 * is the centre: it binds a card, applies pending damage if asked, and sets numbers, art, death
 * and effect markers; the reveal and exhaust animations all end up calling it. Most animations
 * build a sequence linked to the card's object, move CardParent and hand their callback to
 * CompleteWith, while the slot machine and flash reveals run as coroutines. Raised and HandLowered
 * record what has been requested, not where the card is at the moment, so repeated or overlapping
 * requests still end in the right place.
 */
#include "board/CardExtensions.h"

#include "board/CardFrontExtension.h"
#include "board/CardParticleEffects.h"
#include "board/GlobalColorPalette.h"
#include "board/PlayCardDrag.h"
#include "board/SpriteImageAnimation.h"
#include "board/UIManager.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "rules/battle/GameBoard.h"
#include "shell/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace {

// ---- what the view needs from the rest of the board

const GlobalColorPalette& Palette()
{
    static const GlobalColorPalette defaults; // the board's colours when the scene has no palette
    return GlobalColorPalette::instance ? *GlobalColorPalette::instance : defaults;
}
Color PaletteColor(CardHighlightColor c)
{
    // Anything other than Red or Grey falls to the yellow outline.
    switch (c) {
    case CardHighlightColor::Red:
        return Palette().Red_Highlight;
    case CardHighlightColor::Grey:
        return Palette().DarkGrey_Highlight;
    default:
        return Palette().Yellow_Highlight;
    }
}
Color NumberDarkGrey()
{
    return Palette().DarkGrey;
}
Color NumberRed()
{
    return Palette().Red;
}
// Finds the slot by comparing the tag text with the enum's names and casting the index back to
// Tag. This needs the Tag values to run from 0 without gaps, in the order of Names. A tag that
// matches no name gives null.
Transform* BattleSlotOf(const std::string& cardTag)
{
    if (!UIManager::instance) return nullptr;
    const auto& names = EnumNames<Tag>::Names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == cardTag) return UIManager::instance->GetCardSlotLocation(static_cast<Tag>(i));
    return nullptr;
}
// the player's hand slot a hand card rests in: the one its name is taken from
Transform* PlayerHandSlotOf(const GameObject& card)
{
    if (!UIManager::instance) return nullptr;
    for (GameObject* slot : UIManager::instance->PlayerHandSlots())
        if (slot && slot->name == card.name) return slot->transform();
    return nullptr;
}
void RunAbilityPass()
{
    if (GameBoard::instance) GameBoard::instance->ProcessAbilityCards();
}

// ---- helpers

void Call(const CardExtensions::Action& cb)
{
    if (cb) cb();
}

// Completion of a sequence, exactly once, even when the card is destroyed first.
void CompleteWith(const SequenceRef& seq, CardExtensions::Action cb)
{
    // The callback is moved into the sequence, so it must not be used after this call; an empty
    // one is not attached.
    if (cb) seq->OnComplete(std::move(cb));
}

// Tweens one coordinate of the position: axis 0 is x, 1 is y, 2 is z. The setter reads the whole
// position again at each step and replaces only its own axis, so a move along another axis can run
// at the same time without being overwritten.
TweenRef MoveAxis(Transform* t, int axis, float to, float duration)
{
    return Tweens::Float(
        t->gameObject(), [t, axis] { return t->position()[axis]; },
        [t, axis](float v) {
            glm::vec3 p = t->position();
            p[axis] = v;
            t->SetPosition(p);
        },
        to, duration);
}

std::string Number(int32_t v)
{
    return std::to_string(v);
}

} // namespace

void CardExtensions::Awake()
{
    // The animations move CardParent, so a card without a separate parent moves its own transform.
    if (!CardParent) CardParent = transform();
    if (Mod_CatScratch) Mod_CatScratchSprite = Mod_CatScratch->gameObject()->GetComponent<SpriteRenderer>();
    if (Mod_Shimmer) Mod_ShimmerSprite = Mod_Shimmer->GetComponent<SpriteRenderer>();
    if (Mod_Shine) Mod_ShineSprite = Mod_Shine->GetComponent<SpriteRenderer>();
}

// ---- binding and drawing

void CardExtensions::SetNumberTexts(const std::string& attack, const std::string& health)
{
    if (!CardFront) return;
    if (CardFront->AttackNum) CardFront->AttackNum->text = attack;
    if (CardFront->HealthNum) CardFront->HealthNum->text = health;
}

// Redraws the whole face. A null c keeps the card bound before, which is how the animations ask
// for a plain refresh. The callback is called on both ways out, so a caller waiting for it goes on
// even when there is nothing to draw.
void CardExtensions::UpdateCardDisplay(std::shared_ptr<::Card> c, const Action& syncCallback, bool includePendingDamage)
{
    if (c) card = std::move(c);
    if (!card || !CardFront) {
        Call(syncCallback);
        return;
    }
    // rule state, changed when the queue plays a value update: keep it here, not in a tween
    if (includePendingDamage && card->PendingDamage() > 0) card->ProcessPendingDamage();

    switch (card->Suit) {
    case CardSuit::LitterBox:
    case CardSuit::CopyCat:
        // These two suits keep their values secret until the ability is revealed: both numbers
        // read "?" before that and the card's current values after it.
        if (card->AbilityRevealed()) SetNumberTexts(Number(card->CurrentAttack()), Number(card->CurrHealth()));
        else SetNumberTexts("?", "?");
        break;
    case CardSuit::Catnip:
    case CardSuit::ScratchingPost:
    case CardSuit::WaterGun:
    case CardSuit::Cheese:
    case CardSuit::Health:
        SetNumberTexts(Number(card->CurrentAttack()), Number(card->CurrHealth()));
        break;
    case CardSuit::DropHere:
    // These have no numbers to show, so the texts stay as they were.
    case CardSuit::None:
        break;
    }

    CardSuit drawnSuit = card->Suit;
    // The Death sprite tells what the face showed last. Comparing it with the card's state finds
    // the moment of change, so the death particles play once on dying and once on coming back, not
    // on each redraw.
    const bool deathShown = CardFront->Death && CardFront->Death->enabled();
    if (card->IsDead() && !deathShown) {
        if (ParticleEffects) ParticleEffects->Play_DeathReveal();
        drawnSuit = CardSuit::None;
    } else if (!card->IsDead() && deathShown) {
        if (ParticleEffects) ParticleEffects->Play_DeathHide();
    }

    if (!card->Exhausted()) {
        if (CardFront->AttackNum) CardFront->AttackNum->color = NumberDarkGrey();
        CardFront->UpdateCardDisplay(drawnSuit, false, card->DeckType());
    } else {
        CardFront->UpdateCardDisplay(drawnSuit, true, card->DeckType());
        if (TextRenderer* attack = CardFront->AttackNum) {
            // a punch still running would become the next punch's resting scale
            if (Scene* s = scene()) s->Tweens().Kill(attack->gameObject(), true);
            auto seq = Tweens::NewSequence();
            seq->SetLink(attack->gameObject());
            seq->Insert(0.0f, Tweens::PunchScale(attack->transform(), glm::vec3(0.2f), 0.8f, 10, 1.0f));
            seq->Insert(0.0f, Tweens::ColorTo(attack, NumberRed(), 1.0f));
            // The text is held through a Ref and checked again when the callback fires, half a
            // second later. The card is held by shared_ptr, so it stays alive and the number is
            // that of the card drawn here, even if the view has been bound to another since.
            Ref<TextRenderer> text(attack);
            std::shared_ptr<::Card> bound = card;
            seq->InsertCallback(0.5f, [text, bound] {
                if (TextRenderer* t = text.Get()) t->text = Number(bound->CurrentAttack());
            });
        }
    }

    UpdateIndicators();
    Call(syncCallback);
}

namespace {

// The effect markers on a card's face: each lent effect, and the particles that come and go with it.
struct IndicatorEffect {
    CardSuit Effect;
    void (CardParticleEffects::*Reveal)(); // none: the marker alone
    void (CardParticleEffects::*Hide)();
};

// Adding a marker takes one row here, provided that CardFront knows an indicator for the effect. A
// row without particles is switched on and off silently.
constexpr IndicatorEffect Indicators[] = {
    {CardSuit::Catnip, &CardParticleEffects::Play_AttackPoweredReveal, &CardParticleEffects::Play_AttackPoweredHide},
    {CardSuit::WaterGun, &CardParticleEffects::Play_AttackReduceReveal, &CardParticleEffects::Play_AttackReduceHide},
    {CardSuit::Cheese, &CardParticleEffects::Play_HeartPoweredReveal, &CardParticleEffects::Play_HeartReduceHide},
    {CardSuit::ScratchingPost, nullptr, nullptr},
};

} // namespace

// Brings each marker in line with the card's active abilities. It uses card and CardFront without
// checking, so it may run only after UpdateCardDisplay has found both.
void CardExtensions::UpdateIndicators()
{
    const auto& active = card->ActiveAbilities();
    CardParticleEffects* fx = ParticleEffects;
    for (const IndicatorEffect& marker : Indicators) {
        const bool has = std::find(active.begin(), active.end(), marker.Effect) != active.end();
        const SpriteRenderer* shown = CardFront->IndicatorFor(marker.Effect);
        if (has && shown && shown->enabled()) continue; // already up: no second reveal
        // Only markers already up are skipped above, so an effect the card lacks reaches its Hide
        // call on each redraw.
        const auto particles = has ? marker.Reveal : marker.Hide;
        if (fx && particles) (fx->*particles)();
        CardFront->RevealAbilityIndicator(marker.Effect, has);
    }
}

void CardExtensions::UpdateTag(Tag tag)
{
    gameObject()->tag = ToString(tag);
}

// Layers the card's parts within the range s to s + 9: shimmer at the back, then background, art,
// numbers, effect markers, sleep mark, outline, shine and scratch. Two cards whose bases are less
// than ten apart can have parts that interleave; with bases 10 and 20 the first ends at 19, just
// under the second.
void CardExtensions::SetBaseSortOrder(int s)
{
    BaseSortOrder = s;
    // dynamic_cast on a null pointer gives null, so parts the card does not have are passed over
    // without a check at each call.
    auto order = [](Component* c, int value) {
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) sprite->sortingOrder = value;
        else if (auto* text = dynamic_cast<TextRenderer*>(c)) text->sortingOrder = value;
    };
    order(Mod_ShimmerSprite, s);
    order(CardBackSprite, s + 1);
    if (CardFrontExtension* f = CardFront) {
        order(f->BackgroundSprite, s + 1);
        order(f->BackgroundSleepSprite, s + 1);
        for (Component* c :
             {static_cast<Component*>(f->Alfie), static_cast<Component*>(f->Luna), static_cast<Component*>(f->Catrat),
              static_cast<Component*>(f->Cuddles), static_cast<Component*>(f->Mittens), static_cast<Component*>(f->Princess),
              static_cast<Component*>(f->Snowball), static_cast<Component*>(f->Oscar), static_cast<Component*>(f->Ability_Catnip),
              static_cast<Component*>(f->Abilty_Cheese), static_cast<Component*>(f->Ability_CopyCat),
              static_cast<Component*>(f->Ability_LitterBox), static_cast<Component*>(f->Ability_ScratchingPost),
              static_cast<Component*>(f->Ability_WaterGun), static_cast<Component*>(f->Ability_Name),
              static_cast<Component*>(f->Death)})
            order(c, s + 2);
        order(f->AttackSprite, s + 3);
        order(f->HeartSprite, s + 3);
        order(f->AttackNum, s + 3);
        order(f->HealthNum, s + 3);
        order(f->Indicator_ScratcherShield, s + 4);
        order(f->AttackReducedSprite, s + 4);
        order(f->HeartPoweredSprite, s + 5);
        order(f->AttackPoweredSprite, s + 5);
        order(f->Indicator_Catnip, s + 5);
        order(f->Indicator_WaterGun, s + 5);
        order(f->Indicator_Cheese, s + 5);
        order(f->SleepIndicatorSprite, s + 6);
    }
    order(Mod_Highlight, s + 7);
    order(Mod_ShineSprite, s + 8);
    order(Mod_CatScratchSprite, s + 9);
}

// The card is exhausted before the ability pass, so that the pass already sees the new state. The
// pass and the removal of the drag happen even when no card is bound.
void CardExtensions::ExhaustCard(int num)
{
    if (card) {
        // rule state, changed when the queue plays the exhaust reveal: keep it at the request's start
        card->Exhaust(num);
        Log::Info("!!! {0} was Exhausted !!!", card->ToString());
    }
    RunAbilityPass();
    TakeAwayAttackDrag();
}

void CardExtensions::TakeAwayAttackDrag()
{
    // A card without the drag component is left as it is, so calling this twice does no harm.
    if (CardFront)
        if (auto* drag = CardFront->gameObject()->GetComponent<PlayCardDrag>()) Component::Destroy(drag);
}

// ---- outline, shimmer, shine

void CardExtensions::ShowShimmer(bool show)
{
    if (Mod_Shimmer)
        if (auto* anim = Mod_Shimmer->GetComponent<SpriteImageAnimation>()) anim->Show(show);
}

void CardExtensions::ShowShine(bool show)
{
    if (Mod_Shine)
        if (auto* anim = Mod_Shine->GetComponent<SpriteImageAnimation>()) anim->Show(show);
}

void CardExtensions::HighlightCard(bool highlight, CardHighlightColor color)
{
    if (!Mod_Highlight) return;
    // The colour is set even when the outline is switched off; it just does not show until the
    // next time.
    Mod_Highlight->SetEnabled(highlight);
    Mod_Highlight->color = PaletteColor(color);
}

void CardExtensions::LowerAndDim()
{
    HighlightCard(true, CardHighlightColor::Grey);
    // measured from the slot, so lowering twice or during a slide still ends at the same place
    const Transform* slot = PlayerHandSlotOf(*gameObject());
    // Without a slot the resting height is worked out from the card itself. If the lowering
    // distance were 1, a card already lowered to y = -5 would count as resting at -4 and end at -5
    // again, instead of sinking to -6.
    const float from = slot ? slot->position().y : CardParent->position().y + (HandLowered ? HandLowerDistance : 0.0f);
    HandLowered = true;
    MoveAxis(CardParent, 1, from - HandLowerDistance, 0.5f);
}

// The flag is cleared even without a target, so a later SettleInHand brings the card up to its
// slot's height.
void CardExtensions::RaiseAndRemoveDim(Transform* targetLocation)
{
    HighlightCard(false, CardHighlightColor::Yellow);
    HandLowered = false;
    if (targetLocation) MoveAxis(CardParent, 1, targetLocation->position().y, 0.5f);
}

// Corrects the height of a hand card after a slide, in case the hand was raised or lowered
// meanwhile. A card that has left the player's hand, or whose name matches no hand slot, is not
// touched.
void CardExtensions::SettleInHand()
{
    if (State != CardState::Player_InHand) return;
    const Transform* slot = PlayerHandSlotOf(*gameObject());
    if (!slot) return;
    const float rest = slot->position().y - (HandLowered ? HandLowerDistance : 0.0f);
    // The small tolerance avoids starting a tween for a rounding difference.
    if (std::abs(CardParent->position().y - rest) > 0.001f) MoveAxis(CardParent, 1, rest, 0.2f);
}

// ---- animations

void CardExtensions::PlaySound(AudioSource* source, float delay)
{
    if (!source) return;
    // Read at each play, so a changed volume setting applies from the next sound on.
    if (SettingsManager::instance) source->volume = SettingsManager::instance->VolumeSFX();
    source->PlayDelayed(delay);
}

void CardExtensions::PlayCardSlideSound(int32_t variant, float delay)
{
    PlaySound(variant == 0 ? CardSlide3 : CardSlide5, delay);
}

// Turns the card over and, if there is a destination, carries it there in an arc. The
// destination's position and angles are read now, so moving it afterwards does not change the
// flight. Any direction other than the four flips leaves out the turn and only moves the card.
void CardExtensions::CardFlip(Transform* destination, AnimationType direction, float delay, Action cb, int32_t slideSound)
{
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    Transform* t = CardParent;
    glm::vec3 turn{0.0f};
    bool turns = true;
    switch (direction) {
    case AnimationType::CardFlipSouth:
        turn = {180, 0, 0};
        break;
    case AnimationType::CardFlipNorth:
        turn = {-180, 0, 0};
        break;
    case AnimationType::CardFlipWest:
        turn = {0, 180, 0};
        break;
    case AnimationType::CardFlipEast:
        turn = {0, -180, 0};
        break;
    default:
        turns = false;
        break;
    }
    if (turns) seq->Insert(delay, Tweens::Rotate(t, turn, 0.5f));
    if (destination) {
        const glm::vec3 to = destination->position();
        // First leg: towards the target's x and y at depth -1.2. The second leg starts 0.4 seconds
        // in, before the first is over, and brings the card down to the real depth. With a delay
        // of 0.1 the first leg runs from 0.1 to 0.9 and the second from 0.5 to 1.0, so the second
        // has the last word.
        seq->Insert(delay, Tweens::Move(t, {to.x, to.y, -1.2f}, 0.8f));
        seq->Insert(delay + 0.4f, Tweens::Move(t, to, 0.5f));
        // Ends on the destination's own angles, whatever the half turn had reached.
        seq->Insert(delay + 0.4f, Tweens::Rotate(t, destination->eulerAngles(), 0.5f));
    }
    PlayCardSlideSound(slideSound, delay);
    CompleteWith(seq, std::move(cb));
}

void CardExtensions::CardSlide(Transform* destination, float delay, Action cb)
{
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    if (destination) {
        glm::vec3 to = destination->position();
        // A lowered hand card sent to its own slot has to land at the lowered height, or the slide
        // would lift it out of the dimmed hand. Slides to other places use the exact position.
        if (HandLowered && State == CardState::Player_InHand && destination == PlayerHandSlotOf(*gameObject()))
            to.y -= HandLowerDistance;
        seq->Insert(delay, Tweens::Move(CardParent, to, 0.5f));
        seq->Insert(delay, Tweens::Rotate(CardParent, destination->eulerAngles(), 0.5f));
        // a lowering or raising of the hand that met the slide is made good once it is over
        seq->InsertCallback(delay + 0.5f, [this] { SettleInHand(); });
    }
    CompleteWith(seq, std::move(cb));
}

void CardExtensions::CardRotate(bool counterClock, float delay, Action cb)
{
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    // The quarter turn is added to the angles as they are at the call, not when the delay is over.
    glm::vec3 to = CardParent->eulerAngles();
    to.z += counterClock ? 90.0f : -90.0f;
    seq->Insert(delay, Tweens::Rotate(CardParent, to, 0.5f));
    CompleteWith(seq, std::move(cb));
}

void CardExtensions::CardRaise(CardHighlightColor highlightColor, float delay, Action cb)
{
    // A second raise would lift the card another 0.5, since the height is measured from where it
    // is. The callback is still called, so the caller is not left waiting.
    if (Raised) {
        Call(cb);
        return;
    }
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    seq->Insert(delay, MoveAxis(CardParent, 2, CardParent->position().z - 0.5f, 0.2f));
    HighlightCard(true, highlightColor);
    // Set at the request, not at the end of the move, so a raise asked for during the delay is
    // already refused. The outline also appears at once.
    Raised = true;
    CompleteWith(seq, std::move(cb));
}

void CardExtensions::CardLower(float delay, Action cb)
{
    if (!Raised) {
        Call(cb);
        return;
    }
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    // Returns to the slot's depth rather than adding 0.5 back, so a raise that began off its place
    // leaves no error behind. The slot is found from the object's tag; if none matches, the card
    // stays at its depth and the sequence only waits out the delay.
    if (Transform* slot = BattleSlotOf(gameObject()->tag)) seq->Insert(delay, MoveAxis(CardParent, 2, slot->position().z, 0.2f));
    else seq->AppendInterval(delay);
    HighlightCard(false, CardHighlightColor::Yellow);
    Raised = false;
    CompleteWith(seq, std::move(cb));
}

// The redraw after the delay finds the card exhausted and starts the red number animation. That
// runs in its own sequence, so the callback here does not wait for it.
void CardExtensions::CardExhaustAnim(float delay, Action cb)
{
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    seq->InsertCallback(delay, [this] { UpdateCardDisplay(nullptr, nullptr, false); });
    CompleteWith(seq, std::move(cb));
}

void CardExtensions::MoveOffscreen(int axis, float to, float duration, Action cb)
{
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    seq->Insert(1.1f, MoveAxis(CardParent, axis, to, duration));
    PlaySound(CardWoosh1, 1.1f);
    CompleteWith(seq, std::move(cb));
}

void CardExtensions::MoveOffscreenLeft(Action cb)
{
    MoveOffscreen(0, -12.0f, 0.4f, std::move(cb));
}
void CardExtensions::MoveOffscreenRight(Action cb)
{
    MoveOffscreen(0, 12.0f, 0.4f, std::move(cb));
}
void CardExtensions::MoveOffscreenDown(Action cb)
{
    MoveOffscreen(1, -9.0f, 0.4f, std::move(cb));
}
void CardExtensions::MoveOffscreenUp(Action cb)
{
    MoveOffscreen(1, 9.0f, 0.6f, std::move(cb));
}
void CardExtensions::DeathAnimation(Action cb)
{
    MoveOffscreen(1, 9.0f, 0.6f, std::move(cb));
}

void CardExtensions::CatScratch(Action cb)
{
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    if (Mod_CatScratchSprite) Mod_CatScratchSprite->SetEnabled(true);
    if (Mod_CatScratch) {
        // its own tween, so that a second scratch first settles the first one's punch
        if (Scene* s = scene()) s->Tweens().Kill(Mod_CatScratch->gameObject(), true);
        Tweens::PunchScale(Mod_CatScratch, Mod_CatScratch->localScale + glm::vec3(0.01f), 0.2f, 10, 0.0f);
    }
    // likewise the shake: one begun mid-shake would keep the card tilted for good
    const std::string shakeId = fmt::format("CatScratchShake{0}", static_cast<const void*>(this));
    if (Scene* s = scene()) s->Tweens().Kill(shakeId, true);
    Tweens::ShakeRotation(CardParent, 0.3f, glm::vec3(50.0f), 7, false)->SetId(shakeId);
    // As long as the shake, so the callback comes when the card is steady again.
    seq->AppendInterval(0.3f);
    PlaySound(Slash1, 0.0f);
    CompleteWith(seq, std::move(cb));
}

void CardExtensions::CardSpinToReveal(float delay, Action cb, int32_t slideSound)
{
    auto seq = Tweens::NewSequence();
    seq->SetLink(gameObject());
    // A full turn, so the card ends facing the way it began.
    seq->Insert(delay, Tweens::RotateAdd(CardParent, {0.0f, 360.0f, 0.0f}, 0.8f));
    seq->InsertCallback(0.35f, [this] { UpdateCardDisplay(nullptr, nullptr, false); });
    PlayCardSlideSound(slideSound, delay);
    CompleteWith(seq, std::move(cb));
}

void CardExtensions::SlotMachineToReveal(float delay, Action cb, std::vector<int32_t> digits)
{
    PlaySound(LitterBox_Card, delay);
    StartCoroutine(SlotMachineNum(std::move(digits), std::move(cb)));
}

// Digits and callback are taken by value, because the coroutine goes on after its caller has
// returned and a reference would be left dangling.
Routine CardExtensions::SlotMachineNum(std::vector<int32_t> digits, Action cb)
{
    // the numbers were drawn when the reveal was asked for; the spin only shows them
    for (int i = 0; i < SlotMachineSteps; ++i) {
        const auto step = static_cast<std::size_t>(i);
        // If there are fewer digits than steps, the rest count from 1 to 8 and start over: step 7
        // shows 8, step 8 shows 1.
        const std::string value = Number(step < digits.size() ? digits[step] : i % 8 + 1);
        SetNumberTexts(value, value);
        co_await WaitForSeconds{SlotMachineStepSeconds};
    }
    // Replaces the last spinning digit with what the card really shows, then holds it for a moment
    // before the callback lets the caller go on.
    UpdateCardDisplay(nullptr, nullptr, false);
    co_await WaitForSeconds{RevealHoldSeconds};
    Call(cb);
}

void CardExtensions::FlashToReveal(float /*delay*/, Action cb)
{
    if (ParticleEffects) ParticleEffects->Play_CameraFlashReveal();
    StartCoroutine(FlashNum(std::move(cb)));
}

// Shows the card's state at once, under the flash, and delays only the callback, so the player has
// time to read the result.
Routine CardExtensions::FlashNum(Action cb)
{
    UpdateCardDisplay(nullptr, nullptr, false);
    co_await WaitForSeconds{RevealHoldSeconds};
    Call(cb);
}
