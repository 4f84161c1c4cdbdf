#pragma once
// The parts of the "Game" scene that run a match beside the board: the phase machine and the
// board rules, the settings store, music and sound effects, screen fitting on the main camera,
// and the story and online controllers. Built after the board (GameScene, which also builds
// the turn banner), which it wires to.
class GameObject;
class Scene;

class MatchScene {
public:
    // The online controller's counts as the scene sets them, in seconds: the opening placements,
    // each later turn, and a new public room's wait for an opponent. Tools and tests shorten them.
    struct OnlineCounts {
        int InitialSetup = 90;
        int Turn = 30;
        int WaitForOpponent = 30;
    };
    static OnlineCounts& Online();

    static void Build(Scene& scene);

    static GameObject* BuildMatch(Scene& scene);  // BoardManager, GameBoard
    static GameObject* BuildShell(Scene& scene);  // settings, music, sound effects, screen fitting
    static GameObject* BuildStory(Scene& scene);  // dialogue, figures, backdrops, campaign, tutorial pointers
    static GameObject* BuildOnline(Scene& scene); // the online controller and its screens
};
