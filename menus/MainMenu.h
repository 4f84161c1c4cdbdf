#pragma once
// The title menu: the logo with its top shine and the story and multiplayer buttons; and the
// way back to it from anywhere in the game.
#include "board/SpriteImageAnimation.h"
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "engine/TextRenderer.h"

class MainMenu : public SingleInstance<MainMenu> {
public:
    Ref<GameObject> Logo;
    Ref<SpriteImageAnimation> LogoTopShine;
    Ref<GameObject> StoryButton;
    Ref<TextRenderer> StoryButtonText;
    Ref<GameObject> MultiplayerButton;

    void Awake() override;

    [[nodiscard]] bool IsActive() const; // the title logo is shown
    void SlideMenuOut();
    void SlideMenuIn();
    // Rebuilds the title from any point: mid-battle, mid-dialogue, mid-tutorial, on the map
    // (raises ReturnToTitle; every subsystem clears its own state).
    void ReturnToMainMenu();
    // the whole title menu object
    void DeactivateMainMenu() { gameObject()->SetActive(false); }
    void ActivateMainMenu() { gameObject()->SetActive(true); }
};
