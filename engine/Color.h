/*
 * A plain colour value with compile-time construction, blending and a few named constants.
 * Channels are stored as given, with no clamping.
 */
#pragma once
// A colour with alpha, each channel 0..1.
#include <cstdint>

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    [[nodiscard]] static constexpr Color RGB(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        // Dividing by 255 makes the full byte exactly 1.0.
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Values of t outside 0..1 extrapolate: from 0 to 1 at t = 1.5 gives 1.5.
    [[nodiscard]] static constexpr Color Lerp(Color x, Color y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;

    // Defined after the struct, because Color is still incomplete here and cannot be initialised
    // inside its own body.
    static const Color white, black, clear, red, green, blue, yellow, gray;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
