#pragma once
// The tutorial's four pointers: a paw showing where to drag the hand card, where to attack, and
// where the opponent card's health and attack values are. The two at the opponent's card show
// after a delay; hiding one cancels a show still pending, so a lesson that ends first never
// leaves a pointer behind. Every show lets the phase machine's freeze go.
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"

class PointerPath;

class TutorialHelper : public SingleInstance<TutorialHelper> {
public:
    // each a pointer object carrying a PointerPath, hidden until shown (set by the scene)
    Ref<GameObject> Hand1_to_Slot2;
    Ref<GameObject> Slot2_to_Enemey2;
    Ref<GameObject> Enemy2_PointHealth;
    Ref<GameObject> Enemy2_PointAttack;

    void Awake() override;

    void Show_Hand1_to_Slot2();
    void Show_Slot2_to_Enemey2(float delay); // shows at once: the game always passes 0
    void Show_Enemy2_PointHealth(float delay);
    void Show_Enemy2_PointAttack(float delay);

    void Hide_Hand1_to_Slot2();
    void Hide_Slot2_to_Enemey2();
    void Hide_Enemy2_PointHealth();
    void Hide_Enemy2_PointAttack();
    void HideAllHelperIndicators();

private:
    static void Show(GameObject* pointer);
    static void Hide(GameObject* pointer);
};
