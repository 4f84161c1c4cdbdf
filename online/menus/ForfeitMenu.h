#pragma once
// The prompt of the quit control during a running online match: forfeit, or keep playing.
#include "engine/SingleInstance.h"
#include "online/menus/SlidingPanel.h"

class ForfeitMenu : public SingleInstance<ForfeitMenu, SlidingPanel> {
public:
    void Awake() override { ClaimInstance(); }
    void OpenMenu() { Open(true); }
    void CloseMenu() { Close(true); }

    // its buttons
    void ConfirmForfeitButton();
    void KeepPlayingButton() { CloseMenu(); }
};
