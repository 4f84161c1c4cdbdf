#pragma once
// The close button inside a tooltip panel: a press hides the panel at once.
#include "engine/Component.h"
#include "engine/Ref.h"

class TooltipBase;

class TooltipButton : public Component {
public:
    Ref<TooltipBase> tooltip; // the panel this button closes, found above it at creation

    void Awake() override;
    // pressed as an interface element, or as a collider where one is given instead
    void OnPointerDown() override { Pressed(); }
    void OnMouseDown() override { Pressed(); }

private:
    void Pressed();
};
