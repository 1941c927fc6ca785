#include "core/Color.h"

#include <cmath>

uint8_t ColorChannel(float component) {
    const float scaled = component * 255.0f;
    if (scaled >= 0.0f && scaled < 256.0f) return static_cast<uint8_t>(scaled);
    if (!std::isfinite(scaled)) return 0;
    // Wrapping through fmod keeps the low 8 bits of any value without an
    // out-of-range conversion.
    double wrapped = std::fmod(std::trunc(static_cast<double>(scaled)), 256.0);
    if (wrapped < 0) wrapped += 256.0;
    return static_cast<uint8_t>(wrapped);
}

uint32_t ColorToArgb(const Color& c) {
    return (static_cast<uint32_t>(ColorChannel(c.a)) << 24) | (static_cast<uint32_t>(ColorChannel(c.r)) << 16) |
           (static_cast<uint32_t>(ColorChannel(c.g)) << 8) | ColorChannel(c.b);
}
