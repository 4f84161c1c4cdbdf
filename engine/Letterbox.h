#pragma once
// Forces a camera's picture to a width:height ratio: the camera draws into the largest centred
// rectangle of the screen with that ratio, and the backend fills the rest with bars. The fit
// is redone whenever the screen size changes.
#include "engine/Camera.h"
#include "engine/Component.h"

class Letterbox : public Component {
public:
    Ref<Camera> targetCamera; // none: the camera on this object

    void SetRatio(float width, float height);
    [[nodiscard]] float RatioWidth() const { return ratioWidth; }
    [[nodiscard]] float RatioHeight() const { return ratioHeight; }
    // The fitted part of the screen, as fractions (what the camera's rect is set to).
    [[nodiscard]] ViewRect FittedRect() const;
    void Apply();

    void Awake() override;
    void LateUpdate() override;

private:
    float ratioWidth = 16.0f;
    float ratioHeight = 9.0f;
    int appliedWidth = 0;
    int appliedHeight = 0;
};
