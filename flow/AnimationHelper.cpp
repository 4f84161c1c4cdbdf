/*
 * Turns changes on the board into messages for the high-priority queue and later runs the
 * animation ones. Card and arrow operations wrap an AnimationRequest through PostRequest(); card
 * count, banner, camera and hand highlight use message types of their own and do not pass through
 * Perform(). When the queue takes a request, Perform() finds the ArrowInteract or CardExtensions
 * on its object and starts the matching operation. Parameters are matched by string key and type,
 * so the posting half and the running half must agree on both.
 */
#include "flow/AnimationHelper.h"

#include "board/ArrowInteract.h"
#include "board/CardExtensions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "figures/CharacterManager.h"
#include "figures/SpineCharacter.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/battle/Player.h"

namespace {

constexpr float ExhaustRevealDelay = 0.5f; // seconds after the lowering starts

} // namespace

// ---- posting

GlobalMessage AnimationHelper::RequestMessage(const AnimationRequest& request, bool synchronous)
{
    GlobalMessage message(GlobalMessageType::AnimationRequest, synchronous);
    message.Params["animationrequest"] = request;
    return message;
}

void AnimationHelper::PostRequest(const AnimationRequest& request, bool synchronous, const GlobalMessage::ParamMap& extra)
{
    GlobalMessage message = RequestMessage(request, synchronous);
    // Extras are written after the request, so one under the key "animationrequest" would replace
    // it.
    for (const auto& [key, value] : extra) message.Params[key] = value;
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(message));
}

void AnimationHelper::QueueAnimateBattleCardUp(GameObject* cardObj, int outlineColor, bool synchronous)
{
    // ColorParam() reads the value back as a CardHighlightColor, so it is stored as that type and
    // not as an int.
    PostRequest(AnimationRequest(cardObj, AnimationType::CardRaise), synchronous,
                {{"color", static_cast<CardHighlightColor>(outlineColor)}});
}

void AnimationHelper::QueueAnimateBattleCardDown(GameObject* cardObj, bool exhaust, float delay, bool synchronous)
{
    PostRequest(AnimationRequest(cardObj, AnimationType::CardLower, nullptr, delay), synchronous);
    // The reveal has its own fixed wait, whatever delay the lowering has: with a delay of 0.2 the
    // two requests carry 0.2 and 0.5.
    if (exhaust) PostRequest(AnimationRequest(cardObj, AnimationType::ExhaustReveal, nullptr, ExhaustRevealDelay), false);
}

void AnimationHelper::QueueHighlightCard(GameObject* cardObj, bool highlight, CardHighlightColor outlineColor)
{
    const AnimationType kind = highlight ? AnimationType::CardAddHighlight : AnimationType::CardRemoveHighlight;
    // Never synchronous, since Perform() finishes a highlight at once and does not call done for
    // it. The colour travels with a removal too, but is not read there.
    PostRequest(AnimationRequest(cardObj, kind), false, {{"color", outlineColor}});
}

void AnimationHelper::QueueUpdateCardCount(int count, std::shared_ptr<Player> p)
{
    GlobalMessage message(GlobalMessageType::UpdateCardCount, false);
    message.Params["count"] = count;
    message.Params["player"] = std::move(p);
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(message));
}

void AnimationHelper::QueueTurnSwipe(const std::string& text, bool freezeQueue)
{
    GlobalMessage message(GlobalMessageType::ShowTurnSwipe, false);
    message.Params["text"] = text;
    // The freeze is a parameter for whoever shows the banner; the message itself is not
    // synchronous.
    message.Params["freezeQueue"] = freezeQueue;
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(message));
}

void AnimationHelper::QueueCameraFocus(bool enemy)
{
    GlobalMessage message(GlobalMessageType::FocusCamera, false);
    message.Params["enemy"] = enemy;
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(message));
}

void AnimationHelper::QueueHighlightPlayerHand(bool show)
{
    GlobalMessage message(GlobalMessageType::HighlightPlayerHand, false);
    message.Params["show"] = show;
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(message));
}

