/*
 * Computes the centred part of the screen that has the wanted ratio and sets it as the camera's
 * rect, again whenever LateUpdate finds a new screen size.
 */
#include "engine/Letterbox.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

void Letterbox::Awake()
{
    if (!targetCamera) targetCamera = gameObject()->GetComponent<Camera>();
}

void Letterbox::SetRatio(float width, float height)
{
    // Both values end up in divisions, so zero or negative ones leave the old ratio in place.
    if (width <= 0.0f || height <= 0.0f) return;
    ratioWidth = width;
    ratioHeight = height;
    Apply();
}

ViewRect Letterbox::FittedRect() const
{
    const float screenAspect = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    const float wanted = ratioWidth / ratioHeight;
    ViewRect r;
    if (screenAspect > wanted) { // too wide: bars left and right
        // At 16:9 a 2000x1000 screen has aspect 2, so the width is 1.778 / 2 = 0.889 and x is
        // 0.056.
        r.width = wanted / screenAspect;
        r.x = (1.0f - r.width) * 0.5f;
    } else { // too tall: bars above and below
        r.height = screenAspect / wanted;
        r.y = (1.0f - r.height) * 0.5f;
    }
    return r;
}

void Letterbox::Apply()
{
    appliedWidth = Screen::width;
    appliedHeight = Screen::height;
    if (Camera* c = targetCamera.Get()) c->rect = FittedRect();
}

void Letterbox::LateUpdate()
{
    if (Screen::width != appliedWidth || Screen::height != appliedHeight) Apply();
}
