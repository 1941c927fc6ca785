#pragma once
#include <cstdint>

struct Color;

// A colour as the sprite's diffuse ARGB value (ColorToArgb); null gives
// opaque white.
uint32_t SpriteColor(const Color* colour);
