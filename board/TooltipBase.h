#pragma once
// A tooltip panel: shown at a world position with its text for a few seconds, then hidden.
// The panel hides itself at creation; the object carrying this stays active, so the delayed
// hide keeps running while the panel is shown.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "rules/TooltipType.h"

#include <glm/glm.hpp>

class Card;
class GameObject;
class TextRenderer;

class TooltipBase : public Component {
public:
    Ref<GameObject> Panel;   // the bubble; its local scale is set on each show
    Ref<TextRenderer> Text;  // world-space text inside the panel
    float TimeToShow = 3.0f; // seconds a shown panel stays up

    void Awake() override;

    // Places the panel at position (world), scaled by scale and mirrored in X when flipX (the
    // text keeps reading left to right), shows it and schedules the hide; any other tooltip
    // panel of the scene closes.
    void ShowTooltip(glm::vec3 position, float scale, bool flipX);
    void HideTooltip();
    // Sets the text of tooltip; without an entry the error is logged and the text stays.
    void UpdateText(TooltipType tooltip);
    // The text of tooltip combined with the card's suit ("CardSuit_Catnip"), or "…_Sleeping"
    // for an exhausted card; a suit with no entry is logged and the text stays.
    void UpdateCardText(TooltipType tooltip, const Card& c);

    static constexpr const char* HideCall = "HideTooltip";

private:
    void SetText(TooltipType tooltip);
};
