#pragma once
// Shows and hides a set of objects on a timer: a show after InitialDelay, a hide DisplayTime
// later, and, when looping, the next show HideTime after that.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

class AnimateBlink : public Component {
public:
    std::vector<Ref<GameObject>> Objects;
    float InitialDelay = 0.0f; // seconds
    float DisplayTime = 0.5f;  // seconds
    float HideTime = 0.5f;     // seconds
    bool Loop = true;

    void Start() override;

private:
    void ShowObjects();
    void HideObjects();
};
