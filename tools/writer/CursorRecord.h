#pragma once
#include <cstdint>
#include <vector>

#include "writer/Bytes.h"
#include "writer/GuiFile.h"

namespace writer {

// A cursor table record: the number of looks, each look's sprite record, then
// the index of the look shown first.
inline Bytes CursorRecord(const std::vector<Sprite>& views, int32_t defaultView) {
    Bytes b;
    b.i32(static_cast<int32_t>(views.size()));
    for (const auto& v : views) b.raw(v.Build());
    b.i32(defaultView);
    return b;
}

// The same with a count of its own in front (a negative one, or one the
// sprites that follow do not match).
inline Bytes CursorRecordCounted(int32_t count, const std::vector<Sprite>& views, int32_t defaultView) {
    Bytes b;
    b.i32(count);
    for (const auto& v : views) b.raw(v.Build());
    b.i32(defaultView);
    return b;
}

}  // namespace writer
