#pragma once
// Stand-in for the tutorial pointers until they land: the pointers show nothing yet, and the
// ones that lift the phase machine's freeze when they appear do so at once.
#include "engine/SingleInstance.h"

class TutorialHelper : public SingleInstance<TutorialHelper> {
public:
    void Awake() override { ClaimInstance(); }
    void HideAllHelperIndicators() {}
    void Show_Enemy2_PointAttack(float delay);
    void Show_Enemy2_PointHealth(float delay);
    void Show_Hand1_to_Slot2() {}
    void Hide_Hand1_to_Slot2() {}
    void Show_Slot2_to_Enemey2(float /*delay*/) {}
};
