#pragma once
// An on/off switch drawn with two objects, exactly one shown, that turns the music or the sound
// effects on (0.7) or off (0).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "rules/SettingsEnum.h"

class SpriteToggleManager : public Component {
public:
    Ref<GameObject> ToggleOn;
    Ref<GameObject> ToggleOff;
    SettingsEnum Source = SettingsEnum::NONE;
    bool ToggleValue = true;

    void Start() override;
    void Toggle();
    void Redraw();
};

// The clickable sprite of a switch.
class SpriteToggleButton : public Component {
public:
    Ref<SpriteToggleManager> spriteToggleManager;

    void OnPointerClick() override;
    void OnMouseUpAsButton() override { OnPointerClick(); }
};
