#pragma once
// The tooltip of an interface object (a deck, a battle slot): a click shows its text on the
// interface panel near the object. A player battle slot stays silent while a card stands in it.
#include "engine/Component.h"
#include "rules/TooltipType.h"

class TooltipExtension : public Component {
public:
    TooltipType ToolTip = TooltipType::Card_Slot;
    bool FlipX = false;   // mirror the panel, e.g. for an object near the right edge
    float offsetX = 0.0f; // panel position relative to this object, world units
    float offsetY = 0.0f;
    float offsetZ = 0.0f; // the panel's own Z, not added to this object's
    float scale = 0.55f;

    // the board's objects are hit by ray as colliders, interface elements by rectangle
    void OnPointerClick() override { Clicked(); }
    void OnMouseUpAsButton() override { Clicked(); }

private:
    void Clicked();
};
