#pragma once
// The login panel: slides in over the dimmed screen. Opened and closed only by the scene's controls.
#include "engine/SingleInstance.h"
#include "shell/MenuSlide.h"

class LoginMenu : public SingleInstance<LoginMenu> {
public:
    Ref<::MenuSlide> MenuSlide;

    void Awake() override { ClaimInstance(); }

    void OpenMenu();
    void CloseMenu();
};
