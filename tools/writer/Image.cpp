/*
 * Writes image records, frame tables and packed images, with FrameTable's output shared by the
 * loose and the packed form.
 */
#include "writer/Image.h"

namespace writer {

Bytes FrameTable(int32_t uvCount, const std::vector<Frame>& frames) {
    Bytes b;
    b.i32(uvCount).i32(static_cast<int32_t>(frames.size()));
    for (const Frame& f : frames) b.i32(f.index).i32(f.x1).i32(f.x2).i32(f.y1).i32(f.y2);
    return b;
}

Bytes FrameFile(int32_t uvCount, const std::vector<Frame>& frames) {
    Bytes b;
    b.u8('U').u8('V').u8(1);
    return b.raw(FrameTable(uvCount, frames));
}

std::string FramePath(const std::string& bmpPath) {
    // Swaps the last three characters, whatever they are, and so keeps the dot; a path shorter
    // than three becomes "dat".
    return bmpPath.size() >= 3 ? bmpPath.substr(0, bmpPath.size() - 3) + "dat" : "dat";
}

Bytes PackedImage(const std::vector<uint8_t>& colourJpeg, const Bytes& frameTable,
                  const std::vector<uint8_t>& alphaJpeg) {
    Bytes b;
    // The alpha JPEG has no size field, so nothing may be appended after it.
    b.i32(static_cast<int32_t>(colourJpeg.size())).raw(colourJpeg).raw(frameTable).raw(alphaJpeg);
    return b;
}

Bytes ImageRecord(const std::string& file, const std::string& packFile) {
    Bytes b;
    return b.text(file).text(packFile);
}

}  // namespace writer