void AnimationHelper::QueueAnimateCard(GameObject* cardObj, Transform* finalPosition, AnimationType animation, float delay,
                                       bool synchronous, int32_t slideSound)
{
    AnimationRequest request(cardObj, animation, finalPosition, delay);
    // Perform() hands this value on for flips and SpinToReveal; the other kinds ignore it.
    request.SlideSound = slideSound;
    PostRequest(request, synchronous);
}

void AnimationHelper::QueueCardScratch(GameObject* cardObj, std::shared_ptr<Player> player)
{
    // The player is sent along so that PlayFigureDamage() can find which cat's figure has to
    // flinch.
    PostRequest(AnimationRequest(cardObj, AnimationType::CardScratch), false, {{"player", std::move(player)}});
}

void AnimationHelper::QueueCardValueUpdate(GameObject* cardObj)
{
    PostRequest(AnimationRequest(cardObj, AnimationType::UpdateCardValue), true);
}

void AnimationHelper::QueueCardSpinToReveal(GameObject* cardObj)
{
    PostRequest(AnimationRequest(cardObj, AnimationType::SpinToReveal), true);
}

void AnimationHelper::QueueCardSlotMachineToReveal(GameObject* cardObj, std::vector<int32_t> digits)
{
    AnimationRequest request(cardObj, AnimationType::SlotMachineReveal);
    request.Digits = std::move(digits);
    PostRequest(request, true);
}

void AnimationHelper::QueueCardFlashToReveal(GameObject* cardObj)
{
    PostRequest(AnimationRequest(cardObj, AnimationType::FlashReveal), true);
}

void AnimationHelper::QueueCardOffScreen(GameObject* cardObj, AnimationType direction, bool synchronous)
{
    PostRequest(AnimationRequest(cardObj, direction), synchronous);
}

void AnimationHelper::QueueCardSlide(GameObject* cardObj, Transform* targetLoc)
{
    PostRequest(AnimationRequest(cardObj, AnimationType::CardSlide, targetLoc), true);
}

// The arrow component has to sit on cardObj itself, or Perform() skips the request. Without a
// target the request is still posted, with no destination.
void AnimationHelper::QueueArrow(GameObject* cardObj, GameObject* targetCard)
{
    PostRequest(AnimationRequest(cardObj, AnimationType::AttackArrow, targetCard ? targetCard->transform() : nullptr), true);
}

// ---- running

namespace {

// A message without a colour falls back to yellow.
CardHighlightColor ColorParam(const GlobalMessage& m)
{
    const CardHighlightColor* c = m.Param<CardHighlightColor>("color");
    return c ? *c : CardHighlightColor::Yellow;
}

// Without a player, a CharacterManager or a figure this does nothing, and the scratch on the card
// still plays.
void PlayFigureDamage(const GlobalMessage& m)
{
    const auto* player = m.Param<std::shared_ptr<Player>>("player");
    if (!player || !*player || !CharacterManager::instance) return;
    if (SpineCharacter* figure = CharacterManager::instance->GetSpineCharacterObject((*player)->CharacterEnum()))
        figure->PlayDamageAnimation();
}

// The destruction that follows every off-screen move, at the tail of the high-priority queue.
void PostDestroy(GameObject* card)
{
    GlobalMessage destroy(GlobalMessageType::DestroyGameObject, false);
    // Held as a Ref because the card may be gone by the time the queue takes this message.
    destroy.Params["object"] = Ref<GameObject>(card);
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(destroy));
}

} // namespace

