#pragma once
// Switches an animated arrow between its white and red looks, each a looping animation on one
// track; asking for the look it already has does nothing.
#include "engine/Component.h"

#include <string>

class AnimationState;

class SpineArrow : public Component {
public:
    int colorTrackIndex = 0;
    std::string whiteName = "white";
    std::string redName = "red";

    void Start() override { TakeState(); }
    void EnableRedArrow(bool enable);

private:
    AnimationState* TakeState();
    AnimationState* state = nullptr;
    bool started = false;
    bool red = false;
};
