/*
 * Maps canvas units to screen pixels, scaling by picture height alone so that a wider window does
 * not stretch elements.
 */
#include "engine/Canvas.h"

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

glm::vec4 Canvas::PictureRect()
{
    if (const Camera* cam = Camera::main()) return cam->PixelRect();
    return {0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

float Canvas::PixelsPerUnit() const
{
    return referenceHeight > 0.0f ? PictureRect().w / referenceHeight : 1.0f;
}

glm::vec2 Canvas::ToScreen(glm::vec3 world) const
{
    const glm::vec4 r = PictureRect();
    // A picture 1080 pixels high with reference height 720 gives 1.5, so 10 units cover 15 pixels.
    const float k = referenceHeight > 0.0f ? r.w / referenceHeight : 1.0f;
    const glm::vec3 origin = transform()->position();
    return glm::vec2(r.x + anchor.x * r.z, r.y + anchor.y * r.w) + glm::vec2(world.x - origin.x, world.y - origin.y) * k;
}
