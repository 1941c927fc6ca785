#pragma once
#include <string>

#include "writer/Bytes.h"

namespace writer {

// A wave table record: the path of its loose Ogg Vorbis file.
Bytes WaveRecord(const std::string& file);

}  // namespace writer
