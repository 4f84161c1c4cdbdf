#pragma once
// The way-back button of the battle result panel, an interface element over the panel's art.
#include "engine/Component.h"

class BattleResultButton : public Component {
public:
    void OnPointerClick() override;
    void OnMouseUpAsButton() override { OnPointerClick(); } // as a collider, where one is given instead
};
