#pragma once
// The shell's part of the scenes: the title menu, the corner buttons, the settings and error
// panels, the dimmer and the loading curtain of "Game", and the small first scene that loads
// "Game" behind its loading display. Interface objects are laid out on canvases in units of a
// 720-high picture.
#include "engine/SceneManager.h"

#include <vector>

class GameObject;
class Scene;

class MenuScene {
public:
    static constexpr const char* FirstSceneName = "Start";
    static constexpr const char* GameSceneName = "Game";

    // Registers the first scene (build index 0) and "Game" (1) with the scene manager.
    static void RegisterScenes();
    // "Game" in the steps its loading display counts: board, match, menus.
    [[nodiscard]] static std::vector<SceneManager::BuildStep> GameSteps();

    // Every menu object of "Game"; built after the board and the match parts, which it wires to.
    static void Build(Scene& scene);
    static GameObject* BuildTitle(Scene& scene);         // MainMenu, MenuManager
    static GameObject* BuildCornerButtons(Scene& scene); // settings, feedback and quit buttons
    static GameObject* BuildSettings(Scene& scene);      // SettingsMenu with its controls
    static GameObject* BuildErrorMenu(Scene& scene);
    static GameObject* BuildDimmerAndCurtain(Scene& scene); // FadeManager, LoadingUI
    static GameObject* BuildCharacterSheet(Scene& scene);   // CharacterSheet on its sliding panel
    // The first scene: the loading display and LoaderManager.
    static void BuildFirstScene(Scene& scene);
};
