/*
 * Hides the tooltip panel found above the button, unless the game is paused or the panel is gone.
 */
#include "board/TooltipButton.h"

#include "board/TooltipBase.h"
#include "engine/GameObject.h"
#include "shell/SettingsManager.h"

void TooltipButton::Awake()
{
    tooltip = gameObject()->GetComponentInParent<TooltipBase>();
}

void TooltipButton::Pressed()
{
    if (SettingsManager::Paused()) return;
    if (TooltipBase* panel = tooltip.Get()) panel->HideTooltip();
}
