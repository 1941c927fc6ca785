// A font: its record (image index, spacing) and the frame file of its glyph
// image, measured and drawn glyph by glyph. Input: the 8-byte record, then
// the frame file of a fixed 16 x 16 BMP.
#include <cstdint>
#include <string>

#include "FuzzGraphics.h"
#include "FuzzSupport.h"
#include "core/Data.h"
#include "platform/Font.h"
#include "writer/Bmp.h"
#include "writer/DataFile.h"
#include "writer/Image.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (fuzz::Setup()) {
        fuzz::SetupGraphics();
        fuzz::WriteFile("Content/Font.bmp", writer::Bmp(16, 16, std::vector<uint32_t>(256, 0xffffffffu)).data);
    }
    fuzz::ResetGraphics();
    fuzz::Input in(bytes, size);
    size_t recordBytes = in.RestSize() < 8 ? in.RestSize() : 8;
    writer::DataFile file;
    file.AddImage(writer::ImageRecord("Content/Font.bmp"));
    file.AddFont(writer::Bytes().raw(in.Rest(), recordBytes));
    fuzz::WriteFile(Data::kPackedPath, file.BuildPacked().data);
    fuzz::WriteFile("Content/Font.dat", in.Rest() + recordBytes, in.RestSize() - recordBytes);
    fuzz::Guarded([] {
        fuzz::CurrentData current;
        if (!current.data.Init()) return;
        Font* font = current.data.GetFont(0);
        if (!font) return;
        std::string all;
        for (int c = 1; c < 256; ++c) {
            font->HasGlyph(static_cast<char>(c));
            font->CharWidth(static_cast<char>(c));
            all += static_cast<char>(c);
        }
        font->TextWidth(all.c_str());
        font->TextWidth("");
        font->DrawText(0, 0, all.c_str(), nullptr);
    });
    return 0;
}
