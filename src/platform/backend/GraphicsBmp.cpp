/*
 * Builds a whole bitmap file in memory, a 54-byte header followed by the pixel rows, and writes it
 * out in one call. The put helpers append values byte by byte, lowest first, so the result is
 * little-endian on any machine and has no struct padding. The order of the calls is the file
 * layout.
 */
#include "platform/backend/GraphicsBmp.h"

#include <cstdio>
#include <vector>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

bool SaveBmp32(const std::string& path, int32_t width, int32_t height, const uint8_t* argbRows, int32_t pitch) {
    if (width <= 0 || height <= 0 || !argbRows) return false;
    const uint32_t headerSize = 14 + 40;
    // Rows of 4-byte pixels need no padding. A 2 x 1 image has 8 pixel bytes and a 62-byte file.
    const uint32_t pixelBytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    std::vector<uint8_t> out;
    out.reserve(headerSize + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, headerSize + pixelBytes);
    put32(out, 0);
    put32(out, headerSize);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));  // positive: bottom-up rows
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);  // no compression
    put32(out, pixelBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // ARGB words in memory are the bytes blue, green, red, alpha: what a
    // 32-bit bitmap stores.
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint8_t* row = argbRows + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        out.insert(out.end(), row, row + static_cast<size_t>(width) * 4);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing flushes buffered data and can fail too. It comes before ok in the test so that the
    // file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
