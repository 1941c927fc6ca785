#pragma once
#include <cstdint>
#include <vector>

#include "writer/Bytes.h"

namespace writer {

// A Windows bitmap of ARGB pixels given in stored order: bottom row first,
// unless topDown, which writes a negative height with the top row first.
// bitsPerPixel only changes the header field (for malformed files).
Bytes Bmp(int32_t width, int32_t height, const std::vector<uint32_t>& argbRows, bool topDown = false,
          uint16_t bitsPerPixel = 32);

}  // namespace writer
