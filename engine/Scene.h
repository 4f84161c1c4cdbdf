#pragma once
// The scene: owns every object, runs the frame loop and the fixed step, and keeps the
// delayed calls, routines, tweens and pointer input of its objects.
//
// Frame order: fixed steps due → pointer input → Start → Update → delayed calls → routines
// → LateUpdate → tweens → deferred destruction.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TweenManager;
class Input;
class BoxCollider;
class Camera;
class UIRect;

class Scene {
public:
    explicit Scene(std::string name = "Game");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;

    // The scene that Time, Find and the single instances work in.
    [[nodiscard]] static Scene* Active();
    void MakeActive();

    // objects
    GameObject* CreateObject(const std::string& objectName, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    // While a build scope is open, new components wait to be awoken until it closes.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s);
        ~BuildScope();

    private:
        Scene& scene;
    };

    // look-ups (active objects only, like a player could see)
    [[nodiscard]] GameObject* FindWithTag(const std::string& tag) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    [[nodiscard]] GameObject* Find(const std::string& objectName) const;
    // Visits every object not yet destroyed that carries this tag, active or not, in creation
    // order, from an index kept as tags change; f must not create, destroy or retag objects.
    template <class F>
    void ForEachWithTag(const std::string& tag, F&& f) const
    {
        if (tag == UntaggedName) {
            for (const auto& o : objects)
                if (!o->IsDestroyed() && o->tag == tag) f(o.get());
            return;
        }
        const auto it = tagged.find(tag);
        if (it == tagged.end()) return;
        for (GameObject* o : it->second) f(o);
    }
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const
    {
        for (Component* c : components)
            if (!c->IsDestroyed() && (includeInactive || c->gameObject()->activeInHierarchy()))
                if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    [[nodiscard]] std::vector<GameObject*> Objects() const;
    // Visits every object not yet destroyed, active or not, in creation order, without copying
    // the list; f must not create or destroy objects.
    template <class F>
    void ForEachObject(F&& f) const
    {
        for (const auto& o : objects)
            if (!o->IsDestroyed()) f(o.get());
    }
    [[nodiscard]] const std::vector<Component*>& AllComponents() const { return components; }
    // The colliders, interface rects and cameras among them, in the same order; kept as they
    // are added and removed, so ray casts and look-ups need not sift every component.
    [[nodiscard]] const std::vector<BoxCollider*>& AllColliders() const { return colliders; }
    [[nodiscard]] const std::vector<UIRect*>& AllUIRects() const { return uiRects; }
    [[nodiscard]] const std::vector<Camera*>& AllCameras() const { return cameras; }
    // Bumped whenever a component is added, enabled, disabled or destroyed, or an object is
    // retagged or destroyed; with GameObject::HierarchyVersion it dates answers kept from look-ups.
    [[nodiscard]] uint64_t Version() const { return version; }
    // Lets the components that wait for a picture do their part; every renderer calls it first.
    void PreRender() const;

    // the loop
    void Frame(double deltaSeconds);
    void SetApplicationFocus(bool hasFocus);

    // clock state (read through Time)
    [[nodiscard]] double time() const { return inFixedStep ? fixedTime : now; }
    [[nodiscard]] float deltaTime() const { return static_cast<float>(inFixedStep ? 0.02 : frameDelta); }
    [[nodiscard]] int64_t frameCount() const { return frames; }
    [[nodiscard]] double fixedStepTime() const { return fixedTime; }
    [[nodiscard]] int64_t fixedStepCount() const { return fixedSteps; }

    // services of the scene
    [[nodiscard]] TweenManager& Tweens() { return *tweens; }
    [[nodiscard]] Input& Pointer() { return *input; }

    // delayed calls
    void AddInvoke(Component* owner, const std::string& name, double delay, double rate, std::function<void()> call);
    void CancelInvoke(const Component* owner, const std::string* name);
    [[nodiscard]] bool IsInvoking(const Component* owner, const std::string& name) const;

    // routines
    RoutineId StartRoutine(Component* owner, Routine routine);
    RoutineId StartChildRoutine(RoutineId parent, Routine::Handle child);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component* owner);
    [[nodiscard]] bool IsRoutineRunning(RoutineId id) const;
    [[nodiscard]] RoutineId CurrentRoutine() const { return currentRoutine; }

private:
    friend class GameObject;
    friend class Component;
    friend class ObjectTag;
    static constexpr const char* UntaggedName = "Untagged"; // every new object's tag; not indexed

    struct PendingDestroy {
        Ref<GameObject> object;
        double at;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double due;
        double rate;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct RoutineEntry {
        RoutineId id;
        Ref<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
        RoutineId parent = 0;
        bool stopped = false;
        bool running = false;
    };

    void Register(Component* c);
    void Activate(Component* c); // Awake and OnEnable as due
    void ProcessAwakeQueue();
    void RunFixedStep();
    void RunStarts();
    [[nodiscard]] static bool Runs(const Component* c);
    static void InsertInOrder(std::vector<Component*>& list, Component* c); // by registration
    void RunInvokes();
    void RunRoutines();
    bool Resume(RoutineEntry& entry); // false when the routine has ended
    void FinishRoutine(size_t index);
    void ProcessDestroyed();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    // Drops c from the queues, delayed calls and routines; from the component lists at once, or
    // (sweepLater) at the end of the frame's destruction, while its object still keeps it alive.
    void ForgetComponent(Component* c, bool sweepLater = false);
    void SweepComponentLists();
    void Retag(GameObject* o, const std::string& previous); // o's tag changed from previous
    void Untag(GameObject* o, const std::string& tag);

    std::vector<std::shared_ptr<GameObject>> objects;
    uint64_t nextSerial = 1;
    uint64_t version = 1;
    // Camera::main's last answer and the versions it was found at
    friend class Camera;
    mutable Camera* mainCamera = nullptr;
    mutable uint64_t mainCameraVersion = 0, mainCameraHierarchy = 0;
    // the live objects of each tag but "Untagged", in creation order
    std::unordered_map<std::string, std::vector<GameObject*>> tagged;
    mutable std::vector<GameObject*> liveObjects; // what Objects() returns; rebuilt after any change
    mutable bool liveObjectsValid = false;
    bool objectsToSweep = false;    // some object was destroyed since destroyed ones were last dropped
    bool componentsToSweep = false; // the component lists still hold some destroyed component
    std::vector<Component*> components;
    // the components with their own Update / LateUpdate / FixedUpdate, in registration order;
    // Update and FixedUpdate hold the started ones only
    std::vector<Component*> updaters, lateUpdaters, fixedUpdaters;
    uint64_t nextRegistration = 1;
    std::vector<BoxCollider*> colliders;
    std::vector<UIRect*> uiRects;
    std::vector<Camera*> cameras;
    std::vector<Component*> preRenderers;
    std::vector<Component*> awakeQueue;
    std::vector<Component*> startQueue;
    std::vector<PendingDestroy> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<InvokeEntry> invokes;
    std::vector<RoutineEntry> routines;
    RoutineId nextRoutineId = 1;
    RoutineId currentRoutine = 0;
    int buildDepth = 0;

    double now = 0.0;
    double frameDelta = 0.0;
    double fixedTime = 0.0;
    int64_t fixedSteps = 0;
    int64_t frames = 0;
    bool inFixedStep = false;
    bool tearingDown = false;

    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<Input> input;
};
