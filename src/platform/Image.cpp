/*
 * Turns picture files into textures with a table of frames to draw from. Load reads the paths
 * once, then takes either a bitmap with a frame file beside it or a pack entry of two JPEGs with
 * the frames between them; LoadPicture takes a single JPEG as one frame. Each way ends in rows
 * stored bottom first with four bytes per pixel, which CreateTexture hands to the device. The
 * texture size has to be set before the frames are read, since they are stored as fractions of it.
 */
#include "platform/Image.h"

#include <climits>
#include <cstring>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsDevice.h"

namespace {

// Without a device the limit is still one that no content reaches.
constexpr int32_t kLimitWithoutDevice = 16384;

GraphicsDevice* currentDevice() { return g_window ? g_window->device.get() : nullptr; }

int32_t maxTextureSize() {
    GraphicsDevice* device = currentDevice();
    int32_t limit = device ? device->MaxTextureSize() : kLimitWithoutDevice;
    return limit > 0 ? limit : kLimitWithoutDevice;
}

}  // namespace

UV::UV(FileStream& stream, int32_t texWidth, int32_t texHeight) {
    int32_t x1 = stream.ReadInt();
    int32_t x2 = stream.ReadInt();
    int32_t y1 = stream.ReadInt();
    int32_t y2 = stream.ReadInt();
    // Half a pixel is added to aim at pixel centres, and v runs up: with a size of 64, x1 = 0
    // gives 0.0078125 and y1 = 0 gives 0.9921875.
    left = static_cast<float>((x1 + 0.5) / texWidth);
    right = static_cast<float>((x2 + 0.5) / texWidth);
    top = static_cast<float>(1.0 - (y1 + 0.5) / texHeight);
    bottom = static_cast<float>(1.0 - (y2 + 0.5) / texHeight);
}

Image::~Image() {
    FreeInfo();
    Unload();
}

void Image::LoadInfo() {
    if (loaded) return;
    std::unique_ptr<FileStream> s = g_data->OpenStreamAt(blockOffset);
    file = s->ReadString();
    packFile = s->ReadString();
    s->Require(true);
    loaded = true;
}

void Image::Load() {
    LoadInfo();
    if (inPack)
        LoadPacked();
    else
        LoadUnpacked();
}

void Image::Reload() {
    // Only the flag is cleared; the old texture is kept until the new pixels are read and Release
    // runs just before CreateTexture.
    textureLoaded = false;
    Load();
}

void Image::Release() {
    texture.reset();
    vertexBuffer.reset();
}

void Image::Unload() {
    if (!textureLoaded) return;
    textureLoaded = false;
    Release();
}

void Image::FreeInfo() {
    if (!loaded) return;
    uvs.clear();
    file.clear();
    packFile.clear();
    loaded = false;
}

void Image::LoadUnpacked() {
    if (textureLoaded) return;
    {
        FileStream s(file, "rb");
        s.ReadUShort();  // the magic, not checked
        // These skips land on the bitmap header's fields: pixel offset at byte 10, width at 18,
        // height at 22, bits per pixel at 28.
        s.Skip(8);
        uint32_t pixelOffset = s.ReadUInt();
        s.Skip(4);
        int32_t width = s.ReadInt();
        int32_t height = s.ReadInt();
        s.Skip(2);
        uint16_t bitsPerPixel = s.ReadUShort();
        const int32_t limit = maxTextureSize();
        s.Require(bitsPerPixel == 32 && width > 0 && width <= limit && height != 0 && height >= -limit &&
                  height <= limit);
        // A negative height is a picture stored top row first.
        const bool topDown = height < 0;
        if (topDown) height = -height;
        // In 64 bits, as 32768 by 32768 pixels need 4294967296 bytes; the check against the file
        // size makes the later narrowing to int32_t fit.
        const int64_t bytes = static_cast<int64_t>(width) * height * 4;
        s.Require(pixelOffset <= static_cast<uint32_t>(s.size) && bytes <= s.size - static_cast<int64_t>(pixelOffset));
        s.Seek(static_cast<int32_t>(pixelOffset), 0);
        std::vector<uint8_t> pixels = s.ReadBytes(static_cast<int32_t>(bytes));
        s.Require(true);
        if (topDown) {
            const size_t pitch = static_cast<size_t>(width) * 4;
            std::vector<uint8_t> row(pitch);
            // Rows are swapped in pairs from the outside in; of 5 rows the middle one stays.
            for (int32_t y = 0; y < height / 2; ++y) {
                uint8_t* a = &pixels[static_cast<size_t>(y) * pitch];
                uint8_t* b = &pixels[static_cast<size_t>(height - 1 - y) * pitch];
                std::memcpy(row.data(), a, pitch);
                std::memcpy(a, b, pitch);
                std::memcpy(b, row.data(), pitch);
            }
        }
        texWidth = width;
        texHeight = height;
        Release();
        CreateTexture(pixels.data());
    }
    // The frame file: the image's path ending in "dat" instead of "bmp".
    std::string frames = file.size() >= 3 ? file.substr(0, file.size() - 3) + "dat" : "dat";
    FileStream f(frames, "rb");
    f.Skip(3);
    ReadUVTable(f);
    textureLoaded = true;
}

