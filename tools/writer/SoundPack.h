#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "writer/Bytes.h"

namespace writer {

// One wave's record in "Content/Sound.mwx".
struct SoundPackEntry {
    int32_t index = 0;
    std::vector<uint8_t> ogg;
    // The stored length, when it must differ from the stream's (corrupt packs).
    std::optional<int32_t> oggLength;
};

constexpr const char* kSoundPackPath = "Content/Sound.mwx";

// The records in order, each {u8 1, i32 index, i32 size, i32 oggLength, ogg},
// then the end byte 0.
Bytes SoundPack(const std::vector<SoundPackEntry>& entries);
bool WriteSoundPack(const std::string& path, const std::vector<SoundPackEntry>& entries);

}  // namespace writer
