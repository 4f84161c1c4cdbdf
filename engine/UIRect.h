#pragma once
// An interface element's clickable area in screen pixels (origin bottom-left). Interface
// elements are hit before colliders; the highest order wins.
#include "engine/Component.h"

#include <glm/glm.hpp>

class UIRect : public Component {
public:
    glm::vec4 rect{0, 0, 0, 0}; // x, y, width, height in pixels
    int order = 0;
    bool raycastTarget = true;
    [[nodiscard]] bool Contains(glm::vec2 p) const {
        return p.x >= rect.x && p.y >= rect.y && p.x <= rect.x + rect.z && p.y <= rect.y + rect.w;
    }
};