// False means that done will not be called, so the queue must not wait for it. That covers skipped
// requests as well as highlights, which are complete on return.
bool AnimationHelper::Perform(const GlobalMessage& message, const std::function<void()>& done)
{
    const AnimationRequest* request = message.Param<AnimationRequest>("animationrequest");
    if (!request) {
        Log::Warning("AnimationRequest without a request: {0}", message.ToString());
        return false;
    }
    const AnimationType kind = request->Animation;
    // An empty request is dropped without a warning, before its object is looked at.
    if (kind == AnimationType::None) return false;

    GameObject* object = request->Object.Get();
    if (!object || object->IsDestroyPending()) {
        // Its card left the board before its turn came (a match reset, a destroyed card).
        Log::Warning("AnimationRequest skipped, its object is gone: {0}", request->ToString());
        return false;
    }

    // Handled ahead of the card view lookup, because the arrow's object needs an ArrowInteract and
    // not a CardExtensions.
    if (kind == AnimationType::AttackArrow) {
        ArrowInteract* arrow = object->GetComponent<ArrowInteract>();
        if (!arrow) {
            Log::Warning("AnimationRequest skipped, no arrow on {0}", object->name);
            return false;
        }
        arrow->AnimateArrow(request->Destination(), request->Delay, done);
        return true;
    }

    CardExtensions* view = object->GetComponent<CardExtensions>();
    if (!view) {
        Log::Warning("AnimationRequest skipped, no card view on {0}", object->name);
        return false;
    }
    // Scratches, highlights, value updates and off-screen moves do not receive this delay; a value
    // set for them has no effect.
    const float delay = request->Delay;
    switch (kind) {
    case AnimationType::CardFlipSouth:
    case AnimationType::CardFlipNorth:
    case AnimationType::CardFlipWest:
    case AnimationType::CardFlipEast:
        // The four flips share one operation, which gets the kind to tell the directions apart.
        view->CardFlip(request->Destination(), kind, delay, done, request->SlideSound);
        return true;
    case AnimationType::CardSlide:
        view->CardSlide(request->Destination(), delay, done);
        return true;
    case AnimationType::CardRotate45Clock:
        // The flag means counter-clockwise.
        view->CardRotate(false, delay, done);
        return true;
    case AnimationType::CardRotate45CounterClock:
        view->CardRotate(true, delay, done);
        return true;
    case AnimationType::CardScratch:
        // The flinch starts together with the scratch, but done reports the scratch alone.
        PlayFigureDamage(message);
        view->CatScratch(done);
        return true;
    case AnimationType::CardRaise:
        view->CardRaise(ColorParam(message), delay, done);
        return true;
    case AnimationType::CardLower:
        view->CardLower(delay, done);
        return true;
    case AnimationType::CardAddHighlight:
        view->HighlightCard(true, ColorParam(message));
        return false;
    case AnimationType::CardRemoveHighlight:
        view->HighlightCard(false, CardHighlightColor::Yellow);
        return false;
    case AnimationType::CardMoveOffscreenLeft:
        view->MoveOffscreenLeft(done);
        // Posted as soon as the move has started, not from done. For a synchronous move the queue
        // waits for done first, so the card is still there while it travels.
        PostDestroy(object);
        return true;
    case AnimationType::CardMoveOffscreenRight:
        view->MoveOffscreenRight(done);
        PostDestroy(object);
        return true;
    case AnimationType::CardMoveOffscreenUp:
        view->MoveOffscreenUp(done);
        PostDestroy(object);
        return true;
    case AnimationType::CardMoveOffscreenDown:
        view->MoveOffscreenDown(done);
        PostDestroy(object);
        return true;
    case AnimationType::UpdateCardValue:
        // only shows: the rules subtracted the damage when they resolved the attack
        view->UpdateCardDisplay(nullptr, done, false);
        return true;
    case AnimationType::SpinToReveal:
        view->CardSpinToReveal(delay, done, request->SlideSound);
        return true;
    case AnimationType::SlotMachineReveal:
        view->SlotMachineToReveal(delay, done, request->Digits);
        return true;
    case AnimationType::FlashReveal:
        view->FlashToReveal(delay, done);
        return true;
    case AnimationType::ExhaustReveal:
        // only shows: the rules put the card to sleep when they asked for this
        view->TakeAwayAttackDrag();
        view->CardExhaustAnim(delay, done);
        return true;
    // Both kinds were dealt with above; they are listed so that the switch names them.
    case AnimationType::None:
    case AnimationType::AttackArrow:
        break;
    }
    // Reached by a value that no case handles. Returning false keeps the queue from waiting for a
    // done that nobody would call.
    Log::Warning("AnimationRequest of unknown kind: {0}", request->ToString());
    return false;
}
