/*
 * Works out an element's pixel rectangle anew on each call, so it follows moving transforms and
 * cameras. ScreenRect tries the canvas box, then the world box, then the fixed rect, and Contains
 * tests against the result.
 */
#include "engine/UIRect.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

const Canvas* UIRect::InCanvas() const
{
    if (size.x <= 0.0f || size.y <= 0.0f) return nullptr;
    // The search starts at the element's own object, and the nearest Canvas wins.
    for (const Transform* t = transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

float UIRect::PixelsPerUnit() const
{
    const Canvas* c = InCanvas();
    return c ? c->PixelsPerUnit() : 1.0f;
}

std::optional<glm::vec4> UIRect::ScreenRect() const
{
    if (const Canvas* canvas = InCanvas()) {
        const glm::vec2 centre = canvas->ToScreen(transform()->position());
        const glm::vec3 scale = transform()->lossyScale();
        // abs keeps a mirrored element's size positive. A width of 200 at scale 1.5 and 2 pixels
        // per unit gives 600 pixels, 300 each side of the centre.
        const glm::vec2 s = size * glm::vec2(std::abs(scale.x), std::abs(scale.y)) * canvas->PixelsPerUnit();
        return glm::vec4(centre.x - s.x * 0.5f, centre.y - s.y * 0.5f, s.x, s.y);
    }
    if (worldSize.x <= 0.0f || worldSize.y <= 0.0f) return rect;
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    const glm::mat4 toWorld = transform()->localToWorldMatrix();
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const glm::vec3 corner = glm::vec3(toWorld * glm::vec4(worldSize.x * sx, worldSize.y * sy, 0.0f, 1.0f));
            const glm::vec3 s = cam->WorldToScreenPoint(corner);
            // One corner at or behind the camera plane drops the whole box, since its projection
            // would not bound the visible part.
            if (s.z <= 0.0f) return std::nullopt;
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
    return glm::vec4(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

bool UIRect::Contains(glm::vec2 p) const
{
    const std::optional<glm::vec4> r = ScreenRect();
    return r && p.x >= r->x && p.y >= r->y && p.x <= r->x + r->z && p.y <= r->y + r->w;
}
