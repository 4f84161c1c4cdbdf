#pragma once
// The tooltip of a card: a press on its face shows what the card's kind does, or that it
// sleeps, on the board's card panel; a sleeping card also wobbles and pulses its sleep mark,
// so a press on it in the attack phase shows why nothing else happens. Silent while the press
// belongs to a gesture (placing, attacking, drawing the arrow) and while the card shows its back.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "rules/TooltipType.h"

class ArrowInteract;
class CardExtensions;
class PlayCardDrag;

class TooltipCardExtension : public Component {
public:
    TooltipType Type = TooltipType::CardSuit; // combined with the card's suit
    bool FlipX = false;
    float offsetX = 0.0f; // panel position relative to the face, world units
    float offsetY = 0.0f;
    float offsetZ = 0.0f; // the panel's own Z, not added to the face's
    float scale = 0.55f;
    static constexpr float NudgeDegrees = 8.0f; // the sleeping card's wobble
    static constexpr float NudgeSeconds = 0.4f;

    // found at creation; a removed input reads as missing, which counts as disabled
    Ref<CardExtensions> cardExtensions;
    Ref<PlayCardDrag> playCardDrag;
    Ref<ArrowInteract> arrowInteract;

    void Awake() override;
    void OnMouseDown() override;

private:
    [[nodiscard]] bool GestureEnabled() const;
    [[nodiscard]] bool FacesViewer() const;
    void Nudge(const CardExtensions& view);
};
