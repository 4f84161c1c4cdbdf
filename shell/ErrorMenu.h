#pragma once
// The error panel: slides in with a message (an online failure, a refused button) until closed.
#include "engine/SingleInstance.h"
#include "engine/TextRenderer.h"
#include "shell/MenuSlide.h"

#include <string>

class ErrorMenu : public SingleInstance<ErrorMenu> {
public:
    Ref<::MenuSlide> MenuSlide;
    Ref<TextRenderer> errorLabel;

    void Awake() override { ClaimInstance(); }

    void OpenMenu(const std::string& error);
    void CloseMenu();
    void OnCloseButton(); // the panel's close button
};
