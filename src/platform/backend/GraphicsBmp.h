#pragma once
#include <cstdint>
#include <string>

// Writes a 32-bit Windows bitmap of width x height ARGB pixels given top row
// first, pitch bytes apart. False when the file cannot be written.
bool SaveBmp32(const std::string& path, int32_t width, int32_t height, const uint8_t* argbRows, int32_t pitch);
