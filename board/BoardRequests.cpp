/*
 * Turns what the battle rules ask to be seen into queued animations on the card standing in a
 * slot. Each request looks its card up at the moment of the call, by way of the registry, so it
 * has to come while the card still carries its slot tag, that is before BoardTable::Remove takes
 * it off. Where one request posts several messages, their order in the code is the order of
 * posting. Redraw and HandShimmer act at once instead of going through the queue.
 */
#include "board/BoardRequests.h"

#include <memory>
#include <vector>

#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "flow/AnimationHelper.h"
#include "flow/GlobalMessage.h"
#include "flow/GlobalMessageQueue.h"
#include "rules/BoardSlots.h"
#include "rules/battle/GameBoard.h"

namespace {

UIManager* Registry()
{
    return UIManager::instance;
}

// Null when there is no registry, so a caller that looks inside the card has to check it first.
GameObject* CardAt(Tag slot)
{
    return Registry() != nullptr ? Registry()->GetBattleCardInstance(slot) : nullptr;
}

// The board's shared handle of a side, for the requests that name a player.
std::shared_ptr<Player> Shared(const PlayerState* p)
{
    // The rules pass a plain pointer, while the queued messages take shared ownership. Comparing
    // addresses finds the handle that already owns the player; building a new shared_ptr from the
    // raw pointer would give it a second owner and delete it twice. A pointer to neither side
    // gives null.
    GameBoard* board = GameBoard::instance;
    if (board == nullptr || p == nullptr) {
        return nullptr;
    }
    if (board->Player.get() == p) {
        return board->Player;
    }
    if (board->Enemy.get() == p) {
        return board->Enemy;
    }
    return nullptr;
}

} // namespace

void BoardRequests::Raise(Tag slot, CardHighlightColor outline, bool synchronous)
{
    AnimationHelper::QueueAnimateBattleCardUp(CardAt(slot), outline, synchronous);
}

void BoardRequests::Arrow(Tag attacker, Tag target)
{
    GameObject* card = CardAt(attacker);
    const CardExtensions* view = card != nullptr ? card->GetComponent<CardExtensions>() : nullptr;
    // the arrow starts at the attacking card's face
    GameObject* face = view != nullptr && view->CardFront != nullptr ? view->CardFront->gameObject() : card;
    AnimationHelper::QueueArrow(face, CardAt(target));
}

void BoardRequests::Scratch(Tag slot, const PlayerState* owner)
{
    AnimationHelper::QueueCardScratch(CardAt(slot), Shared(owner));
}

void BoardRequests::ValueUpdate(Tag slot)
{
    AnimationHelper::QueueCardValueUpdate(CardAt(slot));
}

// The count comes from the caller rather than from the board, and its update is posted after the
// card's move.
void BoardRequests::LeaveBoard(Tag slot, const PlayerState* owner, int32_t ownerCardCount)
{
    AnimationHelper::QueueCardOffScreen(CardAt(slot), AnimationType::CardMoveOffscreenUp, true);
    AnimationHelper::QueueUpdateCardCount(ownerCardCount, Shared(owner));
}

void BoardRequests::Lower(Tag slot, float delay, bool sleepMark)
{
    AnimationHelper::QueueAnimateBattleCardDown(CardAt(slot), sleepMark, delay, true);
}

void BoardRequests::SlotMachineReveal(Tag slot, const SlotMachineDigits& digits)
{
    // Copied into a vector, so the request does not depend on the caller's array.
    AnimationHelper::QueueCardSlotMachineToReveal(CardAt(slot), std::vector<int32_t>(digits.begin(), digits.end()));
}

void BoardRequests::FlashReveal(Tag slot)
{
    AnimationHelper::QueueCardFlashToReveal(CardAt(slot));
}

void BoardRequests::Redraw(Tag slot)
{
    if (CardExtensions* view = Registry() != nullptr ? Registry()->GetBattleCardInstanceCardExtensions(slot) : nullptr) {
        // A null card keeps the one already bound, and false leaves pending damage unapplied: this
        // only draws the current state.
        view->UpdateCardDisplay(nullptr, nullptr, false);
    }
}

// Slides the card to its side's deck, then posts a message to destroy it. The slide is requested
// first, because the object has to exist while it travels.
void BoardRequests::GoHome(Tag slot, bool enemy)
{
    GameObject* card = CardAt(slot);
    Transform* deck = nullptr;
    if (Registry() != nullptr) {
        deck = enemy ? Registry()->EnemyDeck() : Registry()->PlayerDeck();
    }
    AnimationHelper::QueueCardSlide(card, deck);
    GlobalMessage destroy(GlobalMessageType::DestroyGameObject, false);
    destroy.Params["object"] = Ref<GameObject>(card);
    GlobalMessageQueue::Post(GlobalMessageQueue::HighPriority, std::move(destroy));
}

// Both sides get the banner and the camera move; the hand is highlighted only when the player's
// turn begins.
void BoardRequests::TurnBanner(bool enemyTurn)
{
    AnimationHelper::QueueTurnSwipe(enemyTurn ? "Enemy Turn" : "Your Turn", enemyTurn);
    AnimationHelper::QueueCameraFocus(enemyTurn);
    if (!enemyTurn) {
        AnimationHelper::QueueHighlightPlayerHand(true);
    }
}

// Sends the card to its own slot's location while it turns; without a registry there is no
// destination, so the flip has nowhere to travel.
void BoardRequests::Flip(Tag slot, float delay, bool synchronous, int32_t slideSound)
{
    Transform* to = Registry() != nullptr ? Registry()->GetCardSlotLocation(slot) : nullptr;
    AnimationHelper::QueueAnimateCard(CardAt(slot), to, AnimationType::CardFlipEast, delay, synchronous, slideSound);
}

void BoardRequests::HandShimmer()
{
    if (Registry() != nullptr) {
        Registry()->ShowPlayerHandShimmer(true);
    }
}
