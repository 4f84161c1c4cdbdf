#pragma once
// The conversation panel of the Game scene, along the bottom of the picture: a full-screen tap
// area (so a tap meant for the conversation never picks up a card), a paper panel, the
// speaker's name plate, the line and the blinking tap-to-continue paw. Wires them into the
// DialogueManager and hides them until a conversation opens.
class DialogueManager;
class GameObject;
class Scene;

class DialoguePanel {
public:
    static GameObject* Build(Scene& scene, DialogueManager& dialogue);
};
