#pragma once
// On/off interface controls. A toggle flips when its element is clicked and shows its graphic
// while on; in a group, turning one on turns the others off, and (unless the group allows
// switching off) clicking the one that is on leaves it on.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/UIButton.h"

#include <vector>

class UIToggleGroup;

class UIToggle : public Component {
public:
    Ref<GameObject> graphic; // shown while on
    bool interactable = true;
    UIEvent<bool> onValueChanged;

    // Joins a group at once (a toggle on a hidden panel has not woken yet).
    void SetGroup(UIToggleGroup* g);
    [[nodiscard]] UIToggleGroup* group() const { return inGroup.Get(); }
    [[nodiscard]] bool isOn() const { return on; }
    void SetIsOn(bool value);              // tells the listeners when it changes
    void SetIsOnWithoutNotify(bool value); // changes the state and the graphic only

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick() override;

private:
    Ref<UIToggleGroup> inGroup;
    bool on = false;
};

class UIToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The toggles of the group that are on, in the order they joined.
    [[nodiscard]] std::vector<UIToggle*> ActiveToggles() const;
    [[nodiscard]] const std::vector<Ref<UIToggle>>& Toggles() const { return toggles; }

private:
    friend class UIToggle;
    void Join(UIToggle* t);
    void Leave(UIToggle* t);
    void TurnedOn(UIToggle* t);
    std::vector<Ref<UIToggle>> toggles;
};
