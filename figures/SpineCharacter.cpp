/*
 * Plays and clears the talk and hurt clips on separate tracks, so one can stop without ending the
 * other. Each operation fetches the animation state through TakeSkeleton() and does nothing
 * without one.
 */
#include "figures/SpineCharacter.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"

AnimationState* SpineCharacter::TakeSkeleton()
{
    if (!started) {
        started = true;
        Log::Info("START -> " + gameObject()->name);
    }
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponent<SkeletonAnimation>();
    if (!state && skeletonAnimation) state = &skeletonAnimation->State();
    return state;
}

void SpineCharacter::StartTalkAnimation()
{
    if (AnimationState* s = TakeSkeleton()) s->SetAnimation(talkTrackIndex, talkAnimationName, true);
}

void SpineCharacter::StopTalkAnimation()
{
    if (AnimationState* s = TakeSkeleton()) s->ClearTrack(talkTrackIndex);
}

void SpineCharacter::PlayDamageAnimation()
{
    AnimationState* s = TakeSkeleton();
    if (!s) return;
    s->SetAnimation(damageTrackIndex, damageAnimationName, false);
    // each hit schedules its own stop: a second hit does not put off the first one's
    Invoke("StopDamageAnimation" + std::to_string(++damageCalls), DamageSeconds, [this] { StopDamageAnimation(); });
}

void SpineCharacter::StopDamageAnimation()
{
    if (AnimationState* s = TakeSkeleton()) s->ClearTrack(damageTrackIndex);
}
