#include "scene/BoardViewFit.h"

#include "engine/GameObject.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

float BoardViewFit::FieldOfViewFor(float aspect, float baseFieldOfView, glm::vec2 halfSize, float travel, float distance)
{
    if (aspect <= 0.0f || distance <= 0.0f) return baseFieldOfView;
    const float halfHeight = std::max(halfSize.x / aspect, halfSize.y + std::abs(travel));
    return std::max(baseFieldOfView, glm::degrees(2.0f * PortableMath::Atan(halfHeight / distance)));
}

void BoardViewFit::Fit()
{
    Camera* camera = TargetCamera ? TargetCamera.Get() : Camera::main();
    if (!camera || camera->orthographic) return;
    const float aspect = camera->aspect();
    SpriteRenderer* table = Table.Get();
    const float tableZ = table ? table->transform()->position().z : 0.0f;
    // Asked every frame, and the inputs hardly ever change: the same inputs give the same
    // answer, so while the camera and table still hold it there is nothing to do.
    const Inputs inputs{camera, table, aspect, tableZ, BaseFieldOfView, BoardHalfWidth, BoardHalfHeight, BoardDistance,
                        CameraTravel, TableAspect};
    if (fitted && inputs == last && camera->fieldOfView == fittedFieldOfView && (!table || table->size == fittedTableSize))
        return;
    last = inputs;
    fitted = true;
    camera->fieldOfView = FieldOfViewFor(aspect, BaseFieldOfView, {BoardHalfWidth, BoardHalfHeight}, CameraTravel, BoardDistance);
    fittedFieldOfView = camera->fieldOfView;

    if (!table) return;
    // the table stands behind the board, so it is measured at its own distance
    const float distance = BoardDistance + tableZ;
    const float halfHeight = distance * PortableMath::Tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float height = 2.0f * (halfHeight + CameraTravel) * 1.02f;
    const float width = std::max(height * TableAspect, 2.0f * halfHeight * aspect * 1.02f);
    table->size = {width, width / TableAspect};
    fittedTableSize = table->size;
}
