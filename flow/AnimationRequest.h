#pragma once
// One asked-for change of a card on the board: which object, what to do, where to, after how long.
// The queue hands it to the card's view (or to the attack arrow) when its message is taken.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "flow/AnimationType.h"

#include <cstdint>
#include <string>
#include <vector>

class Transform;

class AnimationRequest {
public:
    AnimationRequest() = default;
    AnimationRequest(GameObject* object, AnimationType animation, Transform* targetDestination = nullptr, float delay = 0.0f);

    Ref<GameObject> Object; // the card (for the arrow: the attacking card's face)
    AnimationType Animation = AnimationType::None;
    Ref<GameObject> TargetDestination; // the object whose transform is the destination; none for most kinds
    float Delay = 0.0f;                // seconds, waited by the card operation before it starts
    // Drawn by the rules from the shared source when they asked, so that what is drawn never
    // depends on how far the animations have got: a flip's slide sound (0 or 1) and the numbers a
    // slot machine spins through (empty: it counts 1 to 8).
    int32_t SlideSound = 0;
    std::vector<int32_t> Digits;

    // The destination's transform, or null when there is none or it was destroyed.
    [[nodiscard]] Transform* Destination() const;

    // "AnimationType: CardSlideObject Name: Hand1 - Tag: PlayerHandInstance" (no separator), or
    // "...Object: NULL" without an object.
    [[nodiscard]] std::string ToString() const;
};
