#pragma once
// Switches an animated arrow between its white and red looks, each a looping animation on one
// track; asking for the look it already has does nothing.
#include "engine/Component.h"

#include <memory>
#include <string>

class AnimationState;
struct SkeletonData;

class SpineArrow : public Component {
public:
    int colorTrackIndex = 0;
    std::string whiteName = "white";
    std::string redName = "red";

    void Start() override { TakeState(); }
    void EnableRedArrow(bool enable);

    // The attack arrow's tip as a figure: a slow pulse, and its red and white looks as clips for
    // a track above the pulse (the red art shows until a look is asked for).
    [[nodiscard]] static std::shared_ptr<const SkeletonData> TipFigure();
    static constexpr int TipColorTrack = 1;

private:
    AnimationState* TakeState();
    AnimationState* state = nullptr;
    bool started = false;
    bool red = false;
};
