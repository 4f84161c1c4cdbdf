#include "board/BoardTable.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "board/BoardRequests.h"
#include "board/CardExtensions.h"
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/CardFrontExtension.h"
#include "board/HandCardDrag.h"
#include "board/ObjectHelper.h"
#include "board/StoreTransform.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "flow/AnimationHelper.h"
#include "flow/BattleActions.h"
#include "rules/BoardSlots.h"
#include "rules/CardDirection.h"
#include "rules/CardState.h"
#include "rules/battle/GameBoard.h"

namespace {

UIManager* Registry()
{
    return UIManager::instance;
}

std::vector<GameObject*> Hand(bool enemy)
{
    UIManager* ui = Registry();
    if (ui == nullptr) {
        return {};
    }
    return enemy ? ui->EnemyHandInstances() : ui->PlayerHandInstances();
}

CardExtensions* HandView(bool enemy, int32_t index)
{
    const std::vector<GameObject*> hand = Hand(enemy);
    if (index < 0 || index >= static_cast<int32_t>(hand.size())) {
        return nullptr;
    }
    return hand[static_cast<std::size_t>(index)]->GetComponent<CardExtensions>();
}

// The first hand slot that no hand card of this side is named after.
int32_t FreeHandSlot(bool enemy)
{
    const std::vector<GameObject*> hand = Hand(enemy);
    UIManager* ui = Registry();
    if (ui == nullptr) {
        return static_cast<int32_t>(hand.size());
    }
    const std::vector<GameObject*> slots = enemy ? ui->EnemyHandSlots() : ui->PlayerHandSlots();
    for (int32_t i = 0; i < static_cast<int32_t>(slots.size()); ++i) {
        const std::string& name = slots[static_cast<std::size_t>(i)]->name;
        const bool taken = std::any_of(hand.begin(), hand.end(), [&name](const GameObject* card) { return card->name == name; });
        if (!taken) {
            return i;
        }
    }
    return static_cast<int32_t>(hand.size());
}

StoreTransform PoseOf(Tag cardTag, bool faceUp)
{
    StoreTransform pose;
    if (Transform* slot = Registry() != nullptr ? Registry()->GetCardSlotLocation(cardTag) : nullptr) {
        pose = StoreTransform::Of(*slot);
    }
    if (!faceUp) {
        pose.eulerAngles.y = 0.0f; // the card keeps showing its back
    }
    return pose;
}

} // namespace

void BoardTable::Install()
{
    static BoardTable table;
    static BoardRequests requests;
    // this device's decisions are announced to whoever listens (the online controller sends them)
    GameBoard::InstallSeams(&table, &requests, [](const BattleDecision& d) { BattleActions::OnLocalDecision.Invoke(d); });
}

PlayerState* BoardTable::Side(bool enemy) const
{
    GameBoard* board = GameBoard::instance;
    if (board == nullptr) {
        return nullptr;
    }
    return enemy ? board->Enemy.get() : board->Player.get();
}

Card* BoardTable::CardIn(Tag slot) const
{
    return Registry() != nullptr ? Registry()->GetBattleCardInstanceCard(slot).get() : nullptr;
}

int32_t BoardTable::HandCount(bool enemy) const
{
    // asked every fixed step (a hand's emptiness, a side's card count): counted, not listed
    return Registry() != nullptr ? static_cast<int32_t>(Registry()->HandInstanceCount(enemy)) : 0;
}

Card* BoardTable::HandCard(bool enemy, int32_t index) const
{
    const CardExtensions* view = HandView(enemy, index);
    return view != nullptr ? view->Card().get() : nullptr;
}

