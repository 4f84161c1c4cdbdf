/*
 * Finds where a ray enters a box by working in the box's local space, then picks the nearest hit
 * among the active scene's colliders. Physics::Raycast filters out destroyed and inactive boxes
 * and leaves hit untouched when nothing is found.
 */
#include "engine/BoxCollider.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

std::optional<float> BoxCollider::Intersect(const Ray& ray) const
{
    const auto [world, inv] = transform()->WorldMatrices();
    if (std::abs(glm::determinant(glm::mat3(world))) < 1e-12f) return std::nullopt; // squashed flat: nothing to hit
    const glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    // Starting at 0 rejects boxes behind the origin and gives distance 0 when the ray starts
    // inside.
    float tmin = 0.0f, tmax = 1e30f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-9f) {
            if (o[a] < lo[a] - 1e-6f || o[a] > hi[a] + 1e-6f) return std::nullopt;
            continue;
        }
        float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        // A box of zero depth has t1 equal to t2 on that axis; the tolerance keeps rounding from
        // turning that into a miss.
        if (tmin > tmax + 1e-6f) return std::nullopt;
    }
    return tmin; // the direction kept its world length, so this is a world distance
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance)
{
    Scene* s = Scene::Active();
    if (!s) return false;
    bool found = false;
    for (BoxCollider* box : s->AllColliders()) {
        if (box->IsDestroyed() || !box->isActiveAndEnabled()) continue;
        if (auto d = box->Intersect(ray); d && *d <= maxDistance && (!found || *d < hit.distance)) {
            found = true;
            hit = {box, ray.GetPoint(*d), *d};
        }
    }
    return found;
}
