/*
 * Keeps the registered scenes and the loaded ones, and replaces them at the start of a frame. Load
 * and unload calls only leave a request or a prepared load in one shared state; Frame then carries
 * these out in a fixed order: single load, unloads, one step of the asynchronous load, and last
 * the active scene's own frame. The last entry of the loaded list is the active scene, and
 * Scene::Active is switched along with it so that build steps and OnDestroy work in the right
 * scene.
 */
#include "engine/SceneManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>

namespace {

struct Registered {
    std::string Name;
    std::function<std::vector<SceneManager::BuildStep>()> Steps;
};

// Members are destroyed in reverse order, so dropping an unfinished load closes Scope while Target
// still exists; keep Scope declared after Target.
struct Loading {
    std::unique_ptr<Scene> Target;
    std::unique_ptr<Scene::BuildScope> Scope; // open until the last step, so components wake together
    std::vector<SceneManager::BuildStep> Steps;
    size_t Next = 0;
    std::shared_ptr<AsyncOperation> Operation;
};

struct State {
    std::vector<Registered> registry;
    std::vector<std::unique_ptr<Scene>> loaded; // the last one is active
    std::string singleLoad;                     // a scene to load alone at the next frame
    std::vector<std::string> unloads;
    std::unique_ptr<Loading> loading;
};

State& S()
{
    static State state;
    return state;
}

// The result points into the registry vector, so a later Register or Reset can invalidate it; use
// it at once.
const Registered* Find(const std::string& name)
{
    for (const Registered& r : S().registry)
        if (r.Name == name) return &r;
    return nullptr;
}

// Leaves a null entry behind, which the caller must remove from the loaded list.
void Unload(std::unique_ptr<Scene>& scene)
{
    if (!scene) return;
    scene->MakeActive(); // its components' OnDestroy see their own scene
    scene.reset();
}

void LoadSingleNow(const Registered& r)
{
    State& s = S();
    s.loading.reset();
    while (!s.loaded.empty()) {
        Unload(s.loaded.back());
        s.loaded.pop_back();
    }
    auto scene = std::make_unique<Scene>(r.Name);
    scene->MakeActive();
    {
        // Closing this scope wakes the components, so an Awake can already find what later steps
        // created.
        Scene::BuildScope scope(*scene);
        for (const SceneManager::BuildStep& step : r.Steps()) step(*scene);
    }
    s.loaded.push_back(std::move(scene));
}

// one build step of the asynchronous load; true once the scene is built and active
bool StepLoading()
{
    State& s = S();
    Loading& l = *s.loading;
    Scene* before = s.loaded.empty() ? nullptr : s.loaded.back().get();
    l.Target->MakeActive(); // builders look objects up in the scene being built
    if (l.Next < l.Steps.size()) l.Steps[l.Next++](*l.Target);
    // With four steps, progress reads 0.25 after the first; a scene without steps goes straight to
    // 1 and finishes in this call.
    l.Operation->progress = l.Steps.empty() ? 1.0f : static_cast<float>(l.Next) / static_cast<float>(l.Steps.size());
    if (l.Next < l.Steps.size()) {
        if (before) before->MakeActive();
        return false;
    }
    l.Scope.reset(); // every component wakes, in the new scene
    // The scene and the operation are taken out first, because the reset below destroys the
    // Loading that l refers to.
    std::unique_ptr<Scene> built = std::move(l.Target);
    std::shared_ptr<AsyncOperation> op = l.Operation;
    s.loading.reset();
    while (!s.loaded.empty()) {
        Unload(s.loaded.back());
        s.loaded.pop_back();
    }
    built->MakeActive();
    s.loaded.push_back(std::move(built));
    // Set last, so whoever sees isDone finds the old scenes gone and the new one active.
    op->isDone = true;
    return true;
}

} // namespace

void SceneManager::Register(const std::string& name, std::function<std::vector<BuildStep>()> steps)
{
    S().registry.push_back({name, std::move(steps)});
}

int SceneManager::sceneCountInBuildSettings()
{
    return static_cast<int>(S().registry.size());
}

void SceneManager::Reset()
{
    State& s = S();
    s.loading.reset();
    while (!s.loaded.empty()) {
        Unload(s.loaded.back());
        s.loaded.pop_back();
    }
    // Cleared after the unloading, so requests made by an OnDestroy on the way are dropped too.
    s.registry.clear();
    s.singleLoad.clear();
    s.unloads.clear();
}

void SceneManager::LoadScene(int buildIndex)
{
    State& s = S();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s.registry.size())) {
        Log::Error("SceneManager.LoadScene: no scene at build index {0}", buildIndex);
        return;
    }
    s.singleLoad = s.registry[static_cast<size_t>(buildIndex)].Name;
}

void SceneManager::LoadScene(const std::string& name)
{
    if (!Find(name)) {
        Log::Error("SceneManager.LoadScene: no scene named {0}", name);
        return;
    }
    // Only the name is kept, so the last request before the next frame wins.
    S().singleLoad = name;
}

std::shared_ptr<const AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    const Registered* r = Find(name);
    if (!r) {
        Log::Error("SceneManager.LoadSceneAsync: no scene named {0}", name);
        return nullptr;
    }
    State& s = S();
    auto l = std::make_unique<Loading>();
    l->Operation = std::make_shared<AsyncOperation>();
    l->Operation->SceneName = name;
    Scene* before = Scene::Active();
    l->Target = std::make_unique<Scene>(name);
    l->Scope = std::make_unique<Scene::BuildScope>(*l->Target);
    l->Steps = r->Steps();
    // Building has not begun, so the scene that was active at the call must stay so until the
    // first step.
    if (before) before->MakeActive();
    // There is one slot: a load still under way is destroyed here.
    s.loading = std::move(l);
    return s.loading->Operation;
}

void SceneManager::UnloadSceneAsync(const std::string& name)
{
    S().unloads.push_back(name);
}

std::vector<std::string> SceneManager::LoadedSceneNames()
{
    std::vector<std::string> names;
    for (const auto& scene : S().loaded) names.push_back(scene->name);
    return names;
}

Scene* SceneManager::ActiveScene()
{
    State& s = S();
    return s.loaded.empty() ? nullptr : s.loaded.back().get();
}

void SceneManager::Frame(double dt)
{
    State& s = S();
    if (!s.singleLoad.empty()) {
        const std::string name = std::exchange(s.singleLoad, {});
        if (const Registered* r = Find(name)) LoadSingleNow(*r);
    }
    // The list is emptied before the loop, so an unload requested by an OnDestroy waits for the
    // next frame. Names that are not loaded are skipped.
    for (const std::string& name : std::exchange(s.unloads, {})) {
        auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& scene) { return scene->name == name; });
        if (it == s.loaded.end()) continue;
        Unload(*it);
        s.loaded.erase(it);
        if (!s.loaded.empty()) s.loaded.back()->MakeActive();
    }
    // Runs before the active scene is looked up, so a scene finished by this step gets its first
    // frame in the same call.
    if (s.loading) StepLoading();
    if (Scene* active = ActiveScene()) {
        active->MakeActive();
        active->Frame(dt);
    }
}
