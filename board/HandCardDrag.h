#pragma once
// Placing a hand card: the player drags it from the hand onto an empty battle slot of their
// row. Added to a hand card's face when it is dealt; removes itself once the card is placed.
#include "engine/Component.h"
#include "flow/PhaseWindow.h"
#include "rules/Tag.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>

class CardExtensions;

class HandCardDrag : public Component {
public:
    glm::vec3 screenPoint{0.0f}; // the face's screen position at the press; its depth is kept while dragging
    glm::vec3 offset{0.0f};      // face minus pointer at the press, raised by the pop-up values
    float PopUpYOnDrag = 0.8f;   // world units the card rises in Y while carried
    float PopUpZOnDrag = 0.0f;   // world units added in Z while carried
    CardExtensions* cardExtensions = nullptr;
    float DropDistanceThreshold = 1.5f; // world distance under which a battle slot takes the card
    int CarriedSortOrder = 250;         // base drawing order while carried: over every board piece and the banner, under tooltips

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    void EventEnableHandCardDrag();
    void EventDisableHandCardDrag();
    [[nodiscard]] bool enableHandCardDrag() const { return enabledDrag; }

    // Completes a placement into the battle slot of cardTag (PlayerCard1 to PlayerCard3).
    void CardDroppedInEmptySlot(Tag cardTag);
    void ReturnCardToHandSlot();

private:
    [[nodiscard]] bool Accepting() const;
    [[nodiscard]] CardExtensions* View();
    void DropAtNearestEmptySlot();
    void HoldPlacement(Tag cardTag); // the placement, once the board has settled

    bool enabledDrag = false;
    PhaseWindow window;         // enabled while placing is allowed
    bool placementHeld = false; // dropped on a slot, waiting for the board to settle
};
