#pragma once
#include <cstdint>
#include <vector>

#include "writer/Bytes.h"

namespace writer {

// A sound table record: the wave indices of its variants.
Bytes SoundRecord(const std::vector<int32_t>& waves);

}  // namespace writer
