#pragma once
// A camera looking along its object's forward axis. Screen points are pixels from the
// bottom-left corner; their z is the distance along the camera's forward axis.
#include "engine/Color.h"
#include "engine/Component.h"

#include <glm/glm.hpp>

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction; // unit length
    [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1; // fractions of the screen
};

class Scene;

class Camera : public Component {
public:
    Camera() { sceneList = SceneList::Camera; }
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ViewRect rect; // the part of the screen drawn into (letterboxing shrinks it)
    Color backgroundColor = Color::black;

    // The first active camera tagged "MainCamera".
    [[nodiscard]] static Camera* main();

    [[nodiscard]] float aspect() const;
    [[nodiscard]] glm::vec4 PixelRect() const; // x, y, width, height in pixels
    [[nodiscard]] glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    [[nodiscard]] glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    [[nodiscard]] Ray ScreenPointToRay(glm::vec2 screen) const;
    // World point to camera space (x right, y up, z forward).
    [[nodiscard]] glm::vec3 WorldToCamera(glm::vec3 world) const;

private:
    [[nodiscard]] static Camera* Find(const Scene& scene);
};
