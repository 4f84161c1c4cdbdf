/*
 * Slides a panel in or out together with the dimmer and, on request, the pause. The flag given to
 * Close must match the one given to Open, or the pause is left on or lifted without having been
 * set here.
 */
#include "online/menus/SlidingPanel.h"

#include "shell/FadeManager.h"
#include "shell/SettingsManager.h"

bool SlidingPanel::IsShown() const
{
    const ::MenuSlide* slide = MenuSlide.Get();
    return slide && slide->AnimationVisible();
}

void SlidingPanel::Open(bool pause)
{
    ::MenuSlide* slide = MenuSlide.Get();
    if (!slide) return;
    slide->AnimateSlideIn();
    if (FadeManager::instance) FadeManager::instance->FadeIn();
    if (pause && SettingsManager::instance) SettingsManager::instance->GlobalPause();
}

void SlidingPanel::Close(bool unpause)
{
    // A panel that is not shown, or has no slide, must not touch the dimmer or a pause that
    // something else set.
    if (!IsShown()) return;
    MenuSlide->AnimateSlideOut();
    if (FadeManager::instance) FadeManager::instance->FadeOut();
    if (unpause && SettingsManager::instance) SettingsManager::instance->GlobalUnPause();
}
