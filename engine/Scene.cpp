/*
 * Drives game objects and their components through a frame: queued starts, fixed steps, pointer
 * input, updates, delayed calls, coroutines, tweens and deferred destruction. A new component goes
 * through Register and Activate, then waits in the start queue until RunStarts calls Start and
 * puts it in the update lists. Destroy just queues; ProcessDestroyed later runs the tear-down
 * hooks, unlinks what was destroyed and drops the scene's hold on it. Because hooks can re-enter
 * the scene and grow its vectors, the walks use indices or swapped-out queues, and entries are
 * often marked first and erased later.
 */
#include "engine/Scene.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/UIRect.h"

#include "engine/CallbackGuard.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"

#include <algorithm>

namespace {
// Not an owning pointer. The first scene constructed takes it; later ones must call MakeActive,
// Frame or another method that sets it.
Scene* activeScene = nullptr;
// Slack for comparing times built up by adding doubles: ten additions of 0.1 give slightly less
// than 1.0, and a call due at 1.0 would otherwise slip a frame.
constexpr double TimeEpsilon = 1e-9;
} // namespace

// Whether the frame walks call c now: started, not destroyed, active and enabled. Spelled out
// here (not through isActiveAndEnabled) because it is asked for every updater in every stage.
bool Scene::Runs(const Component* c)
{
    // destroyPending is not tested, so a component queued for destruction still gets its calls
    // until ProcessDestroyed marks it destroyed.
    return c->started && !c->destroyed && c->enabledSelf && c->owner->activeInHierarchy();
}

Scene::Scene(std::string sceneName)
    : name(std::move(sceneName)), tweens(std::make_unique<TweenManager>()), input(std::make_unique<Input>(*this))
{
    if (!activeScene) activeScene = this;
}

Scene::~Scene()
{
    Scene* previous = activeScene;
    activeScene = this; // tear-down hooks still read this scene's time and objects
    tearingDown = true;
    tweens->KillAll();
    // Walks a copy because a hook may create objects and reallocate the list. Roots are enough
    // here, as DestroyNow takes the whole subtree of each.
    for (const auto& o : std::vector<std::shared_ptr<GameObject>>(objects))
        if (!o->transform()->parent()) DestroyNow(o.get());
    SweepComponentLists(); // before the objects, and the components with them, are freed
    // DestroyNow has already stopped the routines of the components it destroyed; this frees the
    // coroutine frames that are left, such as those without an owner.
    for (RoutineEntry& r : routines)
        if (r.handle) r.handle.destroy();
    routines.clear();
    invokes.clear();
    tagged.clear();
    objects.clear();
    liveObjectsValid = false;
    // If another scene was active before the tear-down it becomes active again; if it was this
    // one, the pointer must not outlive the scene.
    activeScene = previous == this ? nullptr : previous;
}

Scene* Scene::Active()
{
    return activeScene;
}

void Scene::MakeActive()
{
    activeScene = this;
}

// ---- objects

GameObject* Scene::CreateObject(const std::string& objectName, Transform* parent)
{
    auto o = std::make_shared<GameObject>(this, objectName);
    GameObject* raw = o.get();
    // Serials rise in the same order as the object list, so Retag can restore creation order by
    // comparing them.
    raw->serial = nextSerial++;
    objects.push_back(std::move(o));
    liveObjectsValid = false;
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent)
{
    GameObject* root;
    {
        // The inner block closes the scope before the return, so Awake and OnEnable have run on
        // the new active components when the caller gets the root, unless an outer build scope is
        // still open.
        BuildScope scope(*this);
        root = CreateObject(prefab.Name, parent);
        if (prefab.Build) prefab.Build(*root);
    }
    return root;
}

Scene::BuildScope::BuildScope(Scene& s) : scene(s)
{
    ++scene.buildDepth;
}

Scene::BuildScope::~BuildScope()
{
    // Scopes nest: a prefab that instantiates another one raises the depth to 2, and the queue
    // waits until the outermost scope brings it back to 0.
    if (--scene.buildDepth == 0) scene.ProcessAwakeQueue();
}

