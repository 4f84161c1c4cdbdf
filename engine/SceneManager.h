#pragma once
// The game's scenes by name and build index, and which of them are loaded. A scene is made by
// its build steps (what an editor would have saved, split so that a loading display can show
// progress); an asynchronous load runs one step per frame and, once built, the new scene becomes
// the active one and the others are unloaded. The app's loop calls Frame once per frame and
// draws ActiveScene().
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene;

struct AsyncOperation {
    std::string SceneName;
    float progress = 0.0f; // 0..1
    bool isDone = false;
};

class SceneManager {
public:
    using BuildStep = std::function<void(Scene&)>;

    // registry (build index = order of registration)
    static void Register(const std::string& name, std::function<std::vector<BuildStep>()> steps);
    [[nodiscard]] static int sceneCountInBuildSettings();
    // Unloads everything and forgets the registry (a fresh start for tests and tools).
    static void Reset();

    // Single load: at the start of the next frame every loaded scene goes and this one is built
    // whole and made active.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    // Built one step per frame beside the loaded scenes; then it becomes the active one and the
    // others are unloaded. Null for a name that is not registered.
    static std::shared_ptr<const AsyncOperation> LoadSceneAsync(const std::string& name);
    static void UnloadSceneAsync(const std::string& name); // at the start of the next frame

    [[nodiscard]] static std::vector<std::string> LoadedSceneNames();
    [[nodiscard]] static Scene* ActiveScene();

    // One frame of the app: pending loads and unloads, one build step, then the active
    // scene's frame of dt seconds.
    static void Frame(double dt);
};
