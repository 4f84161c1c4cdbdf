#pragma once
// The prompt shown when the opponent asks for a rematch (it dims but does not pause).
#include "engine/SingleInstance.h"
#include "online/menus/SlidingPanel.h"

class RematchMenu : public SingleInstance<RematchMenu, SlidingPanel> {
public:
    void Awake() override;
    void OpenMenu() { Open(false); }
    void CloseMenu() { Close(false); }

    // its buttons
    void AcceptRematchButton();
    void DeclineRematchButton();
};
