#pragma once
// The join-by-code panel: the room code typed into its field, passed on exactly as typed.
#include <string>

#include "engine/SingleInstance.h"
#include "engine/UIInputField.h"
#include "online/menus/SlidingPanel.h"

class JoinGameMenu : public SingleInstance<JoinGameMenu, SlidingPanel> {
public:
    Ref<UIInputField> roomNameInputField;

    void Awake() override;
    [[nodiscard]] std::string RoomName() const;
    void OpenMenu(); // pauses the game; the field takes the keyboard
    void CloseMenu();

    // its buttons
    void TryJoinGameButton();
    void CloseJoinGameMenuButton();
};
