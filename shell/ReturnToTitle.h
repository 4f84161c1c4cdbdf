#pragma once
// Going back to the title from anywhere (mid-battle, mid-dialogue, on the map, leaving an online
// match): whoever asks raises it, and every subsystem that keeps state for the title to clear
// subscribes once and clears its own. Handlers run in the order of TitleStep, the title's slide-in
// last, so the board is cleared before the dialogue resets and the camera has moved before the
// logo shows, whichever object woke first. Only the raiser's scene is reset: two devices kept
// side by side in one process never reset each other.
#include <functional>

class Component;

enum class TitleStep {
    PlayerFigure,
    Backdrop,
    OpponentFigure,
    Music,
    Board,
    MessageQueue,
    ResultPanel,
    Dialogue,
    CharacterSheet,
    TutorialPointers,
    Map,
    SettingsMenu,
    MultiplayerMenu,
    JoinMenu,
    Camera,
    Title,
};

class ReturnToTitle {
public:
    // The handler runs while `owner` lives; a destroyed owner's handler is dropped.
    static void Subscribe(TitleStep step, Component* owner, std::function<void()> handler);
    // Runs the handlers of `raiser`'s scene, step by step.
    static void Raise(const Component& raiser);
};
