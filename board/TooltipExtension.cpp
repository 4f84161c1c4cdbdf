/*
 * Turns a click on a board object into a shown tooltip: the panel is placed at the object plus its
 * offsets, then its text is filled in. Nothing happens while paused, when a card stands in the
 * named player slot, or when no panel manager exists.
 */
#include "board/TooltipExtension.h"

#include "board/TooltipManager.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "shell/SettingsManager.h"

namespace {

// The card standing in the player battle slot a slot type names; none for other types.
GameObject* CardInSlot(TooltipType t)
{
    UIManager* ui = UIManager::instance;
    if (!ui) return nullptr;
    switch (t) {
    case TooltipType::Card_Slot1:
        return ui->PlayerCard1();
    case TooltipType::Card_Slot2:
        return ui->PlayerCard2();
    case TooltipType::Card_Slot3:
        return ui->PlayerCard3();
    default:
        return nullptr;
    }
}

bool IsPlayerSlot(TooltipType t)
{
    return t == TooltipType::Card_Slot1 || t == TooltipType::Card_Slot2 || t == TooltipType::Card_Slot3;
}

} // namespace

void TooltipExtension::Clicked()
{
    if (SettingsManager::Paused()) return;
    if (CardInSlot(ToolTip)) return;
    TooltipManager* panel = TooltipManager::instance;
    if (!panel) return;
    const glm::vec3 at = transform()->position();
    panel->ShowTooltip({at.x + offsetX, at.y + offsetY, offsetZ}, scale, FlipX);
    // The three slot types differ only for the occupancy test above; Card_Slot2, for example,
    // shows the Card_Slot text.
    panel->UpdateText(IsPlayerSlot(ToolTip) ? TooltipType::Card_Slot : ToolTip);
}