// Lists a new component and awakens it, or queues it while a build scope is open. The static_casts
// rely on sceneList naming the real type. The listed flags record which lists hold the component,
// so ForgetComponent searches no others.
void Scene::Register(Component* c)
{
    components.push_back(c);
    c->registration = nextRegistration++;
    // Update and FixedUpdate lists take a component when it starts (they visit started ones only)
    if (c->runsLateUpdate) lateUpdaters.push_back(c);
    ++version;
    switch (c->sceneList) {
    case Component::SceneList::Collider:
        colliders.push_back(static_cast<BoxCollider*>(c));
        c->listedCollider = true;
        break;
    case Component::SceneList::UIRect:
        uiRects.push_back(static_cast<UIRect*>(c));
        c->listedUIRect = true;
        break;
    case Component::SceneList::Camera:
        cameras.push_back(static_cast<Camera*>(c));
        c->listedCamera = true;
        break;
    case Component::SceneList::None:
        break;
    }
    if (c->drawsLate) {
        preRenderers.push_back(c);
        c->listedPreRender = true;
    }
    if (buildDepth > 0) awakeQueue.push_back(c);
    else Activate(c);
}

void Scene::ProcessAwakeQueue()
{
    // The queue is swapped out first because an Awake may open a new build scope and append to
    // awakeQueue, which would invalidate this loop.
    std::vector<Component*> queue;
    queue.swap(awakeQueue);
    for (Component* c : queue)
        if (!c->IsDestroyed()) Activate(c);
}

// Gives a component the Awake and OnEnable it is still owed. Each flag is set before its hook
// runs, so a hook that leads back here does not trigger the same call twice. On an inactive object
// nothing happens and the flags stay clear for a later call.
void Scene::Activate(Component* c)
{
    if (buildDepth > 0) {
        if (std::find(awakeQueue.begin(), awakeQueue.end(), c) == awakeQueue.end()) awakeQueue.push_back(c);
        return;
    }
    GameObject* o = c->gameObject();
    if (!o->activeInHierarchy() || c->IsDestroyed()) return;
    if (!c->awoken) {
        c->awoken = true;
        GuardedCall(c, "Awake", [c] { c->Awake(); });
    }
    // Conditions are read again because Awake may have disabled or destroyed the component or
    // deactivated its object. A disabled component has had its Awake by now, but no OnEnable.
    if (c->enabledSelf && !c->enableCalled && !c->destroyPending && !o->IsDestroyPending() && o->activeInHierarchy()) {
        c->enableCalled = true;
        GuardedCall(c, "OnEnable", [c] { c->OnEnable(); });
        // A component switched off and on before its start can be queued twice; RunStarts skips
        // the second entry because started is set by then.
        if (!c->started) startQueue.push_back(c);
    }
}

void Scene::Destroy(GameObject* object, float delaySeconds)
{
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds <= 0.0f) object->destroyPending = true;
    destroyQueue.push_back({Ref<GameObject>(object), now + std::max(0.0f, delaySeconds)});
}

void Scene::Destroy(Component* component)
{
    if (!component || component->IsDestroyed()) return;
    component->destroyPending = true;
    componentDestroyQueue.emplace_back(component);
}

