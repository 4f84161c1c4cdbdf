#pragma once
// Keeps the whole board in view on every supported screen: the camera's vertical field of view
// widens until the board's width and height fit wherever the camera stands; and the
// table under the board is kept large enough to fill the view wherever the camera moves.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/SpriteRenderer.h"

#include <glm/glm.hpp>

class BoardViewFit : public Component {
public:
    Ref<Camera> TargetCamera;      // none: the main camera
    Ref<SpriteRenderer> Table;     // the background; none: only the camera is fitted
    float BaseFieldOfView = 50.0f; // vertical, degrees; used whenever the board fits with it
    float BoardHalfWidth = 7.0f;   // world units either side of x = 0 at z = 0 that must show
    float BoardHalfHeight = 4.5f;  // and either side of y = 0
    float BoardDistance = 10.0f;   // from the camera to the board's plane
    float CameraTravel = 0.35f;    // how far the camera moves up or down from the middle
    float TableAspect = 16.0f / 9.0f;

    // The vertical field of view that shows the board on a picture of this aspect from a camera
    // up to travel away from the middle.
    [[nodiscard]] static float FieldOfViewFor(float aspect, float baseFieldOfView, glm::vec2 halfSize, float travel,
                                              float distance);

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

private:
    struct Inputs {
        const Camera* camera;
        const SpriteRenderer* table;
        float aspect, tableZ, baseFieldOfView, halfWidth, halfHeight, distance, travel, tableAspect;
        bool operator==(const Inputs&) const = default;
    };
    Inputs last{};
    bool fitted = false;
    float fittedFieldOfView = 0.0f;
    glm::vec2 fittedTableSize{0.0f};
};
