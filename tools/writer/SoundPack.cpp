#include "writer/SoundPack.h"

namespace writer {

Bytes SoundPack(const std::vector<SoundPackEntry>& entries) {
    Bytes b;
    for (const SoundPackEntry& e : entries) {
        Bytes data;
        data.i32(e.oggLength ? *e.oggLength : static_cast<int32_t>(e.ogg.size()));
        data.raw(e.ogg);
        b.u8(1);
        b.i32(e.index);
        b.block(data);
    }
    b.u8(0);
    return b;
}

bool WriteSoundPack(const std::string& path, const std::vector<SoundPackEntry>& entries) {
    return WriteFile(path, SoundPack(entries).data);
}

}  // namespace writer
