#pragma once
// Base of every behaviour attached to a scene object. The scene calls the lifecycle hooks;
// the input layer calls the pointer hooks. Every hook has an empty default.
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    ~Component() override = default;

    // owner
    [[nodiscard]] GameObject* gameObject() const { return owner; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] Scene* scene() const;
    [[nodiscard]] bool enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;

    // lifecycle
    virtual void Awake() { } // at creation, once the object is active
    virtual void OnEnable() { }
    virtual void Start() { }       // before the first Update
    virtual void Update() { }      // each frame
    virtual void LateUpdate() { }  // each frame, after every Update and routine
    virtual void FixedUpdate() { } // each fixed step
    virtual void OnDisable() { }
    virtual void OnDestroy() { }
    // Just before the scene is drawn, for types that set drawsLate: work only a picture needs
    // (posing a figure) then costs nothing in a run that never draws.
    virtual void OnPreRender() { }
    virtual void OnApplicationFocus(bool /*hasFocus*/) { }

    // pointer, on the object that carries the collider
    virtual void OnMouseDown() { }
    virtual void OnMouseDrag() { } // each frame while held after a press on this object
    virtual void OnMouseUp() { }
    virtual void OnMouseUpAsButton() { }
    virtual void OnMouseEnter() { }
    virtual void OnMouseExit() { }
    // interface objects (those with a UIRect)
    virtual void OnPointerDown() { }
    virtual void OnPointerUp() { }
    virtual void OnPointerClick() { }

    // delayed calls by name; each is cancelled when this component is destroyed
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(const std::string& name) const;

    // routines; stopped when this object is destroyed or deactivated
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // scene shortcuts
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

protected:
    bool drawsLate = false; // set in the constructor to be called in OnPreRender
    // Which of the scene's typed lists a type belongs to, set in its constructor, so that
    // registering a component needs no type test.
    enum class SceneList : uint8_t { None, Collider, UIRect, Camera };
    SceneList sceneList = SceneList::None;

    // A LateUpdate needed only after some event: the type declares
    // `static constexpr bool LateUpdateOnRequest = true;`, so it starts outside the late updates,
    // and joins their end from here on.
    void RequestLateUpdate();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner = nullptr;
    bool enabledSelf = true;
    bool awoken = false;
    bool started = false;
    uint64_t registration = 0; // order among the scene's components
    bool enableCalled = false; // OnEnable ran without a matching OnDisable
    // Whether the concrete type has its own body for the per-frame hooks; the scene visits only
    // those that do (set when the component is added).
    bool runsUpdate = true;
    bool runsLateUpdate = true;
    bool runsFixedUpdate = true;
    // which of the scene's typed lists hold it (set when registered)
    bool listedCollider = false, listedUIRect = false, listedCamera = false, listedPreRender = false;
};

// True only when no class between T and Component declares the hook (an inaccessible
// declaration counts as one, so in doubt the hook runs).
template <class T>
concept InheritsDefaultUpdate = requires
{
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
concept InheritsDefaultLateUpdate = requires
{
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
template <class T>
concept LateUpdatesOnRequest = requires
{
    requires T::LateUpdateOnRequest;
};
template <class T>
concept InheritsDefaultFixedUpdate = requires
{
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
