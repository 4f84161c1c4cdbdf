#pragma once
// Fits the board camera's picture to the nearest of the three supported aspect ratios (4:3,
// 16:10, 16:9), so the layout never stretches; refits whenever the screen's aspect changes.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Letterbox.h"

class ScreenSizeManager : public Component {
public:
    struct Fit {
        float lockedSupportedAspect;
        int ratioWidth;
        int ratioHeight;
        const char* name; // "4:3", "16:10", "16:9"
    };
    // The thresholds are the midpoints between neighbouring supported ratios; each bound takes 16:10.
    static constexpr float Below16x10 = 1.4666667f;
    static constexpr float Above16x10 = 1.6888889f;
    [[nodiscard]] static Fit FitFor(float aspect);

    Ref<Camera> TargetCamera;
    Ref<Letterbox> TargetCameraRatio;

    // The aspect the camera would have on the whole screen; the letterbox's own rect is left
    // out, or a forced ratio would hide every later resize.
    [[nodiscard]] float CameraAspect() const;
    [[nodiscard]] float LastCameraAspect() const { return lastCameraAspect; }
    [[nodiscard]] float LockedSupportedAspect() const { return lockedSupportedAspect; }

    void Start() override;
    void Update() override;

private:
    void Refit(float aspect);
    float lastCameraAspect = 0.0f;
    float lockedSupportedAspect = 0.0f;
};
