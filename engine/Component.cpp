/*
 * Forwards a component's timers, routines and destruction to its scene, and keeps its enabled
 * state in step with the enable hooks. The scene holds the queues and lists; the component passes
 * itself as the key, so cancelling or stopping reaches only its own entries.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

Transform* Component::transform() const
{
    return owner->transform();
}

Scene* Component::scene() const
{
    return owner->scene();
}

bool Component::isActiveAndEnabled() const
{
    return enabledSelf && !IsDestroyed() && owner->activeInHierarchy();
}

void Component::RequestLateUpdate()
{
    // runsLateUpdate doubles as the mark of being listed, so repeated requests add the component
    // once.
    if (runsLateUpdate || IsDestroyed() || !owner) return;
    runsLateUpdate = true;
    owner->scene()->lateUpdaters.push_back(this);
}

void Component::SetEnabled(bool value)
{
    if (enabledSelf == value) return;
    enabledSelf = value;
    // Raised even while the object is inactive, so answers cached against the scene's version,
    // such as Camera::main, are looked up again.
    if (owner) ++owner->scene()->version;
    if (!owner->activeInHierarchy() || IsDestroyed()) return;
    if (value) {
        owner->scene()->Activate(this);
    } else if (enableCalled) {
        enableCalled = false;
        OnDisable();
    }
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call)
{
    scene()->AddInvoke(this, name, delaySeconds, 0.0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds, std::function<void()> call)
{
    // A rate of zero or less becomes 0.0, the value Invoke passes for a single call.
    scene()->AddInvoke(this, name, delaySeconds, rateSeconds > 0 ? rateSeconds : 0.0, std::move(call));
}

void Component::CancelInvoke(const std::string& name)
{
    scene()->CancelInvoke(this, &name);
}

void Component::CancelInvoke()
{
    // The null name stands for every name, where the overload above passes one to match.
    scene()->CancelInvoke(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const
{
    return owner->scene()->IsInvoking(this, name);
}

RoutineId Component::StartCoroutine(Routine routine)
{
    return scene()->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id)
{
    scene()->StopRoutine(id);
}

void Component::StopAllCoroutines()
{
    scene()->StopRoutinesOf(this);
}

void Component::Destroy(GameObject* object)
{
    if (object) object->scene()->Destroy(object);
}

void Component::Destroy(Component* component)
{
    if (component) component->scene()->Destroy(component);
}
