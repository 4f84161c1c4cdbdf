/*
 * Holds a queued card change through references that can outlive their objects.
 */
#include "flow/AnimationRequest.h"

#include <fmt/format.h>

// Keeps the destination's game object instead of the bare transform, so that Destination can
// return null if the target is destroyed while the request waits.
AnimationRequest::AnimationRequest(GameObject* object, AnimationType animation, Transform* targetDestination, float delay)
    : Object(object), Animation(animation), TargetDestination(targetDestination ? targetDestination->gameObject() : nullptr),
      Delay(delay)
{
}

Transform* AnimationRequest::Destination() const
{
    GameObject* target = TargetDestination.Get();
    return target ? target->transform() : nullptr;
}

std::string AnimationRequest::ToString() const
{
    std::string text = fmt::format("AnimationType: {0}", ::ToString(Animation));
    if (const GameObject* object = Object.Get())
        text += fmt::format("Object Name: {0} - Tag: {1}", object->name, object->tag.str());
    else text += "Object: NULL";
    return text;
}
