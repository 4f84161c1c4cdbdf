#include "engine/RenderQueue.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"

#include <algorithm>

SpriteRenderer* RenderItem::Sprite() const { return Kind == RenderKind::Sprite ? static_cast<SpriteRenderer*>(Renderer) : nullptr; }
TextRenderer* RenderItem::Text() const { return Kind == RenderKind::Text ? static_cast<TextRenderer*>(Renderer) : nullptr; }
ParticleSystem* RenderItem::Particles() const { return Kind == RenderKind::Particles ? static_cast<ParticleSystem*>(Renderer) : nullptr; }

bool RenderQueue::DrawsBefore(const RenderItem& a, const RenderItem& b) {
    if (a.Layer != b.Layer) return a.Layer < b.Layer;
    if (a.Order != b.Order) return a.Order < b.Order;
    if (a.Depth != b.Depth) return a.Depth > b.Depth;
    return a.Sequence < b.Sequence;
}

std::vector<RenderItem> RenderQueue::Collect(const Scene& scene, const Camera* camera) {
    std::vector<RenderItem> items;
    size_t sequence = 0;
    for (Component* c : scene.AllComponents()) {
        ++sequence;
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        RenderItem item{RenderKind::Sprite, c, 0, 0, 0.0f, sequence};
        const std::string* layer = nullptr;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
            if (s->sprite.empty() || s->color.a <= 0.0f) continue;
            item.Order = s->sortingOrder;
            layer = &s->sortingLayerName;
        } else if (auto* t = dynamic_cast<TextRenderer*>(c)) {
            if (t->text.empty() || t->color.a <= 0.0f || t->maxVisibleCharacters == 0) continue;
            item.Kind = RenderKind::Text;
            item.Order = t->sortingOrder;
            layer = &t->sortingLayerName;
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
            if (!p->isPlaying()) continue;
            item.Kind = RenderKind::Particles;
            item.Order = p->sortingOrder;
            layer = &p->sortingLayerName;
        } else {
            continue;
        }
        item.Layer = SortingLayer::Index(*layer);
        const glm::vec3 at = c->transform()->position();
        item.Depth = camera ? camera->WorldToCamera(at).z : at.z;
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), DrawsBefore);
    return items;
}
