#pragma once
#include <cstdint>

#include "writer/Bytes.h"

namespace writer {

// The font record of the data file's font table: the glyph image's index in
// the image table and the pixels added after every glyph.
inline Bytes FontRecord(int32_t imageIndex, int32_t spacing) {
    Bytes b;
    return b.i32(imageIndex).i32(spacing);
}

}  // namespace writer
