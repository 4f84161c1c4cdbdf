/*
 * Shows a panel and its text for a limited time and fills the text from TooltipTextManager.
 * Opening one tooltip closes the others in the scene and restarts the hide timer. Setting the text
 * and showing the panel are separate calls, and a failed text lookup is logged instead of thrown.
 */
#include "board/TooltipBase.h"

#include "board/TooltipTextManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/Transform.h"
#include "rules/ArgumentExceptions.h"
#include "rules/Card.h"
#include "rules/EnumParser.h"

#include <cmath>
#include <fmt/format.h>
#include <vector>

void TooltipBase::Awake()
{
    HideTooltip();
}

void TooltipBase::ShowTooltip(glm::vec3 position, float scale, bool flipX)
{
    // one tooltip open at a time: the interface and card panels take turns
    if (Scene* s = scene()) {
        // Walks a copy, so a change to the scene's own list during the loop can't invalidate the
        // iteration.
        for (Component* c : std::vector<Component*>(s->AllComponents())) {
            auto* other = dynamic_cast<TooltipBase*>(c);
            if (other && other != this && !other->IsDestroyed()) {
                other->CancelInvoke(HideCall);
                other->HideTooltip();
            }
        }
    }
    // A timer left from an earlier showing would close this one too soon.
    CancelInvoke(HideCall);
    if (GameObject* panel = Panel.Get()) {
        panel->transform()->SetPosition(position);
        panel->transform()->localScale = {flipX ? -scale : scale, scale, scale};
        panel->SetActive(true);
    }
    if (TextRenderer* text = Text.Get()) {
        // mirrored again inside the mirrored panel, so it reads the right way round
        glm::vec3& s = text->transform()->localScale;
        // Taking the absolute value first makes repeated calls harmless: flipping twice still
        // gives a negative x instead of toggling it.
        s.x = flipX ? -std::abs(s.x) : std::abs(s.x);
        text->gameObject()->SetActive(true);
    }
    Invoke(HideCall, TimeToShow, [this] { HideTooltip(); });
}

void TooltipBase::HideTooltip()
{
    if (GameObject* panel = Panel.Get()) panel->SetActive(false);
    if (TextRenderer* text = Text.Get()) text->gameObject()->SetActive(false);
}

void TooltipBase::UpdateText(TooltipType tooltip)
{
    SetText(tooltip);
}

void TooltipBase::UpdateCardText(TooltipType tooltip, const Card& c)
{
    // The key is the tooltip's name plus the suit, as in a name ending in _ScratchingPost; an
    // exhausted card gets _Sleeping whatever its suit.
    const std::string key = c.Exhausted() ? fmt::format("{0}_Sleeping", tooltip) : fmt::format("{0}_{1}", tooltip, c.Suit);
    try {
        SetText(EnumParser::StringToTooltipType(key));
    } catch (const ArgumentException& e) {
        Log::Error("No tooltip for card {0}: {1}", c.ToString(), e.what());
    }
}

void TooltipBase::SetText(TooltipType tooltip)
{
    TooltipTextManager* texts = TooltipTextManager::instance;
    if (!texts) {
        Log::Error("No tooltip texts for '{0}'", tooltip);
        return;
    }
    try {
        // Fetched before the renderer is touched, so a lookup that throws leaves the previous text
        // standing.
        const std::string shown = texts->GetText(tooltip);
        if (TextRenderer* text = Text.Get()) text->text = shown;
    } catch (const ArgumentException& e) {
        Log::Error("{0}", e.what());
    }
}
