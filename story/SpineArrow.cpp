/*
 * Keeps an arrow's looping colour animation in step with a stored flag. The animation state is
 * looked up on first need, so EnableRedArrow also works before Start has run.
 */
#include "story/SpineArrow.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"

AnimationState* SpineArrow::TakeState()
{
    if (!started) {
        started = true;
        Log::Info("START -> " + gameObject()->name);
    }
    // Looked up again on later calls until a skeleton is found.
    if (!state)
        if (auto* figure = gameObject()->GetComponent<SkeletonAnimation>()) state = &figure->State();
    return state;
}

void SpineArrow::EnableRedArrow(bool enable)
{
    AnimationState* s = TakeState();
    if (enable == red) return;
    Log::Info(enable ? "DEBUG => RED !!" : "DEBUG => white ");
    if (s) s->SetAnimation(colorTrackIndex, enable ? redName : whiteName, true);
    red = enable;
}
