#pragma once
// Drives one cat figure's talk and hurt animations on its own tracks, over the idle that the
// figure loops by default.
#include "engine/Component.h"

#include <string>

class SkeletonAnimation;
class AnimationState;

class SpineCharacter : public Component {
public:
    std::string idleAnimationName = "idle";
    int idleTrackIndex = 0;
    std::string talkAnimationName = "talk";
    int talkTrackIndex = 1;
    std::string damageAnimationName = "hurt";
    int damageTrackIndex = 2;
    static constexpr float DamageSeconds = 0.57f;

    void Start() override { TakeSkeleton(); }
    void StartTalkAnimation();
    void StopTalkAnimation();
    void PlayDamageAnimation();
    void StopDamageAnimation();

private:
    // On first use: says which figure woke and takes the figure's animation state.
    AnimationState* TakeSkeleton();
    SkeletonAnimation* skeletonAnimation = nullptr;
    AnimationState* state = nullptr;
    bool started = false;
    int damageCalls = 0;
};
