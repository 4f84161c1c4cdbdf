#include "board/MathExtension.h"

#include "engine/PortableMath.h"

#include <cmath>

namespace {
constexpr float DegreesPerRadian = 57.29578f;
}

float MathExtension::RightAngleRotationAngle(float tipX, float tipY, float anchorX, float anchorY)
{
    const float dx = std::fabs(tipX - anchorX);
    const float dy = std::fabs(tipY - anchorY);
    const bool right = tipX > anchorX;
    const bool left = tipX < anchorX;
    if (tipY > anchorY) {
        if (right) return -PortableMath::Atan(dx / dy) * DegreesPerRadian;
        if (left) return PortableMath::Atan(dx / dy) * DegreesPerRadian;
        return 0.0f;
    }
    // Level with or below the anchor; dx is 0 only straight below, where the arrow points down.
    if (dx == 0.0f) return tipY < anchorY ? 180.0f : 0.0f;
    const float below = PortableMath::Atan(dy / dx) * DegreesPerRadian;
    return right ? -90.0f - below : 90.0f + below;
}