void Image::LoadPacked() {
    if (textureLoaded) return;
    FileStream s(packFile, "rb");
    s.Require(packOffset <= static_cast<uint32_t>(s.size));
    s.Seek(static_cast<int32_t>(packOffset), 0);
    int32_t colourSize = s.ReadSize();
    int32_t start = s.Tell();
    const int32_t limit = maxTextureSize();
    std::vector<uint8_t> colour = ReadJpeg(s, colourSize, limit, false);
    const int32_t width = texWidth, height = texHeight;
    // Seeking by the stored size finds the frames no matter how far the JPEG reader got.
    s.Seek(start + colourSize, 0);
    ReadUVTable(s);
    std::vector<uint8_t> alpha = ReadJpeg(s, s.Remaining(), limit, false);
    // Both pictures are walked with one index, so a smaller alpha picture would be read past its
    // end.
    s.Require(texWidth == width && texHeight == height);

    std::vector<uint8_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
        // The JPEG's rows come top first and are turned over here: with height 3, row 0 takes
        // source row 2. Colour bytes change from RGB to BGR order, and alpha is the first byte of
        // the second picture's pixel.
        const size_t from = static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 3;
        uint8_t* out = &texels[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* c = &colour[from + static_cast<size_t>(x) * 3];
            out[x * 4 + 0] = c[2];
            out[x * 4 + 1] = c[1];
            out[x * 4 + 2] = c[0];
            out[x * 4 + 3] = alpha[from + static_cast<size_t>(x) * 3];
        }
    }
    Release();
    CreateTexture(texels.data());
    textureLoaded = true;
}

void Image::LoadPicture(std::string path) {
    file = std::move(path);
    loaded = true;
    textureLoaded = true;
    FileStream s(file, "rb");
    std::vector<uint8_t> rgb = ReadJpeg(s, s.Remaining(), kPictureSize, true);
    const int32_t w = texWidth, h = texHeight;

    // The picture fills the bottom rows and the right-most columns.
    std::vector<uint8_t> texels(static_cast<size_t>(kPictureSize) * kPictureSize * 4, 0);
    for (int32_t r = 0; r < h; ++r) {
        // Needs w and h within kPictureSize, the limit given to ReadJpeg, or the column offset
        // would go negative. With h = 3, source row 0 lands in row 2.
        uint8_t* out = &texels[(static_cast<size_t>(h - 1 - r) * kPictureSize + (kPictureSize - w)) * 4];
        const uint8_t* in = &rgb[static_cast<size_t>(r) * static_cast<size_t>(w) * 3];
        for (int32_t c = 0; c < w; ++c) {
            out[c * 4 + 0] = in[c * 3 + 2];
            out[c * 4 + 1] = in[c * 3 + 1];
            out[c * 4 + 2] = in[c * 3 + 0];
            out[c * 4 + 3] = 255;
        }
    }
    uvs.clear();
    auto frame = std::make_unique<UV>();
    frame->left = 1.0f - static_cast<float>(w) / kPictureSize;
    frame->right = 1.0f;
    frame->top = static_cast<float>(h) / kPictureSize;
    frame->bottom = 0.0f;
    uvs.push_back(std::move(frame));
    texWidth = texHeight = kPictureSize;
    Release();
    CreateTexture(texels.data());
}

void Image::ReadUVTable(FileStream& stream) {
    int32_t count = stream.ReadInt();
    stream.Require(count >= 0 && count <= kMaxFrames);
    uvs.clear();
    uvs.resize(static_cast<size_t>(count));
    // An entry takes 20 bytes: the index and four coordinates. Slots that no entry names stay
    // null, and a repeated index replaces the earlier frame.
    int32_t entries = stream.ReadCount(20);
    for (int32_t i = 0; i < entries; ++i) {
        int32_t index = stream.ReadInt();
        auto frame = std::make_unique<UV>(stream, texWidth, texHeight);
        // An index outside the table has no slot to go to.
        if (index >= 0 && index < count) uvs[static_cast<size_t>(index)] = std::move(frame);
    }
    stream.Require(true);
}

void Image::CreateTexture(const uint8_t* pixels) {
    GraphicsDevice* device = currentDevice();
    if (!device) return;
    // What the device cannot make stays absent and draws nothing.
    texture = device->CreateTexture(texWidth, texHeight);
    // Rows are packed without padding, so the pitch is exactly the width times four.
    if (texture) texture->Write(pixels, texWidth * 4);
    vertexBuffer = device->CreateQuadBuffer();
}
