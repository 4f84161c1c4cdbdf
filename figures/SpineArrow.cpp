/*
 * Plays the arrow's red or white clip on one track of the object's SkeletonAnimation, and supplies
 * the skeleton for the attack arrow's tip. Start() and EnableRedArrow() both go through
 * TakeState(), so the arrow works whichever is called first.
 */
#include "figures/SpineArrow.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"

// The start line is logged once. A missing SkeletonAnimation gives null and is looked up again on
// the next call.
AnimationState* SpineArrow::TakeState()
{
    if (!started) {
        started = true;
        Log::Info("START -> " + gameObject()->name);
    }
    if (!state)
        if (auto* figure = gameObject()->GetComponent<SkeletonAnimation>()) state = &figure->State();
    return state;
}

void SpineArrow::EnableRedArrow(bool enable)
{
    // Taken before the comparison, so even a call that changes nothing counts as the arrow's
    // start.
    AnimationState* s = TakeState();
    if (enable == red) return;
    Log::Info(enable ? "DEBUG => RED !!" : "DEBUG => white ");
    if (s) s->SetAnimation(colorTrackIndex, enable ? redName : whiteName, true);
    red = enable;
}

std::shared_ptr<const SkeletonData> SpineArrow::TipFigure()
{
    // The lambda runs on the first call only; later callers share the same read-only skeleton.
    static const std::shared_ptr<const SkeletonData> figure = [] {
        auto d = std::make_shared<SkeletonData>();
        const auto key = [](float t, float s) { return BoneKey{t, BonePose{{0, 0}, 0.0f, {s, s}}, Ease::InOutSine}; };
        const auto line = [](const char* bone, std::vector<BoneKey> keys) { return BoneTimeline{bone, std::move(keys)}; };
        // name, parent, position, rotation, scale, sprite, size, sprite offset, order
        d->bones.push_back(BoneData{"tip", "", {0, 0}, 0, {1, 1}, "", {1, 1}, {0, 0}, 0});
        d->bones.push_back(BoneData{"red", "tip", {0, 0}, 0, {1, 1}, "card/arrow_tip", {0.7f, 0.7f}, {0, 0}, 0});
        // Order 1 lays white over red, so the pulse clip scales white to 0 to let red show.
        d->bones.push_back(BoneData{"white", "tip", {0, 0}, 0, {1, 1}, "card/arrow_tip_white", {0.7f, 0.7f}, {0, 0}, 1});
        d->clips.push_back(
            SkeletonClip{"pulse",
                         0.6f,
                         {line("tip", {key(0.0f, 1.0f), key(0.3f, 1.12f), key(0.6f, 1.0f)}), line("white", {key(0.0f, 0.0f)})}});
        // Each look keys both bones, so switching leaves nothing of the other one visible.
        d->clips.push_back(SkeletonClip{"red", 1.0f, {line("white", {key(0.0f, 0.0f)}), line("red", {key(0.0f, 1.0f)})}});
        d->clips.push_back(SkeletonClip{"white", 1.0f, {line("white", {key(0.0f, 1.0f)}), line("red", {key(0.0f, 0.0f)})}});
        d->defaultClip = "pulse";
        return d;
    }();
    return figure;
}
