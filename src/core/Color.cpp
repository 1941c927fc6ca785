#include "core/Color.h"

#include <cmath>

uint8_t ColorChannel(float component) {
    if (!std::isfinite(component)) return 0;
    float v = component * 255.0f;
    if (v <= 0.0f) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

uint32_t ColorToArgb(const Color& c) {
    return (static_cast<uint32_t>(ColorChannel(c.a)) << 24) | (static_cast<uint32_t>(ColorChannel(c.r)) << 16) |
           (static_cast<uint32_t>(ColorChannel(c.g)) << 8) | ColorChannel(c.b);
}
