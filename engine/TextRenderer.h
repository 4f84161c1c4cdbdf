#pragma once
// World-space or interface text at its object's transform, with a limit on visible characters.
#include "engine/Color.h"
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <string>

enum class TextAlignment : int32_t { Left, Center, Right };

class TextRenderer : public Component {
public:
    std::string text;
    Color color = Color::white;
    float fontSize = 0.5f;         // world units per line
    int maxVisibleCharacters = -1; // -1 shows all
    TextAlignment alignment = TextAlignment::Center;
    glm::vec2 box{0.0f, 0.0f}; // wrapping box in world units; 0 wide never wraps
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    bool bold = false;
    Color outlineColor = Color::clear;

    // What a reader would see now.
    [[nodiscard]] std::string VisibleText() const;
};
