#pragma once
// An interface element's area on screen. Interface elements are hit before colliders; the
// highest order wins. Three ways to place one:
//   - size set, under a Canvas: a box of that many canvas units around the object's position,
//     grown by its scale (panels slide and scale with their transforms);
//   - worldSize set: laid over a world-space object, its box as the main camera sees it now;
//   - otherwise rect, in screen pixels (origin bottom-left).
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <optional>

class Canvas;

class UIRect : public Component {
public:
    UIRect() { sceneList = SceneList::UIRect; }
    glm::vec4 rect{0, 0, 0, 0}; // x, y, width, height in pixels
    glm::vec2 worldSize{0, 0};  // when set: a box of this size in the object's own XY plane, around its position
    glm::vec2 size{0, 0};       // when set, under a canvas: width and height in canvas units
    int order = 0;
    bool raycastTarget = true;
    bool submitTarget = false; // Enter or Space clicks it while it is the highest such element shown

    // The area in pixels now; none for a world box without a camera or behind it.
    [[nodiscard]] std::optional<glm::vec4> ScreenRect() const;
    [[nodiscard]] bool Contains(glm::vec2 p) const;
    // The canvas above this element, when it is laid out in one.
    [[nodiscard]] const Canvas* InCanvas() const;
    // Screen pixels per unit of the element's own drawing (canvas units scaled, or 1).
    [[nodiscard]] float PixelsPerUnit() const;
};
