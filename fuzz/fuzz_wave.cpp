// Ogg Vorbis waves. Input: one selector byte, then the stream. Bit 0 clear:
// decoded from a memory source; set: the rest is the wave's data in
// "Sound.mwx" (i32 length, then the stream), prepared through the registry.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "core/Data.h"
#include "platform/Wave.h"
#include "writer/DataFile.h"
#include "writer/WaveRecord.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (fuzz::Setup()) {
        writer::DataFile file;
        file.AddWave(writer::WaveRecord("Content/Missing.ogg"));
        fuzz::WriteFile(Data::kPackedPath, file.BuildPacked().data);
    }
    fuzz::Input in(bytes, size);
    bool packed = in.Byte() & 1;
    if (!packed) {
        Wave wave(0);
        wave.Decode(std::make_unique<OggData>(std::vector<uint8_t>(in.Rest(), in.Rest() + in.RestSize())));
        return 0;
    }
    writer::Pack pack;
    pack.Add(0, writer::Bytes().raw(in.Rest(), in.RestSize()));
    fuzz::WriteFile(Data::kSoundPack, pack.Build().data);
    fuzz::Guarded([] {
        fuzz::CurrentData current;
        if (!current.data.Init()) return;
        if (Wave* wave = current.data.GetWave(0)) wave->Prepare();
    });
    return 0;
}
