#pragma once
// The pieces every authored screen is built from: an element with its area and picture, a text
// that wraps at its element's width, a pill button with its label, a sliding panel, a canvas.
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/Canvas.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UIButton.h"
#include "engine/UIRect.h"
#include "shell/MenuSlide.h"
#include "shell/SpriteButton.h"

namespace UiParts {

inline const Color Ink = Color::RGB(74, 44, 34);
inline const Color Cream = Color::RGB(255, 244, 224);

inline GameObject* Node(Scene& scene, const std::string& name, Transform* parent, glm::vec2 at)
{
    GameObject* o = scene.CreateObject(name, parent);
    o->transform()->localPosition = {at.x, at.y, 0.0f};
    return o;
}

inline Canvas* MakeCanvas(Scene& scene, const std::string& name, glm::vec2 anchor = {0.5f, 0.5f}, float referenceHeight = 720.0f)
{
    auto* canvas = scene.CreateObject(name)->AddComponent<Canvas>();
    canvas->anchor = anchor;
    canvas->referenceHeight = referenceHeight;
    return canvas;
}

// an element of the interface: its area and, when given, its picture
inline GameObject* Element(Scene& scene, const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size, int order,
                           const std::string& sprite = "", bool clickable = false)
{
    GameObject* o = Node(scene, name, parent, at);
    auto* area = o->AddComponent<UIRect>();
    area->size = size;
    area->order = order;
    area->raycastTarget = clickable;
    if (!sprite.empty()) o->AddComponent<SpriteRenderer>()->sprite = sprite;
    return o;
}

inline TextRenderer* Text(Scene& scene, const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size, int order,
                          const std::string& text, float fontSize, Color color = Ink)
{
    GameObject* o = Element(scene, name, parent, at, size, order);
    auto* t = o->AddComponent<TextRenderer>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    t->sortingOrder = 1;
    t->box = {size.x, 0.0f};
    return t;
}

// a pill button with a label that lights up under the pointer
inline GameObject* Button(Scene& scene, const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size, int order,
                          const std::string& label, float fontSize, const std::string& sprite = "ui/button")
{
    GameObject* b = Element(scene, name, parent, at, size, order, sprite, true);
    b->AddComponent<SpriteButton>();
    if (!label.empty()) Text(scene, "Label", b->transform(), {0.0f, size.y * 0.04f}, size * 0.9f, order, label, fontSize, Cream);
    return b;
}

template <class F>
UIButton* OnClick(GameObject* o, F&& f)
{
    auto* button = o->AddComponent<UIButton>();
    button->OnClick.AddListener(std::forward<F>(f));
    return button;
}

// A sliding panel: hidden below (or above) the picture, shown at the holder's centre.
inline MenuSlide* Panel(Scene& scene, Transform* holder, const std::string& name, glm::vec2 size, int order, float hiddenY,
                        const std::string& sprite = "ui/panel")
{
    GameObject* hidden = Node(scene, name + "Hidden", holder, {0.0f, hiddenY});
    GameObject* shown = Node(scene, name + "Shown", holder, {0.0f, 0.0f});
    GameObject* panel = Element(scene, name, holder, {0.0f, hiddenY}, size, order, sprite, true);
    auto* slide = panel->AddComponent<MenuSlide>();
    slide->StartLocation = hidden;
    slide->EndLocation = shown;
    panel->transform()->localScale = glm::vec3(0.6f);
    panel->SetActive(false);
    return slide;
}

} // namespace UiParts
