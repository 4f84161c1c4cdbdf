/*
 * Finds the main camera and converts between world, viewport and screen points. World points go
 * through camera space to viewport fractions and then pixels; ScreenToWorldPoint runs the same
 * steps backwards, and rays are built on it. Conversions use PixelRect, so they follow a
 * letterboxed picture.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/PortableMath.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

#include <cmath>

int Screen::width = 1280;
int Screen::height = 720;

Camera* Camera::main()
{
    Scene* s = Scene::Active();
    if (!s) return nullptr;
    // asked many times a frame; the answer holds until a component, tag or activity changes
    if (s->mainCameraVersion == s->Version() && s->mainCameraHierarchy == GameObject::HierarchyVersion()) return s->mainCamera;
    // A null result is cached too, so a scene without a main camera is not searched again until
    // one of the versions moves.
    s->mainCamera = Find(*s);
    s->mainCameraVersion = s->Version();
    s->mainCameraHierarchy = GameObject::HierarchyVersion();
    return s->mainCamera;
}

Camera* Camera::Find(const Scene& scene)
{
    const Scene* s = &scene;
    // Usually one camera qualifies; with several, the first such object in creation order wins.
    Camera* found = nullptr;
    int candidates = 0;
    for (Camera* c : s->AllCameras()) {
        GameObject* o = c->gameObject();
        if (c->IsDestroyed() || o->IsDestroyed() || o->tag != "MainCamera" || !o->activeInHierarchy()) continue;
        // Accepts only the camera GetComponent returns for its object, the same one the tag search
        // below would look at.
        if (o->GetComponent<Camera>() != c || !c->isActiveAndEnabled()) continue;
        found = c;
        ++candidates;
    }
    if (candidates <= 1) return found;
    for (GameObject* o : s->FindGameObjectsWithTag("MainCamera"))
        if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

glm::vec4 Camera::PixelRect() const
{
    return {rect.x * static_cast<float>(Screen::width), rect.y * static_cast<float>(Screen::height),
            rect.width * static_cast<float>(Screen::width), rect.height * static_cast<float>(Screen::height)};
}

float Camera::aspect() const
{
    const glm::vec4 r = PixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

glm::vec3 Camera::WorldToCamera(glm::vec3 world) const
{
    const Transform* t = transform();
    // Uses position and rotation only, so the object's scale doesn't affect the view.
    return glm::inverse(t->rotation()) * (world - t->position());
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const
{
    const glm::vec3 p = WorldToCamera(world);
    // In perspective the half height grows with depth: at 60 degrees and z 10 it is tan(30°) * 10,
    // about 5.77. Behind the camera it is negative, which mirrors x and y; the returned z shows
    // which side the point is on.
    float halfH = orthographic ? orthographicSize : PortableMath::Tan(glm::radians(fieldOfView) * 0.5f) * p.z;
    // Keeps a point in the camera's own plane from dividing by zero.
    if (std::abs(halfH) < 1e-6f) halfH = 1e-6f;
    const float halfW = halfH * aspect();
    return {(p.x / halfW + 1.0f) * 0.5f, (p.y / halfH + 1.0f) * 0.5f, p.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const
{
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const
{
    const glm::vec4 r = PixelRect();
    // Maps pixels to -1..1 across the picture: in a full 1280-pixel width, x 960 gives 0.75 * 2 -
    // 1 = 0.5.
    const float nx = (screen.x - r.x) / r.z * 2.0f - 1.0f;
    const float ny = (screen.y - r.y) / r.w * 2.0f - 1.0f;
    const float halfH = orthographic ? orthographicSize : PortableMath::Tan(glm::radians(fieldOfView) * 0.5f) * screen.z;
    const glm::vec3 p{nx * halfH * aspect(), ny * halfH, screen.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * p;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const
{
    const Transform* t = transform();
    if (orthographic) {
        const glm::vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        return {origin, glm::normalize(t->forward())};
    }
    // Any positive depth would give the same direction, since the ray starts at the camera's
    // position.
    const glm::vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {t->position(), glm::normalize(far - t->position())};
}
