#pragma once
#include <cstdint>

struct Color;

// A colour as the sprite's diffuse ARGB value: each component times 255,
// truncated toward zero, its low 8 bits kept (1.5 gives 126, no clamping).
// NaN and infinities give 0; null gives opaque white.
uint32_t SpriteColor(const Color* colour);
uint8_t SpriteChannel(float component);