GameObject* Scene::FindWithTag(const std::string& tag) const
{
    GameObject* found = nullptr;
    ForEachWithTag(tag, [&](GameObject* o) {
        // ForEachWithTag cannot be stopped early, so the test on found keeps the first match,
        // which is the oldest active object.
        if (!found && o->activeInHierarchy()) found = o;
    });
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const
{
    std::vector<GameObject*> out;
    ForEachWithTag(tag, [&](GameObject* o) {
        if (o->activeInHierarchy()) out.push_back(o);
    });
    return out;
}

// Expects o->tag to hold the new tag already, which is why the old one is passed in. The binary
// search keeps each list in creation order: an object with serial 5 joining serials 3 and 9 lands
// between them.
void Scene::Retag(GameObject* o, const std::string& previous)
{
    ++version;
    if (previous != UntaggedName) Untag(o, previous);
    if (o->tag == UntaggedName) return;
    std::vector<GameObject*>& list = tagged[o->tag.str()];
    const auto at = std::upper_bound(list.begin(), list.end(), o->serial,
                                     [](uint64_t serial, const GameObject* other) { return serial < other->serial; });
    list.insert(at, o);
}

void Scene::Untag(GameObject* o, const std::string& tag)
{
    const auto it = tagged.find(tag);
    if (it == tagged.end()) return;
    std::erase(it->second, o);
    // Dropping empty lists keeps the map down to tags in use.
    if (it->second.empty()) tagged.erase(it);
}

GameObject* Scene::Find(const std::string& objectName) const
{
    for (const auto& o : objects)
        if (!o->IsDestroyed() && o->name == objectName && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// Returns a copy of the cached list, so a caller may create or destroy objects while walking its
// result.
std::vector<GameObject*> Scene::Objects() const
{
    if (!liveObjectsValid) {
        liveObjects.clear();
        liveObjects.reserve(objects.size());
        for (const auto& o : objects)
            if (!o->IsDestroyed()) liveObjects.push_back(o.get());
        liveObjectsValid = true;
    }
    return liveObjects;
}

// ---- the loop

void Scene::Frame(double deltaSeconds)
{
    activeScene = this;
    // A long stall is cut to the maximum step and a negative delta counts as zero, so the clock
    // never runs backwards; the frame is still counted.
    frameDelta = std::clamp(deltaSeconds, 0.0, Time::maximumDeltaTime);
    now += frameDelta;
    ++frames;
    RunStarts(); // Start comes before a component's first fixed step as well as its first Update

    // Fixed steps catch up with the frame's time; counting steps keeps them from drifting.
    while (static_cast<double>(fixedSteps + 1) * Time::fixedDeltaTime <= now + TimeEpsilon) {
        ++fixedSteps;
        fixedTime = static_cast<double>(fixedSteps) * Time::fixedDeltaTime;
        RunFixedStep();
    }

    input->ProcessFrame();
    // Components that a fixed step or the pointer input has just brought in get their Start here,
    // ahead of this frame's Update.
    RunStarts();
    const size_t count = updaters.size();
    for (size_t i = 0; i < count && i < updaters.size(); ++i) {
        Component* c = updaters[i];
        if (Runs(c)) GuardedCall(c, "Update", [c] { c->Update(); });
    }
    RunInvokes();
    RunRoutines();
    // The size is read afresh each time, so a component added during this walk is reached, but
    // Runs turns it down because it has not started.
    for (size_t i = 0; i < lateUpdaters.size(); ++i) {
        Component* c = lateUpdaters[i];
        if (Runs(c)) GuardedCall(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    tweens->Update(static_cast<float>(frameDelta));
    ProcessDestroyed();
}

void Scene::RunFixedStep()
{
    // While this is set, time() and deltaTime() answer with the fixed clock instead of the
    // frame's.
    inFixedStep = true;
    const size_t count = fixedUpdaters.size();
    for (size_t i = 0; i < count && i < fixedUpdaters.size(); ++i) {
        Component* c = fixedUpdaters[i];
        if (Runs(c)) GuardedCall(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    inFixedStep = false;
}

void Scene::RunStarts()
{
    if (startQueue.empty()) return;
    std::vector<Component*> queue;
    // Components enabled by a Start hook go into the emptied startQueue and wait for the next
    // RunStarts.
    queue.swap(startQueue);
    for (Component* c : queue) {
        if (c->IsDestroyed() || c->started) continue;
        if (!c->isActiveAndEnabled()) continue; // OnEnable queues it again
        c->started = true;
        // Only started components are updated, so the per-frame walks hold just those, still in
        // the order the components were added.
        if (c->runsUpdate) InsertInOrder(updaters, c);
        if (c->runsFixedUpdate) InsertInOrder(fixedUpdaters, c);
        GuardedCall(c, "Start", [c] { c->Start(); });
    }
}

// Needed because components may start out of order: one registered as 2 but enabled late must
// still go before 5, which is already listed.
void Scene::InsertInOrder(std::vector<Component*>& list, Component* c)
{
    const auto at = std::upper_bound(list.begin(), list.end(), c->registration,
                                     [](uint64_t registration, const Component* other) { return registration < other->registration; });
    list.insert(at, c);
}

void Scene::SetApplicationFocus(bool hasFocus)
{
    Scene* previous = activeScene;
    activeScene = this;
    // Indexed because a hook may add components and reallocate the list.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (!c->IsDestroyed() && c->isActiveAndEnabled())
            GuardedCall(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
    }
    activeScene = previous;
}

// ---- delayed calls

void Scene::AddInvoke(Component* owner, const std::string& invokeName, double delay, double rate, std::function<void()> call)
{
    // The Ref tells whether the owner still exists, while the raw pointer serves as a key for
    // matching calls to their owner. A negative delay counts as zero, and a rate of zero or less
    // means a single call.
    invokes.push_back({Ref<Component>(owner), owner, invokeName, now + std::max(0.0, delay), rate, std::move(call)});
}

void Scene::CancelInvoke(const Component* owner, const std::string* invokeName)
{
    // Entries are only marked, since RunInvokes may be in the middle of its walk and holds indices
    // into this list. A null name cancels all calls of the owner.
    for (InvokeEntry& e : invokes)
        if (e.ownerKey == owner && (!invokeName || e.name == *invokeName)) e.cancelled = true;
}

bool Scene::IsInvoking(const Component* owner, const std::string& invokeName) const
{
    for (const InvokeEntry& e : invokes)
        if (!e.cancelled && e.ownerKey == owner && e.name == invokeName) return true;
    return false;
}

void Scene::RunInvokes()
{
    if (invokes.empty()) return;
    // Calls due this frame run in the order of their times; calls they add wait for a later frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes.size(); ++i)
        if (!invokes[i].cancelled && invokes[i].due <= now + TimeEpsilon) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return invokes[a].due < invokes[b].due; });
    for (size_t i : due) {
        // A call made earlier in this loop may have cancelled this one.
        if (invokes[i].cancelled) continue;
        if (!invokes[i].owner) {
            invokes[i].cancelled = true;
            continue;
        }
        // The function and name are copied out because the call may add invokes and reallocate the
        // vector under them.
        std::function<void()> call = invokes[i].call;
        const Component* owner = invokes[i].ownerKey;
        const std::string name = invokes[i].name;
        // Moves on by one period per frame, without skipping: a call due at 1.0 with rate 0.1 runs
        // once when now is 1.35, is then due at 1.1 and runs again next frame. A single call is
        // marked before it runs, so IsInvoking no longer reports it from inside.
        if (invokes[i].rate > 0) invokes[i].due += invokes[i].rate;
        else invokes[i].cancelled = true;
        GuardedCall(owner, name.c_str(), call);
    }
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- routines

RoutineId Scene::StartRoutine(Component* owner, Routine routine)
{
    if (!routine.Valid()) return 0;
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '{}' is inactive!",
                     owner ? owner->gameObject()->name : "");
        return 0;
    }
    const RoutineId id = nextRoutineId++;
    routines.push_back({id, Ref<Component>(owner), owner, routine.Release()});
    // The routine runs at once up to its first wait. An id of 0 means that it never started or has
    // already ended.
    return Resume(routines.back()) ? id : 0;
}

RoutineId Scene::StartChildRoutine(RoutineId parent, Routine::Handle child)
{
    const RoutineEntry* p = nullptr;
    for (const RoutineEntry& r : routines)
        if (r.id == parent) p = &r;
    const RoutineId id = nextRoutineId++;
    // The parent's owner is copied before the push_back, which may move the entry p points to.
    RoutineEntry entry{id, p ? p->owner : Ref<Component>(), p ? p->ownerKey : nullptr, child};
    entry.parent = parent;
    routines.push_back(std::move(entry));
    return Resume(routines.back()) ? id : 0;
}

// Runs the routine to its next wait or its end. The entry passed in may be moved by routines
// started meanwhile, so after the resume it is looked up again by id, and the handle is used from
// a local copy.
bool Scene::Resume(RoutineEntry& start)
{
    const RoutineId id = start.id;
    start.running = true;
    Routine::Handle h = start.handle;
    // Resumes nest when a routine starts another, so the outer id is put back afterwards.
    const RoutineId outer = currentRoutine;
    currentRoutine = id;
    h.promise().wait = {};
    h.resume();
    currentRoutine = outer;
    // the vector may have grown while the routine ran
    for (size_t i = 0; i < routines.size(); ++i) {
        if (routines[i].id != id) continue;
        routines[i].running = false;
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Exception in routine: {}", e.what());
            } catch (...) {
                Log::Error("Exception in routine: unknown");
            }
        }
        // A routine stopped while it was running could not be destroyed then; it is finished here,
        // now that it is suspended.
        if (h.done() || routines[i].stopped) {
            FinishRoutine(i);
            return false;
        }
        return true;
    }
    return false;
}

void Scene::FinishRoutine(size_t index)
{
    RoutineEntry& r = routines[index];
    if (r.handle) {
        Routine::Handle h = r.handle;
        // The handle is cleared before the destroy because destructors of the coroutine's locals
        // may call back into the scene and must not find it again. The emptied entry stays until
        // RunRoutines erases it, which keeps indices valid.
        r.handle = {};
        r.stopped = true;
        h.destroy();
    }
}

void Scene::StopRoutine(RoutineId id)
{
    for (size_t i = 0; i < routines.size(); ++i) {
        if (routines[i].id != id || !routines[i].handle) continue;
        routines[i].stopped = true;
        // A running coroutine must not be destroyed, so it is only marked and Resume finishes it.
        if (!routines[i].running) FinishRoutine(i);
        // children awaited by this routine go with it
        for (size_t j = 0; j < routines.size(); ++j)
            if (routines[j].parent == id && routines[j].handle) StopRoutine(routines[j].id);
        return;
    }
}

void Scene::StopRoutinesOf(const Component* owner)
{
    for (size_t i = 0; i < routines.size(); ++i)
        if (routines[i].ownerKey == owner && routines[i].handle) StopRoutine(routines[i].id);
}

bool Scene::IsRoutineRunning(RoutineId id) const
{
    for (const RoutineEntry& r : routines)
        if (r.id == id) return static_cast<bool>(r.handle) && !r.stopped;
    return false;
}

void Scene::RunRoutines()
{
    // Routines started during this walk lie beyond count and are first checked next frame. A child
    // sits after its parent in the list, so when it ends in this walk the parent goes on in the
    // next frame.
    const size_t count = routines.size();
    for (size_t i = 0; i < count && i < routines.size(); ++i) {
        if (!routines[i].handle || routines[i].stopped || routines[i].running) continue;
        if (!routines[i].owner) {
            FinishRoutine(i);
            continue;
        }
        const RoutineWait& w = routines[i].handle.promise().wait;
        bool ready = true;
        switch (w.kind) {
        case RoutineWait::Kind::Frames:
            ready = frames >= w.frame;
            break;
        case RoutineWait::Kind::Seconds:
            ready = now + TimeEpsilon >= w.until;
            break;
        case RoutineWait::Kind::Realtime:
            ready = Time::realtimeSinceStartup() >= w.until;
            break;
        case RoutineWait::Kind::Until:
            ready = !w.condition || w.condition();
            break;
        case RoutineWait::Kind::Child:
            // An ended child may already be erased; an unknown id counts as not running, which
            // releases the parent.
            ready = !IsRoutineRunning(w.child);
            break;
        case RoutineWait::Kind::None:
            break;
        }
        if (ready) Resume(routines[i]);
    }
    std::erase_if(routines, [](const RoutineEntry& r) { return !r.handle && !r.running; });
}

// ---- destruction

void Scene::ProcessDestroyed()
{
    // Hooks may destroy more; a bounded number of passes keeps a runaway chain from hanging the frame.
    for (int pass = 0; pass < 16 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++pass) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue);
        for (Ref<Component>& c : comps)
            if (Component* raw = c.Get()) DestroyComponentNow(raw);
        std::vector<PendingDestroy> later;
        std::vector<PendingDestroy> queue;
        queue.swap(destroyQueue);
        for (PendingDestroy& p : queue) {
            GameObject* o = p.object.Get();
            if (!o) continue;
            if (p.at > now + TimeEpsilon) {
                later.push_back(p);
                continue;
            }
            DestroyNow(o);
        }
        for (PendingDestroy& p : later) destroyQueue.push_back(p);
        // Stops when just objects with time left remain; without this they would be requeued for
        // all 16 passes. Whatever is left after the last pass waits for the next frame.
        if (!later.empty() && componentDestroyQueue.empty() && destroyQueue.size() == later.size()) break;
    }
    // Must come before the objects are erased: the sweep reads each component's destroyed flag,
    // and erasing an object can free its components.
    if (componentsToSweep) SweepComponentLists();
    if (objectsToSweep) {
        std::erase_if(objects, [](const std::shared_ptr<GameObject>& o) { return o->IsDestroyed(); });
        objectsToSweep = false;
    }
}

