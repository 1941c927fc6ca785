#pragma once
#include <cstdint>

struct Color {
    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// Colour component to an 8-bit channel as drawing converts it: times 255,
// truncated toward zero, its low 8 bits kept (1.5 gives 126, -0.5 gives 129:
// no clamping). NaN and infinities give 0.
uint8_t ColorChannel(float component);
// ARGB packing used by the graphics device.
uint32_t ColorToArgb(const Color& c);
