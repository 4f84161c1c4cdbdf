#pragma once
// A transform's pose written down: world position, world Euler angles (degrees) and local scale.
// The computer's placement takes a slot's pose this way before anything moves.
#include "engine/Transform.h"

#include <glm/glm.hpp>

struct StoreTransform {
    glm::vec3 position{0.0f};
    glm::vec3 eulerAngles{0.0f};
    glm::vec3 localScale{1.0f};

    [[nodiscard]] static StoreTransform Of(const Transform& t) { return {t.position(), t.eulerAngles(), t.localScale}; }
    // Puts the pose on t.
    void ApplyTo(Transform& t) const
    {
        t.SetPosition(position);
        t.SetEulerAngles(eulerAngles);
        t.localScale = localScale;
    }
};