void Scene::DestroyComponentNow(Component* c)
{
    if (c->IsDestroyed()) return;
    // OnDisable is called just for a component that had OnEnable, and OnDestroy for one that had
    // Awake.
    if (c->enableCalled) {
        c->enableCalled = false;
        GuardedCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken) GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    c->destroyed = true;
    GameObject* o = c->gameObject();
    o->lookups.clear();
    ++version;
    ForgetComponent(c);
    std::shared_ptr<Component> keep; // freed after it has left every list
    for (auto it = o->components.begin(); it != o->components.end(); ++it)
        if (it->get() == c) {
            keep = *it;
            o->components.erase(it);
            break;
        }
}

// Destroys an object and its descendants, in two passes so that each OnDisable in the subtree
// comes before the first OnDestroy. The objects stay allocated until ProcessDestroyed erases them.
void Scene::DestroyNow(GameObject* object)
{
    if (object->IsDestroyed()) return;
    std::vector<GameObject*> subtree;
    // Parents come before their children, and siblings in reverse: A with children B and C gives
    // A, C, B.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* child : o->transform()->Children()) stack.push_back(child->gameObject());
    }
    // The hooks visit the components each object had when its turn came. A hook may add more
    // (they go at the end, unvisited) but none leaves the list before the frame's sweep, so the
    // first n entries stay those components without copying the list.
    for (GameObject* o : subtree) {
        o->destroyPending = true;
        const size_t n = o->components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = o->components[i].get();
            if (c->enableCalled) {
                c->enableCalled = false;
                GuardedCall(c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* o : subtree) {
        const size_t n = o->components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = o->components[i].get();
            if (c->awoken && !c->IsDestroyed()) GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
            c->destroyed = true;
            o->lookups.clear();
            ForgetComponent(c, true);
        }
    }
    // Only the top object is unlinked, as its parent lives on; links inside the subtree go with
    // it.
    if (Transform* p = object->transform()->parent()) {
        auto& sib = p->children;
        sib.erase(std::remove(sib.begin(), sib.end(), object->transform()), sib.end());
        object->transform()->parentT = nullptr;
        GameObject::HierarchyChanged();
    }
    ++version;
    for (GameObject* o : subtree) {
        o->destroyed = true;
        if (o->tag != UntaggedName) Untag(o, o->tag);
    }
    liveObjectsValid = false;
    objectsToSweep = true;
    if (!tearingDown) input->Forget(object);
}

