/*
 * Carries changes of an object's tag, activity and components through to its scene. An activity
 * change expires the cached answers, compares activity before and after, and only on a difference
 * walks the subtree to enable or disable components. A new component gets its owner before the
 * scene registers it.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

#include <ostream>

ObjectTag& ObjectTag::operator=(std::string text)
{
    if (text == value) return *this;
    std::string previous = std::move(value);
    value = std::move(text);
    // The old text goes along because value already holds the new one.
    if (owner->owningScene && !owner->IsDestroyed()) owner->owningScene->Retag(owner, previous);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& t)
{
    return out << t.str();
}

GameObject::GameObject(Scene* scene, std::string objectName) : name(std::move(objectName)), owningScene(scene), trans(this) { }

GameObject::~GameObject() = default;

bool GameObject::FindActiveInHierarchy() const
{
    bool active = true;
    for (const Transform* t = &trans; t; t = t->parent())
        if (!t->gameObject()->activeOwn) {
            active = false;
            break;
        }
    activeCached = active;
    activeCachedAt = hierarchyVersion;
    return active;
}

void GameObject::SetActive(bool value)
{
    if (activeOwn == value) return;
    // Read before activeOwn changes: switching on a child of an inactive parent gives false before
    // and after, so no hooks run.
    const bool wasActive = activeInHierarchy();
    activeOwn = value;
    HierarchyChanged();
    HierarchyActiveChanged(wasActive);
}

namespace {
// Visits an object and the descendants that follow its activity (those active on their own).
template <class F>
void ForActiveSubtree(GameObject* o, F&& f)
{
    f(o);
    // Walks a copy, since hooks run by f may change the child list.
    for (Transform* child : std::vector<Transform*>(o->transform()->Children()))
        if (child->gameObject()->activeSelf()) ForActiveSubtree(child->gameObject(), f);
}
} // namespace

void GameObject::HierarchyActiveChanged(bool wasActive)
{
    const bool nowActive = activeInHierarchy();
    if (nowActive == wasActive || IsDestroyed()) return;
    ForActiveSubtree(this, [&](GameObject* o) {
        for (const auto& c : std::vector<std::shared_ptr<Component>>(o->components)) {
            if (c->IsDestroyed()) continue;
            if (nowActive) {
                owningScene->Activate(c.get());
            } else {
                if (c->enableCalled) {
                    // Cleared first, so a nested deactivation from OnDisable does not call it
                    // again.
                    c->enableCalled = false;
                    c->OnDisable();
                }
                owningScene->StopRoutinesOf(c.get());
            }
        }
    });
}

void GameObject::Attach(std::shared_ptr<Component> component)
{
    Component* c = component.get();
    c->owner = this;
    components.push_back(std::move(component));
    // Misses are cached too, so a kept null would hide the new component.
    lookups.clear();
    owningScene->Register(c);
}
