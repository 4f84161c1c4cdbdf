#pragma once
// The battle core's table on the game's board: the card objects found by tag through the registry
// (UIManager), the two players of GameBoard. Dealing creates a card object in a hand slot, placing
// retags a hand card with its battle slot and sends it there, removing takes the slot's tag off a
// card that is leaving, so the slot reads empty while its card still moves off.
//
// Install() gives GameBoard this table and the board's requests (BoardRequests); the registry
// does it when it wakes, so every scene with a board has them.

#include <map>
#include <utility>

#include "engine/Ref.h"
#include "flow/AnimationType.h"
#include "rules/BattleTable.h"

class CardExtensions;
class GameObject;

class BoardTable : public BattleTable {
public:
    static void Install();

    [[nodiscard]] PlayerState* Side(bool enemy) const override;
    [[nodiscard]] Card* CardIn(Tag slot) const override;
    [[nodiscard]] int32_t HandCount(bool enemy) const override;
    [[nodiscard]] Card* HandCard(bool enemy, int32_t index) const override;
    void Deal(bool enemy, const std::shared_ptr<Card>& card, float delay, int32_t slideSound) override;
    void Place(bool enemy, int32_t handIndex, Tag slot, const PlacementLook& look) override;
    void Remove(Tag slot) override;

    // The card object's side of a placement: the hand card becomes the battle card of slotTag (its
    // tag and name, under the card-instance parent) and is shown travelling there (an opposing card
    // to the slot's pose, face down keeping its back up). markInBattle sets the view's state.
    void PlaceBattleCard(CardExtensions* view, Tag slotTag, AnimationType animation, float delay, bool synchronous, bool faceUp,
                         bool markInBattle, int32_t slideSound);

private:
    GameObject* SlotMarker(Tag slotTag, bool faceUp); // the destination a placement slides or flips to

    std::map<std::pair<Tag, bool>, Ref<GameObject>> slotMarkers;
};
