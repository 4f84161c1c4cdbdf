#pragma once
// Angles for pointing sprites.

class MathExtension {
public:
    // Degrees about Z that turn an upward-pointing sprite at the anchor toward the tip;
    // positive turns counter-clockwise.
    [[nodiscard]] static float RightAngleRotationAngle(float tipX, float tipY, float anchorX, float anchorY);
};
