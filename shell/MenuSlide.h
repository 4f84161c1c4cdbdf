#pragma once
// Slides a menu panel between where it rests hidden and where it rests shown. The visible flag
// follows the last call at once; a slide-out still hides the panel when its own move ends.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

class MenuSlide : public Component {
public:
    Ref<GameObject> StartLocation; // where the panel rests when hidden
    Ref<GameObject> EndLocation;   // where it rests when shown
    float Duration = 0.3f;        // seconds

    void AnimateSlideIn();
    void AnimateSlideOut();
    [[nodiscard]] bool AnimationVisible() const { return animationVisible; }

private:
    void Slide(GameObject* target, bool deactivateAtEnd);
    bool animationVisible = false;
};
