// Stand-in for the card view until it lands: binds the card and plays the moves with their
// lengths, so the queue's pacing can be watched.
#include "board/CardExtensions.h"

#include "board/GlobalColorPalette.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {

void After(Object* link, float seconds, CardExtensions::Action cb) {
    auto s = Tweens::NewSequence();
    s->AppendInterval(seconds);
    s->SetLink(link);
    if (cb) s->OnComplete(std::move(cb));
}

} // namespace

void CardExtensions::Awake() { CardParent = transform(); }

void CardExtensions::UpdateCardDisplay(std::shared_ptr<::Card> c, Action syncCallback, bool includePendingDamage) {
    if (c) card = std::move(c);
    if (card && includePendingDamage && card->PendingDamage() > 0) card->ProcessPendingDamage();
    if (syncCallback) syncCallback();
}

void CardExtensions::UpdateTag(Tag tag) { gameObject()->tag = ToString(tag); }
void CardExtensions::SetBaseSortOrder(int sortOrder) { BaseSortOrder = sortOrder; }
void CardExtensions::ExhaustCard(int num) { if (card) card->Exhaust(num); }

void CardExtensions::ShowShimmer(bool show) { if (Mod_Shimmer) Mod_Shimmer->SetActive(show); }
void CardExtensions::ShowShine(bool show) { if (Mod_Shine) Mod_Shine->SetActive(show); }

void CardExtensions::HighlightCard(bool highlight, CardHighlightColor color) {
    if (!Mod_Highlight) return;
    Mod_Highlight->SetEnabled(highlight);
    if (GlobalColorPalette* p = GlobalColorPalette::instance)
        Mod_Highlight->color = color == CardHighlightColor::Red ? p->Red_Highlight
                             : color == CardHighlightColor::Grey ? p->DarkGrey_Highlight : p->Yellow_Highlight;
}

void CardExtensions::LowerAndDim() {
    HighlightCard(true, CardHighlightColor::Grey);
    glm::vec3 to = CardParent->position();
    to.y -= 1.0f;
    Tweens::Move(CardParent, to, 0.5f)->SetLink(gameObject());
}

void CardExtensions::RaiseAndRemoveDim(Transform* targetLocation) {
    HighlightCard(false, CardHighlightColor::Yellow);
    if (!targetLocation) return;
    glm::vec3 to = CardParent->position();
    to.y = targetLocation->position().y;
    Tweens::Move(CardParent, to, 0.5f)->SetLink(gameObject());
}

void CardExtensions::CardFlip(Transform* destination, AnimationType, float delay, Action cb) {
    auto s = Tweens::NewSequence();
    if (destination) s->Insert(delay + 0.4f, Tweens::Move(CardParent, destination->position(), 0.5f));
    s->Insert(0.0f, Tweens::Interval(delay + 0.9f));
    s->SetLink(gameObject());
    if (cb) s->OnComplete(std::move(cb));
}

void CardExtensions::CardSlide(Transform* destination, float delay, Action cb) {
    auto s = Tweens::NewSequence();
    if (destination) s->Insert(delay, Tweens::Move(CardParent, destination->position(), 0.5f));
    s->Insert(0.0f, Tweens::Interval(delay + 0.5f));
    s->SetLink(gameObject());
    if (cb) s->OnComplete(std::move(cb));
}

void CardExtensions::CardRotate(bool, float delay, Action cb) { After(gameObject(), delay + 0.5f, std::move(cb)); }

void CardExtensions::CardRaise(CardHighlightColor highlightColor, float delay, Action cb) {
    if (Raised) { if (cb) cb(); return; }
    HighlightCard(true, highlightColor);
    Raised = true;
    After(gameObject(), delay + 0.2f, std::move(cb));
}

void CardExtensions::CardLower(float delay, Action cb) {
    if (!Raised) { if (cb) cb(); return; }
    HighlightCard(false, CardHighlightColor::Yellow);
    Raised = false;
    After(gameObject(), delay + 0.2f, std::move(cb));
}

void CardExtensions::CardExhaustAnim(float delay, Action cb) { After(gameObject(), delay, std::move(cb)); }

void CardExtensions::MoveOffscreen(int axis, float to, float duration, Action cb) {
    glm::vec3 target = CardParent->position();
    target[axis] = to;
    auto s = Tweens::NewSequence();
    s->Insert(1.1f, Tweens::Move(CardParent, target, duration));
    s->SetLink(gameObject());
    if (cb) s->OnComplete(std::move(cb));
}

void CardExtensions::MoveOffscreenLeft(Action cb) { MoveOffscreen(0, -12.0f, 0.4f, std::move(cb)); }
void CardExtensions::MoveOffscreenRight(Action cb) { MoveOffscreen(0, 12.0f, 0.4f, std::move(cb)); }
void CardExtensions::MoveOffscreenDown(Action cb) { MoveOffscreen(1, -9.0f, 0.4f, std::move(cb)); }
void CardExtensions::MoveOffscreenUp(Action cb) { MoveOffscreen(1, 9.0f, 0.6f, std::move(cb)); }
void CardExtensions::DeathAnimation(Action cb) { MoveOffscreen(1, 9.0f, 0.6f, std::move(cb)); }
void CardExtensions::CatScratch(Action cb) { After(gameObject(), 0.3f, std::move(cb)); }
void CardExtensions::CardSpinToReveal(float delay, Action cb) { After(gameObject(), delay + 0.8f, std::move(cb)); }
void CardExtensions::SlotMachineToReveal(float, Action cb) { After(gameObject(), 25 * 0.02f + 1.1f, std::move(cb)); }
void CardExtensions::FlashToReveal(float, Action cb) { After(gameObject(), 1.1f, std::move(cb)); }
