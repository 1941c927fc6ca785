#pragma once
#include <cstdint>
#include <vector>

#include "core/DataBase.h"

class Image;
struct Color;

// A bitmap font: frame n of its image is the glyph of character code n. Codes
// are signed 8-bit; a character without a frame has no glyph and is skipped
// when drawing and measuring.
class Font : public DataBase {
public:
    explicit Font(uint32_t offset) : DataBase(offset) {}
    ~Font() override = default;

    // Reads the record, loads the image and measures the glyphs, once.
    void Load();

    // Top-left corner at (x, y) in screen coordinates (y down), under the
    // caller's world transform.
    void DrawText(float x, float y, const char* text, const Color* colour);
    // Width in pixels, made even.
    int32_t TextWidth(const char* text) const;
    // How far the pen moves for c.
    int32_t CharWidth(char c) const;
    bool HasGlyph(char c) const;

    Image* image = nullptr;  // in the registry, not owned
    int32_t spacing = 0;
    std::vector<float> advances;
    float lineHeight = 0.0f;
    int32_t loadCount = 0;
};
