/*
 * Mouse positions arrive in window points and touches as fractions of the window; both become
 * output pixels with y upwards before they reach the input. A finger holds the pointer from its
 * press to its release.
 */
#include "engine/sdl/SdlPointer.h"

#include "engine/GameObject.h"
#include "engine/Input.h"

void SdlPointer::Resize(glm::ivec2 windowSize, glm::ivec2 outputSize)
{
    // The floor of 1 avoids dividing by zero when a window has no size.
    const glm::vec2 w = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    output = glm::max(glm::vec2(outputSize), glm::vec2(1.0f));
    scale = output / w;
    outputHeight = output.y;
}

glm::vec2 SdlPointer::ToScreen(float windowX, float windowY) const
{
    // With an 800x600 window and 1600x1200 output pixels, (100, 50) becomes (200, 1100).
    return {windowX * scale.x, outputHeight - windowY * scale.y};
}

bool SdlPointer::Handle(const SDL_Event& e, Input& input)
{
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            input.PointerDown(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        else input.PointerUp(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        input.PointerMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_FINGERDOWN:
        if (fingerDown) return false;
        fingerDown = true;
        // The id is kept so that moves and lifts of a second finger are not taken for this one.
        finger = e.tfinger.fingerId;
        input.PointerDown({e.tfinger.x * output.x, outputHeight - e.tfinger.y * output.y});
        return true;
    case SDL_FINGERMOTION:
        if (!fingerDown || e.tfinger.fingerId != finger) return false;
        input.PointerMove({e.tfinger.x * output.x, outputHeight - e.tfinger.y * output.y});
        return true;
    case SDL_FINGERUP:
        if (!fingerDown || e.tfinger.fingerId != finger) return false;
        fingerDown = false;
        input.PointerUp({e.tfinger.x * output.x, outputHeight - e.tfinger.y * output.y});
        return true;
    default:
        return false;
    }
}
