/*
 * Lays out a bitmap in memory: the file header, the 40-byte info header, then the pixels exactly
 * in the order given.
 */
#include "writer/Bmp.h"

namespace writer {

Bytes Bmp(int32_t width, int32_t height, const std::vector<uint32_t>& argbRows, bool topDown, uint16_t bitsPerPixel) {
    const uint32_t headerSize = 14 + 40;
    // Follows the pixels passed, not width and height: 4 pixels give 16 bytes.
    const uint32_t pixelBytes = static_cast<uint32_t>(argbRows.size() * 4);
    Bytes b;
    b.u8('B').u8('M').u32(headerSize + pixelBytes).u32(0).u32(headerSize);
    b.u32(40).i32(width).i32(topDown ? -height : height).u16(1).u16(bitsPerPixel);
    b.u32(0).u32(pixelBytes).u32(2835).u32(2835).u32(0).u32(0);
    for (uint32_t p : argbRows) b.u32(p);  // bytes blue, green, red, alpha
    return b;
}

}  // namespace writer
