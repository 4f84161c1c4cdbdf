#pragma once
// The attack gesture on one of the player's battle cards: press selects it, dragging over an
// enemy battle card targets that card, release attacks it. Sits on the card's face.
#include "engine/Component.h"
#include "flow/PhaseWindow.h"
#include "rules/Tag.h"

#include <cstdint>
#include <map>
#include <string>

class CardExtensions;
class GameObject;

class PlayCardDrag : public Component {
public:
    Tag currentEnemyCardHitTag = Tag::None;   // the enemy battle card now targeted
    CardExtensions* cardExtensions = nullptr; // the root's view

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    void EventEnablePlayCardDrag();
    void EventDisablePlayCardDrag();
    [[nodiscard]] bool enablePlayCardDrag() const { return enabledDrag; }

    // An awake Scratching Post among the enemy battle cards takes every attack; None when there is none.
    [[nodiscard]] static Tag GetEnemyScratcherCard();

private:
    [[nodiscard]] bool Accepting() const;
    void Retarget(Tag candidate);
    // The attack itself, once the board has settled.
    static void CommitAttack(Tag attacker, Tag target);

    bool enabledDrag = false;
    bool attackHeld = false; // released over a target, waiting for the board to settle
    PhaseWindow window;      // enabled in the attack phase
};
