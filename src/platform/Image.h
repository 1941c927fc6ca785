#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DataBase.h"
#include "platform/backend/GraphicsDevice.h"

class FileStream;
struct Color;

// One frame rectangle in texture coordinates. v grows upwards: top > bottom.
class UV {
public:
    UV() = default;
    // Reads x1, x2, y1, y2 in pixels from the picture's top-left corner; each
    // edge lands on the centre of the texel it names.
    UV(FileStream& stream, int32_t texWidth, int32_t texHeight);
    virtual ~UV() = default;

    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// A texture with its table of frame rectangles. The pixels come from a loose
// 32-bit BMP with its frame file, from a packed colour and alpha JPEG pair in
// an overlay pack, or, for the logo slideshow, from a full-screen JPEG.
// Texture rows are bottom-up: row 0 is the bottom of the picture.
class Image : public DataBase {
public:
    static constexpr int32_t kPictureSize = 1024;
    // A frame table never has more slots than this.
    static constexpr int32_t kMaxFrames = 1 << 16;
    // How many pixels decoding one JPEG may walk, whatever the device could
    // hold: a header of a few bytes can claim any size.
    static constexpr int64_t kMaxDecodedPixels = 4096 * 4096;
    // A progressive JPEG of more scans than this is corrupt. Encoders write
    // about ten; each scan walks every block of the picture again.
    static constexpr int32_t kMaxScans = 32;

    explicit Image(uint32_t offset = 0) : DataBase(offset) {}
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Reads the image record once.
    void LoadInfo();
    // The record, then the texture and frames, once.
    void Load();
    // Reads the pixels and frames again (after a device reset).
    void Reload();
    // Drops the texture and quad buffer (before a device reset).
    void Release();
    void Unload();
    void FreeInfo();
    // Makes this image the full-screen picture of a JPEG file.
    void LoadPicture(std::string path);

    // Decodes one JPEG at the stream's position, reading at most byteLimit
    // bytes: texWidth x texHeight x 3 bytes, rows top-down, red, green, blue.
    // A picture larger than maxSide is cut to it when crop is set and is
    // corrupt otherwise; one over the pixel or scan limits is corrupt.
    std::vector<uint8_t> ReadJpeg(FileStream& stream, int32_t byteLimit, int32_t maxSide, bool crop);
    void ReadUVTable(FileStream& stream);
    // texWidth x texHeight x 4 bytes of bottom-up A8R8G8B8 texels.
    void CreateTexture(const uint8_t* pixels);

    // The frame at an index; null outside the table or for an empty slot.
    const UV* Frame(int32_t index) const {
        return index >= 0 && index < uvCount() ? uvs[static_cast<size_t>(index)].get() : nullptr;
    }
    int32_t uvCount() const { return static_cast<int32_t>(uvs.size()); }

    // Drawing: one quad of a frame under the current world transform, y up.
    // A w x h quad centred on the origin.
    void DrawCentered(int32_t frame, float w, float h, const Color* colour, bool flipX, bool flipY);
    // A w x h quad centred on (x, y).
    void Draw(int32_t frame, float x, float y, float w, float h, const Color* colour, bool flipX, bool flipY);
    // A w x h quad whose bottom-left corner is (x, y).
    void DrawCorner(int32_t frame, float x, float y, float w, float h, const Color* colour);

    std::string file;
    std::string packFile;
    std::vector<std::unique_ptr<UV>> uvs;
    std::unique_ptr<Texture> texture;
    std::unique_ptr<QuadBuffer> vertexBuffer;
    int32_t texWidth = 0;
    int32_t texHeight = 0;
    bool inPack = false;
    int32_t useCount = 0;
    bool textureLoaded = false;
    uint32_t packOffset = 0;

private:
    void LoadUnpacked();
    void LoadPacked();
    void drawQuad(int32_t frame, float left, float right, float bottom, float top, const Color* colour);
};
