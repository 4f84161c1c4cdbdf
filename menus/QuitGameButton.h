#pragma once
// The quit control, acting by situation: on the title it quits the game; in an online match it
// asks to forfeit (or leaves at once when no round is on the board); anywhere else it returns
// to the title. Escape presses it too (desktop convention), after closing an open settings panel.
#include "engine/Component.h"

class QuitGameButton : public Component {
public:
    void Update() override;
    void OnPointerClick() override;
    void OnMouseUpAsButton() override { OnPointerClick(); }
};
