/*
 * Slides the login panel in and out together with the screen fade, doing nothing when the panel
 * reference is empty.
 */
#include "online/services/LoginMenu.h"

#include "shell/FadeManager.h"

void LoginMenu::OpenMenu()
{
    ::MenuSlide* slide = MenuSlide.Get();
    if (!slide) return;
    slide->AnimateSlideIn();
    if (FadeManager::instance) FadeManager::instance->FadeIn();
}

void LoginMenu::CloseMenu()
{
    ::MenuSlide* slide = MenuSlide.Get();
    // Closing a hidden panel must not start another fade-out.
    if (!slide || !slide->AnimationVisible()) return;
    slide->AnimateSlideOut();
    if (FadeManager::instance) FadeManager::instance->FadeOut();
}
