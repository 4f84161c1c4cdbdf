/*
 * Picks a supported picture shape for the current screen and hands it to the letterbox. Start fits
 * once; Update compares the screen's aspect with the last one fitted, so Refit runs again only on
 * a change.
 */
#include "shell/ScreenSizeManager.h"

#include "engine/Log.h"
#include "engine/Screen.h"

ScreenSizeManager::Fit ScreenSizeManager::FitFor(float aspect)
{
    // 1024x768 gives 1.33 and takes 4:3, 1440x900 gives 1.6 and takes 16:10, 1920x1080 gives 1.78
    // and takes 16:9.
    if (aspect < Below16x10) return {1.3333334f, 4, 3, "4:3"};
    if (aspect <= Above16x10) return {1.6f, 16, 10, "16:10"};
    return {1.7777778f, 16, 9, "16:9"};
}

float ScreenSizeManager::CameraAspect() const
{
    const float width = static_cast<float>(Screen::width);
    const float height = static_cast<float>(Screen::height);
    // A height of zero must not reach the division; the 1.0 returned instead ends up as 4:3.
    return height > 0.0f ? width / height : 1.0f;
}

void ScreenSizeManager::Start()
{
    const float aspect = CameraAspect();
    Log::Info("Camera Aspect: {0}", aspect);
    Refit(aspect);
}

void ScreenSizeManager::Update()
{
    const float aspect = CameraAspect();
    if (aspect != lastCameraAspect) Refit(aspect);
}

void ScreenSizeManager::Refit(float aspect)
{
    lastCameraAspect = aspect;
    const Fit fit = FitFor(aspect);
    lockedSupportedAspect = fit.lockedSupportedAspect;
    if (Letterbox* box = TargetCameraRatio.Get()) {
        if (!box->targetCamera && TargetCamera) box->targetCamera = TargetCamera;
        box->SetRatio(static_cast<float>(fit.ratioWidth), static_cast<float>(fit.ratioHeight));
    }
    Log::Info("Updated Camera Ratio {0} - ({1}, {2})", fit.name, fit.ratioWidth, fit.ratioHeight);
}