void BoardTable::Deal(bool enemy, const std::shared_ptr<Card>& card, float delay, int32_t slideSound)
{
    UIManager* ui = Registry();
    if (ui == nullptr) {
        return;
    }
    // The computer places hand cards from anywhere in its hand and leaves gaps; a new card takes
    // the first free slot rather than the one after the hand's count, which may still be held. A
    // packed hand gets the same slots either way.
    const int32_t slot = FreeHandSlot(enemy);
    Transform* parent = enemy ? ui->EnemyHandInstancesParent() : ui->PlayerHandInstancesParent();
    Transform* deck = enemy ? ui->EnemyDeck() : ui->PlayerDeck();
    const glm::vec3 at = deck != nullptr ? deck->position() : glm::vec3(0.0f);
    GameObject* cardObj = ObjectHelper::CreateCard(parent, card, at, CardDirection::Down,
                                                   enemy ? Tag::EnemyHandInstance : Tag::PlayerHandInstance,
                                                   enemy ? CardState::Enemy_InHand : CardState::Player_InHand);
    auto* view = cardObj->GetComponent<CardExtensions>();
    if (!enemy && view != nullptr && view->CardFront != nullptr) {
        auto* drag = view->CardFront->gameObject()->AddComponent<HandCardDrag>();
        drag->EventEnableHandCardDrag();
    }
    const std::vector<GameObject*> slots = enemy ? ui->EnemyHandSlots() : ui->PlayerHandSlots();
    Transform* target = nullptr;
    if (slot >= 0 && slot < static_cast<int32_t>(slots.size())) {
        GameObject* handSlot = slots[static_cast<std::size_t>(slot)];
        cardObj->name = handSlot->name;
        if (view != nullptr) {
            UIManager::UpdateSortOrder(view, handSlot->GetComponent<CardExtensionsBaseSortOrder>());
        }
        target = handSlot->transform();
    }
    AnimationHelper::QueueAnimateCard(cardObj, target, enemy ? AnimationType::CardSlide : AnimationType::CardFlipWest, delay,
                                      false, slideSound);
}

void BoardTable::Place(bool enemy, int32_t handIndex, Tag slot, const PlacementLook& look)
{
    CardExtensions* view = HandView(enemy, handIndex);
    UIManager* ui = Registry();
    if (view == nullptr || ui == nullptr) {
        return;
    }
    const std::string vacated = view->gameObject()->name;
    PlaceBattleCard(view, slot, look.Flip ? AnimationType::CardFlipWest : AnimationType::CardSlide, look.Delay,
                    look.Synchronous, look.FaceUp, look.MarkInBattle, look.SlideSound);
    if (look.CloseGap) {
        ui->CloseHandGap(enemy, vacated);
    }
}

void BoardTable::Remove(Tag slot)
{
    UIManager* ui = Registry();
    GameObject* card = ui != nullptr ? ui->GetBattleCardInstance(slot) : nullptr;
    if (card != nullptr) {
        card->tag = "Untagged"; // still moving off, but no longer in the slot
    }
}

void BoardTable::PlaceBattleCard(CardExtensions* view, Tag slotTag, AnimationType animation, float delay, bool synchronous,
                                 bool faceUp, bool markInBattle, int32_t slideSound)
{
    if (view == nullptr) {
        return;
    }
    const bool enemy = BoardSlots::IsBattleTag(slotTag, true);
    GameObject* cardObj = view->gameObject();
    // tagged with the slot, the card is a battle card and no longer a hand card
    cardObj->tag = ::ToString(slotTag);
    cardObj->name = ::ToString(slotTag);
    if (Registry() != nullptr) {
        cardObj->transform()->SetParent(Registry()->CardInstanceParent(), true);
    }
    if (enemy) {
        const StoreTransform pose = PoseOf(slotTag, faceUp);
        GameObject* marker = SlotMarker(slotTag, faceUp);
        pose.ApplyTo(*marker->transform());
        AnimationRequest request(cardObj, animation, marker->transform(), delay);
        request.SlideSound = slideSound;
        AnimationHelper::PostRequest(request, synchronous);
    } else {
        Transform* slot = Registry() != nullptr ? Registry()->GetCardSlotLocation(slotTag) : nullptr;
        AnimationHelper::QueueAnimateCard(cardObj, slot, animation, delay, synchronous, slideSound);
    }
    if (markInBattle) {
        view->State = enemy ? CardState::Enemy_InBattle : CardState::Player_InBattle;
    }
}

GameObject* BoardTable::SlotMarker(Tag slotTag, bool faceUp)
{
    // One marker per slot and side up: its pose never changes, so a request still waiting on it
    // keeps its destination, and placements do not leave an object behind each time.
    Ref<GameObject>& cached = slotMarkers[{slotTag, faceUp}];
    if (!cached) {
        cached = Scene::Active()->CreateObject(fmt::format("{0} Target{1}", slotTag, faceUp ? "" : " FaceDown"));
    }
    return cached.Get();
}
