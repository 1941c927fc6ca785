// The overlay packs: "Graphics.mwx" and "Language.mwx" for images and
// "Sound.mwx" for waves, applied over a fixed data file.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/Data.h"
#include "writer/DataFile.h"

namespace {

const char* const kPacks[] = {Data::kGraphicsPack, Data::kLanguagePack, Data::kSoundPack};

void writeDataFile() {
    // Eight images with two absent slots and six waves.
    writer::DataFile file;
    for (int i = 0; i < 8; ++i) {
        if (i == 2 || i == 5) file.AddAbsent(writer::Table::Image);
        else file.AddImage(writer::Bytes().i32(i));
    }
    for (int i = 0; i < 6; ++i) file.AddWave(writer::Bytes().i32(i));
    fuzz::WriteFile(Data::kPackedPath, file.BuildPacked().data);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (fuzz::Setup()) writeDataFile();
    fuzz::Input in(bytes, size);
    // The first byte says which packs hold the rest.
    uint8_t which = in.Byte();
    for (int i = 0; i < 3; ++i) {
        if (which & (1 << i)) fuzz::WriteFile(kPacks[i], in.Rest(), in.RestSize());
        else fuzz::RemoveFile(kPacks[i]);
    }
    fuzz::Guarded([] {
        fuzz::CurrentData current;
        Data& data = current.data;
        data.Init();
    });
    return 0;
}
