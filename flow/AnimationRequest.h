#pragma once
// One asked-for change of a card on the board: which object, what to do, where to, after how long.
// The queue hands it to the card's view (or to the attack arrow) when its message is taken.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "flow/AnimationType.h"

#include <string>

class Transform;

class AnimationRequest {
public:
    AnimationRequest() = default;
    AnimationRequest(GameObject* object, AnimationType animation, Transform* targetDestination = nullptr, float delay = 0.0f);

    Ref<GameObject> Object; // the card (for the arrow: the attacking card's face)
    AnimationType Animation = AnimationType::None;
    Ref<GameObject> TargetDestination; // the object whose transform is the destination; none for most kinds
    float Delay = 0.0f;                // seconds, waited by the card operation before it starts

    // The destination's transform, or null when there is none or it was destroyed.
    [[nodiscard]] Transform* Destination() const;

    // "AnimationType: CardSlideObject Name: Hand1 - Tag: PlayerHandInstance" (no separator), or
    // "...Object: NULL" without an object.
    [[nodiscard]] std::string ToString() const;
};
