/*
 * Shows or hides the joining overlay by switching this object's children, driven by
 * MultiplayerManager's ConnectingScreen event. Switching on leads from Enable to Show, which picks
 * the wording from the room name; switching off only hides the children.
 */
#include "online/menus/ConnectingToMatchManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "figures/BackgroundManager.h"
#include "figures/CharacterManager.h"
#include "online/match/MultiplayerManager.h"

void ConnectingToMatchManager::Awake()
{
    if (!ClaimInstance()) return;
    MultiplayerManager::ConnectingScreen.Subscribe(this, [this](bool shown) { Enable(shown); });
    // Starts hidden; only the children are switched, so this object itself stays as it is.
    Enable(false);
}

void ConnectingToMatchManager::Enable(bool enable)
{
    shown = enable;
    for (Transform* child : transform()->Children()) child->gameObject()->SetActive(enable);
    if (enable) Show(MultiplayerManager::instance ? MultiplayerManager::instance->RoomName() : std::string());
}

void ConnectingToMatchManager::Show(const std::string& room)
{
    shown = true;
    for (Transform* child : transform()->Children()) child->gameObject()->SetActive(true);
    if (CharacterManager::instance) CharacterManager::instance->ShowLunaMain(false);
    if (BackgroundManager::instance) BackgroundManager::instance->ChangeBackground(MenusEnum::Multiplayer);
    if (TextRenderer* code = roomNameLabel.Get()) {
        code->text = room;
        // Comes after the loop above, which would otherwise switch an empty code label back on if
        // it is one of the children.
        code->gameObject()->SetActive(!room.empty());
    }
    if (TextRenderer* label = connectingLabel.Get()) label->text = room.empty() ? "Connecting..." : "Waiting for player...";
}
