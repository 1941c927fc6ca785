/*
 * Encodes each wave as a length and its Ogg stream, and lets Pack assemble the entries into the
 * bytes that are returned or written to disk.
 */
#include "writer/SoundPack.h"

#include "writer/DataFile.h"

namespace writer {

Bytes SoundPackData(const SoundPackEntry& entry) {
    Bytes data;
    // A given oggLength replaces only this number; the stream is still written whole.
    data.i32(entry.oggLength ? *entry.oggLength : static_cast<int32_t>(entry.ogg.size()));
    data.raw(entry.ogg);
    return data;
}

Bytes SoundPack(const std::vector<SoundPackEntry>& entries, std::vector<uint32_t>* dataOffsets) {
    Pack pack;
    for (const SoundPackEntry& e : entries) pack.Add(e.index, SoundPackData(e));
    return pack.Build(dataOffsets);
}

bool WriteSoundPack(const std::string& path, const std::vector<SoundPackEntry>& entries) {
    return WriteFile(path, SoundPack(entries).data);
}

}  // namespace writer