void Scene::ForgetComponent(Component* c, bool sweepLater)
{
    if (sweepLater) {
        componentsToSweep = true;
    } else {
        std::erase(components, c);
        if (c->runsUpdate) std::erase(updaters, c);
        if (c->runsLateUpdate) std::erase(lateUpdaters, c);
        if (c->runsFixedUpdate) std::erase(fixedUpdaters, c);
        if (c->listedCollider) std::erase(colliders, static_cast<BoxCollider*>(c));
        if (c->listedUIRect) std::erase(uiRects, static_cast<UIRect*>(c));
        if (c->listedCamera) std::erase(cameras, static_cast<Camera*>(c));
        if (c->listedPreRender) std::erase(preRenderers, c);
    }
    // These are searched even when the list sweep is put off, because SweepComponentLists does not
    // cover them and a later walk would meet a freed component.
    std::erase(startQueue, c);
    std::erase(awakeQueue, c);
    CancelInvoke(c, nullptr);
    StopRoutinesOf(c);
}

// A destroyed subtree's components leave the lists in one pass instead of one search each.
void Scene::SweepComponentLists()
{
    const auto gone = [](const Component* c) { return c->IsDestroyed(); };
    std::erase_if(components, gone);
    std::erase_if(updaters, gone);
    std::erase_if(lateUpdaters, gone);
    std::erase_if(fixedUpdaters, gone);
    std::erase_if(colliders, gone);
    std::erase_if(uiRects, gone);
    std::erase_if(cameras, gone);
    std::erase_if(preRenderers, gone);
    componentsToSweep = false;
}

void Scene::PreRender() const
{
    // Unlike the frame walks this does not require Start to have run. A hook must not add a
    // component that draws late, since growing the list would invalidate the loop.
    for (Component* c : preRenderers)
        if (!c->IsDestroyed() && c->isActiveAndEnabled()) c->OnPreRender();
}
