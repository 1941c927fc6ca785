// A packed image: the colour JPEG with its size, the frame table and the
// alpha JPEG, as one record of "Graphics.mwx". Input: the record's data.
#include <cstdint>

#include "FuzzGraphics.h"
#include "FuzzSupport.h"
#include "core/Data.h"
#include "platform/Image.h"
#include "writer/DataFile.h"
#include "writer/Image.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (fuzz::Setup()) {
        fuzz::SetupGraphics();
        writer::DataFile file;
        file.AddImage(writer::ImageRecord("Content/Missing.bmp", Data::kGraphicsPack));
        fuzz::WriteFile(Data::kPackedPath, file.BuildPacked().data);
    }
    fuzz::ResetGraphics();
    writer::Pack pack;
    pack.Add(0, writer::Bytes().raw(bytes, size));
    fuzz::WriteFile(Data::kGraphicsPack, pack.Build().data);
    fuzz::Guarded([] {
        fuzz::CurrentData current;
        if (!current.data.Init()) return;
        Image* image = current.data.GetImage(0);
        if (!image) return;
        image->Load();
        fuzz::DrawFrames(*image);
    });
    return 0;
}
