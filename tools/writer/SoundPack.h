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

// A wave's data in the pack: i32 oggLength, then the Ogg Vorbis stream.
Bytes SoundPackData(const SoundPackEntry& entry);
// The overlay pack of waves; dataOffsets receives where each record's data
// lies (what the registry keeps as the wave's pack offset).
Bytes SoundPack(const std::vector<SoundPackEntry>& entries, std::vector<uint32_t>* dataOffsets = nullptr);
bool WriteSoundPack(const std::string& path, const std::vector<SoundPackEntry>& entries);

}  // namespace writer
