#pragma once
// The screen dimmer behind pausing panels: a full-screen black image whose alpha runs between
// AlphaZero and AlphaTarget, one step per frame. A fade already running is not stopped when
// another starts.
#include "engine/SingleInstance.h"
#include "engine/SpriteRenderer.h"

class FadeManager : public SingleInstance<FadeManager> {
public:
    bool HideOnOrigin = true;
    float AlphaZero = 0.0f;   // alpha when clear
    float AlphaTarget = 0.6f; // alpha when dimmed
    float SpeedMultiplier = 1.0f;

    void Awake() override;

    void FadeIn();
    void FadeOut();
    [[nodiscard]] SpriteRenderer* BlackFadeIn() const { return image.Get(); }

private:
    Routine FadeInRoutine();
    Routine FadeOutRoutine();
    void SetAlpha(float a);
    Ref<SpriteRenderer> image; // the full-screen image of this object, taken at creation
};
