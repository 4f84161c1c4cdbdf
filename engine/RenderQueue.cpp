/*
 * Builds the sorted draw lists for the world and for the screen interface. Both go through
 * CollectWhere, which walks the scene's components in order, lets Describe fill in kind and order,
 * lets the caller's filter set the layer or turn the item down, and sorts with DrawsBefore.
 * Collect runs the scene's pre-render hooks before it reads any renderer; CollectInterface does
 * not run them.
 */
#include "engine/RenderQueue.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UIRect.h"

#include <algorithm>

SpriteRenderer* RenderItem::Sprite() const
{
    // Describe sets Kind after a matching dynamic_cast, so for its items the static_cast fits the
    // real type.
    return Kind == RenderKind::Sprite ? static_cast<SpriteRenderer*>(Renderer) : nullptr;
}
TextRenderer* RenderItem::Text() const
{
    return Kind == RenderKind::Text ? static_cast<TextRenderer*>(Renderer) : nullptr;
}
ParticleSystem* RenderItem::Particles() const
{
    return Kind == RenderKind::Particles ? static_cast<ParticleSystem*>(Renderer) : nullptr;
}

// The larger depth goes first: in the same layer and order, depth 8 is drawn before depth 3 and
// ends up behind it. Sequence differs for each item of a list, so ties keep scene order although
// std::sort is not stable.
bool RenderQueue::DrawsBefore(const RenderItem& a, const RenderItem& b)
{
    if (a.Layer != b.Layer) return a.Layer < b.Layer;
    if (a.Order != b.Order) return a.Order < b.Order;
    if (a.Depth != b.Depth) return a.Depth > b.Depth;
    return a.Sequence < b.Sequence;
}

namespace {
// an element laid over a world object (worldSize set) is only a click area: its art stays in the world
bool IsScreenElement(const UIRect& ui)
{
    return ui.worldSize.x <= 0.0f || ui.worldSize.y <= 0.0f;
}

// a renderer worth drawing: kind, order and layer filled in; false for anything else
bool Describe(Component* c, RenderItem& item, const std::string*& layer)
{
    if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
        // Kind needs no change here because CollectWhere starts each item as a Sprite.
        if (s->sprite.empty() || s->color.a <= 0.0f) return false;
        item.Order = s->sortingOrder;
        layer = &s->sortingLayerName;
        return true;
    }
    if (auto* t = dynamic_cast<TextRenderer*>(c)) {
        // Only a limit of exactly zero hides the text; a negative one passes.
        if (t->text.empty() || t->color.a <= 0.0f || t->maxVisibleCharacters == 0) return false;
        item.Kind = RenderKind::Text;
        item.Order = t->sortingOrder;
        layer = &t->sortingLayerName;
        return true;
    }
    if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
        if (!p->isPlaying()) return false;
        item.Kind = RenderKind::Particles;
        item.Order = p->sortingOrder;
        layer = &p->sortingLayerName;
        return true;
    }
    return false;
}
} // namespace

namespace {
// Every drawable renderer of the scene, in creation order, kept where keep() says so; sorted to draw.
template <class Keep>
std::vector<RenderItem> CollectWhere(const Scene& scene, Keep&& keep)
{
    std::vector<RenderItem> items;
    size_t sequence = 0;
    for (Component* c : scene.AllComponents()) {
        // Counted before the tests, so the number is the component's place in the scene, whether
        // or not the ones before it are drawn.
        ++sequence;
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        RenderItem item{RenderKind::Sprite, c, 0, 0, 0.0f, sequence};
        const std::string* layer = nullptr;
        if (!Describe(c, item, layer) || !keep(c, item, *layer)) continue;
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), RenderQueue::DrawsBefore);
    return items;
}
} // namespace

std::vector<RenderItem> RenderQueue::CollectInterface(const Scene& scene)
{
    return CollectWhere(scene, [](Component* c, RenderItem& item, const std::string&) {
        if (item.Kind == RenderKind::Particles) return false;
        const UIRect* ui = c->gameObject()->GetComponent<UIRect>();
        if (!ui || !IsScreenElement(*ui) || !ui->isActiveAndEnabled()) return false;
        item.Interface = ui;
        // Depth stays 0 for these items, so it never decides between them.
        item.Layer = ui->order;
        return true;
    });
}

std::vector<RenderItem> RenderQueue::Collect(const Scene& scene, const Camera* camera)
{
    scene.PreRender();
    return CollectWhere(scene, [camera](Component* c, RenderItem& item, const std::string& layer) {
        // The rect's enabled state is not asked here, so art under a disabled screen rect is in
        // neither list. Particles skip the test and are collected with the world.
        if (item.Kind != RenderKind::Particles)
            if (const UIRect* ui = c->gameObject()->GetComponent<UIRect>(); ui && IsScreenElement(*ui))
                return false; // drawn with the interface
        item.Layer = SortingLayer::Index(layer);
        const glm::vec3 at = c->transform()->position();
        item.Depth = camera ? camera->WorldToCamera(at).z : at.z;
        return true;
    });
}
