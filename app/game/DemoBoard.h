#pragma once
// A stand-in board for the window, the headless screenshot and the drawing benchmark until the
// real board is built by the scene: a table, both rows of battle slots, two hands, decks, and
// cards that flip, lift, doze and burst so every kind of drawing is on screen.
class Scene;

class DemoBoard {
public:
    // Builds the board into the scene (its main camera included) and starts its motion.
    static void Build(Scene& scene);
};
