// The main data file in both forms: header, group names, every resource
// table, the three script blocks and, packed, the named level and GUI blocks.
// Every record that the tables create is then requested once.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/Data.h"
#include "core/FileStream.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Setup();
    fuzz::Input in(bytes, size);
    bool packed = in.Byte() & 1;
    if (packed) {
        fuzz::WriteFile(Data::kPackedPath, in.Rest(), in.RestSize());
    } else {
        fuzz::RemoveFile(Data::kPackedPath);
        fuzz::WriteFile(Data::kUnpackedPath, in.Rest(), in.RestSize());
    }
    fuzz::Guarded([] {
        fuzz::CurrentData current;
        Data& data = current.data;
        if (!data.Init()) return;
        int32_t n;
        n = static_cast<int32_t>(data.sounds.size());
        for (int32_t i = 0; i < n; ++i) data.GetSound(i);
        n = static_cast<int32_t>(data.cursors.size());
        for (int32_t i = 0; i < n; ++i) data.GetCursorData(i);
        n = static_cast<int32_t>(data.tiles.size());
        for (int32_t i = 0; i < n; ++i) data.GetTileData(i);
        n = static_cast<int32_t>(data.objects.size());
        for (int32_t i = 0; i < n; ++i) data.GetObjectData(i);
        n = static_cast<int32_t>(data.collisions.size());
        for (int32_t i = 0; i < n; ++i) data.GetCollisionData(i);
        n = static_cast<int32_t>(data.particles.size());
        for (int32_t i = 0; i < n; ++i) data.GetParticleData(i);
        for (const auto& level : data.levels) data.OpenLevelStream(level->name);
        for (const auto& gui : data.guis) data.OpenGuiStream(gui->name);
    });
    return 0;
}
