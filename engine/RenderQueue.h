#pragma once
// What a camera would draw this frame, back to front: every active sprite, text and running
// particle burst, sorted by sorting layer, then order in layer, then distance (farther first).
// Backends draw the list as it comes; tests read it to see what covers what.
#include <cstddef>
#include <cstdint>
#include <vector>

class Scene;
class Camera;
class Component;
class SpriteRenderer;
class TextRenderer;
class ParticleSystem;
class UIRect;

enum class RenderKind : int32_t { Sprite, Text, Particles };

struct RenderItem {
    RenderKind Kind;
    Component* Renderer;               // valid for the frame it was collected in
    int Layer;                         // index of the sorting layer
    int Order;                         // order in layer
    float Depth;                       // camera-space distance of the object's origin
    size_t Sequence;                   // scene order, the last tie-breaker
    const UIRect* Interface = nullptr; // set for interface items: the rect they are drawn in

    [[nodiscard]] SpriteRenderer* Sprite() const;
    [[nodiscard]] TextRenderer* Text() const;
    [[nodiscard]] ParticleSystem* Particles() const;
};

class RenderQueue {
public:
    // The board as the camera sees it. The camera may be null: depth is then the world z.
    // Renderers on screen interface objects (those with a UIRect in pixels) are not part of it;
    // a UIRect laid over a world object (worldSize set) leaves its object's art in the world.
    [[nodiscard]] static std::vector<RenderItem> Collect(const Scene& scene, const Camera* camera);
    // The interface over the screen: sprites and texts on objects with an active UIRect, back to
    // front by the UIRect's order, then the renderer's order in layer, then scene order.
    [[nodiscard]] static std::vector<RenderItem> CollectInterface(const Scene& scene);
    [[nodiscard]] static bool DrawsBefore(const RenderItem& a, const RenderItem& b);
};
