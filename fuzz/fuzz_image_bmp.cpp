// A loose image: a 32-bit BMP with its frame file beside it. Input: a u16
// length n, n bytes of the frame file ("Img.dat"), then the BMP ("Img.bmp").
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
        file.AddImage(writer::ImageRecord("Content/Img.bmp"));
        fuzz::WriteFile(Data::kPackedPath, file.BuildPacked().data);
    }
    fuzz::ResetGraphics();
    fuzz::Input in(bytes, size);
    size_t frameBytes = in.Byte();
    frameBytes |= static_cast<size_t>(in.Byte()) << 8;
    if (frameBytes > in.RestSize()) frameBytes = in.RestSize();
    fuzz::WriteFile("Content/Img.dat", in.Rest(), frameBytes);
    fuzz::WriteFile("Content/Img.bmp", in.Rest() + frameBytes, in.RestSize() - frameBytes);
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
