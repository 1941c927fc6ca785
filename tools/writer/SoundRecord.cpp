/*
 * Encodes a sound as counted wave indices; an empty list gives a lone 0.
 */
#include "writer/SoundRecord.h"

namespace writer {

Bytes SoundRecord(const std::vector<int32_t>& waves) {
    Bytes b;
    b.i32(static_cast<int32_t>(waves.size()));
    for (int32_t w : waves) b.i32(w);
    return b;
}

}  // namespace writer
