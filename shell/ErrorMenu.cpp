/*
 * Sets the panel's text and drives its slide; without a MenuSlide, opening does nothing and the
 * message is not written either.
 */
#include "shell/ErrorMenu.h"

#include "engine/Log.h"

void ErrorMenu::OpenMenu(const std::string& error)
{
    ::MenuSlide* slide = MenuSlide.Get();
    if (!slide) return;
    slide->AnimateSlideIn();
    if (TextRenderer* label = errorLabel.Get()) label->text = error;
}

void ErrorMenu::CloseMenu()
{
    // The flag drops as soon as a slide-out starts, so a second close does not start another one.
    if (::MenuSlide* slide = MenuSlide.Get(); slide && slide->AnimationVisible()) slide->AnimateSlideOut();
}

void ErrorMenu::OnCloseButton()
{
    Log::Info("Closing error menu");
    CloseMenu();
}
