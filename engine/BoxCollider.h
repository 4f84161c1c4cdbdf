#pragma once
// A box in its object's local space that pointer rays can hit.
#include "engine/Camera.h"
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <optional>

class BoxCollider : public Component {
public:
    BoxCollider() { sceneList = SceneList::Collider; }
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f, 1.0f, 0.0f};

    // Distance along the ray to the box, if it is hit.
    [[nodiscard]] std::optional<float> Intersect(const Ray& ray) const;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    [[nodiscard]] Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

class Physics {
public:
    // The nearest active, enabled collider of the active scene along the ray.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e9f);
};
