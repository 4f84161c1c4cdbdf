#pragma once
// An interface element's clickable area in screen pixels (origin bottom-left). Interface
// elements are hit before colliders; the highest order wins. An element laid over a world-space
// object (worldSize set) covers that object's box as the main camera sees it now.
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <optional>

class UIRect : public Component {
public:
    glm::vec4 rect{0, 0, 0, 0}; // x, y, width, height in pixels
    glm::vec2 worldSize{0, 0};  // when set: a box of this size in the object's own XY plane, around its position
    int order = 0;
    bool raycastTarget = true;

    // The area in pixels now; none for a world box without a camera or behind it.
    [[nodiscard]] std::optional<glm::vec4> ScreenRect() const;
    [[nodiscard]] bool Contains(glm::vec2 p) const;
};
