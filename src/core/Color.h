#pragma once
#include <cstdint>

struct Color {
    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// Colour component to an 8-bit channel: times 255, truncated; never undefined
// (NaN and infinities give 0, out-of-range values are clamped).
uint8_t ColorChannel(float component);
// ARGB packing used by the graphics device.
uint32_t ColorToArgb(const Color& c);
