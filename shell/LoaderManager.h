#pragma once
// The first scene's loader: brings in the scene "Game" behind the loading display, or unloads
// it when it is already there.
#include "engine/Component.h"
#include "shell/LoadingScreen.h"

class LoaderManager : public Component {
public:
    static constexpr const char* GameSceneName = "Game";
    Ref<LoadingScreen> LoadScreen;

    void Start() override;
};

// Loads the scene named SceneName on its first frame.
class LoadNextScene : public Component {
public:
    std::string SceneName;
    void Start() override;
};
