#pragma once
// The space interface elements are laid out in: units of a reference height across the main
// camera's picture (the letterboxed part of the screen), with the canvas object's position at
// an anchor of that picture. Elements under a canvas (UIRect::size set) move with their
// transforms, so panels slide and scale like any object, and stay on the picture whatever the
// window's shape.
#include "engine/Component.h"

#include <glm/glm.hpp>

class Canvas : public Component {
public:
    float referenceHeight = 720.0f; // canvas units from the picture's bottom to its top
    glm::vec2 anchor{0.5f, 0.5f};   // where this object's position sits in the picture, 0..1

    // The main camera's picture in screen pixels (origin bottom-left), or the whole screen.
    [[nodiscard]] static glm::vec4 PictureRect();
    [[nodiscard]] float PixelsPerUnit() const;
    // A world point of this canvas's plane in screen pixels.
    [[nodiscard]] glm::vec2 ToScreen(glm::vec3 world) const;
};
