// A logo picture: a plain JPEG file made into the full-screen picture, cut to
// 1024 x 1024. Input: the file.
#include <cstdint>

#include "FuzzGraphics.h"
#include "FuzzSupport.h"
#include "platform/Image.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (fuzz::Setup()) fuzz::SetupGraphics();
    fuzz::ResetGraphics();
    fuzz::WriteFile("Content/Logo.jpg", bytes, size);
    fuzz::Guarded([] {
        Image picture;
        picture.LoadPicture("Content/Logo.jpg");
        fuzz::DrawFrames(picture);
    });
    return 0;
}
