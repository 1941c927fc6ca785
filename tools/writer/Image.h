#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/Bytes.h"

namespace writer {

// A frame rectangle in pixels of the upright picture: x from the left, y from
// the top.
struct Frame {
    int32_t index;
    int32_t x1, x2, y1, y2;
};

// uvCount, the number of entries, then each entry.
Bytes FrameTable(int32_t uvCount, const std::vector<Frame>& frames);
// The frame file beside a loose BMP: 3 bytes the reader skips, then the table.
Bytes FrameFile(int32_t uvCount, const std::vector<Frame>& frames);
// The path of the frame file of a loose image path ("a.bmp" -> "a.dat").
std::string FramePath(const std::string& bmpPath);

// Packed image data (an overlay pack record): the colour JPEG with its size,
// the frame table, the alpha JPEG up to the end.
Bytes PackedImage(const std::vector<uint8_t>& colourJpeg, const Bytes& frameTable,
                  const std::vector<uint8_t>& alphaJpeg);

// The image record of the data file's image table.
Bytes ImageRecord(const std::string& file, const std::string& packFile = "");

}  // namespace writer
