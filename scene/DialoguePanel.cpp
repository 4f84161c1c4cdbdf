/*
 * Builds the conversation panel on its own canvas, measured from the bottom centre of the picture.
 * The tap area, paper, plate, line and marker all hang from one panel object, so one switch shows
 * or hides them together. Build stores the pieces in the DialogueManager before it hides the
 * panel.
 */
#include "scene/DialoguePanel.h"
#include "scene/UiParts.h"

#include "engine/Canvas.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UIRect.h"
#include "story/DialogueManager.h"

#include <string>

namespace {

// above the title (20), below the dimmer, the settings and the curtain (50 and up)
constexpr int TapOrder = 40;
constexpr int PanelOrder = 41;
constexpr int PlateOrder = 42;
constexpr int TextOrder = 43;

using UiParts::Cream;
using UiParts::Element;
using UiParts::Ink;

// canvas units over a picture 720 high, from its bottom centre: low enough that a character
// sheet shown above it stays readable
constexpr glm::vec2 PanelAt{0.0f, 92.0f};
constexpr glm::vec2 PanelSize{1080.0f, 164.0f};
constexpr glm::vec2 PlateAt{-350.0f, 182.0f};
// The plate spans heights 149 to 215 and the paper 10 to 174, so they overlap and the plate needs
// the higher order.
constexpr glm::vec2 PlateSize{360.0f, 66.0f};
constexpr glm::vec2 LineAt{-10.0f, 90.0f};
constexpr glm::vec2 LineSize{940.0f, 120.0f};
constexpr glm::vec2 MarkerAt{486.0f, 46.0f};
// The marker's left edge is 486 - 26 = 460, just where the line's box ends (-10 + 470), so the box
// stays clear of the paw.
constexpr glm::vec2 MarkerSize{52.0f, 52.0f};
// the tap area leaves the top strip free, where the settings and quit buttons stay reachable
constexpr float TapTop = 600.0f;

TextRenderer* Text(GameObject* o, float fontSize, Color color)
{
    auto* t = o->AddComponent<TextRenderer>();
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    t->sortingOrder = 1;
    return t;
}

} // namespace

GameObject* DialoguePanel::Build(Scene& scene, DialogueManager& dialogue)
{
    auto* canvas = scene.CreateObject("DialogueCanvas")->AddComponent<Canvas>();
    canvas->anchor = {0.5f, 0.0f};
    canvas->referenceHeight = 720.0f;
    Transform* root = canvas->transform();

    GameObject* panel = scene.CreateObject("DialoguePanel", root);
    // Centred at 300 and 600 high, the area covers heights 0 to 600 of the 720. Its name is the
    // manager's own constant, so both sides share one spelling.
    GameObject* tap =
        Element(scene, DialogueManager::TapAreaName, panel->transform(), {0.0f, TapTop * 0.5f}, {4000.0f, TapTop}, TapOrder);
    tap->GetComponent<UIRect>()->raycastTarget = true;
    Element(scene, "Paper", panel->transform(), PanelAt, PanelSize, PanelOrder, "dialogue/panel");
    GameObject* plate = Element(scene, "NamePlate", panel->transform(), PlateAt, PlateSize, PlateOrder, "dialogue/name_plate");
    TextRenderer* name =
        Text(Element(scene, "SpeakerName", plate->transform(), {0.0f, 2.0f}, PlateSize * 0.86f, PlateOrder), 34.0f, Cream);
    name->outlineColor = Ink;

    GameObject* line = Element(scene, "DialogueText", panel->transform(), LineAt, LineSize, TextOrder);
    TextRenderer* text = Text(line, 32.0f, Ink);
    text->alignment = TextAlignment::Left;
    GameObject* marker = Element(scene, "TapToContinue", panel->transform(), MarkerAt, MarkerSize, TextOrder, "dialogue/marker");

    dialogue._Panel = panel;
    dialogue._Dialogue = line;
    dialogue._TapToContinue = marker;
    dialogue.SpeakerNameTxt = name;
    panel->SetActive(false);
    return panel;
}
