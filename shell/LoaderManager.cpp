/*
 * Chooses between unloading and loading by looking for GameSceneName among the scenes already
 * loaded. A start does one or the other, since the unload branch returns at once. LoadNextScene
 * makes no such check and simply requests its scene.
 */
#include "shell/LoaderManager.h"

#include "engine/Log.h"

#include <algorithm>

void LoaderManager::Start()
{
    Log::Info("LoadManager.Start()");
    const std::vector<std::string> loadedScenes = SceneManager::LoadedSceneNames();
    for (const std::string& name : loadedScenes) Log::Info("  loadedScenes.Add(" + name + ")");
    if (std::find(loadedScenes.begin(), loadedScenes.end(), GameSceneName) != loadedScenes.end()) {
        Log::Info(std::string("  SceneManager.UnloadSceneAsync(") + GameSceneName + ")");
        SceneManager::UnloadSceneAsync(GameSceneName);
        return;
    }
    Log::Info(std::string("  LoadingScreenPro.LoadScene(") + GameSceneName + ")");
    // The loading screen keeps the operation it starts and can show its progress; the direct call
    // is the fallback when no screen is set.
    if (LoadingScreen* screen = LoadScreen.Get()) screen->LoadScene(GameSceneName);
    else SceneManager::LoadSceneAsync(GameSceneName);
}

void LoadNextScene::Start()
{
    SceneManager::LoadSceneAsync(SceneName);
}
