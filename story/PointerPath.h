#pragma once
// One tutorial pointer: a paw that travels along an authored path of world points, over and
// over while shown. The path starts from its first point on every restart.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

#include <glm/glm.hpp>
#include <vector>

class PointerPath : public Component {
public:
    Ref<GameObject> Pointer;       // the paw that moves; a child of this object
    std::vector<glm::vec3> Points; // world positions, the first one where each pass begins
    float PassSeconds = 1.4f;      // one pass along the whole path
    float RestSeconds = 0.5f;      // the paw waits at the end before the next pass
    Ease PassEase = Ease::InOutSine;
    float PressScale = 0.86f;   // the paw's squash when it taps the end of the path
    float PressSeconds = 0.12f; // down, and as long again back up

    void Restart();
    void Pause();
    [[nodiscard]] bool IsPlaying() const { return pass && pass->IsPlaying(); }

private:
    void Build();
    SequenceRef pass;
};
