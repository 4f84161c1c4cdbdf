/*
 * A click goes through SetIsOn, which stores the state, shows or hides the graphic, lets the group
 * turn the others off and only then tells the listeners.
 */
#include "engine/UIToggle.h"

#include <algorithm>

void UIToggle::SetGroup(UIToggleGroup* g)
{
    // Leaving first keeps the toggle in one group's list at a time; a null group just takes it
    // out.
    if (UIToggleGroup* old = inGroup.Get()) old->Leave(this);
    inGroup = g;
    if (g) g->Join(this);
}

void UIToggle::Awake()
{
    if (GameObject* gfx = graphic.Get()) gfx->SetActive(on);
}

void UIToggle::OnDestroy()
{
    if (UIToggleGroup* g = inGroup.Get()) g->Leave(this);
}

void UIToggle::SetIsOnWithoutNotify(bool value)
{
    on = value;
    if (GameObject* gfx = graphic.Get()) gfx->SetActive(value);
    if (value)
        if (UIToggleGroup* g = inGroup.Get()) g->TurnedOn(this);
}

void UIToggle::SetIsOn(bool value)
{
    if (value == on) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void UIToggle::OnPointerClick()
{
    if (!interactable || !isActiveAndEnabled()) return;
    const UIToggleGroup* g = inGroup.Get();
    if (on && g && !g->allowSwitchOff) return;
    SetIsOn(!on);
}

std::vector<UIToggle*> UIToggleGroup::ActiveToggles() const
{
    std::vector<UIToggle*> out;
    for (const Ref<UIToggle>& t : toggles)
        if (UIToggle* toggle = t.Get(); toggle && toggle->isOn()) out.push_back(toggle);
    return out;
}

void UIToggleGroup::Join(UIToggle* t)
{
    for (const Ref<UIToggle>& r : toggles)
        if (r.Is(t)) return;
    toggles.emplace_back(t);
}

void UIToggleGroup::Leave(UIToggle* t)
{
    // Empty references are swept out on the same pass.
    std::erase_if(toggles, [t](const Ref<UIToggle>& r) { return r.Is(t) || !r; });
}

void UIToggleGroup::TurnedOn(UIToggle* t)
{
    // The loop runs over a copy because SetIsOn calls listeners, which may change groups and so
    // alter the list.
    for (const Ref<UIToggle>& r : std::vector<Ref<UIToggle>>(toggles))
        if (UIToggle* other = r.Get(); other && other != t && other->isOn()) other->SetIsOn(false);
}
