#pragma once
// The online menus of "Game": the multiplayer menu with its pickers and mini map, the join
// panel with its code field, the connecting overlay, the game-over screen, the rematch and
// forfeit prompts. Every button is an object named as the player's controls are known, so a
// driver can press it by name.
class Scene;

class OnlineMenuScene {
public:
    static void Build(Scene& scene);
};
