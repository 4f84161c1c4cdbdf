#pragma once
// The campaign map as authored: a parchment map over the whole picture with the seven opponent
// icons (portraits in rings, name plates, a pulse for the frontier) at their lands, the six
// trails between them, the title ribbon, the back control and the battle button with its shine.
// Hidden until the campaign opens it.
class GameObject;
class Scene;

class CampaignMapScene {
public:
    static constexpr int MapOrder = 10; // under the dialogue, the character sheet and the menus
    // Returns the map's root, the object that carries PlayerMapUIManager.
    static GameObject* Build(Scene& scene);
};
