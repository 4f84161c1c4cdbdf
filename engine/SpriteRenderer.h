#pragma once
// A sprite drawn at its object's transform: which art, tinted how, in which drawing order.
// Everything is plain state that the drawing backend reads and tests inspect.
#include "engine/Color.h"
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <map>
#include <string>

class SpriteRenderer : public Component {
public:
    std::string sprite; // art name under content/art, without extension; empty draws nothing
    Color color = Color::white;
    glm::vec2 size{1.0f, 1.0f}; // world units at scale 1
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    bool flipX = false;
    bool flipY = false;

    // per-renderer material properties, e.g. an effect's strength
    void SetFloat(const std::string& property, float value) { properties[property] = value; }
    [[nodiscard]] float GetFloat(const std::string& property, float fallback = 0.0f) const
    {
        auto it = properties.find(property);
        return it == properties.end() ? fallback : it->second;
    }
    [[nodiscard]] const std::map<std::string, float>& Properties() const { return properties; }

private:
    std::map<std::string, float> properties;
};
