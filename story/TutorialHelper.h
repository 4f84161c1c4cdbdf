#pragma once
// Stand-in for the tutorial pointers until they land: the pointers show nothing yet, but each
// show lifts the phase machine's freeze as the real one does when its pointer appears.
#include "engine/SingleInstance.h"

class TutorialHelper : public SingleInstance<TutorialHelper> {
public:
    void Awake() override { ClaimInstance(); }
    void HideAllHelperIndicators() { }
    void Show_Enemy2_PointAttack(float delay);
    void Show_Enemy2_PointHealth(float delay);
    void Show_Hand1_to_Slot2();
    void Hide_Hand1_to_Slot2() { }
    void Show_Slot2_to_Enemey2(float delay);
};
