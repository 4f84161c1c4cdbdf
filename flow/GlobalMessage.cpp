/*
 * Builds a one-line text for a queue message: the flag, the type's name and, for animation
 * requests, the animation and card.
 */
#include "flow/GlobalMessage.h"

#include "flow/AnimationRequest.h"

#include <fmt/format.h>

std::string GlobalMessage::ToString() const
{
    std::string text = fmt::format("{0} [{1}]", Synchronous ? "True" : "False", ::ToString(Type));
    if (Type == GlobalMessageType::AnimationRequest)
        if (const AnimationRequest* request = Param<AnimationRequest>("animationrequest")) {
            // The card may be destroyed while the message waits.
            const GameObject* object = request->Object.Get();
            text += fmt::format(" - {0} : {1}", ::ToString(request->Animation), object ? object->name : "NULL");
        }
    return text;
}
